#!/usr/bin/env python3
"""What a blind player hears: the built game played by keyboard with Debian's
Orca screen reader speaking.

    spoken_test.py QUILLOW QUILLOW_WORDS SOUNDS_DIR SCENARIO
    spoken_test.py --list

Each scenario runs on its own Xvfb, D-Bus session and accessibility bus, with
openbox, a PulseAudio null sink for the speech, Orca and the game
(orca_session.OrcaSession). Keys are real X key events (xdotool); what Orca
said is read from the SPEECH OUTPUT lines of its debug log. Exits 0 when the
scenario passed and 1 with the reason when it did not.
"""

import os
import re
import shutil
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from orca_session import OrcaSession  # noqa: E402
from quillow_session import Failure, check, check_equal, run_scenario_command, settings_text, wait_until  # noqa: E402

WORD = "TURNIP"
FOOD = settings_text(2, sound=False)
# What is said is checked, not how fast: a message must come, once, before
# the next key's; this ceiling only catches one that never comes. How fast
# it comes is measured by bench/speech/run-speech-bench. With two busy loops
# on the two cores a message came 5.1 s after its key.
CEILING = 30.0
# The first message waits for the game to start and its window to show.
STARTUP_CEILING = 60.0
# The game's messages are notifications: Orca says the role first. Its key
# echo and its focus and window presentation come around them and are not
# checked here.
NOTIFICATION = re.compile(r"^notification (.*?)\.?$")


MARKS = {" ": "space", "-": "hyphen", "'": "apostrophe"}


def row(shown, word=WORD):
    """The word row as spoken, e.g. "T blank blank N blank blank"."""
    return " ".join(MARKS.get(c, c if c in shown else "blank") for c in word)


def right(letter, shown, word=WORD):
    return f"{letter} right. Word: {row(shown, word)}"


def wrong(letter, shown, left, word=WORD):
    return f"{letter} wrong, {left} left. Word: {row(shown, word)}"


def won(letter, word=WORD):
    return f"{letter} right. You Win! The word is {word}"


def lost(letter, word=WORD):
    return f"{letter} wrong. You Lost! The word is {word}"


def messages_in(said):
    return [(at, NOTIFICATION.match(text).group(1)) for at, text in said if NOTIFICATION.match(text)]


def heard_after(s, mark, settle=1.0, ceiling=CEILING):
    """Everything Orca said from `mark` on, as (seconds after mark, text),
    once `settle` seconds have passed and a message of the game's has come
    (or `ceiling` has passed without one), and then a moment more, so that a
    message told twice is heard twice."""
    said = s.spoken_since(mark, settle)
    waited = settle
    while not messages_in(said) and waited < ceiling:
        said = s.spoken_since(mark, 0.5)
        waited = s.mark() - mark
    return s.spoken_since(mark, 0.5) if waited > settle else said


def said_until(s, mark, heard_enough, ceiling=CEILING):
    """Everything Orca said from `mark` on, as (seconds after mark, text),
    once `heard_enough` holds for it (or `ceiling` has passed), and then a
    moment more, so that anything said twice is heard twice."""
    said = s.spoken_since(mark, 0.5)
    while not heard_enough(said) and s.mark() - mark < ceiling:
        said = s.spoken_since(mark, 0.5)
    return s.spoken_since(mark, 0.5)


def step(s, keys, settle=1.0):
    """Sends `keys` (the last one is the action; earlier ones lead to it)
    and returns (the game's messages, everything Orca said), as lists of
    (seconds after the last key, text)."""
    for key in keys[:-1]:
        s.xdotool("key", key)
        time.sleep(0.25)
    mark = s.mark()
    s.press(keys[-1])
    said = heard_after(s, mark, settle)
    return messages_in(said), said


def check_said(what, messages, said, expected, word_told=False, ceiling=CEILING):
    """One message, `expected`, whole and once, before `ceiling`; no
    underscore; the hidden word only when the message tells it."""
    check_equal([text for _, text in messages], [expected], f"the game's messages after {what}")
    at = messages[0][0]
    print(f"  {what:14} {at:5.2f} s  {expected}", flush=True)
    check(at <= ceiling, f"{expected!r} came {at:.2f} s after {what}")
    check(not any("_" in text or "underscore" in text.lower() for _, text in said),
          f"an underscore was spoken after {what}: {said}")
    if not word_told:
        check(not any(WORD in text.replace(" ", "") for _, text in said), f"the word was spoken after {what}: {said}")


