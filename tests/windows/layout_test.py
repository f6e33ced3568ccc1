#!/usr/bin/env python3
"""The Win32 window laid out as the Qt window: every control in the same
place, within 2 pixels, both at 96 dots per inch on an Xvfb screen.

    layout_test.py LINUX_QUILLOW LINUX_QUILLOW_WORDS QUILLOW_EXE DRIVER_EXE SOUNDS_DIR PREFIX OUT_DIR

Starts both games on the same word and settings files, reads each control's
rectangle relative to its window's client area as a game starts and after
it is won (on Linux the accessibility
bus's extents, on Windows GetWindowRect of the control by its ID mapped into
the main window's client coordinates), and compares them. Saves a
screenshot of each screen and the two windows side by side in OUT_DIR and
prints their paths; checks in them the few colours that nothing else
witnesses. Exits 0 when every control matches, 1 otherwise.
"""

import os
import subprocess
import sys
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from linux_game import LinuxGame  # noqa: E402
from quillow_session import LETTERS, Failure, check, install_signal_cleanup, wait_until  # noqa: E402
from windows_game import WindowsGame  # noqa: E402

TOLERANCE = 2
SETTINGS = "[Category]\nFile= 2\n[Settings]\nPlaySound= 0\n"
# The client area, 8628 x 5736 twips at 15 twips to the pixel.
CLIENT_SIZE = (575, 382)
# Control numbers of win/control_ids.h.
LETTER_FIRST, NEW_GAME, EXIT, TOOLBAR, STATUS_BAR, TITLE, PROMPT = 1000, 1030, 1031, 1040, 1050, 1060, 1061
STATUS, LETTER_PLACE_FIRST = 1062, 1100
WORD = "TURNIP"


def linux_rects(g):
    """{control: (left, top, width, height)} relative to the client area."""
    client = g.client()
    cx, cy, _, _ = g.extents(client)

    def relative(acc):
        x, y, w, h = g.extents(acc)
        return (x - cx, y - cy, w, h)
    rects = {f"letter {letter}": relative(acc) for letter, acc in g.letter_buttons().items()}
    rects["New Game"] = relative(g.button("New Game"))
    rects["Exit"] = relative(g.button("Exit"))
    for child in g._children(client):
        role = child.getRoleName()
        if role == "tool bar":
            rects["toolbar"] = relative(child)
        elif role == "status bar" or (role == "filler" and child.childCount == 8):
            rects["status bar"] = relative(child)
        elif role == "label" and child.name in ("Quillow!", "Select a letter:"):
            rects["title" if child.name == "Quillow!" else "prompt"] = relative(child)
    return rects, g.extents(client)


def linux_won_rects(g):
    """After a win: the result label, and the upper row of the word's
    places, which reads as one object spanning all fifteen."""
    client = g.client()
    cx, cy, _, _ = g.extents(client)
    rects = {}
    for label in g.board()["labels"]:
        if g.showing(label) and label.name == "You Win!":
            x, y, w, h = g.extents(label)
            rects["lblStatus"] = (x - cx, y - cy, w, h)
    x, y, w, h = g.extents(g.board()["word"])
    rects["word row"] = (x - cx, y - cy, w, h)
    return rects


def windows_won_rects(g):
    """The same on Windows, where the row's fifteen places are controls of
    their own: the row is the rectangle that holds them all."""
    controls = g.controls()
    places = [controls[LETTER_PLACE_FIRST + i][2] for i in range(15)]
    left, top = min(p[0] for p in places), min(p[1] for p in places)
    right, bottom = max(p[0] + p[2] for p in places), max(p[1] + p[3] for p in places)
    return {"lblStatus": controls[STATUS][2], "word row": (left, top, right - left, bottom - top)}


def windows_rects(g):
    controls = g.controls()
    names = {LETTER_FIRST + i: f"letter {letter}" for i, letter in enumerate(LETTERS)}
    names.update({NEW_GAME: "New Game", EXIT: "Exit", TOOLBAR: "toolbar", STATUS_BAR: "status bar",
                  TITLE: "title", PROMPT: "prompt"})
    rects = {name: controls[number][2] for number, name in names.items() if number in controls}
    _, client = g.window_rect()
    return rects, client


