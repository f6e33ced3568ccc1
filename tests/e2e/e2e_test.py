#!/usr/bin/env python3
"""End-to-end tests of the built game, played as a player plays it.

    e2e_test.py QUILLOW QUILLOW_WORDS SOUNDS_DIR SCENARIO
    e2e_test.py --list

Runs one scenario (see SCENARIOS) against a copy of the built executable in a
temporary program folder, on a private X server and accessibility bus. Exits
0 when the scenario passed and 1 with the reason when it did not. --list
prints the scenarios' names, one a line; CMake registers one test for each.
"""

import configparser
import os
import shutil
import stat
import subprocess
import sys
import time

# The shared module is imported from the source tree, which stays clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import (  # noqa: E402
    LETTERS,
    Failure,
    check,
    check_equal,
    raw_word_file,
    run_scenario_command,
    send_wm_delete_window,
    settings_text,
    wait_until,
)

# The one word of every test's word file, so that each game is known in
# advance: six different letters, none of A to H, J or K.
WORD = "TURNIP"
FOOD_SOUND_OFF = settings_text(2, sound=False)


def start_food_game(s, settings=FOOD_SOUND_OFF):
    s.start_with({"food": WORD.lower()}, settings)


def press(s, letter):
    s.click(s.letter_buttons()[letter])


def wait_row(s, expected):
    wait_until(f"the word row to read {expected!r}", lambda: s.word_row() == expected)


def first_game_starts_without_question(s):
    start_food_game(s)
    # A question at startup would come before the main window and hold it
    # back; the window is up, so only a box beside it could remain.
    check_equal(s.dialogs(), [], "windows besides the main window")
    check_equal([s.x_window_title(w) for w in s.x_windows()], ["Quillow"], "titled X windows of the game")
    check_equal(s.status_panel(1), "Advanced", "status panel 1")
    check_equal(s.status_panel(2), "Category is Food", "status panel 2")
    check_equal(s.enabled_letters(), LETTERS, "enabled letter buttons at the start of a game")
    check_equal(s.word_row(), "_ _ _ _ _ _", "the word row")
    check_equal(s.game_status(), "", "the game status")
    check(s.has_check_mark("Options", "Select Game", "Food"), "Select Game has no check mark on Food")


def win_by_clicking(s):
    start_food_game(s)
    press(s, "X")  # one wrong letter on the way
    for i, letter in enumerate(WORD):
        check_equal(s.game_status(), "", f"the game status before {letter}")
        press(s, letter)
        wait_until(f"{letter} to be disabled", lambda b=s.letter_buttons()[letter]: not s.enabled(b))
        expected = " ".join(c if c in WORD[:i + 1] else "_" for c in WORD)
        wait_row(s, expected)
    wait_until("'You Win!'", lambda: s.game_status() == "You Win!")
    check_equal((s.status_panel(4), s.status_panel(6)), (" 1", " 1"), "games and wins")
    check_equal(s.lower_row(), "", "the lower row after a win")
    # After the end a letter press only moves the focus to New Game.
    press(s, "Z")
    wait_until("the focus on New Game", lambda: s.focused(s.button("New Game")))
    check(s.enabled(s.letter_buttons()["Z"]), "a letter pressed after the win was taken")
    check_equal(s.game_status(), "You Win!", "the game status after a later press")
    check_equal((s.status_panel(4), s.status_panel(6)), (" 1", " 1"), "games and wins after a later press")


def lose(s, wrong_letters):
    """Presses T, then `wrong_letters`; the last of them must end the game."""
    press(s, "T")
    for n, letter in enumerate(wrong_letters, start=1):
        press(s, letter)
        wait_until(f"{letter} to be disabled", lambda b=s.letter_buttons()[letter]: not s.enabled(b))
        if n < len(wrong_letters):
            check_equal(s.game_status(), "", f"the game status after {n} wrong letters")
            check("The word is:" not in s.showing_labels(), f"'The word is:' shown after {n} wrong letters")
            check_equal(s.lower_row(), "", f"the lower row after {n} wrong letters")
    wait_until("'You Lost!'", lambda: s.game_status() == "You Lost!")
    check("The word is:" in s.showing_labels(), "'The word is:' is not shown after the loss")
    check_equal(s.lower_row(), WORD, "the lower row after the loss")
    check_equal(s.word_row(), "T _ _ _ _ _", "the word row after the loss")
    check_equal((s.status_panel(4), s.status_panel(6)), (" 1", " 0"), "games and wins")


