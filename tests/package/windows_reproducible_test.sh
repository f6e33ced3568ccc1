#!/usr/bin/env bash
# Checks that the Windows packages are reproducible: builds quillow.exe, the
# MSI and the zip (CMake preset "windows", targets quillow_msi and
# quillow_zip), builds them again in a second clone of this work tree (another
# path, fresh checkout times, another umask, time zone and locale, compiled
# afresh into an empty cache), and compares the three files byte for byte.
# Where the MSI differs, it shows which part: the summary information, each
# table (msiinfo export) and each file of its cabinet (msiextract).
#   tests/package/windows_reproducible_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=work_tree_clone.sh
source tests/package/work_tree_clone.sh

for tool in wixl msiinfo msiextract x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test installs it)"; exit 1; }
done

build() {
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target quillow_msi quillow_zip
}
echo "== the first build, in ${root}"
mkdir -p build-windows
build >build-windows/reproducible-first.log 2>&1 \
  || { tail -n 60 build-windows/reproducible-first.log; echo "FAIL: the first build"; exit 1; }

version=$(sed -n 's/^project(Quillow VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
files=(program/quillow.exe "packaging/windows/Quillow-$version-win64.msi"
       "packaging/windows/Quillow-$version-win64.zip")
for file in "${files[@]}"; do
  [[ -f "build-windows/$file" ]] || { echo "FAIL: build-windows/$file is missing"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
clone=$tmp/another/place/quillow
echo "== the second build, in another clone: ${clone}"
(
  umask 0002
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
  # Compiled afresh: objects from a cache would hide a compiler output that
  # depends on the clone's path or the time. It still compiles through
  # ccache, as the first build does (cmake/ccache.cmake): ccache hands the
  # compiler its paths relative to the build folder and tidied
  # (settings/.. becomes ..), and a build without it names some headers
  # by the untidied path, the same in every clone but not the same text.
  export CCACHE_DIR=$tmp/ccache
  # With the work tree's changes not committed yet.
  work_tree_clone "$root" "$clone"
  cd "$clone"
  build
) >"$tmp/build.log" 2>&1 || { tail -n 60 "$tmp/build.log"; echo "FAIL: the second build"; exit 1; }

# What differs between two MSIs, part by part.
msi_parts() {
  local msi=$1 out=$2 table
  mkdir -p "$out/tables" "$out/cabinet"
  msiinfo suminfo "$msi" >"$out/suminfo"
  msiinfo streams "$msi" | sort >"$out/streams"
  # An export writes the table's binary fields (the Icon table's icon) to
  # files in its working folder.
  for table in $(msiinfo tables "$msi" | sort); do
    (cd "$out/tables" && msiinfo export "$msi" "$table" >"$table.idt" 2>&1) || true
  done
  (cd "$out/cabinet" && msiextract "$msi" >/dev/null)
}

# A zip's members: name, time, mode, size, CRC.
zip_members() {
  python3 -c 'import sys, zipfile
for m in zipfile.ZipFile(sys.argv[1]).infolist():
    print(m.filename, m.date_time, oct(m.external_attr >> 16), m.file_size, hex(m.CRC))' "$1"
}

failures=0
for file in "${files[@]}"; do
  first=$root/build-windows/$file second=$clone/build-windows/$file
  if cmp -s "$first" "$second"; then
    echo "same: $file $(sha256sum <"$first" | cut -c1-16)"
    continue
  fi
  echo "FAIL: $file differs between the two builds ($(cmp -l "$first" "$second" | wc -l) bytes)"
  failures=$((failures + 1))
  case $file in
    *.msi)
      msi_parts "$first" "$tmp/msi-first"
      msi_parts "$second" "$tmp/msi-second"
      diff -r "$tmp/msi-first" "$tmp/msi-second" | head -n 40 || true
      ;;
    *.zip) diff <(zip_members "$first") <(zip_members "$second") | head -n 20 || true ;;
    *.exe) diff <(x86_64-w64-mingw32-objdump -p "$first") <(x86_64-w64-mingw32-objdump -p "$second") \
             | head -n 20 || true ;;
  esac
done
[[ $failures -eq 0 ]] || exit 1
echo "Two builds in two clones gave the same quillow.exe, MSI and zip."
