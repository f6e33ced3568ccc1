#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it a second time in a
# second clone of this work tree (another path, fresh checkout times, another
# umask, time zone and locale) and compares the upstream tarball, the .dsc and
# the .deb of both builds byte for byte.
#   tests/package/reproducible_test.sh [--no-build]
# --no-build compares with the package scripts/package built last in build-deb/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=work_tree_clone.sh
source tests/package/work_tree_clone.sh

[[ "${1:-}" == "--no-build" ]] || scripts/package

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
files=("quillow_$upstream.orig.tar.gz" "quillow_$version.dsc" "quillow_${version}_$arch.deb")
for file in "${files[@]}"; do
  [[ -f "build-deb/$file" ]] || { echo "FAIL: build-deb/$file is missing"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
clone=$tmp/another/place/quillow
echo "== the second build, in another clone: ${clone}"
(
  umask 0002
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
  # Compiled afresh: objects from a cache would hide a compiler output that
  # depends on the clone's path or the time.
  export CCACHE_DISABLE=1
  # Built at the second clone's own path.
  export QUILLOW_PACKAGE_IN_TREE=1
  # With the work tree's changes not committed yet, as scripts/package takes them.
  work_tree_clone "$root" "$clone"
  cd "$clone"
  scripts/package --no-lintian
) >"$tmp/build.log" 2>&1 || { tail -n 60 "$tmp/build.log"; echo "FAIL: the second build"; exit 1; }

failures=0
for file in "${files[@]}"; do
  if cmp -s "build-deb/$file" "$clone/build-deb/$file"; then
    echo "same: $file $(sha256sum <"build-deb/$file" | cut -c1-16)"
  else
    echo "FAIL: $file differs between the two builds"
    failures=$((failures + 1))
    # Where they differ: the members' names, modes, owners, times and sizes.
    case $file in
      *.tar.gz) diff <(tar -tvzf "build-deb/$file") <(tar -tvzf "$clone/build-deb/$file") | head -n 20 || true ;;
      *.deb)
        diff <(dpkg-deb -c "build-deb/$file") <(dpkg-deb -c "$clone/build-deb/$file") | head -n 20 || true
        # The members whose contents differ.
        dpkg-deb -x "build-deb/$file" "$tmp/first" && dpkg-deb -x "$clone/build-deb/$file" "$tmp/second"
        diff -rq "$tmp/first" "$tmp/second" | head -n 20 || true
        ;;
      *) diff "build-deb/$file" "$clone/build-deb/$file" | head -n 20 || true ;;
    esac
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "Two builds in two clones gave the same upstream tarball, .dsc and .deb."