def expect_said(s, keys, expected, settle=1.0):
    """The keys make the game say `expected`, once."""
    messages, said = step(s, keys, settle)
    check_said("+".join(keys), messages, said, expected, word_told=WORD in expected)


def start(s, first=f"New game: Food, {len(WORD)} letters", settings=FOOD, words=None):
    """The game on Food (TURNIP) and Animals (LLAMA), sound off, with Orca
    listening; the first game is told once the window is up."""
    s.add_word_files({name: word.lower() for name, word in (words or {"food": WORD, "animals": "LLAMA"}).items()})
    s.write_settings(settings)
    s.start_all()
    said = heard_after(s, s.game_mark, 1.5, STARTUP_CEILING)
    check_said("startup", messages_in(said), said, first, ceiling=STARTUP_CEILING)


def answer_yes(s, keys):
    """Opens the "Start New Game?" box with `keys` (or a menu path) and
    answers Yes from the keyboard: No is the default, Left moves to Yes."""
    if isinstance(keys, tuple):
        s.choose_menu(*keys)
    else:
        s.xdotool("key", keys)
    s.message_box("Quillow!")
    return ["Left", "Return"]


def advanced_won_then_lost(s):
    start(s)
    expect_said(s, ["x"], wrong("X", "", 5))
    shown = ""
    for letter in WORD[:-1]:
        shown += letter
        expect_said(s, [letter.lower()], right(letter, shown))
    expect_said(s, ["t"], "T already guessed")
    expect_said(s, ["p"], won("P"))
    # After the end New Game asks nothing.
    expect_said(s, ["F2"], f"New game: Food, {len(WORD)} letters")
    expect_said(s, ["a"], wrong("A", "", 5))
    expect_said(s, ["t"], right("T", "T"))
    expect_said(s, ["a"], "A already guessed")
    # Typing A moved the focus to B: Space presses the focused button.
    expect_said(s, ["space"], wrong("B", "T", 4))
    for letter, left in zip("CDE", (3, 2, 1)):
        expect_said(s, [letter.lower()], wrong(letter, "T", left))
    expect_said(s, ["f"], lost("F"))


def wrong_then_beginner(s):
    """Starts a game, guesses one wrong letter, then switches to Beginner,
    which asks to start a new game: the change is told with the new game."""
    start(s)
    expect_said(s, ["z"], wrong("Z", "", 5))
    keys = answer_yes(s, ("Options", "Level", "Beginner"))
    expect_said(s, keys, f"Beginner level, 10 wrong guesses. New game: Food, {len(WORD)} letters", settle=3.0)


def beginner_won_then_lost(s):
    wrong_then_beginner(s)
    for letter, left in zip("ABCDEFGH", range(9, 1, -1)):
        expect_said(s, [letter.lower()], wrong(letter, "", left))
    shown = ""
    for letter in WORD[:-1]:
        shown += letter
        expect_said(s, [letter.lower()], right(letter, shown))
    expect_said(s, ["p"], won("P"))
    expect_said(s, ["F2"], f"New game: Food, {len(WORD)} letters")
    for letter, left in zip("ABCDEFGHJ", range(9, 0, -1)):
        expect_said(s, [letter.lower()], wrong(letter, "", left))
    expect_said(s, ["k"], lost("K"))


def new_games(s):
    start(s)
    expect_said(s, ["t"], right("T", "T"))
    keys = answer_yes(s, "F2")
    expect_said(s, keys, f"New game: Food, {len(WORD)} letters", settle=3.0)
    # The game just dealt has no guess yet, but is in play: the box asks.
    keys = answer_yes(s, ("Options", "Select Game", "Animals"))
    expect_said(s, keys, "New game: Animals, 5 letters", settle=3.0)
    expect_said(s, ["l"], right("L", "L", "LLAMA"))


