#!/usr/bin/env python3
"""End-to-end tests of the built game's sound on a real sound server.

    game_sound_test.py QUILLOW QUILLOW_WORDS SOUNDS_DIR SCENARIO

Runs one scenario (see SCENARIOS) as e2e_test.py does, with a private
PulseAudio server of its own. The stall scenarios freeze it (SIGSTOP) and
thaw it (SIGCONT), as a hung server behaves: the window must answer every
letter within a second whatever the server does. The soak starts the game
again and again with sound on (QUILLOW_SOUND_SOAK_STARTS times, 100 by
default). Exits 0 when the scenario passed and 1 with the reason when it
did not.
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import check, check_equal, run_scenario_command, settings_text, wait_until  # noqa: E402

WORD = "TURNIP"
SOUND_ON = settings_text(2, sound=True)
SOUND_OFF = settings_text(2, sound=False)
# A letter press is answered at once. A window that waited on the frozen
# server would not answer while it stays frozen (several seconds in each
# scenario), so the bound is far from both.
ANSWER_WITHIN = 5.0
# A start that does not begin within 2 s fails: a sound still on this long
# after it did not fail.
FAILS_WITHIN = 6.0
# Sound goes off once a start failed; a loaded machine may take a while to
# show it, and a failure that is never reported never shows it.
SWITCHED_OFF_WITHIN = 20.0


def press_answered(s, letter):
    """Clicks a letter that is not in the word and returns how long the
    window took to disable its button."""
    button = s.letter_buttons()[letter]
    clicked = time.monotonic()
    s.click(button)
    wait_until(f"the window to answer the letter {letter}", lambda: not s.enabled(button), ANSWER_WITHIN + 1)
    took = time.monotonic() - clicked
    print(f"letter {letter} answered in {took * 1000:.0f} ms")
    check(took < ANSWER_WITHIN, f"the letter {letter} took {took:.2f} s to be answered")
    return took


def switch_sound_on_and_hear(s, letter):
    """Switches sound on, then checks that an effect starts: a start that
    fails or does not begin in time would switch sound off again."""
    s.switch_sound("On")
    time.sleep(1.0)
    press_answered(s, letter)
    time.sleep(FAILS_WITHIN)
    check(s.sound_is("On"), "sound switched off after the server went on")


def start_game(s, settings):
    """Food (TURNIP) with `settings`, the game on the session's sound
    server; prints how long its window took to show."""
    s.add_word_files({"food": WORD})
    s.write_settings(settings)
    s.start_servers()
    shown = time.monotonic()
    s.start_game()
    print(f"main window shown after {(time.monotonic() - shown) * 1000:.0f} ms")


def close_promptly(s):
    s.close_main_window()
    closed = time.monotonic()
    check(s.exit_status(10) == 0, "exit status")
    print(f"ended {(time.monotonic() - closed) * 1000:.0f} ms after the close box")


def frozen_from_start_sound_on(s, server):
    server.freeze()
    start_game(s, SOUND_ON)
    press_answered(s, "A")
    s.wait_for_sound("Off", SWITCHED_OFF_WITHIN)
    press_answered(s, "B")
    server.thaw()
    switch_sound_on_and_hear(s, "C")
    close_promptly(s)


def frozen_from_start_sound_off(s, server):
    start_game(s, SOUND_OFF)
    time.sleep(1.0)
    check(not server.game_connected(), "the game connected to the sound server with sound off")
    server.freeze()
    press_answered(s, "A")
    server.thaw()
    switch_sound_on_and_hear(s, "B")
    check(server.game_connected(), "the game did not connect to the sound server with sound on")
    close_promptly(s)


def frozen_mid_game_for_long(s, server):
    start_game(s, SOUND_ON)
    time.sleep(1.0)
    press_answered(s, "A")
    time.sleep(FAILS_WITHIN)
    check(s.sound_is("On"), "the first effect did not play")
    server.freeze()
    frozen = time.monotonic()
    press_answered(s, "B")
    s.wait_for_sound("Off", SWITCHED_OFF_WITHIN)
    # Past libpulse's 30 s, after which a client stuck on the server stays
    # stuck when it comes back.
    time.sleep(max(0.0, 35 - (time.monotonic() - frozen)))
    server.thaw()
    switch_sound_on_and_hear(s, "C")
    close_promptly(s)


def starts_with_sound_end_cleanly(s, server):
    """Each start plays a wrong letter's sound and a win's, then leaves by
    Exit at once, while the win still sounds: every start must end with
    status 0, keep sound on, and leave nothing playing behind."""
    starts = int(os.environ.get("QUILLOW_SOUND_SOAK_STARTS", "100"))
    s.add_word_files({"food": "ox"})
    s.start_servers()
    began = time.monotonic()
    for start in range(1, starts + 1):
        s.write_settings(SOUND_ON)
        s.start_game()
        letters = s.letter_buttons()
        s.click(letters["Z"])
        wait_until("the wrong letter to be taken", lambda: not s.enabled(letters["Z"]))
        s.click(letters["O"])
        s.click(letters["X"])
        wait_until("the win", lambda: s.game_status() == "You Win!")
        s.click(s.button("Exit"))
        s.answer("Quillow!", "Yes")
        status = s.exit_status(10)
        check(status == 0, f"start {start} ended with status {status}: {s.game_log()}")
        # A sound that failed would have switched sound off before Exit saved it.
        check(b"PlaySound= 1" in s.settings_bytes(), f"start {start}: sound was switched off")
        s.stop_game()
    print(f"{starts} starts in {time.monotonic() - began:.0f} s, every one ended with status 0")
    # Each game's helper goes with it, and so does its sound.
    wait_until("the games' sounds to end", lambda: server.pactl("list", "short", "sink-inputs") == "", 5)
    check(not server.game_connected(), "a sound helper outlived its game")


def helper_processes(s):
    """The game's sound helpers: its child processes, by process id."""
    children = []
    for task in os.listdir(f"/proc/{s.game.pid}/task"):
        with open(f"/proc/{s.game.pid}/task/{task}/children", encoding="ascii") as listing:
            children += [int(pid) for pid in listing.read().split()]
    return children