def loss_at_advanced(s):
    start_food_game(s)
    lose(s, "ABCDEF")


def loss_at_beginner(s):
    start_food_game(s)
    s.choose_menu("Options", "Level", "Beginner")
    s.answer("Quillow!", "Yes")
    wait_until("status panel 1 to read Beginner", lambda: s.status_panel(1) == "Beginner")
    lose(s, "ABCDEFGHJK")


def keyboard_play(s):
    start_food_game(s)
    s.focus()
    s.key("q")
    wait_until("Q to be disabled", lambda: not s.enabled(s.letter_buttons()["Q"]))
    check_equal(s.word_row(), "_ _ _ _ _ _", "the word row after a wrong key")
    s.key(*WORD.lower())
    wait_until("'You Win!'", lambda: s.game_status() == "You Win!")
    check_equal(s.word_row(), " ".join(WORD), "the word row")
    check_equal((s.status_panel(4), s.status_panel(6)), (" 1", " 1"), "games and wins")


def new_game_question(s):
    start_food_game(s)
    press(s, "T")
    wait_row(s, "T _ _ _ _ _")

    s.focus()
    s.key("F2")
    texts = s.answer("Quillow!", "No")
    check_equal(texts, ["Start New Game?"], "the question")
    s.check_running()
    check_equal(s.word_row(), "T _ _ _ _ _", "the word row after No")
    check(not s.enabled(s.letter_buttons()["T"]), "T was enabled again after No")
    check(s.has_check_mark("Options", "Select Game", "Food"), "the check mark left Food after No")
    press(s, "U")
    wait_row(s, "T U _ _ _ _")

    # Closing the box by its close box answers No as well.
    s.click(s.button("New Game"))
    s.message_box("Quillow!")
    send_wm_delete_window(s.display, s.x_window_named("Quillow!"))
    wait_until("the question to close", lambda: not s.dialogs())
    check_equal(s.word_row(), "T U _ _ _ _", "the word row after closing the question")

    s.click(s.button("New Game"))
    texts, box = s.message_box("Quillow!")
    check_equal(texts, ["Start New Game?"], "the question")
    check_equal(sorted(b.name for b in (s.button("Yes", box), s.button("No", box))), ["No", "Yes"], "buttons")
    s.answer("Quillow!", "Yes")
    wait_row(s, "_ _ _ _ _ _")
    check_equal(s.enabled_letters(), LETTERS, "enabled letter buttons in the fresh game")
    # The dropped game was not counted.
    check_equal((s.status_panel(4), s.status_panel(6)), ("", ""), "games and wins")


def exit_no_then_yes(s):
    s.start_with({"food": WORD.lower(), "animals": "lion"}, FOOD_SOUND_OFF)
    s.switch_sound("On")
    # Another category in the middle of a game asks first.
    s.click(s.button("Animals"))
    s.answer("Quillow!", "Yes")
    wait_until("the Animals game", lambda: s.status_panel(2) == "Category is Animals")
    wait_row(s, "_ _ _ _")

    s.click(s.button("Exit"))
    texts = s.answer("Quillow!", "No")
    check_equal(texts, ["Quit Game?"], "the question")
    s.check_running()
    check_equal(s.settings_bytes().decode(), FOOD_SOUND_OFF, "the settings file after Exit, No")
    check(not os.path.exists(s.geometry_path), "the geometry was written after Exit, No")

    # File > Exit from the keyboard.
    s.focus()
    s.key("alt+f")
    wait_until("the File menu", lambda: s.showing(s.menu_item("File", "Exit")))
    s.key("x")
    texts = s.answer("Quillow!", "Yes")
    check_equal(texts, ["Quit Game?"], "the question")
    check_equal(s.exit_status(), 0, "exit status")
    lines = s.settings_bytes().decode().splitlines()
    check_equal(lines, ["[Category]", "File= 1", "[Settings]", "PlaySound= 1"], "the settings file")
    check(os.path.exists(s.geometry_path), "no window geometry was written")


