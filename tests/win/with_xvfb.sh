#!/bin/sh
# with_xvfb.sh WINEPREFIX COMMAND...: runs COMMAND with DISPLAY set to an
# Xvfb server of its own, on a display that Xvfb finds free, in a copy of the
# Wine prefix (QUILLOW_WINEPREFIX, for wine_run.sh), and ends that server by
# its process id afterwards, once the copy's processes, which the command
# may have left connected to it, have ended. A wineserver shared with tests
# that run without a display, as the unit tests do, gives no window at all.
set -u
prefix=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
# Xvfb writes the display's number once it takes clients.
tries=0
while [ ! -s "$work/display" ] && [ $tries -lt 300 ] && kill -0 "$xvfb" 2>/dev/null; do
  sleep 0.1
  tries=$((tries + 1))
done
display=$(head -n 1 "$work/display" 2>/dev/null)
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
  exit 1
fi
copy="$work/prefix"
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from windows_game import copy_prefix
copy_prefix(sys.argv[2], sys.argv[3])' "$(dirname "$0")/../windows" "$prefix" "$copy" || {
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
  exit 1
}
DISPLAY=":$display" QUILLOW_WINEPREFIX="$copy" "$@"
status=$?
WINEPREFIX="$copy" wineserver -w
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit $status