def flat_review_lines(s, down=16):
    """Every line of the active window in Orca's flat review, top to bottom.
    The keypad keys are sent as their keysyms with Num Lock off (KP_7 would
    turn Num Lock on)."""
    s.xdotool("key", "KP_Subtract")
    time.sleep(0.5)
    for _ in range(20):  # to the top; past it Orca says nothing new
        s.xdotool("key", "KP_Home")
        time.sleep(0.1)
    mark = s.mark()
    s.xdotool("key", "KP_Up")  # the current line: the top one
    time.sleep(0.3)
    for _ in range(down):
        s.xdotool("key", "KP_Page_Up")
        time.sleep(0.3)
    said = [text for _, text in s.spoken_since(mark, 0.5)]
    s.xdotool("key", "KP_Subtract")
    time.sleep(0.5)
    return said


def flat_review(s):
    start(s)
    # Flat review before the places show: the one that used to stick.
    early = flat_review_lines(s)
    check(f"Word: {row('')}" in early, f"the word row at the start in flat review: {early}")
    for keys in (["a"], ["t"], ["b"]):
        step(s, keys)
    mid = flat_review_lines(s)
    check(f"Word: {row('T')}" in mid, f"the word row mid-game in flat review: {mid}")
    check("Figure: 2 of 6 wrong guesses" in mid, f"the figure mid-game in flat review: {mid}")
    check(not any("word is" in line.lower() for line in mid), f"the lower row read before the end: {mid}")
    check(not any(WORD in line.replace(" ", "") for line in mid), f"the hidden word read mid-game: {mid}")
    for keys in (["c"], ["d"], ["e"], ["f"]):
        step(s, keys)
    end = flat_review_lines(s)
    for line in (f"Word: {row('T')}", "Figure: 6 of 6 wrong guesses", "You Lost!", f"The word is: {WORD}"):
        check(line in end, f"{line!r} not in flat review after the loss: {end}")


RULES = [
    "Quillow is easy to play, but you have to have a good memory",
    "to become an expert.",
    "You can select either Beginner or Advanced level of play.",
    "There are nine word categories:",
    "Animals, Food, Holidays, Home, Leisure, Seasons,",
    "Sports, Weather, and Misc",
    "The object of the game is to guess the word before you get hung.",
    "At the beginning of play you select the letter you want to guess.",
    "If your right the letter is displayed, but if you are wrong?",
    "See if you can guess the word before your hung!",
    "This is a game that interests people of all ages.",
]


def rules_in_flat_review(s):
    start(s)
    s.choose_menu("Help", "How To Play")
    s.x_window_named("Playing the game")
    time.sleep(1.5)
    lines = flat_review_lines(s, down=len(RULES) + 1)
    check_equal([line for line in lines if line in RULES], RULES, "How To Play in flat review")


def letters_untouched(s, letters, wrong_guesses):
    """The board as it was: `letters` not pressed, the figure unchanged."""
    buttons = s.letter_buttons()
    for letter in letters:
        check(s.enabled(buttons[letter]), f"the letter {letter} was pressed behind a menu")
    figure = s.board()["client"]
    names = [c.name for c in s._children(figure) if c.name.startswith("Figure")]
    check_equal(names, [f"Figure: {wrong_guesses} of 6 wrong guesses"], "the figure")


def open_menu(s, keys, item):
    """Opens a menu with its access key and waits until `item` in it shows.
    With Orca running, an access key now and then opens nothing (seen in
    about one run of three; the letters typed after it are then guesses, as
    they should be). The player would press it again, and so does this; then
    it makes sure the window has the focus, and last opens the menu with the
    mouse: what follows is about keys typed into an open menu, however it
    was opened."""
    for attempt in range(3):
        if attempt == 1:
            s.focus()
        if attempt < 2:
            s.xdotool("key", keys)
        else:
            print(f"  {keys} opened nothing twice: the menu is opened with the mouse", flush=True)
            s.click(s.menu_item(item[0]))
        try:
            wait_until(f"the menu item {item} to show", lambda: s.showing(s.menu_item(*item)), 2.0)
            time.sleep(0.3)
            return
        except Failure:
            s.xdotool("key", "Escape")
            time.sleep(0.5)
    raise Failure(f"{keys} did not open its menu")