def close_box(s):
    start_food_game(s)
    before = s.settings_bytes()
    # Changes that a confirmed exit would save; the close box must not.
    s.switch_sound("On")
    left, top, width, height = s.x_window_geometry(s.main_x_window())
    s.close_main_window()
    check_equal(s.exit_status(), 0, "exit status")
    check_equal(s.settings_bytes(), before, "the settings file after the close box")
    check(os.path.exists(s.geometry_path), f"no {s.geometry_path}")
    store = configparser.ConfigParser()
    store.optionxform = str
    store.read(s.geometry_path)
    check("Settings" in store, f"no [Settings] in Quillow.conf: {open(s.geometry_path).read()!r}")
    values = dict(store["Settings"])
    check_equal(sorted(values), ["MainHeight", "MainLeft", "MainTop", "MainWidth"], "the geometry keys")
    for key, value in values.items():
        check(value.lstrip("-").isdigit(), f"{key}={value!r} is not a whole number of twips")
    # There is no window frame without a window manager: the outer size is
    # the window's own, 15 twips to the pixel.
    check_equal([int(values[k]) for k in ("MainLeft", "MainTop", "MainWidth", "MainHeight")],
                [15 * left, 15 * top, 15 * width, 15 * height], "the geometry in twips")


def missing_file_at_startup(s):
    s.start_with({"animals": "lion"}, FOOD_SOUND_OFF)
    check_equal(s.dialogs(), [], "windows besides the main window")
    check_equal(s.status_panel(2), "File not found!", "status panel 2")
    check_equal(s.enabled_letters(), "", "enabled letter buttons")
    check_equal(s.word_row(), "", "the word row")

    s.click(s.button("New Game"))
    texts = s.answer("Quillow", "OK")
    check_equal(texts, ["Please select new category!"], "the answer to New Game")
    check_equal(s.status_panel(2), "File not found!", "status panel 2 after New Game")

    # Food was marked bad at startup: it is refused by its bare file name.
    s.focus()
    s.key("alt+o", "s", "f")
    texts = s.answer("food.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the refusal")

    s.click(s.button("Animals"))
    wait_until("the Animals game", lambda: s.status_panel(2) == "Category is Animals")
    check_equal(s.dialogs(), [], "windows besides the main window")
    wait_row(s, "_ _ _ _")
    check_equal(s.enabled_letters(), LETTERS, "enabled letter buttons in the Animals game")


def missing_category_chosen_twice(s):
    s.start_with({"animals": "lion"}, settings_text(1, sound=False))
    press(s, "L")
    wait_row(s, "L _ _ _")

    s.focus()
    s.key("alt+o", "s", "f")
    texts = s.answer("\\food.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the first refusal")
    check_equal(s.word_row(), "L _ _ _", "the game after the refusal")
    check_equal(s.status_panel(2), "Category is Animals", "status panel 2")
    check(s.has_check_mark("Options", "Select Game", "Animals"), "the check mark left Animals")
    check(not s.has_check_mark("Options", "Select Game", "Food"), "Food got the check mark")

    # Putting the file back changes nothing until the next start.
    s.add_word_file("food", [WORD.lower()])
    s.focus()
    s.key("alt+o", "s", "f")
    texts = s.answer("food.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the second refusal")
    check_equal(s.word_row(), "L _ _ _", "the game after the second refusal")
    s.check_running()


def check_program_ends_at_once(s, title, text):
    """The box `title` comes before the main window; after OK the program
    ends with status 1 and writes neither the settings nor the geometry."""
    before = s.settings_bytes()
    s.start_servers()
    s.start_game(wait_for_main=False)
    texts, _ = s.message_box(title, timeout=20)
    check_equal(texts, [text], "the message")
    check(s.main_frame() is None, "the main window showed before the message")
    s.answer(title, "OK")
    check_equal(s.exit_status(), 1, "exit status")
    check_equal(s.settings_bytes(), before, "the settings file")
    check(not os.path.exists(s.geometry_path), "the window geometry was written")


def damaged_word_file(s):
    # Both records are numbered 9 in a file of two: whichever word the draw
    # picks, the fetch meets a number above it first.
    s.add_raw_word_file("food", raw_word_file([9, 9]))
    s.write_settings(FOOD_SOUND_OFF)
    check_program_ends_at_once(s, "\\food.dat", "File is missing or corrupted!")


def empty_settings_value(s):
    s.add_word_file("food", [WORD.lower()])
    s.write_settings("[Category]\nFile=\n[Settings]\nPlaySound= 0\n")
    check_program_ends_at_once(s, "Error - 15", "A file is missing or corrupted!")