def helper_ending_unasked_keeps_sound_on(s, server):
    """A helper that ends before any sound was asked for failed no sound:
    sound stays on, and Exit saves it on."""
    start_game(s, SOUND_ON)
    wait_until("the sound helper to start", lambda: helper_processes(s) != [], 5)
    for pid in helper_processes(s):
        os.kill(pid, signal.SIGKILL)
    time.sleep(2.0)
    check(s.sound_is("On"), "sound switched off when a helper ended with no sound asked for")
    s.click(s.button("Exit"))
    s.answer("Quillow!", "Yes")
    check_equal(s.exit_status(10), 0, "exit status")
    check(b"PlaySound= 1" in s.settings_bytes(), f"sound saved off: {s.settings_bytes()!r}")


def late_failure_keeps_a_later_on(s, server):
    """With the server frozen, a wrong letter's sound fails 2 s later. The
    player switched sound off and on again before that: the failure belongs
    to the earlier sound, and the later choice stands."""
    start_game(s, SOUND_ON)
    time.sleep(1.0)
    server.freeze()
    press_answered(s, "A")
    s.switch_sound("Off")
    s.switch_sound("On")
    time.sleep(FAILS_WITHIN)
    check(s.sound_is("On"), "the late failure of the earlier sound switched sound off")
    server.thaw()
    s.click(s.button("Exit"))
    s.answer("Quillow!", "Yes")
    check_equal(s.exit_status(10), 0, "exit status")
    check(b"PlaySound= 1" in s.settings_bytes(), f"sound saved off: {s.settings_bytes()!r}")


SCENARIOS = {
    "frozen_from_start_sound_on": frozen_from_start_sound_on,
    "frozen_from_start_sound_off": frozen_from_start_sound_off,
    "frozen_mid_game_for_long": frozen_mid_game_for_long,
    "starts_with_sound_end_cleanly": starts_with_sound_end_cleanly,
    "helper_ending_unasked_keeps_sound_on": helper_ending_unasked_keeps_sound_on,
    "late_failure_keeps_a_later_on": late_failure_keeps_a_later_on,
}


def play_with_server(session, scenario):
    scenario(session, session.start_sound_server())


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS, tools=("pulseaudio", "pactl"), play=play_with_server)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
