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
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession  # noqa: E402
from quillow_session import check, check_equal, run_scenario_command  # noqa: E402

WORD = "TURNIP"
FOOD = "[Category]\nFile= 2\n[Settings]\nPlaySound= 0\n"
# A guess is spoken within this many seconds of its key.
WITHIN = 0.5
# A new game after a message box: Orca presents the main window coming back
# first when its events come first (0.15 to 0.55 s measured; up to 1.1 s with
# two busy loops on the two cores).
BOX_WITHIN = 2.0
# The game's messages are notifications: Orca says the role first. Its key
# echo and its focus and window presentation come around them and are not
# checked here.
NOTIFICATION = re.compile(r"^notification (.*?)\.?$")


def row(shown):
    """The word row as spoken, e.g. "T blank blank N blank blank"."""
    return " ".join(c if c in shown else "blank" for c in WORD)


def wrong(letter, shown, left):
    return f"{letter}, wrong. {row(shown)}. {left} wrong {'guess' if left == 1 else 'guesses'} left"


def step(s, keys, settle=1.0):
    """Sends `keys` (the last one is the action; earlier ones lead to it)
    and returns (the game's messages, everything Orca said), as lists of
    (seconds after the last key, text)."""
    for key in keys[:-1]:
        s.xdotool("key", key)
        time.sleep(0.25)
    mark = s.mark()
    s.press(keys[-1])
    said = s.spoken_since(mark, settle)
    messages = [(at, NOTIFICATION.match(text).group(1)) for at, text in said if NOTIFICATION.match(text)]
    return messages, said


def check_said(what, messages, said, expected, within, word_told=False):
    """One message, `expected`, within `within` seconds; no underscore; the
    hidden word only when the message tells it."""
    check_equal([text for _, text in messages], [expected], f"the game's messages after {what}")
    at = messages[0][0]
    print(f"  {what:14} {at:5.2f} s  {expected}", flush=True)
    check(at <= within, f"{expected!r} came {at:.2f} s after {what} (limit {within} s)")
    check(not any("_" in text or "underscore" in text.lower() for _, text in said),
          f"an underscore was spoken after {what}: {said}")
    if not word_told:
        check(not any(WORD in text.replace(" ", "") for _, text in said), f"the word was spoken after {what}: {said}")


def expect_said(s, keys, expected, within=WITHIN, settle=1.0):
    """The keys make the game say `expected`, once, in time."""
    messages, said = step(s, keys, settle)
    check_said("+".join(keys), messages, said, expected, within, word_told=WORD in expected)


def start(s):
    """The game on Food (TURNIP) and Animals (LLAMA), sound off, with Orca
    listening; the first game is told once the window is up."""
    s.add_word_file("food", [WORD.lower()])
    s.add_word_file("animals", ["llama"])
    s.write_settings(FOOD)
    s.start_all()
    messages, said = [], []
    for at, text in s.spoken_since(s.game_mark, 1.5):
        said.append((at, text))
        if NOTIFICATION.match(text):
            messages.append((at, NOTIFICATION.match(text).group(1)))
    check_said("startup", messages, said, f"New game: Food, {len(WORD)} letters", 30.0)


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
        expect_said(s, [letter.lower()], f"{letter}, right. {row(shown)}")
    expect_said(s, ["t"], "T already guessed")
    expect_said(s, ["p"], f"P, right. You Win! The word is {WORD}")
    # After the end New Game asks nothing.
    expect_said(s, ["F2"], f"New game: Food, {len(WORD)} letters")
    expect_said(s, ["a"], wrong("A", "", 5))
    expect_said(s, ["t"], f"T, right. {row('T')}")
    expect_said(s, ["a"], "A already guessed")
    # Typing A moved the focus to B: Space presses the focused button.
    expect_said(s, ["space"], wrong("B", "T", 4))
    for letter, left in zip("CDE", (3, 2, 1)):
        expect_said(s, [letter.lower()], wrong(letter, "T", left))
    expect_said(s, ["f"], f"F, wrong. You Lost! The word is {WORD}")


def beginner_won_then_lost(s):
    start(s)
    expect_said(s, ["z"], wrong("Z", "", 5))
    keys = answer_yes(s, ("Options", "Level", "Beginner"))
    expect_said(s, keys, f"New game: Food, {len(WORD)} letters", within=BOX_WITHIN, settle=3.0)
    for letter, left in zip("ABCDEFGH", range(9, 1, -1)):
        expect_said(s, [letter.lower()], wrong(letter, "", left))
    shown = ""
    for letter in WORD[:-1]:
        shown += letter
        expect_said(s, [letter.lower()], f"{letter}, right. {row(shown)}")
    expect_said(s, ["p"], f"P, right. You Win! The word is {WORD}")
    expect_said(s, ["F2"], f"New game: Food, {len(WORD)} letters")
    for letter, left in zip("ABCDEFGHJ", range(9, 0, -1)):
        expect_said(s, [letter.lower()], wrong(letter, "", left))
    expect_said(s, ["k"], f"K, wrong. You Lost! The word is {WORD}")


def new_games(s):
    start(s)
    expect_said(s, ["t"], f"T, right. {row('T')}")
    keys = answer_yes(s, "F2")
    expect_said(s, keys, f"New game: Food, {len(WORD)} letters", within=BOX_WITHIN, settle=3.0)
    # The game just dealt has no guess yet, but is in play: the box asks.
    keys = answer_yes(s, ("Options", "Select Game", "Animals"))
    expect_said(s, keys, "New game: Animals, 5 letters", within=BOX_WITHIN, settle=3.0)
    expect_said(s, ["l"], "L, right. L L blank blank blank")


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


SCENARIOS = {
    "advanced_won_then_lost": advanced_won_then_lost,
    "beginner_won_then_lost": beginner_won_then_lost,
    "new_games": new_games,
    "flat_review": flat_review,
    "rules_in_flat_review": rules_in_flat_review,
}


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS, tools=("orca", "openbox", "pulseaudio", "pactl"),
                                session_type=OrcaSession)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
