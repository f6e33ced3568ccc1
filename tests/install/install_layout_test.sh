#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks the layout of the
# installed game: the program folder, the link in bin/, the desktop entry, the
# icons and the metainfo. Then installs again over it and once more with
# DESTDIR, since packagers do both.
#   install_layout_test.sh <cmake> <build dir> <source dir> <app id> <program folder listing> <icon sizes...>
set -euo pipefail

cmake=$1 build=$2 source=$3 app_id=$4 listing=$5
shift 5
icon_sizes=("$@")

for tool in identify convert appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=program_folder.sh
source "$(dirname "$0")/program_folder.sh"

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" \
  || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }

program=$prefix/lib/quillow
check_program_folder "$program" "$listing"
[[ -f "$program/quillow" && ! -L "$program/quillow" && -x "$program/quillow" ]] \
  || fail "$program/quillow is not an executable file"
for name in "${program_folder_files[@]}"; do
  [[ "$name" != quillow ]] || continue  # checked just above
  [[ -s "$program/$name" && ! -L "$program/$name" ]] || fail "$program/$name is missing, empty or a link"
  cmp -s "$program/$name" "$build/program/$name" || fail "$program/$name differs from the built $name"
done

# bin/quillow is a relative link, so the prefix can be moved as a whole.
link=$prefix/bin/quillow
if [[ -L "$link" ]]; then
  [[ "$(readlink "$link")" == "../lib/quillow/quillow" ]] || fail "bin/quillow points to $(readlink "$link")"
  [[ "$(realpath "$link")" == "$(realpath "$program/quillow")" ]] || fail "bin/quillow does not resolve to the program"
else
  fail "$link is not a symbolic link"
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
cmp -s "$desktop" "$source/packaging/$app_id.desktop" || fail "desktop entry missing or different: $desktop"
cmp -s "$metainfo" "$source/packaging/$app_id.metainfo.xml" || fail "metainfo missing or different: $metainfo"

icons=$prefix/share/icons/hicolor
cmp -s "$icons/scalable/apps/$app_id.svg" "$source/data/pictures/quillow.svg" || fail "scalable icon missing or different"
[[ ${#icon_sizes[@]} -gt 0 ]] || fail "no icon sizes given"
for size in "${icon_sizes[@]}"; do
  png=$icons/${size}x${size}/apps/$app_id.png
  if [[ ! -f "$png" ]]; then
    fail "$png is missing"
    continue
  fi
  dims=$(identify -format '%m %w %h' "$png")
  [[ "$dims" == "PNG $size $size" ]] || fail "$png is '$dims', not a PNG of $size x $size"
  # A picture that failed to render would leave a transparent square; the
  # icon covers most of its square.
  coverage=$(convert "$png" -alpha extract -format '%[fx:mean]' info:)
  awk -v c="$coverage" 'BEGIN { exit !(c > 0.8) }' || fail "$png is mostly transparent (alpha mean $coverage)"
done

# AppStream's own check of an installed tree: the metainfo, and the desktop
# entry and icon it refers to.
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree"
desktop-file-validate "$desktop" || fail "desktop-file-validate on the installed entry"

# Installing again over the same prefix replaces the link.
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install-again.log" \
  || { cat "$tmp/install-again.log"; fail "second cmake --install over the same prefix"; }
[[ "$(readlink "$link")" == "../lib/quillow/quillow" ]] || fail "bin/quillow after a second install"

# A staged install puts everything, the link included, under DESTDIR. The
# prefix lies in the temporary folder, so an install that ignored DESTDIR
# would show up there instead of touching the system.
stage=$tmp/stage
staged_prefix=$tmp/usr
DESTDIR=$stage "$cmake" --install "$build" --prefix "$staged_prefix" >"$tmp/install-staged.log" \
  || { cat "$tmp/install-staged.log"; fail "cmake --install with DESTDIR"; }
staged_link=$stage$staged_prefix/bin/quillow
[[ -L "$staged_link" && "$(readlink "$staged_link")" == "../lib/quillow/quillow" ]] \
  || fail "DESTDIR install: $staged_link is not the relative link"
[[ -x "$stage$staged_prefix/lib/quillow/quillow" ]] || fail "DESTDIR install: no executable under DESTDIR"
[[ ! -e "$staged_prefix" && ! -L "$staged_prefix/bin/quillow" ]] || fail "DESTDIR install wrote outside DESTDIR"

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed; installed tree:"
  (cd "$prefix" && find . | sort)
  exit 1
fi
echo "Installed layout is complete."