def first_run_without_settings(s):
    # No settings file: category 0, which no lookup knows.
    s.start_with({"food": WORD.lower()}, wait_for_main=False)
    for n in range(1, 4):
        texts = s.answer("Quillow", "OK")
        check_equal(texts, ["Value not found"], f"box {n}")
    s.wait_for_main_window()
    check_equal(s.dialogs(), [], "windows after the three boxes")
    check_equal(s.status_panel(2), "File not found!", "status panel 2")
    check_equal(s.enabled_letters(), "", "enabled letter buttons")
    marked = [name for name in ("Animals", "Food", "Holidays", "Home", "Liesure", "Seasons", "Sports", "Weather",
                                "Misc") if s.has_check_mark("Options", "Select Game", name)]
    check_equal(marked, [], "categories marked in Select Game")
    check(not os.path.exists(s.settings_path), "a settings file appeared before any exit")

    s.click(s.button("Food"))
    wait_until("the Food game", lambda: s.status_panel(2) == "Category is Food")
    wait_row(s, "_ _ _ _ _ _")
    check(s.has_check_mark("Options", "Select Game", "Food"), "Select Game has no check mark on Food")


def empty_board_level_and_new_game(s):
    # The saved category's file is missing: the empty board. A level change
    # there, and New Game after a refused category, used to start a game on
    # the missing file and end the program.
    s.start_with({"animals": "lion"}, FOOD_SOUND_OFF)
    check_equal(s.status_panel(2), "File not found!", "status panel 2")

    def check_level(level):
        other = "Advanced" if level == "Beginner" else "Beginner"
        wait_until(f"status panel 1 to read {level}", lambda: s.status_panel(1) == level)
        check(s.has_check_mark("Options", "Level", level), f"Level has no check mark on {level}")
        check(not s.has_check_mark("Options", "Level", other), f"Level keeps its check mark on {other}")

    def check_empty_board(after):
        s.check_running()
        check_equal(s.dialogs(), [], f"windows besides the main window after {after}")
        check_equal(s.status_panel(2), "File not found!", f"status panel 2 after {after}")
        check_equal(s.enabled_letters(), "", f"enabled letter buttons after {after}")
        check_equal(s.word_row(), "", f"the word row after {after}")

    s.choose_menu("Options", "Level", "Beginner")
    check_level("Beginner")
    check_empty_board("the level change")

    s.choose_menu("Options", "Select Game", "Holidays")
    texts = s.answer("\\holidays.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the refusal")
    s.click(s.button("New Game"))
    texts = s.answer("Quillow", "OK")
    check_equal(texts, ["Please select new category!"], "the answer to New Game")
    check_empty_board("New Game")
    s.choose_menu("Options", "Level", "Advanced")
    check_level("Advanced")
    s.choose_menu("Options", "Level", "Beginner")
    check_level("Beginner")
    check_empty_board("two more level changes")

    # A usable category starts a game at once, at the level chosen: nine
    # wrong letters still play on.
    s.click(s.button("Animals"))
    wait_until("the Animals game", lambda: s.status_panel(2) == "Category is Animals")
    wait_row(s, "_ _ _ _")
    check_equal(s.status_panel(1), "Beginner", "status panel 1 in the game")
    for letter in "BCDEFGHJK":
        press(s, letter)
        wait_until(f"{letter} to be disabled", lambda b=s.letter_buttons()[letter]: not s.enabled(b))
    check_equal(s.game_status(), "", "the game status after nine wrong letters")
    press(s, "M")
    wait_until("'You Lost!'", lambda: s.game_status() == "You Lost!")


def how_to_play(s):
    start_food_game(s)
    press(s, "T")
    s.focus()
    s.key("alt+h", "h")
    s.x_window_named("Playing the game")
    wait_until("the How To Play window", lambda: any(
        name == "Playing the game" for _, name, _ in s.windows()))
    s.focus("Playing the game")
    # The window takes no keys: Escape and Enter leave it open.
    s.key("Escape", "Return")
    time.sleep(0.5)  # time for the keys to reach the window, had it closed on them
    s.check_running()
    check(any(name == "Playing the game" for _, name, _ in s.windows()),
          "How To Play closed on Escape or Enter")
    send_wm_delete_window(s.display, s.x_window_named("Playing the game"))
    wait_until("the How To Play window to close by its close box", lambda: not any(
        name == "Playing the game" for _, name, _ in s.windows()))
    s.check_running()
    check_equal(s.word_row(), "T _ _ _ _ _", "the game after How To Play")


def gone_process_id():
    """The id of a process that has ended and been reaped."""
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


