#!/usr/bin/env python3
"""The scenarios of game_scenarios.py, played on one platform.

    scenario_test.py --list
    scenario_test.py linux QUILLOW QUILLOW_WORDS SOUNDS_DIR SCENARIO
    scenario_test.py windows QUILLOW_EXE DRIVER_EXE QUILLOW_WORDS SOUNDS_DIR PREFIX SCENARIO

On Linux the scenario plays the Qt window as tests/e2e does; on Windows it
plays quillow.exe under Wine in a copy of the prepared prefix PREFIX
(windows_game.py --make-prefix), through the driver. QUILLOW_WORDS may be a
Windows program, run under Wine. Exits 0 when the scenario passed and 1
with the reason when it did not; --list prints the scenarios' names.
"""

import os
import shutil
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_scenarios import SCENARIOS  # noqa: E402
from quillow_session import run_reported, run_scenario_command  # noqa: E402


def run_windows(arguments):
    quillow, driver, words_tool, sounds_dir, prefix, name = arguments
    if name not in SCENARIOS:
        print(__doc__ + "Scenarios: " + ", ".join(SCENARIOS), file=sys.stderr)
        return 2
    missing = [tool for tool in ("wine", "wineserver", "Xvfb", "pulseaudio", "pactl") if not shutil.which(tool)]
    if missing:
        print(f"FAIL {name}: missing {', '.join(missing)} (scripts/setup --test installs them)")
        return 1
    from windows_game import WindowsGame

    def scenario():
        with WindowsGame(quillow, driver, words_tool, sounds_dir, prefix) as game:
            SCENARIOS[name](game)
    return run_reported(name, scenario)


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(SCENARIOS))
        return 0
    if len(argv) == 6 and argv[1] == "linux":
        from linux_game import LinuxGame
        return run_scenario_command(argv[1:], __doc__, SCENARIOS, session_type=LinuxGame)
    if len(argv) == 8 and argv[1] == "windows":
        return run_windows(argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
