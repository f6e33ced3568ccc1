"""The game's scenarios written once for both windows: the Qt window on Linux
(linux_game.LinuxGame) and the Win32 window under Wine
(windows_game.WindowsGame). Each scenario plays against this interface of
the game `g`:

- files: add_word_files({"food": "turnip"}), add_word_file, add_raw_word_file,
  remove_program_file, write_settings(text), settings_bytes(),
  settings_exists(), geometry() ({"MainLeft": (kind, text), ...} or None);
- start: start_with(words, settings, wait_for_main), start_servers(),
  start_game(wait_for_main), start_sound_server(), check_running(),
  exit_status();
- reads: word_row() ("T _ _ _ _ _"), lower_row(), game_status(),
  status_panel(n), enabled_letters(), letter_enabled(letter),
  has_check_mark(*menu path), focused_control(), other_windows(),
  window_texts(title), window_rect(), box(title) -> (texts, buttons,
  default button, icon: "stop", "question" or "none"; the last two None
  where the platform does not tell);
- actions: press(letter), type(*keys) into the main window,
  type_into(title, *keys), click("New Game" | "Exit" | a
  toolbar key), choose(*menu path), answer(title, button), close_window(title),
  close_main_window(), click_in(title, button), wait_for_window(title).

SCENARIOS maps each name to its scenario; `g.platform` ("linux" or
"windows") marks the few checks that only one window offers.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import (  # noqa: E402
    LETTERS,
    check,
    check_equal,
    raw_word_file,
    settings_text,
    wait_until,
)

# Six different letters, none of A to H, J or K: the wrong letters below.
WORD = "TURNIP"
WRONG = "ABCDEFGHJK"
FOOD_SOUND_OFF = settings_text(2, sound=False)
LIMITS = {"Advanced": 6, "Beginner": 10}


def start_food_game(g, settings=FOOD_SOUND_OFF):
    g.start_with({"food": WORD.lower()}, settings)


def wait_row(g, expected):
    wait_until(f"the word row to read {expected!r}", lambda: g.word_row() == expected)


def press_and_wait(g, letter):
    g.press(letter)
    wait_until(f"{letter} to be disabled", lambda: not g.letter_enabled(letter))


def counts(g):
    return g.status_panel(4), g.status_panel(6)


def lines(data):
    return data.decode().splitlines()


def choose_level(g, level):
    """Chooses `level` during a game: the question, Yes, the new game."""
    g.choose("Options", "Level", level)
    texts, _, default, icon = g.box("Quillow!")
    check_equal(texts, ["Start New Game?"], "the question before a level change")
    check((default, icon) in ((None, None), ("No", "question")), f"default {default}, icon {icon}")
    g.answer("Quillow!", "Yes")
    wait_until(f"status panel 1 to read {level}", lambda: g.status_panel(1) == level)
    other = "Advanced" if level == "Beginner" else "Beginner"
    check(g.has_check_mark("Options", "Level", level), f"Level has no check mark on {level}")
    check(not g.has_check_mark("Options", "Level", other), f"Level keeps its check mark on {other}")
    wait_row(g, "_ _ _ _ _ _")


def first_game_starts_without_question(g):
    start_food_game(g)
    check_equal(g.other_windows(), [], "windows besides the main window")
    check_equal([g.status_panel(n) for n in range(1, 7)],
                ["Advanced", "Category is Food", "Games", "", "Wins", ""], "status panels 1 to 6")
    check_equal(g.enabled_letters(), LETTERS, "enabled letter buttons at the start of a game")
    check_equal(g.word_row(), "_ _ _ _ _ _", "the word row")
    check_equal(g.lower_row(), "", "the lower row")
    check_equal(g.game_status(), "", "the game status")
    marks = {path[-1]: g.has_check_mark(*path) for path in (
        ("Options", "Select Game", "Food"), ("Options", "Select Game", "Animals"), ("Options", "Level", "Advanced"),
        ("Options", "Level", "Beginner"), ("Options", "Sound", "On"), ("Options", "Sound", "Off"))}
    check_equal(marks, {"Food": True, "Animals": False, "Advanced": True, "Beginner": False, "On": False,
                        "Off": True}, "check marks")


def play_to_the_end(level, outcome):
    """A game at `level` that ends in `outcome` ("win" or "loss"): the
    level's limit of wrong letters decides the loss, one fewer still wins."""
    limit = LIMITS[level]

    def scenario(g):
        start_food_game(g)
        if level != "Advanced":
            choose_level(g, level)
        if outcome == "win":
            for letter in WRONG[:limit - 1]:
                press_and_wait(g, letter)
            check_equal(g.game_status(), "", f"the game status after {limit - 1} wrong letters")
            for i, letter in enumerate(WORD):
                check_equal(g.game_status(), "", f"the game status before {letter}")
                press_and_wait(g, letter)
                wait_row(g, " ".join(c if c in WORD[:i + 1] else "_" for c in WORD))
            wait_until("'You Win!'", lambda: g.game_status() == "You Win!")
            check_equal(counts(g), (" 1", " 1"), "games and wins")
            check_equal(g.lower_row(), "", "the lower row after a win")
        else:
            press_and_wait(g, "T")
            for n, letter in enumerate(WRONG[:limit], start=1):
                press_and_wait(g, letter)
                if n < limit:
                    check_equal(g.game_status(), "", f"the game status after {n} wrong letters")
                    check_equal(g.lower_row(), "", f"the lower row after {n} wrong letters")
            wait_until("'You Lost!'", lambda: g.game_status() == "You Lost!")
            check_equal(g.lower_row(), WORD, "the lower row after the loss")
            check_equal(g.word_row(), "T _ _ _ _ _", "the word row after the loss")
            check_equal(counts(g), (" 1", " 0"), "games and wins")
        # After the end a letter press only moves the focus to New Game.
        g.press("Z")
        wait_until("the focus on New Game", lambda: g.focused_control() == "New Game")
        check(g.letter_enabled("Z"), "a letter pressed after the end was taken")
        check_equal(g.game_status(), "You Win!" if outcome == "win" else "You Lost!", "the status after a press")
        check_equal(counts(g), (" 1", " 1" if outcome == "win" else " 0"), "games and wins after a press")
        check_equal(g.status_panel(1), level, "status panel 1")
    return scenario