def menus_own_the_keys(s):
    """Letters typed into an open menu, or with the menu bar left active
    after Escape, go to the menus: none becomes a guess."""
    start(s)
    expect_said(s, ["x"], wrong("X", "", 5))
    typed = []
    for opener, menu, letters in (("alt+o", ("Options", "Select Game"), "zq"), ("alt+f", ("File", "New Game"), "zq"),
                                  ("alt+h", ("Help", "How To Play"), "zq")):
        open_menu(s, opener, menu)
        mark = s.mark()
        for letter in letters:
            s.press(letter)
            time.sleep(0.3)
        # Escape closes the menu and leaves the menu bar active.
        s.xdotool("key", "Escape")
        time.sleep(0.4)
        s.press("j")
        time.sleep(0.3)
        said = s.spoken_since(mark, 1.0)
        check_equal(messages_in(said), [], f"the game's messages for letters typed after {opener}")
        typed.append((opener, said))
        s.xdotool("key", "Escape")
        time.sleep(0.4)
    letters_untouched(s, "ZQJ", 1)
    for opener, said in typed:
        print(f"  {opener} z q Escape j: {[text for _, text in said]}", flush=True)
    # Back on the board a letter is a guess again.
    expect_said(s, ["z"], wrong("Z", "", 4))


def one_key_a_second(s):
    """A game at one key a second: each key's result is told whole and once,
    leading with what matters, after its key and before the next key's
    result; a key after the win tells the outcome again."""
    start(s)
    plan = [("x", wrong("X", "", 5)), ("t", right("T", "T")), ("b", wrong("B", "T", 4)),
            ("u", right("U", "TU")), ("r", right("R", "TUR")), ("n", right("N", "TURN")),
            ("t", "T already guessed"), ("i", right("I", "TURNI")), ("p", won("P")),
            ("q", f"You Win! The word is {WORD}. F2 for a new game"),
            ("a", f"You Win! The word is {WORD}. F2 for a new game")]
    marks = []
    started = time.monotonic()
    for n, (key, _) in enumerate(plan):
        # Each key one second after the one before, from the first.
        time.sleep(max(0.0, started + n - time.monotonic()))
        marks.append(s.mark())
        s.press(key)
    said = heard_after(s, marks[0], 1.0)
    while len(messages_in(said)) < len(plan) and s.mark() - marks[-1] < CEILING:
        said = heard_after(s, marks[0], 0.5)
    print("  key  s      what Orca spoke (until the next key)", flush=True)
    for n, (key, _) in enumerate(plan):
        offset = marks[n] - marks[0]
        end = marks[n + 1] - marks[0] if n + 1 < len(plan) else float("inf")
        for at, text in said:
            if offset <= at < end:
                print(f"  {key:4} {at - offset:5.2f}  {text}", flush=True)
    messages = messages_in(said)
    check_equal([text for _, text in messages], [expected for _, expected in plan], "the game's messages, in order")
    for n, ((key, expected), (at, _)) in enumerate(zip(plan, messages)):
        offset = marks[n] - marks[0]
        end = marks[n + 1] - marks[0] if n + 1 < len(plan) else float("inf")
        check(offset <= at <= offset + CEILING, f"{expected!r} came {at - offset:.2f} s after {key} (key {n + 1})")
        # Only a result that tells the word may be followed by it.
        if WORD not in expected:
            heard = [text for when, text in said if offset <= when < end]
            check(not any(WORD in text.replace(" ", "") for text in heard),
                  f"the word was spoken after {key} (key {n + 1}): {heard}")
    check(not any("_" in text or "underscore" in text.lower() for _, text in said),
          f"an underscore was spoken: {said}")


def hyphenated_word(s):
    word = "JACK-O-LANTERN"
    start(s, "New game: Holidays, 12 letters, 3 words, with hyphens",
          settings=settings_text(3, sound=False), words={"holidays": word})
    messages, said = step(s, ["o"])
    check_equal([text for _, text in messages], [right("O", "O", word)], "the game's messages after o")
    check(messages[0][0] <= CEILING, f"the guess came {messages[0][0]:.2f} s after o")


