#!/usr/bin/env bash
# Starts the INSTALLED game through <prefix>/bin/quillow on a private Xvfb
# server and checks that it finds its word files in the program folder behind
# the link.
#   installed_game_test.sh <cmake> <build dir>
#
# The witness is the letter buttons. With a usable word file for the saved
# category the first game starts at once and the 26 letter buttons are enabled
# (black letters); without one they are disabled (grey letters) and the board
# stays empty. The game is started twice, with animals.dat present and with it
# moved away, and the letter-button area of the two window pictures must show
# black letters in the first and none in the second. A program that looked for
# its files beside the link, in bin/, would show disabled buttons both times.
# The window's class is checked against the desktop entry's StartupWMClass.
set -euo pipefail

cmake=$1 build=$2

for tool in Xvfb xdotool xprop import convert compare identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test installs it)"; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=
game_pid=

# Ends what this script started, by process id, and waits for it.
stop_pid() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop_pid "$game_pid"
  stop_pid "$xvfb_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" \
  || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
[[ -L "$prefix/bin/quillow" ]] || { echo "FAIL: $prefix/bin/quillow is not a link"; exit 1; }

# Xvfb picks a free display itself and writes its number to fd 3 once it
# accepts connections, so parallel tests never race for a display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
if ! timeout 15 bash -c 'until [[ -s "$1" ]] && grep -q "^[0-9]" "$1"; do sleep 0.1; done' _ "$tmp/display"; then
  cat "$tmp/xvfb.log"
  echo "FAIL: Xvfb did not start"
  exit 1
fi
display=:$(head -n1 "$tmp/display")

# Settings: category 1 (Animals), sound off. The sound and session services
# point into the temporary folder, so the game reaches no server of the user
# and starts none.
mkdir -p "$tmp/config" "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
printf '[Category]\nFile= 1\n[Settings]\nPlaySound= 0\n' >"$tmp/config/quillow.ini"
printf 'autospawn = no\n' >"$tmp/pulse-client.conf"

# Starts the installed game, waits for its main window to map and for its
# picture to settle, and saves the window picture as $1. Leaves the game
# running with its pid in game_pid.
run_game() {
  local shot=$1 window
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
    DISPLAY="$display" XDG_CONFIG_HOME="$tmp/config" HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus" \
    PULSE_CLIENTCONFIG="$tmp/pulse-client.conf" PULSE_SERVER="unix:$tmp/no-pulse" \
    "$prefix/bin/quillow" >>"$tmp/game.log" 2>&1 &
  game_pid=$!

  local found
  if ! found=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name '^Quillow$') \
      || ! window=$(head -n1 <<<"$found") || [[ -z "$window" ]]; then
    cat "$tmp/game.log"
    echo "FAIL: the main window titled Quillow did not map"
    exit 1
  fi

  # Two pictures in a row that agree mean the window has finished painting.
  local previous=$tmp/previous.png settled=0
  DISPLAY="$display" timeout 10 import -window "$window" "png:$previous"
  for _ in $(seq 40); do
    sleep 0.25
    DISPLAY="$display" timeout 10 import -window "$window" "png:$shot"
    if [[ "$(compare -metric AE "$previous" "$shot" null: 2>&1 || true)" == "0" ]]; then
      settled=1
      break
    fi
    cp "$shot" "$previous"
  done
  [[ $settled == 1 ]] || { echo "FAIL: the window picture did not settle"; exit 1; }

  kill -0 "$game_pid" 2>/dev/null || { cat "$tmp/game.log"; echo "FAIL: the game ended after its window mapped"; exit 1; }
  window_id=$window
}

# The letter buttons' area, cut from a window picture: both rows of buttons,
# from the first column to the last. The client area is the bottom part of the
# window below the menu bar, 8628 x 5736 twips; the buttons span x 4440 to
# 7572 and y 2040 to 2652 twips in it. Scaled by the window's width, so the
# cut fits whatever device pixel ratio the game chose.
letter_area() {
  local shot=$1 out=$2 w h geometry
  read -r w h < <(identify -format '%w %h\n' "$shot")
  geometry=$(awk -v w="$w" -v h="$h" 'BEGIN {
    s = w / 8628; top = h - 5736 * s
    printf "%dx%d+%d+%d", (7572 - 4440) * s, (2652 - 2040) * s, 4440 * s, top + 2040 * s }')
  convert "$shot" -crop "$geometry" +repage "$out"
}

# The number of near-black pixels, every channel below a quarter: the strokes
# of enabled letters. Disabled letters, button faces, frames and the green
# ground between the rows are lighter.
dark_pixels() {
  convert "$1" -fx 'max(r, max(g, b)) < 0.25' -format '%[fx:round(mean*w*h)]' info:
}

program=$prefix/lib/quillow

run_game "$tmp/with-file.png"
# Desktops on X11 match the window to its desktop entry by the window class.
wm_class=$(DISPLAY="$display" timeout 10 xprop -id "$window_id" WM_CLASS)
entry_class=$(sed -n 's/^StartupWMClass=//p' "$prefix"/share/applications/*.desktop)
[[ "$wm_class" == *", \"$entry_class\"" ]] \
  || { echo "FAIL: window class $wm_class does not match StartupWMClass=$entry_class"; exit 1; }
stop_pid "$game_pid"
game_pid=

mv "$program/animals.dat" "$tmp/animals.dat"
run_game "$tmp/without-file.png"
stop_pid "$game_pid"
game_pid=
mv "$tmp/animals.dat" "$program/animals.dat"

letter_area "$tmp/with-file.png" "$tmp/letters-with-file.png"
letter_area "$tmp/without-file.png" "$tmp/letters-without-file.png"
with=$(dark_pixels "$tmp/letters-with-file.png")
without=$(dark_pixels "$tmp/letters-without-file.png")
differing=$(compare -metric AE "$tmp/letters-with-file.png" "$tmp/letters-without-file.png" null: 2>&1 || true)
echo "letter area: $with dark pixels with animals.dat, $without without; $differing pixels differ"

failures=0
# 26 bold letters leave well over 100 dark pixels; disabled ones leave none.
[[ "$with" -ge 100 ]] || { echo "FAIL: the letter buttons are not enabled: the game did not find animals.dat"; failures=1; }
[[ "$without" -le 5 ]] || { echo "FAIL: the letter buttons are enabled without animals.dat"; failures=1; }
[[ "$differing" != "0" ]] || { echo "FAIL: the letter area looks the same with and without animals.dat"; failures=1; }

if [[ $failures -ne 0 ]]; then
  keep=${QUILLOW_TEST_ARTIFACTS:-$build/Testing/install-artifacts}
  mkdir -p "$keep"
  cp "$tmp"/*.png "$tmp/game.log" "$keep/" 2>/dev/null || true
  echo "Window pictures and the game's output kept in $keep"
  exit 1
fi
echo "The installed game started through bin/quillow and found its word files."
