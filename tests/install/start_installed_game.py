#!/usr/bin/env python3
"""Starts an installed game as a player meets it.

    start_installed_game.py ROOT SCENARIO

ROOT holds an installed game: ROOT/usr/bin/quillow, the link players and the
desktop entry run, and the program folder ROOT/usr/lib/quillow behind it, as
`cmake --install --prefix ROOT/usr` or `dpkg-deb -x` leave them. The game is
started through the link on its own Xvfb server and accessibility bus, with
its own configuration folder. SCENARIO is one of:

  new-player         an empty configuration folder: the main window shows
                     alone (no message box), the game deals a word in Animals
                     at once with sound on, and the user's settings file holds
                     the bytes of the default shipped in the program folder;
  existing-settings  a user's own settings file (Food, sound off, with a
                     comment and another section): the game starts in Food
                     with sound off, and the file stays byte for byte as it
                     was, while the game runs and after its close box.

Each scenario first waits for a window titled Quillow, and reports that
stage on a line of its own, so a game that does not start at all is told
apart from one that starts wrongly. Exits 0 when every stage passed.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from quillow_session import (  # noqa: E402
    LETTERS, Failure, GameSession, check, check_equal, install_signal_cleanup, wait_until)

# Another line ending, a comment, a section of no interest and a value
# without a blank: whatever the reader makes of it, nobody rewrites it.
USER_SETTINGS = b"; my own settings\r\n[Category]\r\nFile=2\r\n[Other]\r\nKey = kept\r\n[Settings]\r\nPlaySound= 0\r\n"


def check_window(s):
    """The game runs and shows a window titled Quillow."""
    s.start_game(wait_for_main=False)
    wait_until("a window titled Quillow",
               lambda: s.check_running() or "Quillow" in [s.x_window_title(w) for w in s.x_windows()], 20)


def message_boxes(s):
    """The windows showing besides the main window, with their texts."""
    boxes = []
    for role, title, window in s.windows():
        if role != "frame" or title != "Quillow":
            texts = [window.getChildAtIndex(i).name for i in range(window.childCount)
                     if window.getChildAtIndex(i).getRoleName() == "label"]
            boxes.append((role, title, [t for t in texts if t]))
    return boxes


def check_dealt(s, category, sound):
    """The main window alone, a game dealt in `category`, the Sound menu's
    check mark on `sound`."""
    wait_until("the main window or a message box", lambda: s.check_running() or s.windows(), 20)
    boxes = message_boxes(s)
    check(not boxes, f"shown at the start instead of the main window alone: {boxes}")
    s.wait_for_main_window()
    check_equal(message_boxes(s), [], "windows besides the main window")
    wait_until(f"status panel 2 to read 'Category is {category}'",
               lambda: s.status_panel(2) == f"Category is {category}", 5)
    check_equal(s.enabled_letters(), LETTERS, "enabled letter buttons")
    row = s.word_row()
    check("_" in row, f"the word row shows no blanks: {row!r}")
    check(s.has_check_mark("Options", "Select Game", category), f"Select Game has no check mark on {category}")
    other = "Off" if sound == "On" else "On"
    check(s.sound_is(sound), f"Sound has no check mark on {sound}")
    check(not s.sound_is(other), f"Sound has a check mark on {other}")


def new_player(s, default_settings):
    """A new player starts in a game: Animals dealt at once with sound on,
    no message box, and the settings file copied from the shipped default."""
    check_dealt(s, "Animals", "On")
    check(os.path.exists(s.settings_path), f"no settings file {s.settings_path}")
    check_equal(s.settings_bytes(), default_settings, f"bytes of {s.settings_path}")
    # Nothing else: no staging or temporary file left beside it.
    check_equal(sorted(os.listdir(s.config)), ["quillow.ini"], "the configuration folder")


def existing_settings(s):
    """A user's own settings file is read and left byte for byte."""
    check_dealt(s, "Food", "Off")
    check_equal(s.settings_bytes(), USER_SETTINGS, f"bytes of {s.settings_path} while the game runs")
    s.close_main_window()
    check_equal(s.exit_status(), 0, "exit status after the close box")
    check_equal(s.settings_bytes(), USER_SETTINGS, f"bytes of {s.settings_path} after the game")


def main(argv):
    scenarios = ("new-player", "existing-settings")
    if len(argv) != 3 or argv[2] not in scenarios:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, scenario = os.path.abspath(argv[1]), argv[2]
    program = os.path.join(root, "usr", "lib", "quillow")
    link = os.path.join(root, "usr", "bin", "quillow")
    with open(os.path.join(program, "quillow.ini"), "rb") as shipped:
        default_settings = shipped.read()

    install_signal_cleanup()
    failures = 0
    with GameSession(os.path.join(program, "quillow"), None, program) as s:
        # The session's own program folder is not used: the game runs from
        # the installed tree, through its link.
        s.executable = link
        check(not os.listdir(s.config), "the configuration folder is not empty")
        if scenario == "existing-settings":
            with open(s.settings_path, "wb") as out:
                out.write(USER_SETTINGS)
            stages = (("window", lambda: check_window(s)), ("existing settings", lambda: existing_settings(s)))
        else:
            stages = (("window", lambda: check_window(s)), ("first start", lambda: new_player(s, default_settings)))
        s.start_servers()
        for stage, run in stages:
            try:
                run()
                print(f"PASS: {stage}")
            except Failure as failure:
                failures += 1
                print(f"FAIL: {stage}: {failure}")
                break
        if failures:
            print(f"game output:\n{s.game_log()}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