def typed_letters(g):
    start_food_game(g)
    g.type("q")
    wait_until("Q to be disabled", lambda: not g.letter_enabled("Q"))
    check_equal(g.word_row(), "_ _ _ _ _ _", "the word row after a wrong key")
    g.type(*WORD.lower())
    wait_until("'You Win!'", lambda: g.game_status() == "You Win!")
    check_equal(g.word_row(), " ".join(WORD), "the word row")
    check_equal(counts(g), (" 1", " 1"), "games and wins")
    # F2 after a win starts the next game at once.
    g.type("F2")
    wait_row(g, "_ _ _ _ _ _")
    check_equal(g.other_windows(), [], "windows after F2")
    check_equal(g.enabled_letters(), LETTERS, "enabled letter buttons in the next game")


def new_game_question(g):
    start_food_game(g)
    press_and_wait(g, "T")
    g.click("New Game")
    texts, buttons, default, icon = g.box("Quillow!")
    check_equal(texts, ["Start New Game?"], "the question")
    check_equal(sorted(buttons), ["No", "Yes"], "its buttons")
    check((default, icon) in ((None, None), ("No", "question")), f"default {default}, icon {icon}")
    g.answer("Quillow!", "No")
    g.check_running()
    check_equal(g.word_row(), "T _ _ _ _ _", "the word row after No")
    check(not g.letter_enabled("T"), "T was enabled again after No")
    check(g.has_check_mark("Options", "Select Game", "Food"), "the check mark left Food after No")
    g.click("New Game")
    g.answer("Quillow!", "Yes")
    wait_row(g, "_ _ _ _ _ _")
    check_equal(g.enabled_letters(), LETTERS, "enabled letter buttons in the fresh game")
    check_equal(counts(g), ("", ""), "games and wins: the dropped game is not counted")


