"""The game interface of game_scenarios.py over the Linux game: the Qt window
on its own Xvfb, read through the accessibility bus and worked with xdotool,
as tests/support/quillow_session.py does for every Linux runner."""

import configparser
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import DEFAULT_TIMEOUT, GameSession, check, send_wm_delete_window, wait_until  # noqa: E402


class LinuxGame(GameSession):
    platform = "linux"

    def settings_exists(self):
        return os.path.exists(self.settings_path)

    def remove_program_file(self, name):
        os.remove(os.path.join(self.program, name))

    def geometry(self):
        """The saved window geometry as the registry shows it on Windows,
        {"MainLeft": (kind, text), ...}; None when none was written."""
        if not os.path.exists(self.geometry_path):
            return None
        store = configparser.ConfigParser()
        store.optionxform = str
        store.read(self.geometry_path)
        if "Settings" not in store:
            return {}
        return {key: ("text", value) for key, value in store["Settings"].items()}

    def window_rect(self, title=""):
        """The main window's outer rectangle on the screen; without a window
        manager it is its client area's too."""
        rect = self.x_window_geometry(self.main_x_window())
        return rect, rect

    def press(self, letter):
        self.click(self.letter_buttons()[letter])

    def click(self, control):
        GameSession.click(self, self.button(control) if isinstance(control, str) else control)

    def choose(self, *path):
        self.choose_menu(*path)

    def type(self, *keys):
        self.focus()
        self.key(*keys)

    def type_into(self, title, *keys):
        self.focus(title)
        self.key(*keys)

    def letter_enabled(self, letter):
        return self.enabled(self.letter_buttons()[letter])

    def focused_control(self):
        for name, acc in list(self.letter_buttons().items()) + list(self.board()["buttons"].items()):
            if self.focused(acc):
                return name
        return ""

    def box(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits for a message box titled `title`; (texts, buttons, default
        button, icon). The accessibility bus tells neither the default button
        nor the icon."""
        texts, window = self.message_box(title, timeout)
        buttons = [name for name in ("OK", "Yes", "No") if self._find_button(window, name)]
        return texts, buttons, None, None

    def answer(self, title, button, timeout=DEFAULT_TIMEOUT):
        self.message_box(title, timeout)
        return GameSession.answer(self, title, button)

    def other_windows(self):
        """Titles of the game's windows now showing besides the main window."""
        return [name for _, name in self.dialogs()]

    def window_texts(self, title):
        for _, name, window in self.windows():
            if name == title:
                return [c.name for c in self._children(window) if c.getRoleName() == "label" and c.name]
        return []

    def click_in(self, title, control):
        for _, name, window in self.windows():
            if name == title:
                GameSession.click(self, self.button(control, window))
                return

    def close_window(self, title=""):
        if title:
            send_wm_delete_window(self.display, self.x_window_named(title))
        else:
            self.close_main_window()

    def screenshot(self, path):
        done = subprocess.run(["import", "-display", self.display, "-window", "root", path], capture_output=True,
                              text=True, timeout=60)
        check(done.returncode == 0, f"import: {done.stderr.strip()}")

    def wait_for_window(self, title, timeout=DEFAULT_TIMEOUT):
        wait_until(f"the window {title!r}", lambda: title in self.other_windows(), timeout)