def odd_program_folder_plays(s):
    # A program folder whose name is not UTF-8 gave "File not found!": its
    # path went through a text type and came back as another name.
    s.move_program_folder(b"prog-\xff\xfe-caf\xe9")
    # A write killed before its rename left its temporary file for good.
    stale = os.path.join(s.config, f".quillow.ini.tmp-{gone_process_id()}-0-123456")
    with open(stale, "w") as out:
        out.write("[Category]\nFile= 9\n")
    # The geometry store reads its file before writing it: a FIFO there held
    # the game at exit for ever.
    os.makedirs(os.path.dirname(s.geometry_path))
    os.mkfifo(s.geometry_path)
    server = s.start_sound_server()
    start_food_game(s)
    check_equal(s.status_panel(2), "Category is Food", "status panel 2")
    check_equal(s.enabled_letters(), LETTERS, "enabled letter buttons at the start of a game")
    # The sound module and the sounds beside the program were loaded by
    # a text path that came back as another name: the first effect
    # failed and switched sound off.
    s.switch_sound("On")
    press(s, "A")
    wait_until("the game to connect to the sound server", server.game_connected, 10)
    # A start that fails does so within 2 s.
    time.sleep(3)
    check(s.sound_is("On"), "sound switched off after a wrong letter")
    s.switch_sound("Off")
    s.focus()
    s.key(*WORD.lower())
    wait_until("'You Win!'", lambda: s.game_status() == "You Win!")
    check_equal(s.word_row(), " ".join(WORD), "the word row")

    s.click(s.button("Exit"))
    s.answer("Quillow!", "Yes")
    check_equal(s.exit_status(), 0, "exit status")
    lines = s.settings_bytes().decode().splitlines()
    check_equal(lines, ["[Category]", "File= 2", "[Settings]", "PlaySound= 0"], "the settings file")
    check(not os.path.exists(stale), "the stale temporary file is still there")
    # The sound library keeps its own folder there once it has connected.
    left = sorted(name for name in os.listdir(s.config) if name != "pulse")
    check_equal(left, ["Quillow", "quillow.ini"], "the configuration folder")
    check(stat.S_ISFIFO(os.lstat(s.geometry_path).st_mode), "the FIFO at the geometry file was replaced")


def read_only_settings_kept(s):
    # A read-only settings file was replaced at Exit; the write must fail
    # (with a beep) and leave it byte for byte.
    start_food_game(s)
    os.chmod(s.settings_path, 0o444)
    before = s.settings_bytes()
    inode = os.stat(s.settings_path).st_ino
    s.switch_sound("On")
    s.click(s.button("Exit"))
    s.answer("Quillow!", "Yes")
    check_equal(s.exit_status(), 0, "exit status")
    check_equal(s.settings_bytes(), before, "the read-only settings file")
    after = os.stat(s.settings_path)
    check_equal((after.st_ino, stat.S_IMODE(after.st_mode)), (inode, 0o444), "the settings file's inode and mode")
    check_equal(sorted(os.listdir(s.config)), ["Quillow", "quillow.ini"], "the configuration folder")
    check(os.path.exists(s.geometry_path), "no window geometry was written")


def check_no_hidden_letter(s, shown, what):
    """Walks the whole accessible tree of the main window: no object other
    than a letter button reads as a letter of WORD not yet shown, and no
    text spells the word out. Only the message that ended a game, which
    may still be read after a new one starts, tells that game's word."""
    hidden = set(WORD) - set(shown)
    for role, name, description, text in s.tree():
        for value in (name, description, text):
            value = value or ""
            if role == "notification" and f"The word is {WORD}" in value:
                continue
            if role != "push button":
                check(value.strip() not in hidden,
                      f"{what}: a {role} reads {value!r}, a letter not yet shown")
            check(WORD not in value.replace(" ", ""), f"{what}: a {role} reads {value!r}, the hidden word")


