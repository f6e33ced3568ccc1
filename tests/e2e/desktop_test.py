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
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import (  # noqa: E402
    check, check_equal, run_scenario_command, settings_text, stop_process, wait_until)

FOOD = settings_text(2, sound=False)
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
    s.add_word_files({"food": "turnip"})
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


def write_qt6ct(s, scheme_path=None):
    """Writes qt6ct's settings as its own tool does: a new file renamed over
    the old, which a running game's qt6ct follows at once. Without a scheme
    the palette is the style's own light one."""
    folder = os.path.join(s.config, "qt6ct")
    os.makedirs(folder, exist_ok=True)
    text = "[Appearance]\nstyle=Fusion\n"
    text += f"color_scheme_path={scheme_path}\ncustom_palette=true\n" if scheme_path else "custom_palette=false\n"
    with open(os.path.join(folder, "qt6ct.conf.new"), "w") as out:
        out.write(text)
    os.replace(os.path.join(folder, "qt6ct.conf.new"), os.path.join(folder, "qt6ct.conf"))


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
            for twips in (945, 960, 3120, 4188, 4200):
                line = pixels(shot, ax + 100, ay + round(twips / 15), 1, 1)[0]
                check(contrast(line, face) >= TEXT_CONTRAST,
                      f"the rule at {twips} twips ({line}) on the face {face}: {contrast(line, face):.2f}:1")
    return scenario


# Live switches ------------------------------------------------------------------

GREEN = (0, 128, 0)
DARK_RED = (192, 0, 0)
DARKER = "/usr/share/qt6ct/colors/darker.conf"


