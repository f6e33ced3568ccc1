#!/usr/bin/env python3
"""Starts the game unpacked from the Debian package, as a new player meets it.

    start_packaged_game.py ROOT

ROOT holds the package's files (dpkg-deb -x). The game is started through
ROOT/usr/bin/quillow, the link players and the desktop entry run, on its own Xvfb server
and accessibility bus, with an empty configuration folder.

Two stages, each reported on its own line:
  window       the game runs and shows a window titled Quillow;
  first start  the main window shows alone (no message box), the game deals
               a word in Animals at once (status bar, letter buttons enabled,
               the word row showing blanks), and the user's settings file
               holds the bytes of the default settings shipped in the
               program folder.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from quillow_session import Failure, GameSession, check, check_equal, install_signal_cleanup, wait_until  # noqa: E402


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


def check_first_start(s, default_settings):
    """A new player starts in a game: Animals dealt at once, no message box,
    and the settings file written from the shipped default."""
    wait_until("the main window or a message box", lambda: s.check_running() or s.windows(), 20)
    boxes = message_boxes(s)
    check(not boxes, f"shown at first start instead of the main window alone: {boxes}")
    s.wait_for_main_window()
    check_equal(message_boxes(s), [], "windows besides the main window")
    wait_until("status panel 2 to read 'Category is Animals'", lambda: s.status_panel(2) == "Category is Animals", 5)
    letters = s.letter_buttons()
    disabled = sorted(name for name, button in letters.items() if not s.enabled(button))
    check_equal(disabled, [], "disabled letter buttons")
    row = s.word_row()
    check("_" in row, f"the word row shows no blanks: {row!r}")
    wait_until("the settings file in the configuration folder", lambda: os.path.exists(s.settings_path), 5)
    check_equal(s.settings_bytes(), default_settings, f"bytes of {s.settings_path}")


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    program = os.path.join(root, "usr", "lib", "quillow")
    link = os.path.join(root, "usr", "bin", "quillow")
    with open(os.path.join(program, "quillow.ini"), "rb") as shipped:
        default_settings = shipped.read()

    install_signal_cleanup()
    failures = 0
    with GameSession(os.path.join(program, "quillow"), None, program) as s:
        # The session's own program folder is not used: the game runs from
        # the unpacked package, through its link.
        s.executable = link
        s.start_servers()
        check(not os.listdir(s.config), "the configuration folder is not empty")
        for stage, run in (("window", lambda: check_window(s)),
                           ("first start", lambda: check_first_start(s, default_settings))):
            try:
                run()
                print(f"PASS: {stage}")
            except Failure as failure:
                failures += 1
                print(f"FAIL: {stage}: {failure}")
                if stage == "window":
                    break
        if failures:
            print(f"game output:\n{s.game_log()}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