def screen_reader_play(s):
    s.add_word_file("food", [WORD.lower()])
    s.write_settings(FOOD_SOUND_OFF)
    s.start_servers()
    # A screen reader hears a notification when it is reported shown; its
    # name is the message. Listening from before the start, the first game's
    # message is heard too.
    heard = s.listen("object:state-changed:showing")
    s.start_game()
    check_no_hidden_letter(s, "", "at the start")

    # The status bar reads as one, its panels as their texts.
    client = s.client()
    bars = [c for c in s._children(client) if c.getRoleName() == "status bar"]
    check_equal(len(bars), 1, "objects with the status-bar role")
    panels = [(p.getRoleName(), p.name) for p in s._children(bars[0])]
    check_equal(panels[:6], [("label", "Advanced"), ("label", "Category is Food"), ("label", "Games"),
                             ("label", ""), ("label", "Wins"), ("label", "")], "the status panels")

    figure = next((c for c in s._children(client) if c.getRoleName() == "image" and c.name.startswith("Figure")),
                  None)
    check(figure is not None, "no picture named Figure")
    check_equal(figure.name, "Figure: 0 of 6 wrong guesses", "the figure at the start")
    announcer = s.announcer()

    def told():
        s.pump()
        return [source for _, source, role, _ in heard if role == "notification"]

    def act_and_hear(act, expected):
        before = len(told())
        act()
        wait_until(f"{expected!r} to be told; heard {told()[before:]}", lambda: expected in told()[before:])
        time.sleep(0.3)
        check_equal(told()[before:], [expected], "what one action told")
        check_equal(announcer.name, expected, "the notification's name")

    def blanks(shown):
        return " ".join(c if c in shown else "blank" for c in WORD)

    # The first game's message waits for the window to become active. With
    # no window manager here, the first click would activate it and have
    # that message told just before the letter's own; the event then reads
    # as the letter's message, as the name is read when it is delivered.
    # The window gets the focus first, as a window manager gives it, and
    # the first message is heard before any letter.
    s.focus()
    start = f"New game: Food, {len(WORD)} letters"
    wait_until(f"{start!r} to be told", lambda: told()[-1:] == [start])
    time.sleep(0.3)
    check_equal(told()[-1:], [start], "what the start told last")

    act_and_hear(lambda: press(s, "X"), f"X wrong, 5 left. Word: {blanks('')}")
    check_equal(figure.name, "Figure: 1 of 6 wrong guesses", "the figure after one wrong letter")
    check_no_hidden_letter(s, "", "after X")
    for i, letter in enumerate(WORD[:-1]):
        act_and_hear(lambda: press(s, letter), f"{letter} right. Word: {blanks(WORD[:i + 1])}")
        check_equal(s.board()["word"].name, f"Word: {blanks(WORD[:i + 1])}", f"the word row after {letter}")
        check_no_hidden_letter(s, WORD[:i + 1], f"after {letter}")
    act_and_hear(lambda: press(s, "P"), f"P right. You Win! The word is {WORD}")

    # A new game is told with its category and length; a lost game gives the word.
    act_and_hear(lambda: s.click(s.button("New Game")), f"New game: Food, {len(WORD)} letters")
    wait_row(s, "_ _ _ _ _ _")
    check_no_hidden_letter(s, "", "in the second game")
    act_and_hear(lambda: press(s, "T"), f"T right. Word: {blanks('T')}")
    for n, letter in enumerate("ABCDE", start=1):
        left = 6 - n
        act_and_hear(lambda: press(s, letter),
                     f"{letter} wrong, {left} left. Word: {blanks('T')}")
        check_equal(figure.name, f"Figure: {n} of 6 wrong guesses", f"the figure after {n} wrong letters")
        check_no_hidden_letter(s, "T", f"after {letter}")
    act_and_hear(lambda: press(s, "F"), f"F wrong. You Lost! The word is {WORD}")
    check_equal(s.lower_row(), WORD, "the lower row after the loss")


def message_leads_the_board(s):
    """A screen reader takes the game's accessibility events one at a time,
    in order: the message goes out before the board's changes (a new word's
    places, the letter buttons enabled), which would otherwise hold it back.
    Only the pressed letter's button, which may take the focus with it, comes
    before a guess's message."""
    start_food_game(s)
    s.focus()
    wait_until("the first game's message", lambda: s.announcer().name.startswith("New game"))
    s.key(*WORD.lower())
    wait_until("'You Win!'", lambda: s.game_status() == "You Win!")
    time.sleep(0.5)
    heard = s.listen("object:property-change:accessible-name", "object:property-change:accessible-description",
                     "object:state-changed:showing", "object:state-changed:sensitive")
    for key, expected, first_allowed in (("F2", f"New game: Food, {len(WORD)} letters", 0),
                                         ("x", "X wrong, 5 left. Word: " + " ".join(["blank"] * len(WORD)), 1)):
        s.pump()
        del heard[:]
        s.key(key)
        wait_until(f"{expected!r} to be told",
                   lambda: s.pump() or any(role == "notification" and kind.endswith("showing")
                                           for kind, _, role, _ in heard))
        time.sleep(0.5)
        s.pump()
        told = next(i for i, (kind, _, role, _) in enumerate(heard) if role == "notification" and
                    kind.endswith("showing"))
        check_equal(heard[told][1], expected, f"the message after {key}")
        ahead = [event for event in heard[:told] if event[2] != "notification"]
        check(len(ahead) <= first_allowed and all(kind.endswith("sensitive") for kind, _, _, _ in ahead),
              f"events before the message of {key}: {ahead}")
        check(len(heard) > told + 1, f"no change of the board after the message of {key}: {heard}")