def refused_category_chosen_twice(g):
    g.start_with({"animals": "lion"}, settings_text(1, sound=False))
    press_and_wait(g, "L")
    wait_row(g, "L _ _ _")
    # The menu first: the refusal is titled with the file's name as looked up.
    g.choose("Options", "Select Game", "Food")
    texts, buttons, _, icon = g.box("\\food.dat")
    check_equal((texts, buttons), (["File is missing or corrupted!"], ["OK"]), "the first refusal")
    check(icon in (None, "stop"), f"the refusal's icon is {icon}")
    g.answer("\\food.dat", "OK")
    check_equal(g.word_row(), "L _ _ _", "the game after the refusal")
    check_equal(g.status_panel(2), "Category is Animals", "status panel 2")
    check(g.has_check_mark("Options", "Select Game", "Animals"), "the check mark left Animals")
    check(not g.has_check_mark("Options", "Select Game", "Food"), "Food got the check mark")
    # Putting the file back changes nothing until the next start; the
    # toolbar's button is refused at once, by the bare file name.
    g.add_word_file("food", [WORD.lower()])
    g.click("Food")
    texts = g.answer("food.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the second refusal")
    check_equal(g.word_row(), "L _ _ _", "the game after the second refusal")
    check_equal(g.status_panel(2), "Category is Animals", "status panel 2 after the second refusal")
    g.check_running()


def missing_file_at_startup(g):
    g.start_with({"animals": "lion"}, FOOD_SOUND_OFF)
    check_equal(g.other_windows(), [], "windows besides the main window")
    check_equal(g.status_panel(2), "File not found!", "status panel 2")
    check_equal(g.enabled_letters(), "", "enabled letter buttons")
    check_equal(g.word_row(), "", "the word row")

    g.click("New Game")
    _, buttons, _, icon = g.box("Quillow")
    check_equal(buttons, ["OK"], "the buttons of the answer to New Game")
    check(icon in (None, "none"), f"the answer to New Game has the icon {icon}")
    texts = g.answer("Quillow", "OK")
    check_equal(texts, ["Please select new category!"], "the answer to New Game")
    check_equal(g.status_panel(2), "File not found!", "status panel 2 after New Game")

    # Food was marked bad at startup: it is refused by its bare file name.
    g.choose("Options", "Select Game", "Food")
    texts = g.answer("food.dat", "OK")
    check_equal(texts, ["File is missing or corrupted!"], "the refusal")

    g.click("Animals")
    wait_until("the Animals game", lambda: g.status_panel(2) == "Category is Animals")
    check_equal(g.other_windows(), [], "windows besides the main window")
    wait_row(g, "_ _ _ _")
    check_equal(g.enabled_letters(), LETTERS, "enabled letter buttons in the Animals game")
    check(g.has_check_mark("Options", "Select Game", "Animals"), "Select Game has no check mark on Animals")


def first_run_without_settings(g):
    # No settings file: category 0, which no lookup knows.
    g.start_with({"food": WORD.lower()}, wait_for_main=False)
    for n in range(1, 4):
        texts = g.answer("Quillow", "OK", timeout=60)
        check_equal(texts, ["Value not found"], f"box {n}")
    g.wait_for_main_window()
    check_equal(g.other_windows(), [], "windows after the three boxes")
    check_equal(g.status_panel(2), "File not found!", "status panel 2")
    check_equal(g.enabled_letters(), "", "enabled letter buttons")
    g.click("Food")
    wait_until("the Food game", lambda: g.status_panel(2) == "Category is Food")
    wait_row(g, "_ _ _ _ _ _")