def german(s):
    """Under a German locale the game speaks German, from the translation
    beside it; the board's own texts ("You Win!") stay as they are."""
    shutil.copy2(os.path.join(os.path.dirname(s.quillow), "quillow_de.qm"), s.program)
    s.game_env["LANG"] = "de_DE.UTF-8"
    start(s, "Neues Spiel: Food, 2 Buchstaben", words={"food": "OX"})
    for key, told in (("z", "Z falsch, noch 5. Wort: leer leer"), ("o", "O richtig. Wort: O leer"),
                      ("x", "X richtig. You Win! Das Wort ist OX")):
        messages, said = step(s, [key])
        print(f"  Orca after {key}: {[text for _, text in said]}", flush=True)
        check_said(key, messages, said, told, word_told=True)


def level_and_sound(s):
    wrong_then_beginner(s)
    for setting, told in (("On", "Sound on"), ("Off", "Sound off")):
        s.choose_menu("Options", "Sound")
        item = wait_until(f"the item Sound > {setting}", lambda: (lambda i: i if s.showing(i) else None)(
            s.menu_item("Options", "Sound", setting)))
        mark = s.mark()
        s.click(item)
        said = heard_after(s, mark, 1.5)
        check_said(f"Sound {setting}", messages_in(said), said, told)


def state_key(s):
    start(s)
    expect_said(s, ["x"], wrong("X", "", 5))
    expect_said(s, ["t"], right("T", "T"))
    state = f"Word: {row('T')}. 5 wrong guesses left. Used: T, X"
    expect_said(s, ["F3"], state)
    # Twice quickly: the state, cut off by the second press, which repeats
    # the last message.
    mark = s.mark()
    s.press("F3")
    time.sleep(0.15)
    s.press("F3")
    said = said_until(s, mark, lambda said: len(messages_in(said)) >= 2)
    check_equal([text for _, text in messages_in(said)], [state, right("T", "T")], "F3 pressed twice")
    # Where Am I names the key.
    mark = s.mark()
    s.xdotool("key", "KP_Enter")
    said = said_until(s, mark, lambda said: any("F3" in text for _, text in said))
    print(f"  Where Am I: {[text for _, text in said]}", flush=True)
    check(any("F3" in text for _, text in said), f"Where Am I does not name the state key: {said}")


def missing_file_told(s):
    s.add_word_files({"animals": "llama"})
    s.write_settings(FOOD)
    s.start_all()
    said = heard_after(s, s.game_mark, 1.5, STARTUP_CEILING)
    check_said("startup", messages_in(said), said, "File not found! Choose a category in Options, Select Game",
               ceiling=STARTUP_CEILING)


def help_windows_told(s):
    start(s)
    mark = s.mark()
    s.choose_menu("Help", "How To Play")
    s.x_window_named("Playing the game")
    said = said_until(s, mark, lambda said: any("Close this window with Alt+F4" in text for _, text in said))
    print(f"  How To Play opens: {[text for _, text in said]}", flush=True)
    check(any("Close this window with Alt+F4" in text for _, text in said),
          f"How To Play did not tell how to close it: {said}")
    s.wait_active("Playing the game")
    s.xdotool("key", "alt+F4")
    wait_until("How To Play to close", lambda: not any(name == "Playing the game" for _, name in s.dialogs()))
    s.focus()
    mark = s.mark()
    s.choose_menu("Help", "About Quillow...")
    s.x_window_named("About")
    said = said_until(s, mark, lambda said: any(re.search(r"Quillow, Version \d+\.\d+\.\d+", text)
                                                for _, text in said))
    print(f"  About opens: {[text for _, text in said]}", flush=True)
    check(any(re.search(r"Quillow, Version \d+\.\d+\.\d+", text) for _, text in said),
          f"the About box's text was not read: {said}")
    s.xdotool("key", "Escape")


SCENARIOS = {
    "advanced_won_then_lost": advanced_won_then_lost,
    "beginner_won_then_lost": beginner_won_then_lost,
    "new_games": new_games,
    "flat_review": flat_review,
    "rules_in_flat_review": rules_in_flat_review,
    "menus_own_the_keys": menus_own_the_keys,
    "one_key_a_second": one_key_a_second,
    "hyphenated_word": hyphenated_word,
    "level_and_sound": level_and_sound,
    "german": german,
    "state_key": state_key,
    "missing_file_told": missing_file_told,
    "help_windows_told": help_windows_told,
}


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS, tools=("orca", "openbox", "pulseaudio", "pactl"),
                                session_type=OrcaSession)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
