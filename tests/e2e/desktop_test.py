#!/usr/bin/env python3
"""The built game on the desktops players have: placed under a window
manager and without one, on a small screen at 150 %, in dark and
high-contrast themes, and on Wayland.

    desktop_test.py QUILLOW QUILLOW_WORDS SOUNDS_DIR SCENARIO
    desktop_test.py --list

Each scenario runs as e2e_test.py's do, on its own Xvfb and accessibility
bus, with openbox when it asks for a window manager, and with weston's
headless compositor for Wayland. Themes come from Qt's GTK platform theme
(Adwaita:dark, HighContrast) and from qt6ct (black and white high-contrast
schemes); contrasts are computed from the pixels of screenshots. Exits 0 when the
scenario passed and 1 with the reason when it did not.
"""

import collections
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quillow_session import (  # noqa: E402
    check, check_equal, run_scenario_command, stop_process, wait_until)

FOOD = "[Category]\nFile= 2\n[Settings]\nPlaySound= 0\n"
# The client area's top-left corner, at 15 twips to the pixel: 1788 and
# 2160 twips.
CLIENT_AT = (round(1788 / 15), round(2160 / 15))
TEXT_CONTRAST = 4.5

# High-contrast schemes for qt6ct: the 21 roles of a QPalette in order
# (WindowText, Button, Light, Midlight, Dark, Mid, Text, BrightText,
# ButtonText, Base, Window, Shadow, Highlight, HighlightedText, Link,
# LinkVisited, AlternateBase, NoRole, ToolTipBase, ToolTipText,
# PlaceholderText). Qt 6.4's GTK platform theme takes only dark or light
# from a GTK theme, so GTK's HighContrast gives Qt's light palette; these
# give the palettes themselves.
SCHEMES = {
    "black": ["#ffffffff", "#ff000000", "#ffffffff", "#ff808080", "#ff000000", "#ff404040", "#ffffffff",
              "#ffffffff", "#ffffffff", "#ff000000", "#ff000000", "#ff000000", "#ff00ffff", "#ff000000",
              "#ff00ffff", "#ffff00ff", "#ff000000", "#ff000000", "#ff000000", "#ffffffff", "#80ffffff"],
    "white": ["#ff000000", "#ffffffff", "#ffffffff", "#ffc0c0c0", "#ff808080", "#ffa0a0a0", "#ff000000",
              "#ffffffff", "#ff000000", "#ffffffff", "#ffffffff", "#ff000000", "#ff00007f", "#ffffffff",
              "#ff0000ff", "#ff800080", "#fff0f0f0", "#ffffffff", "#ffffffe0", "#ff000000", "#80000000"],
}


def start(s, screen=None, scale=None, window_manager=False, theme=None):
    s.add_word_file("food", ["turnip"])
    s.write_settings(FOOD)
    if screen:
        s.screen = screen
    s.start_servers()
    if scale:
        s.env["QT_SCALE_FACTOR"] = str(scale)
    if theme:
        use_theme(s, theme)
    if window_manager:
        s.start_window_manager()
    s.start_game()


def use_theme(s, theme):
    if theme.startswith("gtk:"):
        s.env.update(QT_QPA_PLATFORMTHEME="gtk3", GTK_THEME=theme[len("gtk:"):])
    elif theme in SCHEMES:
        folder = os.path.join(s.config, "qt6ct")
        os.makedirs(folder, exist_ok=True)
        scheme = os.path.join(folder, theme + ".conf")
        colours = ", ".join(SCHEMES[theme])
        with open(scheme, "w") as out:
            out.write(f"[ColorScheme]\nactive_colors={colours}\ndisabled_colors={colours}\n"
                      f"inactive_colors={colours}\n")
        with open(os.path.join(folder, "qt6ct.conf"), "w") as out:
            out.write(f"[Appearance]\ncolor_scheme_path={scheme}\ncustom_palette=true\nstyle=Fusion\n")
        s.env["QT_QPA_PLATFORMTHEME"] = "qt6ct"


def client_at(s):
    x, y, _, _ = s.extents(s.client())
    return x, y