def measure_texts(s, shot, about=None):
    """The contrast of every text the game colours itself, from the pixels of
    the screenshot `shot`: the toolbar's lettering, the captions of New Game
    and Exit, the status bar's category panel and, when the About box is
    open, its title and version instead of the captions it covers."""
    measured = []
    buttons = s.board()["buttons"]
    for name in ("Animals", "Food", "Holidays", "Home", "Leisure", "Seasons", "Sports", "Weather", "Misc"):
        x, y, w, h = s.extents(buttons[name])
        measured.append((f"toolbar {name}", text_contrast(shot, (x + 3, y + 28, w - 6, h - 31))))
    # The About box, centred on the screen, lies over New Game and Exit.
    for name in ("New Game", "Exit") if about is None else ():
        x, y, w, h = s.extents(buttons[name])
        measured.append((f"caption of {name}", text_contrast(shot, (x + w // 2 - 2, y + 4, w // 2 - 4, h - 8))))
    x, y, w, h = s.extents(s.board()["panels"][1])
    measured.append(("status bar category", text_contrast(shot, (x + 2, y + 2, w - 4, h - 4))))
    if about is not None:
        labels = {c.name: c for c in s._children(about) if c.getRoleName() == "label"}
        for name in ("Quillow", "Version 1.0.0"):
            measured.append((f"About {name}", text_contrast(shot, s.extents(labels[name]))))
    return measured


def board_colours(s, shot):
    """The board's ground below the gallows' beam, and whether the title
    "Quillow!" still shows in its dark red."""
    cx, cy, _, _ = s.extents(s.client())
    ground = pixels(shot, cx + 20, cy + 200, 1, 1)[0]
    title = next(c for c in s._children(s.client()) if c.getRoleName() == "label" and c.name == "Quillow!")
    red = sum(1 for p in pixels(shot, *s.extents(title)) if p == DARK_RED)
    return ground, red


def toolbar_fits(s):
    """Every toolbar button shows on the bar: none fell into an overflow menu."""
    buttons = s.board()["buttons"]
    names = ("Animals", "Food", "Holidays", "Home", "Leisure", "Seasons", "Sports", "Weather", "Misc")
    return [name for name in names if not s.showing(buttons[name])]


def live_switch(s):
    """qt6ct switches the running game from light to dark and back, with the
    About box open through the second half: every text keeps 4.5:1, the
    board keeps its green and its red title, the toolbar keeps all nine
    buttons, and the light theme comes back exactly as it started."""
    s.add_word_files({"food": "turnip"})
    s.write_settings(FOOD)
    s.start_servers()
    write_qt6ct(s)
    s.env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
    s.start_game()
    time.sleep(1.0)
    fx, fy, fw, fh = s.extents(s.main_frame())
    # The window above the status bar, whose clock may turn meanwhile.
    _, bar_y, _, _ = s.extents(s.board()["panels"][0])
    window = (fx, fy, fw, bar_y - fy - 2)

    def toolbar_ground(shot):
        x, y, _, _ = s.extents(s.board()["buttons"]["Animals"])
        return pixels(shot, x - 2, y + 2, 1, 1)[0]

    rows = []
    failures = []

    def record(step, shot, about=None):
        measured = measure_texts(s, shot, about)
        ground, red = board_colours(s, shot)
        overflow = toolbar_fits(s)
        rows.append((step, measured))
        failures.extend(f"{step}: {what} {ratio:.2f}:1" for what, (ratio, _, _) in measured
                        if ratio < TEXT_CONTRAST)
        if ground != GREEN:
            failures.append(f"{step}: the board is {ground}, not green")
        if red < 50:
            failures.append(f"{step}: the title shows {red} dark red pixels")
        if overflow:
            failures.append(f"{step}: toolbar buttons not on the bar: {overflow}")

    def switch(step, scheme, before):
        write_qt6ct(s, scheme)
        changed = wait_until(f"qt6ct to apply the {step} palette",
                             lambda: (lambda shot: shot if toolbar_ground(shot) != before else None)(
                                 screenshot(s, step)), 20, interval=0.5)
        # Let the game redo its colours after the palette arrived.
        time.sleep(1.5)
        return screenshot(s, step), changed

    light = screenshot(s, "light")
    light_ground = toolbar_ground(light)
    record("light at start", light)
    dark, _ = switch("dark", DARKER, light_ground)
    record("light -> dark", dark)

    s.choose_menu("Help", "About Quillow...")
    s.x_window_named("About")
    time.sleep(1.0)
    about = next(w for _, title, w in s.windows() if title == "About")
    record("dark, About open", screenshot(s, "dark-about"), about)
    back, _ = switch("light-again", None, toolbar_ground(dark))
    record("dark -> light, About open", back, about)
    s.answer("About", "OK")
    wait_until("the About box to close", lambda: not any(t == "About" for _, t, _ in s.windows()))
    time.sleep(1.0)
    again = screenshot(s, "light-after")
    record("light after the round trip", again)

    for step, measured in rows:
        print(f"{step}:")
        for what, (ratio, ground, text) in measured:
            print(f"  {what:24} {ratio:5.2f}:1  text {text} on {ground}")
    check(not failures, "; ".join(failures))
    before, after = pixels(light, *window), pixels(again, *window)
    differ = [(i % window[2], i // window[2]) for i, (a, b) in enumerate(zip(before, after)) if a != b]
    if differ:
        xs, ys = [x for x, _ in differ], [y for _, y in differ]
    check(not differ, f"the light theme after the round trip differs from the light theme at start in "
          f"{len(differ)} pixels" + (f", from ({min(xs)}, {min(ys)}) to ({max(xs)}, {max(ys)}) of the window"
                                     if differ else ""))


# Exact fit on small screens ---------------------------------------------------

def outer_rectangle(s):
    """The main window's outer rectangle on the X screen, frame included, as
    the X server and the window manager give it: (left, top, right, bottom),
    the last pixel's column and row."""
    window = s.main_x_window()
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True, env=s.env,
                          timeout=10).stdout
    field = {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line)}
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    w, h = int(field["Width"]), int(field["Height"])
    extents = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True, text=True,
                             env=s.env, timeout=10).stdout
    left = right = top = bottom = 0
    if "=" in extents:
        left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
    return x - left, y - top, x + w - 1 + right, y + h - 1 + bottom


def fit(width, height, scale, window_manager):
    def scenario(s):
        start(s, screen=f"{width}x{height}x24", scale=scale, window_manager=window_manager)

        def settled():
            # The window manager's frame arrives after the window shows, and
            # the window is placed again with it.
            first = outer_rectangle(s)
            time.sleep(0.5)
            return first if outer_rectangle(s) == first else None
        if window_manager:
            wait_until("openbox's frame", lambda: "=" in subprocess.run(
                ["xprop", "-id", str(s.main_x_window()), "_NET_FRAME_EXTENTS"], capture_output=True, text=True,
                env=s.env, timeout=10).stdout, 10)
        left, top, right, bottom = wait_until("the window to settle", settled, 10)
        print(f"outer rectangle on {width}x{height} at {scale:g}{' under openbox' if window_manager else ''}: "
              f"({left}, {top}) to ({right}, {bottom}), {right - left + 1} x {bottom - top + 1}")
        fits = right - left + 1 <= width and bottom - top + 1 <= height
        check(left >= 0 and top >= 0, f"the window's top-left corner ({left}, {top}) lies off the screen")
        if fits:
            check(right < width and bottom < height,
                  f"the window ends at ({right}, {bottom}), past the screen's last pixel ({width - 1}, {height - 1})")
        else:
            print("the window cannot fit; its top-left corner stays on the screen")
            check(right - left + 1 > width or top == 0, f"a window taller than the screen starts at row {top}")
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
    s.add_word_files({"food": "ox"})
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
    "live_switch_light_dark_light": live_switch,
    "fit_1366x768_at_1.5": fit(1366, 768, 1.5, False),
    "fit_1366x768_at_1.5_under_window_manager": fit(1366, 768, 1.5, True),
    "fit_1280x800_at_2": fit(1280, 800, 2, False),
    "fit_1280x800_at_2_under_window_manager": fit(1280, 800, 2, True),
    "fit_640x480": fit(640, 480, 1, False),
    "fit_640x480_under_window_manager": fit(640, 480, 1, True),
    "fit_700x520_under_window_manager": fit(700, 520, 1, True),
}


def main(argv):
    return run_scenario_command(argv, __doc__, SCENARIOS,
                                tools=("openbox", "weston", "import", "convert", "xwininfo", "xprop"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
