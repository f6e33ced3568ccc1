#!/usr/bin/env python3
"""Starts the INSTALLED game through <prefix>/bin/quillow and checks that it
finds its word files in the program folder behind the link.

    installed_game_test.py CMAKE BUILD_DIR

The build is installed into a temporary prefix. The game then runs twice on a
private X server and accessibility bus, with the saved category Animals: with
animals.dat in the program folder the first game starts at once, so the 26
letter buttons are enabled and the word row shows the word's blanks; with
animals.dat moved away every letter button is disabled and the word row stays
empty. The buttons' states and the row are read as a screen reader reads
them. A program that looked for its files beside the link, in bin/, would
show the empty board both times. The main window's class is checked against
the desktop entry's StartupWMClass, by which desktops on X11 match the two.
A third run under a German locale reads the German texts of the installed
translation.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import (  # noqa: E402
    LETTERS, Failure, GameSession, check, check_equal, install_signal_cleanup, settings_text, wait_until)

ANIMALS_SOUND_OFF = settings_text(1, sound=False)


def window_class(session):
    shown = subprocess.run(["xprop", "-id", str(session.main_x_window()), "WM_CLASS"],
                           capture_output=True, text=True, env=session.env, timeout=10)
    check(shown.returncode == 0, f"xprop WM_CLASS: {shown.stderr.strip()}")
    return shown.stdout.strip()


def check_installed_game(prefix):
    link = os.path.join(prefix, "bin", "quillow")
    check(os.path.islink(link), f"{link} is not a link")
    entries = glob.glob(os.path.join(prefix, "share", "applications", "*.desktop"))
    check(len(entries) == 1, f"expected one desktop entry, found {entries}")
    with open(entries[0], encoding="utf-8") as entry:
        wm_classes = [line.split("=", 1)[1].strip() for line in entry if line.startswith("StartupWMClass=")]
    check(len(wm_classes) == 1, f"{entries[0]} has no single StartupWMClass")

    with GameSession(link, None, None, installed=True) as session:
        animals = os.path.join(session.program, "animals.dat")
        check(os.path.isfile(animals), f"{animals} was not installed")
        session.write_settings(ANIMALS_SOUND_OFF)
        session.start_servers()

        session.start_game()
        # The window shows after the first game has started, so the board
        # is settled by now; the wait only covers the accessibility bus.
        wait_until("the letter buttons to be enabled with animals.dat",
                   lambda: session.enabled_letters() == LETTERS)
        check(session.word_row().replace("_", "").replace(" ", "") == "",
              f"the word row shows letters before any guess: {session.word_row()!r}")
        check("_" in session.word_row(), f"the word row shows no blanks: {session.word_row()!r}")
        shown_class = window_class(session)
        check(shown_class.endswith(f', "{wm_classes[0]}"'),
              f"window class {shown_class} does not match StartupWMClass={wm_classes[0]}")
        session.stop_game()

        # Under a German locale the screen reader's texts come from the
        # installed German translation; the board's own texts stay as they
        # are. A translation that was not installed, or not found beside the
        # program, leaves them English.
        session.env["LANG"] = "de_DE.UTF-8"
        session.start_game()
        wait_until("the German word row", lambda: any(
            name.startswith("Wort: leer") for _, name, _, _ in session.tree()))
        names = [name for _, name, _, _ in session.tree()]
        check(any(name.startswith("Neues Spiel: Animals, ") and "Buchstaben" in name for name in names),
              f"no German new-game message among {names}")
        for kept in ("Beenden", "Advanced", "Category is Animals", "Select a letter:"):
            check(kept in names, f"{kept!r} is not among {names}")
        session.stop_game()
        session.env["LANG"] = "C.UTF-8"

        moved = os.path.join(session.root, "animals.dat")
        shutil.move(animals, moved)
        try:
            session.start_game()
            check_equal(session.enabled_letters(), "", "enabled letter buttons without animals.dat")
            check_equal(session.word_row(), "", "the word row without animals.dat")
            session.stop_game()
        finally:
            shutil.move(moved, animals)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, build = argv[1:]
    missing = [tool for tool in ("Xvfb", "xdotool", "xprop", "dbus-daemon", "dbus-send") if not shutil.which(tool)]
    if missing:
        print(f"FAIL: missing {', '.join(missing)} (scripts/setup --test installs them)")
        return 1
    install_signal_cleanup()
    with tempfile.TemporaryDirectory(prefix="quillow-install-") as tmp:
        prefix = os.path.join(tmp, "prefix")
        installed = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, text=True)
        if installed.returncode != 0:
            print(installed.stdout + installed.stderr)
            print("FAIL: cmake --install")
            return 1
        try:
            check_installed_game(prefix)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
        except Exception:  # any other error fails the test too
            traceback.print_exc()
            print("FAIL: error")
            return 1
    print("The installed game started through bin/quillow and found its word files.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