def check_client_placed(s, what):
    x, y = wait_until(f"the client area {what}", lambda: (lambda at: at if abs(at[0] - CLIENT_AT[0]) <= 1 and
                                                          abs(at[1] - CLIENT_AT[1]) <= 1 else None)(client_at(s)), 10)
    print(f"client area at ({x}, {y}) {what}")


def placed_without_window_manager(s):
    start(s)
    check_client_placed(s, "without a window manager")


def placed_under_window_manager(s):
    start(s, window_manager=True)
    check_client_placed(s, "under openbox")
    # The title bar lies above the client area, not over it.
    frame = s.x_window_geometry(s.main_x_window())
    print(f"X window at {frame}")


def small_screen(window_manager):
    def scenario(s):
        # A 1366 x 768 screen at 150 %: 911 x 512 logical pixels.
        start(s, screen="1366x768x24", scale=1.5, window_manager=window_manager)
        height = 768 / 1.5
        bars = [c for c in s._children(s.client()) if c.getRoleName() == "status bar"]
        check_equal(len(bars), 1, "status bars")

        def fits():
            x, y, w, h = s.extents(bars[0])
            return (x, y, w, h) if y >= 0 and y + h <= height else None
        x, y, w, h = wait_until("the status bar to lie wholly on the screen", fits, 10)
        print(f"status bar at ({x}, {y}), {w} x {h}; screen height {height:g}")
        # The window moved up only as far as it had to: its bottom edge, or
        # its frame's, lies on the screen's.
        fx, fy, fw, fh = s.extents(s.main_frame())
        check(fy + fh <= height and fy + fh >= height - 12, f"the window ({fx}, {fy}, {fw} x {fh}) moved too far up")
        cx, _ = client_at(s)
        check(abs(cx - CLIENT_AT[0] * 1.0) <= 1, f"the window moved left ({cx}) though it fits across")
    return scenario


# Pixels and contrast --------------------------------------------------------

def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def screenshot(s, name):
    path = os.path.join(s.root, name + ".png")
    subprocess.run(["import", "-window", "root", path], env=s.env, check=True, timeout=30)
    return path


def pixels(path, x, y, w, h):
    raw = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True, timeout=30).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def text_contrast(path, box):
    """The contrast of the text in `box` (x, y, w, h): its most common colour
    is the ground, and the pixel that stands out most is the text's core."""
    found = pixels(path, *box)
    ground = collections.Counter(found).most_common(1)[0][0]
    text = max(found, key=lambda p: contrast(p, ground))
    return contrast(text, ground), ground, text