def pixel(screen, x, y):
    """The (red, green, blue) of one pixel of a screenshot."""
    done = subprocess.run(["convert", screen, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"], capture_output=True,
                          text=True, timeout=60)
    check(done.returncode == 0, f"convert txt: {done.stderr.strip()}")
    values = done.stdout.splitlines()[-1].split("(", 1)[1].split(")", 1)[0].split(",")
    return tuple(round(float(v)) for v in values[:3])


def colour_faults(platform, screen, client, controls):
    """Pixels that nothing else witnesses: the board's green, and the
    toolbar's own light ground to the right of its last button."""
    faults = []
    cx, cy = client[0], client[1]
    board = pixel(screen, cx + 10, cy + 100)
    if board != (0, 128, 0):
        faults.append(f"{platform}: the board at (10, 100) is {board}, not green (0, 128, 0)")
    tx, ty, tw, th = controls["toolbar"]
    ground = pixel(screen, cx + tx + tw - 20, cy + ty + th // 2)
    if min(ground) < 160:
        faults.append(f"{platform}: the toolbar's ground at its right end is {ground}, not a light face colour")
    return faults


def crop(screen, rect, path):
    x, y, w, h = rect
    done = subprocess.run(["convert", screen, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], capture_output=True,
                          text=True, timeout=60)
    check(done.returncode == 0, f"convert -crop: {done.stderr.strip()}")


def main(argv):
    if len(argv) != 8:
        print(__doc__, file=sys.stderr)
        return 2
    linux_quillow, linux_words, quillow_exe, driver, sounds, prefix, out = argv[1:]
    os.makedirs(out, exist_ok=True)
    install_signal_cleanup()
    shots = {name: os.path.join(out, f"{name}.png") for name in ("linux", "windows", "linux-window",
                                                                  "windows-window", "side-by-side")}
    try:
        # The board as a game starts, then after a win, which shows the
        # result and the word's places.
        with LinuxGame(linux_quillow, linux_words, sounds) as linux:
            linux.start_with({"food": WORD.lower()}, SETTINGS)
            linux_controls, linux_client = linux_rects(linux)
            linux.type(*WORD.lower())
            wait_until("'You Win!' on Linux", lambda: linux.game_status() == "You Win!")
            linux_controls.update(linux_won_rects(linux))
            linux.screenshot(shots["linux"])
            linux_outer = linux.x_window_geometry(linux.main_x_window())
        with WindowsGame(quillow_exe, driver, linux_words, sounds, prefix) as windows:
            windows.start_with({"food": WORD.lower()}, SETTINGS)
            windows_controls, windows_client = windows_rects(windows)
            windows.type(*WORD.lower())
            wait_until("'You Win!' on Windows", lambda: windows.game_status() == "You Win!")
            windows_controls.update(windows_won_rects(windows))
            windows.screenshot(shots["windows"])
            windows_outer, _ = windows.window_rect()
        crop(shots["linux"], linux_outer, shots["linux-window"])
        crop(shots["windows"], windows_outer, shots["windows-window"])
        subprocess.run(["convert", shots["linux-window"], shots["windows-window"], "-background", "white",
                        "-splice", "10x0", "+append", shots["side-by-side"]], check=True, timeout=60)
        for name, path in shots.items():
            print(f"screenshot {name}: {path}")

        print(f"client area: Linux {linux_client}, Windows {windows_client}")
        print(f"{'control':<13} {'Linux':>22} {'Windows':>22}")
        faults = []
        for name in sorted(set(linux_controls) | set(windows_controls)):
            mine, theirs = linux_controls.get(name), windows_controls.get(name)
            print(f"{name:<13} {str(mine):>22} {str(theirs):>22}")
            if mine is None or theirs is None:
                faults.append(f"{name}: only on {'Windows' if mine is None else 'Linux'}")
            elif any(abs(a - b) > TOLERANCE for a, b in zip(mine, theirs)):
                faults.append(f"{name}: Linux {mine}, Windows {theirs}")
        for platform, client in (("Linux", linux_client), ("Windows", windows_client)):
            if any(abs(a - b) > TOLERANCE for a, b in zip(client[2:], CLIENT_SIZE)):
                faults.append(f"{platform}'s client area is {client[2:]}, not {CLIENT_SIZE}")
        faults += colour_faults("Linux", shots["linux"], linux_client, linux_controls)
        faults += colour_faults("Windows", shots["windows"], windows_client, windows_controls)
        check(not faults, "controls out of place by more than 2 px, or colours amiss:\n  " + "\n  ".join(faults))
    except Failure as failure:
        print(f"FAIL layout: {failure}")
        return 1
    except Exception:
        traceback.print_exc()
        print("FAIL layout: error")
        return 1
    print("PASS layout")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