def keyboard_reaches_every_control(s):
    start_food_game(s)
    s.focus()
    controls = list(s.letter_buttons().values()) + list(s.board()["buttons"].values())

    def focused():
        return next((c for c in controls if s.focused(c)), None)
    # Tab runs through the letters A to Z, then New Game and Exit.
    order = []
    for _ in range(60):
        s.key("Tab")
        before = order[-1] if order else None
        acc = wait_until("the focus to move on a control", lambda: (lambda f: f if f and f.name != before else None)(
            focused()))
        order.append(acc.name)
        if acc.name == "Exit" and "A" in order:
            break
    start = len(order) - 1 - order[::-1].index("A")
    check_equal(order[start:], list(LETTERS) + ["New Game", "Exit"], "the Tab order")


def exit_with_a_lock_that_is_no_file(s):
    """The window geometry's store takes a lock file beside its file; a FIFO
    or a folder there held Exit for good. The geometry is skipped, the
    settings are saved and the program ends."""
    s.add_word_file("food", [WORD.lower()])
    s.start_servers()
    for kind in ("fifo", "folder"):
        s.write_settings(FOOD_SOUND_OFF)
        s.start_game()
        lock = s.geometry_path + ".lock"
        os.makedirs(os.path.dirname(lock), exist_ok=True)
        if kind == "fifo":
            os.mkfifo(lock)
        else:
            os.mkdir(lock)
        s.switch_sound("On")
        s.click(s.button("Exit"))
        s.answer("Quillow!", "Yes")
        check_equal(s.exit_status(10), 0, f"exit status with a {kind} for a lock")
        check(b"PlaySound= 1" in s.settings_bytes(), f"the settings were not saved with a {kind} for a lock")
        s.stop_game()
        shutil.rmtree(os.path.dirname(lock))


def open_descriptors(pid):
    return [int(fd) for fd in os.listdir(f"/proc/{pid}/fd")]


def exit_without_a_spare_descriptor(s):
    """With no file descriptor to spare, Exit froze inside Qt's X11 code for
    over a minute. It may fail, but never for good: the program ends, with a
    message when it ends with an error, and the settings file is either
    saved whole or left as it was."""
    start_food_game(s)
    before = s.settings_bytes()
    limit = max(open_descriptors(s.game.pid)) + 1
    subprocess.run(["prlimit", f"--pid={s.game.pid}", f"--nofile={limit}:{limit}"], check=True)
    s.click(s.button("Exit"))
    clicked = time.monotonic()
    try:
        _, box = s.message_box("Quillow!", 5)
        s.click(s.button("Yes", box))
    except Failure:
        pass
    status = s.exit_status(60)
    took = time.monotonic() - clicked
    print(f"ended with status {status} {took:.1f} s after Exit")
    check(took < 45, f"Exit took {took:.0f} s")
    if status != 0:
        # The watchdog's message, or Qt's own when its X11 connection breaks
        # for want of a descriptor: either way the player is told why.
        check(s.game_log().strip() != "", f"status {status} without a message")
    # Saved, it holds what it held: the same category, sound off.
    check_equal(s.settings_bytes(), before, "the settings file")