def damaged_word_file(g):
    # Both records are numbered 9 in a file of two: whichever word the draw
    # picks, the fetch meets a number above it first.
    g.add_raw_word_file("food", raw_word_file([9, 9]))
    g.write_settings(FOOD_SOUND_OFF)
    before = g.settings_bytes()
    g.start_servers()
    g.start_game(wait_for_main=False)
    texts, buttons, _, icon = g.box("\\food.dat", timeout=60)
    check_equal((texts, buttons), (["File is missing or corrupted!"], ["OK"]), "the message")
    check(icon in (None, "stop"), f"the message's icon is {icon}")
    check_equal(g.other_windows(), ["\\food.dat"], "the game's windows: the box alone, no main window")
    g.answer("\\food.dat", "OK")
    check_equal(g.exit_status(30), 1, "exit status")
    check_equal(g.settings_bytes(), before, "the settings file")
    check_equal(g.geometry(), None, "the window geometry")


def check_geometry(g, rect):
    """The saved geometry: the four keys, the outer window's place and size
    in twips, 15 to the pixel."""
    values = g.geometry()
    check(values is not None, "no window geometry was written")
    check_equal(sorted(values), ["MainHeight", "MainLeft", "MainTop", "MainWidth"], "the geometry keys")
    numbers = {}
    for key, (kind, text) in values.items():
        check(text.lstrip("-").isdigit(), f"{key}={text!r} ({kind}) is not a whole number of twips")
        numbers[key] = int(text)
    check_equal([numbers[k] for k in ("MainLeft", "MainTop", "MainWidth", "MainHeight")],
                [15 * v for v in rect], "the geometry in twips")


def exit_no_then_yes(g):
    g.start_with({"food": WORD.lower(), "animals": "lion"}, FOOD_SOUND_OFF)
    g.choose("Options", "Sound", "On")
    wait_until("the check mark on Sound On", lambda: g.has_check_mark("Options", "Sound", "On"))
    # Another category in the middle of a game asks first.
    press_and_wait(g, "T")
    g.click("Animals")
    g.answer("Quillow!", "Yes")
    wait_until("the Animals game", lambda: g.status_panel(2) == "Category is Animals")
    wait_row(g, "_ _ _ _")

    g.click("Exit")
    texts, buttons, default, icon = g.box("Quillow!")
    check_equal((texts, sorted(buttons)), (["Quit Game?"], ["No", "Yes"]), "the question")
    check((default, icon) in ((None, None), ("No", "stop")), f"default {default}, icon {icon}")
    g.answer("Quillow!", "No")
    g.check_running()
    check_equal(lines(g.settings_bytes()), lines(FOOD_SOUND_OFF.encode()), "the settings file after Exit, No")
    check_equal(g.geometry(), None, "the window geometry after Exit, No")

    outer, _ = g.window_rect()
    g.choose("File", "Exit")
    texts = g.answer("Quillow!", "Yes")
    check_equal(texts, ["Quit Game?"], "the question")
    check_equal(g.exit_status(30), 0, "exit status")
    check_equal(lines(g.settings_bytes()), ["[Category]", "File= 1", "[Settings]", "PlaySound= 1"],
                "the settings file")
    check_geometry(g, outer)


def close_box(g):
    start_food_game(g)
    before = g.settings_bytes()
    # Changes that a confirmed exit would save; the close box must not.
    g.choose("Options", "Sound", "On")
    wait_until("the check mark on Sound On", lambda: g.has_check_mark("Options", "Sound", "On"))
    outer, _ = g.window_rect()
    g.close_main_window()
    check_equal(g.exit_status(30), 0, "exit status")
    check_equal(g.settings_bytes(), before, "the settings file after the close box")
    check_geometry(g, outer)