def themed(theme):
    def scenario(s):
        start(s, theme=theme)
        time.sleep(1.0)
        shot = screenshot(s, "main")
        measured = []
        buttons = s.board()["buttons"]
        for name in ("Animals", "Food", "Holidays", "Home", "Leisure", "Seasons", "Sports", "Weather", "Misc"):
            x, y, w, h = s.extents(buttons[name])
            # The picture's lettering fills the lowest third of the button.
            measured.append((f"toolbar {name}", text_contrast(shot, (x + 3, y + 28, w - 6, h - 31))))
        for name in ("New Game", "Exit"):
            x, y, w, h = s.extents(buttons[name])
            # The caption is the right half of the picture, inside the frame.
            measured.append((f"caption of {name}", text_contrast(shot, (x + w // 2 - 2, y + 4, w // 2 - 4, h - 8))))

        s.choose_menu("Help", "About Quillow...")
        s.x_window_named("About")
        time.sleep(1.0)
        about = next(window for role, title, window in s.windows() if title == "About")
        labels = {c.name: c for c in s._children(about) if c.getRoleName() == "label"}
        shot = screenshot(s, "about")
        for name in ("Quillow", "Version 1.0.0"):
            measured.append((f"About {name}", text_contrast(shot, s.extents(labels[name]))))
        for what, (ratio, ground, text) in measured:
            print(f"{what:22} {ratio:5.2f}:1  text {text} on {ground}")
        low = [(what, round(ratio, 2)) for what, (ratio, _, _) in measured if ratio < TEXT_CONTRAST]
        check(not low, f"text below {TEXT_CONTRAST}:1 in theme {theme or 'light'}: {low}")
        # The rules: on a dark face each line stands out as text does; on a
        # light face they are etched as drawn.
        ax, ay, _, _ = s.extents(about)
        face = collections.Counter(pixels(shot, ax + 30, ay + 150, 100, 40)).most_common(1)[0][0]
        if luminance(face) < 0.18:
            for twips in (960, 975, 3120, 4200, 4215):
                line = pixels(shot, ax + 100, ay + round(twips / 15), 1, 1)[0]
                check(contrast(line, face) >= TEXT_CONTRAST,
                      f"the rule at {twips} twips ({line}) on the face {face}: {contrast(line, face):.2f}:1")
    return scenario


# Wayland ----------------------------------------------------------------------

class Weston:
    """weston's headless compositor with the pixman renderer, on a socket of
    its own in the session's runtime folder, ended by its process id."""

    def __init__(self, s):
        self.socket = "quillow-wayland"
        self.log = open(os.path.join(s.root, "weston.log"), "wb")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={self.socket}", "--width=1280", "--height=1024",
             "--use-pixman", "--idle-time=0"],
            env=s.env, stdout=self.log, stderr=subprocess.STDOUT)
        path = os.path.join(s.env["XDG_RUNTIME_DIR"], self.socket)
        wait_until("weston's socket", lambda: self.process.poll() is None and os.path.exists(path), 20)

    def stop(self):
        if self.process.poll() is not None:
            # It ended before the test did: its log tells why.
            self.log.flush()
            with open(self.log.name, errors="replace") as log:
                print(f"--- weston ended with status {self.process.returncode} ---\n" + log.read())
        stop_process(self.process)
        self.log.close()


def press(s, acc, opens_modal=False):
    """Presses a control through accessibility: a headless compositor has no
    keyboard or pointer. A control that opens a modal window answers only
    once that window has closed, so then the answer is not waited for."""
    from gi.repository import Atspi, GLib
    action = acc.queryAction()
    check(action.nActions > 0, f"{acc.name!r} has no action")
    if not opens_modal:
        action.doAction(0)
        return
    Atspi.set_timeout(500, -1)
    try:
        action.doAction(0)
    except GLib.GError as error:
        check("reply" in str(error), f"pressing {acc.name!r}: {error}")
    finally:
        Atspi.set_timeout(-1, -1)


def answer_by_action(s, title, button):
    _, box = s.message_box(title)
    press(s, s.button(button, box))


def wayland(s):
    s.add_word_file("food", ["ox"])
    s.write_settings(FOOD)
    s.start_servers()
    compositor = Weston(s)
    try:
        s.env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=compositor.socket)
        s.env.pop("DISPLAY", None)
        s.start_game()
        letters = s.letter_buttons()
        for letter in "ZOX":
            press(s, letters[letter])
            wait_until(f"{letter} to be taken", lambda: not s.enabled(letters[letter]))
        wait_until("the win", lambda: s.game_status() == "You Win!")
        press(s, s.menu_item("Help", "About Quillow..."), opens_modal=True)
        wait_until("the About box", lambda: any(title == "About" for _, title, _ in s.windows()))
        about = next(window for _, title, window in s.windows() if title == "About")
        press(s, s.button("OK", about))
        wait_until("the About box to close", lambda: not any(title == "About" for _, title, _ in s.windows()))
        press(s, s.menu_item("Help", "How To Play"), opens_modal=True)
        wait_until("How To Play", lambda: any(title == "Playing the game" for _, title, _ in s.windows()))
        # Leaving closes How To Play with the other windows.
        press(s, s.button("Exit"), opens_modal=True)
        answer_by_action(s, "Quillow!", "Yes")
        check_equal(s.exit_status(), 0, "exit status")
        check_equal(s.game_log(), "", "what the game printed on Wayland")
    finally:
        compositor.stop()


SCENARIOS = {
    "placed_without_window_manager": placed_without_window_manager,
    "placed_under_window_manager": placed_under_window_manager,
    "small_screen": small_screen(False),
    "small_screen_under_window_manager": small_screen(True),
    "light_theme": themed(None),
    "dark_theme": themed("gtk:Adwaita:dark"),
    "high_contrast_theme": themed("gtk:HighContrast"),
    "black_high_contrast_scheme": themed("black"),
    "white_high_contrast_scheme": themed("white"),
    "wayland": wayland,
}


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS, tools=("openbox", "weston", "import", "convert"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