def write_script(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    os.chmod(path, 0o755)


def tight_address_space_never_hangs(s):
    """Under a tight address-space limit Qt could wait for good before the
    window showed (it could not start a thread). The program must end, with
    a message and a non-zero status, and leave the settings file alone."""
    s.add_word_file("food", [WORD.lower()])
    s.write_settings(FOOD_SOUND_OFF)
    s.start_servers()
    game = s.executable
    for megabytes in (80, 100, 102):
        wrapper = os.path.join(s.root, "limited")
        write_script(wrapper, f"#!/bin/sh\nulimit -v {megabytes * 1000}\nexec '{game}'\n")
        s.executable = wrapper
        started = time.monotonic()
        s.start_game(wait_for_main=False)
        try:
            status = s.game.wait(60)
        except subprocess.TimeoutExpired:
            status = None
        took = time.monotonic() - started
        if status is None and s.main_frame() is not None:
            # There was memory enough for the window after all.
            print(f"{megabytes} MB: the window opened")
        else:
            print(f"{megabytes} MB: status {status} after {took:.1f} s")
            check(status is not None, f"{megabytes} MB: still running after {took:.0f} s without a window")
            check(status != 0, f"{megabytes} MB: status 0 without a window")
            check(s.game_log().strip() != "", f"{megabytes} MB: ended without a message")
        check_equal(s.settings_bytes().decode(), FOOD_SOUND_OFF, "the settings file")
        s.stop_game()
        s.executable = game


def no_proc_runs_no_helper_from_path(s):
    """Without /proc the system does not name the running executable, and
    Qt's guess at its folder follows PATH: a folder earlier in PATH holding
    a quillow and a quillow-sound had its helper run. The game, started by
    its bare name in a mount namespace with an empty /proc, runs no helper
    at all, so sound stays off."""
    if shutil.which("unshare") is None:
        raise Failure("unshare is missing (util-linux)")
    decoy = os.path.join(s.root, "decoy")
    os.makedirs(decoy)
    marker = os.path.join(s.root, "decoy-ran")
    write_script(os.path.join(decoy, "quillow"), "#!/bin/sh\nexit 0\n")
    write_script(os.path.join(decoy, "quillow-sound"), f"#!/bin/sh\ntouch '{marker}'\nsleep 30\n")
    s.add_word_file("food", [WORD.lower()])
    # Its other files too: the game reads its sounds from the folder it
    # takes for its own before it starts a helper.
    for name in ("food.dat", "Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV"):
        shutil.copy2(os.path.join(s.program, name), decoy)
    game = s.executable
    wrapper = os.path.join(s.root, "without-proc")
    # As root a mount namespace is enough. An ordinary user first makes a
    # user namespace that maps it to itself and keeps the capabilities it has
    # there, so that it may mount: mapped to root instead, the game would
    # claim to be root to its D-Bus buses, which refuse it, and it would
    # never reach the accessibility bus.
    user = "" if os.geteuid() == 0 else "--map-current-user --keep-caps "
    write_script(wrapper, "#!/bin/sh\n"
                 f"exec unshare {user}-m sh -c 'mount -t tmpfs none /proc && "
                 f"PATH=\"{decoy}:$PATH\" exec bash -c \"exec -a quillow {game}\"'\n")
    s.executable = wrapper
    s.write_settings(settings_text(2, sound=True))
    s.start_servers()
    s.start_game()
    time.sleep(2)
    press(s, "A")
    s.wait_for_sound("Off", 20)
    check(not os.path.exists(marker), "the quillow-sound found through PATH ran")
    s.executable = game


SCENARIOS = {
    "first_game_starts_without_question": first_game_starts_without_question,
    "win_by_clicking": win_by_clicking,
    "loss_at_advanced": loss_at_advanced,
    "loss_at_beginner": loss_at_beginner,
    "keyboard_play": keyboard_play,
    "new_game_question": new_game_question,
    "exit_no_then_yes": exit_no_then_yes,
    "close_box": close_box,
    "missing_file_at_startup": missing_file_at_startup,
    "missing_category_chosen_twice": missing_category_chosen_twice,
    "damaged_word_file": damaged_word_file,
    "empty_settings_value": empty_settings_value,
    "first_run_without_settings": first_run_without_settings,
    "empty_board_level_and_new_game": empty_board_level_and_new_game,
    "how_to_play": how_to_play,
    "odd_program_folder_plays": odd_program_folder_plays,
    "read_only_settings_kept": read_only_settings_kept,
    "screen_reader_play": screen_reader_play,
    "message_leads_the_board": message_leads_the_board,
    "keyboard_reaches_every_control": keyboard_reaches_every_control,
    "exit_with_a_lock_that_is_no_file": exit_with_a_lock_that_is_no_file,
    "exit_without_a_spare_descriptor": exit_without_a_spare_descriptor,
    "tight_address_space_never_hangs": tight_address_space_never_hangs,
    "no_proc_runs_no_helper_from_path": no_proc_runs_no_helper_from_path,
}


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