def missing_sound_turns_sound_off(g):
    server = g.start_sound_server()
    g.add_word_files({"food": WORD.lower()})
    g.write_settings(settings_text(2, sound=True))
    g.start_servers()
    g.start_game()
    check(g.has_check_mark("Options", "Sound", "On"), "sound is not on at the start")
    # The wrong-guess sound plays on the scenario's own sound server.
    press_and_wait(g, "A")
    wait_until("the game to connect to the sound server", server.game_connected, 30)
    # A start that fails does so within 2 s.
    time.sleep(3)
    check(g.has_check_mark("Options", "Sound", "On"), "sound switched off after a sound that plays")
    g.remove_program_file("Nwin2.WAV")
    press_and_wait(g, "B")
    wait_until("the check mark on Sound Off", lambda: g.has_check_mark("Options", "Sound", "Off"), 20)
    check(not g.has_check_mark("Options", "Sound", "On"), "Sound On keeps its check mark")
    check_equal(g.other_windows(), [], "windows after the failed sound: no message")
    press_and_wait(g, "T")
    wait_row(g, "T _ _ _ _ _")
    g.click("Exit")
    g.answer("Quillow!", "Yes")
    check_equal(g.exit_status(30), 0, "exit status")
    check_equal(lines(g.settings_bytes()), ["[Category]", "File= 2", "[Settings]", "PlaySound= 0"],
                "the settings file: sound saved as off")


RULES_LINE = " If your right the letter is displayed, but if you are wrong?"


def how_to_play_and_about(g):
    start_food_game(g)
    press_and_wait(g, "T")
    g.choose("Help", "How To Play")
    g.wait_for_window("Playing the game")
    if g.platform == "windows":
        # The painted lines lie in statics for screen readers too, which
        # may drop the leading space.
        texts = [text.strip() for text in g.window_texts("Playing the game")]
        check(RULES_LINE.strip() in texts, f"How To Play does not read {RULES_LINE!r}: {texts}")
    # It takes no keys: Escape and Enter leave it open.
    g.type_into("Playing the game", "Escape", "Return")
    time.sleep(1)  # time for the keys to reach the window, had it closed on them
    check("Playing the game" in g.other_windows(), "How To Play closed on Escape or Enter")
    g.close_window("Playing the game")
    wait_until("How To Play to close", lambda: "Playing the game" not in g.other_windows())
    g.check_running()

    # OK closes the About box, and so does Escape; a second opening reads
    # the same.
    for close in ("OK", "Escape"):
        g.choose("Help", "About Quillow...")
        g.wait_for_window("About")
        texts = g.window_texts("About")
        for expected in ("Quillow", "Version 1.0.0"):
            check(expected in texts, f"the About box does not read {expected!r}: {texts}")
        if close == "OK":
            g.click_in("About", "OK")
        else:
            g.type_into("About", "Escape")
        wait_until(f"the About box to close on {close}", lambda: "About" not in g.other_windows())
        g.check_running()
    check_equal(g.word_row(), "T _ _ _ _ _", "the game after How To Play and About")
    check(not g.letter_enabled("T"), "T enabled again after the help windows")


SCENARIOS = {
    "first_game_starts_without_question": first_game_starts_without_question,
    "win_at_advanced": play_to_the_end("Advanced", "win"),
    "loss_at_advanced": play_to_the_end("Advanced", "loss"),
    "win_at_beginner": play_to_the_end("Beginner", "win"),
    "loss_at_beginner": play_to_the_end("Beginner", "loss"),
    "typed_letters": typed_letters,
    "new_game_question": new_game_question,
    "refused_category_chosen_twice": refused_category_chosen_twice,
    "missing_file_at_startup": missing_file_at_startup,
    "first_run_without_settings": first_run_without_settings,
    "damaged_word_file": damaged_word_file,
    "exit_no_then_yes": exit_no_then_yes,
    "close_box": close_box,
    "missing_sound_turns_sound_off": missing_sound_turns_sound_off,
    "how_to_play_and_about": how_to_play_and_about,
}
