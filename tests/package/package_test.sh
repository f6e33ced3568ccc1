#!/usr/bin/env bash
# Checks the Debian package: builds it with scripts/package (which fails on
# any lintian error or warning), unpacks it with dpkg-deb into a temporary
# root, checks its files and dependencies, and starts the game from that root
# on a private Xvfb server (see tests/install/start_installed_game.py). Last,
# autopkgtest installs the package on this machine and runs its own test
# (debian/tests/): the installed game plays one game.
#   tests/package/package_test.sh [--no-build]
# --no-build checks the package scripts/package built last.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in dpkg-deb desktop-file-validate appstreamcli Xvfb xdotool dbus-daemon python3 autopkgtest; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test installs it)"; exit 1; }
done

[[ "${1:-}" == "--no-build" ]] || scripts/package

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=build-deb/quillow_${version}_${arch}.deb
[[ -f "$deb" ]] || { echo "FAIL: $deb is missing"; exit 1; }
# What the program folder must hold, as the package's own build listed it
# (scripts/package copies the listing beside the package).
listing=build-deb/program_folder.txt

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=tests/install/program_folder.sh
source tests/install/program_folder.sh

root=$tmp/root
dpkg-deb -x "$deb" "$root"
app_id=io.github.quillow.Quillow
program=$root/usr/lib/quillow

check_program_folder "$program" "$listing"
# The program is started as /usr/bin/quillow; Debian's games folder links it too.
for link in usr/bin/quillow usr/games/quillow; do
  [[ -L "$root/$link" && "$(readlink -f "$root/$link")" == "$(readlink -f "$root/usr/lib/quillow/quillow")" ]] \
    || fail "$link is not a link to usr/lib/quillow/quillow"
done

# Where desktops, software centres, man and the licence readers look.
for file in usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/icons/hicolor/48x48/apps/$app_id.png \
            usr/share/man/man6/quillow.6.gz usr/share/doc/quillow/copyright usr/share/doc/quillow/changelog.Debian.gz; do
  [[ -s "$root/$file" ]] || fail "$file is missing or empty"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net --strict "$root" >"$tmp/appstream-tree.log" 2>&1 \
  || { cat "$tmp/appstream-tree.log"; fail "appstreamcli validate-tree"; }

# The dependencies: the Qt libraries the program links and the sound
# helper's libpulse, found by dpkg-shlibdeps, and the fonts the window asks
# for by name.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libpulse0 libqt6svg6 fonts-liberation; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# The game from the unpacked package, started through its link: by a new
# player with an empty configuration folder, and by a player with a settings
# file of their own.
# The accessibility client, python3-pyatspi, is installed for the system's
# Python, so that one is preferred over any other python3 on the PATH.
python=/usr/bin/python3
[[ -x "$python" ]] || python=python3
for scenario in new-player existing-settings; do
  echo "== the packaged game: $scenario"
  "$python" tests/install/start_installed_game.py "$root" "$scenario" || fail "the packaged game: $scenario"
done

# The package's own test, as Debian runs it, against the package just built:
# the null runner installs it here (so it needs root) and runs
# debian/tests/ from the source package.
echo "== autopkgtest"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
dsc=build-deb/quillow_${version}.dsc
results=build-deb/autopkgtest
# Another run installing packages at the same time holds dpkg's lock for a
# while: apt waits for it instead of failing at once.
printf 'DPkg::Lock::Timeout "600";\n' >"$tmp/apt.conf"
# The package is installed on this machine for the test, so two runs (two
# clones) take turns: one machine-wide lock, held from the removal below to
# the end of the test.
lock=/run/lock
[[ -d $lock && -w $lock ]] || lock=${XDG_CACHE_HOME:-$HOME/.cache}
mkdir -p "$lock"
(
  flock 9
  # apt keeps an installed package of the same version, so one installed
  # before is removed: the package just built is the one tried.
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' quillow 2>/dev/null || true)" == "installed" ]]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -o DPkg::Lock::Timeout=600 -y -qq quillow >/dev/null
  fi
  "${sudo[@]}" rm -rf "$results"
  "${sudo[@]}" env APT_CONFIG="$tmp/apt.conf" autopkgtest --output-dir "$results" "$dsc" "$deb" -- null >"$tmp/autopkgtest.log" 2>&1
) 9>"$lock/quillow-autopkgtest.lock" || { cat "$tmp/autopkgtest.log"; fail "autopkgtest"; }
grep -E '^(play-one-game|PASS|FAIL)' "$tmp/autopkgtest.log" || true

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) of the package failed"
  exit 1
fi
echo "The package is complete and the game starts from it."
