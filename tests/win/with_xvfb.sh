#!/bin/sh
# with_xvfb.sh WINEPREFIX COMMAND...: runs COMMAND with DISPLAY set to an
# Xvfb server of its own, on a display that Xvfb finds free, and ends that
# server by its process id afterwards, once the Wine prefix's processes,
# which the command may have left connected to it, have ended.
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
DISPLAY=":$display" "$@"
status=$?
WINEPREFIX="$prefix" wineserver -w
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit $status
