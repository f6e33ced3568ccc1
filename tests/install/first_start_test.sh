#!/usr/bin/env bash
# Installs the build tree into a temporary root as ROOT/usr and starts the
# installed game through ROOT/usr/bin/quillow as a new player (an empty
# configuration folder) and as a player with a settings file of their own
# (see start_installed_game.py).
#   first_start_test.sh <cmake> <build dir>
set -euo pipefail

cmake=$1 build=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test installs it)"; exit 1; }
done
# The accessibility client, python3-pyatspi, is installed for the system's
# Python, so that one is preferred over any other python3 on the PATH.
python=/usr/bin/python3
[[ -x "$python" ]] || python=python3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/root/usr" >"$tmp/install.log" \
  || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }

failures=0
for scenario in new-player existing-settings; do
  echo "== $scenario"
  "$python" "$here/start_installed_game.py" "$tmp/root" "$scenario" || failures=$((failures + 1))
done
[[ $failures -eq 0 ]] || { echo "$failures scenario(s) of the installed game failed"; exit 1; }
echo "The installed game starts right for a new player and keeps a player's own settings."
