"""Runs the built game as a player meets it: what every end-to-end runner,
the install tests, the package's own test and the speech benchmark share.

A GameSession owns everything one test starts: a temporary program folder
holding a copy of the executable with the word and sound files the test
chooses (or an installed game, run from its own folder), a temporary
configuration and home folder, its own Xvfb server on a
display the server picks itself, a private D-Bus session with its own
accessibility bus, a private PulseAudio server when the test asks for one
(PulseServer), and the game. Everything is ended by process id when the
session closes.

What the player sees is read through the accessibility bus (AT-SPI), the way
a screen reader reads it: labels' texts, button states, menu check marks,
windows and their titles. Clicks and keys go through xdotool to the real X
server. The waits a scenario needs again and again (the game started on
given word and settings files, a check mark, the sound switched) are
methods of the session; run_scenario_command() is every runner's command
line.
"""

import contextlib
import ctypes
import ctypes.util
import importlib.util
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback

# How long a wait lasts before it fails: it only catches what never comes.
# Beside a second clone's run, a window manager had not mapped the game's
# window 10 s after the game showed it.
DEFAULT_TIMEOUT = 30.0
# The letter buttons' names, in their order on the board.
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
AT_SPI_REGISTRY = "/usr/libexec/at-spi2-registryd"

# libatspi stays on the bus it first connected to, so a process can run one
# session only.
_servers_started = False


class Failure(Exception):
    """A check that did not hold; the message says what was seen."""


def wait_until(what, probe, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `probe` until it returns a true value and returns that value.

    Accessibility calls can fail while windows come and go; such a failure
    counts as "not yet". Raises Failure naming `what` after `timeout` seconds.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # objects vanish while windows close
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def raw_word_file(record_numbers, text=b"\x00" * 15):
    """The bytes of a word file whose records carry the given numbers.

    The text of each record is not scrambled: these files exist to carry
    record numbers that the game must refuse before it reads any word.
    """
    return b"".join(struct.pack("<h", n) + text for n in record_numbers)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_wm_delete_window(display_name, window_id):
    """Asks a window to close the way a window manager's close box does.

    Sends the WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. There is
    no window manager on the test's X server, so this stands in for one;
    `xdotool windowclose` would destroy the window instead, which no close
    box does.
    """
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    check(display, f"cannot open X display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.send_event = 1
        event.xclient.display = display
        event.xclient.window = window_id
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        check(x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event)), "XSendEvent failed")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


def stop_process(process, grace=5.0):
    """Ends one process this session started, by its id, and reaps it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(grace)


def settings_text(category, sound):
    """The text of a settings file with the category numbered `category`
    (1 Animals, 2 Food, 3 Holidays ...) and sound on or off, laid out as the
    game writes it."""
    return f"[Category]\nFile= {category}\n[Settings]\nPlaySound= {1 if sound else 0}\n"


class PulseServer:
    """A private PulseAudio server with a null sink, ended by its process id."""

    def __init__(self, root):
        self.home = os.path.join(root, "pulse")
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.address = f"unix:{runtime}/native"
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                    "PULSE_RUNTIME_PATH": runtime}
        arguments = ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--load=module-null-sink",
                     "--load=module-native-protocol-unix"]
        # A server started by root is otherwise taken for a system-wide one.
        if os.geteuid() == 0:
            arguments.append("--system=false")
        self.log = open(os.path.join(root, "pulse.log"), "wb")
        self.process = subprocess.Popen(arguments, env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        wait_until("the sound server to answer", lambda: self.pactl("info") is not None, 20)

    def pactl(self, *arguments):
        """pactl's output, or None when it fails or the server does not answer."""
        env = dict(self.env, PULSE_SERVER=self.address)
        try:
            done = subprocess.run(["pactl", *arguments], env=env, capture_output=True, text=True, timeout=5)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout if done.returncode == 0 else None

    def game_connected(self):
        clients = self.pactl("list", "clients")
        check(clients is not None, "pactl list clients failed")
        return "quillow" in clients.lower()

    def freeze(self):
        os.kill(self.process.pid, signal.SIGSTOP)

    def thaw(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def stop(self):
        if self.process.poll() is None:
            self.thaw()
        stop_process(self.process)
        self.log.close()


class GameSession(contextlib.AbstractContextManager):
    def __init__(self, quillow, words_tool, sounds_dir, installed=False):
        """With `installed`, `quillow` is an installed game, started as it
        is (through its link in bin/, say) from its own program folder;
        otherwise a copy of it runs from a temporary program folder."""
        self.quillow = quillow
        self.words_tool = words_tool
        self.sounds_dir = sounds_dir
        self.root = tempfile.mkdtemp(prefix="quillow-e2e-")
        self.config = os.path.join(self.root, "config")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.config, self.home):
            os.makedirs(folder)
        os.makedirs(self.runtime, mode=0o700)
        # Variables for the game's environment alone (a locale, say), over
        # the session's.
        self.game_env = {}
        if installed:
            self.executable = quillow
            self.program = os.path.dirname(os.path.realpath(quillow))
        else:
            self.program = os.path.join(self.root, "program")
            os.makedirs(self.program)
            self.executable = os.path.join(self.program, "quillow")
            shutil.copy2(quillow, self.executable)
            # The sound helper lies beside the executable, as in a real install.
            helper = os.path.join(os.path.dirname(quillow), "quillow-sound")
            if os.path.exists(helper):
                shutil.copy2(helper, os.path.join(self.program, "quillow-sound"))
            for name in ("Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV"):
                shutil.copy2(os.path.join(sounds_dir, name), os.path.join(self.program, name))
        self.settings_path = os.path.join(self.config, "quillow.ini")
        self.geometry_path = os.path.join(self.config, "Quillow", "Quillow.conf")
        self._xvfb = self._bus = self._launcher = self._registry = self.game = None
        self._window_manager = None
        self._sound_server = None
        # The X screen, as Xvfb takes it; set before start_servers().
        self.screen = "1280x1024x24"
        self._board = None
        self._main_x_window = None
        self._game_log = None
        self.display = None
        self.env = None
        self.atspi = None

    # Files ---------------------------------------------------------------

    def add_word_file(self, name, words):
        """Builds <name>.dat in the program folder from `words` with quillow-words."""
        listing = os.path.join(self.root, f"{name}.txt")
        with open(listing, "w", encoding="utf-8") as out:
            out.write("".join(w + "\n" for w in words))
        built = subprocess.run([self.words_tool, "build", listing, os.path.join(self.program, f"{name}.dat")],
                               capture_output=True, text=True, timeout=30)
        check(built.returncode == 0, f"quillow-words build {name}: {built.stderr.strip()}")

    def add_word_files(self, words):
        """Builds a word file for each category of `words`, a dict of
        category file name and its word or list of words:
        {"food": "TURNIP", "animals": ["lion", "llama"]}."""
        for name, listed in words.items():
            self.add_word_file(name, [listed] if isinstance(listed, str) else listed)

    def add_raw_word_file(self, name, data):
        with open(os.path.join(self.program, f"{name}.dat"), "wb") as out:
            out.write(data)

    def move_program_folder(self, name):
        """Moves the program folder, with everything in it, to `name` (bytes,
        any name the system allows) beside it; later files and the game use
        the new place."""
        moved = os.path.join(os.fsencode(self.root), name)
        os.rename(os.fsencode(self.program), moved)
        # The surrogate escapes of fsdecode give the same bytes back wherever
        # the path is used.
        self.program = os.fsdecode(moved)
        self.executable = os.path.join(self.program, "quillow")

    def write_settings(self, text):
        with open(self.settings_path, "w", encoding="ascii") as out:
            out.write(text)

    def settings_bytes(self):
        with open(self.settings_path, "rb") as settings:
            return settings.read()

    # Servers -------------------------------------------------------------

    def start_servers(self):
        """Starts Xvfb, a D-Bus session and its accessibility bus, then
        connects this process to them as the accessibility client. Once
        per process."""
        global _servers_started
        check(not _servers_started, "a process runs one session only")
        _servers_started = True
        self.display = self._start_xvfb()

        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            # No sound server of the user's is reached and none is started:
            # the game reaches the session's own (start_sound_server) or
            # none, and turns sound off by itself when it finds none.
            "PULSE_SERVER": self._sound_server.address if self._sound_server else f"unix:{self.root}/no-pulse",
        }
        with open(os.path.join(self.root, "pulse-client.conf"), "w") as conf:
            conf.write("autospawn = no\n")
        self.env["PULSE_CLIENTCONFIG"] = os.path.join(self.root, "pulse-client.conf")

        self._bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
        address = self._read_line(self._bus.stdout.fileno(), 20, "the D-Bus session to start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The launcher owns the accessibility bus and ends that bus's daemon
        # when it is ended itself.
        self._launcher = subprocess.Popen([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        # Until the launcher owns its name, asking for the accessibility bus
        # would make the session bus start a second launcher of its own.
        wait_until("the accessibility bus launcher", self._launcher_ready, 20)
        # The registry is started here rather than by bus activation, which
        # would leave it to the system's first process to reap.
        asked = subprocess.run(
            ["dbus-send", f"--bus={self.env['DBUS_SESSION_BUS_ADDRESS']}", "--print-reply=literal",
             "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            capture_output=True, text=True, env=self.env, timeout=10)
        a11y_bus = asked.stdout.strip()
        check(asked.returncode == 0 and a11y_bus, f"no accessibility bus address: {asked.stderr.strip()}")
        self._registry = subprocess.Popen([AT_SPI_REGISTRY], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                          env=dict(self.env, AT_SPI_BUS_ADDRESS=a11y_bus))
        wait_until("the accessibility registry", lambda: self._owned(a11y_bus, "org.a11y.atspi.Registry"), 20)

        # libatspi connects at import, to the bus named in this process's
        # environment.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi
        self.atspi = pyatspi

    def start_sound_server(self):
        """Starts a private PulseAudio server with a null sink (a
        PulseServer, stopped when the session closes) and returns it; a game
        started from now on plays its sounds there."""
        missing = [tool for tool in ("pulseaudio", "pactl") if not shutil.which(tool)]
        check(not missing, f"missing {', '.join(missing)} (scripts/setup --test installs them)")
        check(self._sound_server is None, "a session runs one sound server for the game")
        self._sound_server = PulseServer(self.root)
        if self.env is not None:
            self.env["PULSE_SERVER"] = self._sound_server.address
        return self._sound_server

    def start_window_manager(self):
        """Starts openbox on the session's display, as a desktop has a window
        manager: it frames the windows and gives the focus to a new one."""
        self._window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("openbox to take the screen", self._window_manager_running, 20)

    def _window_manager_running(self):
        check(self._window_manager.poll() is None, "openbox ended")
        root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
                              env=self.env, timeout=10)
        return "window id" in root.stdout

    def _launcher_ready(self):
        check(self._launcher.poll() is None, "at-spi-bus-launcher ended")
        return self._owned(self.env["DBUS_SESSION_BUS_ADDRESS"], "org.a11y.Bus")

    def _owned(self, bus, name):
        """Whether `name` has an owner on the D-Bus bus at address `bus`."""
        asked = subprocess.run(
            ["dbus-send", f"--bus={bus}", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            capture_output=True, text=True, env=self.env, timeout=10)
        return "boolean true" in asked.stdout

    def _start_xvfb(self):
        """Starts Xvfb on a display it picks among the free ones and returns
        the display's name.

        -noreset: otherwise the server resets whenever its last client
        leaves (the accessibility bus launcher leaves early), and a client
        that connects during the reset is turned away.
        """
        log = os.path.join(self.root, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(log, "wb") as out:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=out, stderr=out)
        os.close(write_end)
        try:
            # The server writes its number once it takes connections.
            return ":" + self._read_line(read_end, 20, "Xvfb to start")
        except Failure as failure:
            with open(log, errors="replace") as out:
                raise Failure(f"{failure}: {out.read().strip()}") from None
        finally:
            os.close(read_end)

    @staticmethod
    def _read_line(fd, timeout, what):
        deadline = time.monotonic() + timeout
        data = b""
        while b"\n" not in data:
            remaining = deadline - time.monotonic()
            check(remaining > 0, f"timed out waiting for {what}")
            ready, _, _ = select.select([fd], [], [], remaining)
            if ready:
                chunk = os.read(fd, 4096)
                check(chunk, f"{what}: the process closed its output")
                data += chunk
        return data.split(b"\n", 1)[0].decode().strip()

    # The game ------------------------------------------------------------

    def start_game(self, wait_for_main=True):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **self.game_env)
        # On X unless a scenario chose another platform (Wayland).
        env.setdefault("QT_QPA_PLATFORM", "xcb")
        self._game_log = open(os.path.join(self.root, "game.log"), "ab")
        self.game = subprocess.Popen([self.executable], cwd=self.home, env=env,
                                     stdout=self._game_log, stderr=subprocess.STDOUT)
        if wait_for_main:
            self.wait_for_main_window()

    def start_with(self, words, settings=None, wait_for_main=True):
        """Builds the word files `words` (see add_word_files), writes the
        settings file `settings` when given, starts the servers and then the
        game; with `wait_for_main`, returns once its main window shows."""
        self.add_word_files(words)
        if settings is not None:
            self.write_settings(settings)
        self.start_servers()
        self.start_game(wait_for_main)

    def stop_game(self):
        """Ends the game by its process id, so that another can start."""
        stop_process(self.game)
        if self._game_log:
            self._game_log.close()
            self._game_log = None
        self._board = None
        self._main_x_window = None
        if self.atspi is not None:
            wait_until("the ended game to leave the accessibility bus", lambda: self.application() is None)

    def wait_for_main_window(self):
        try:
            wait_until("the main window to show",
                       lambda: self.check_running() or self.showing(self.main_frame()), 20)
            # On Wayland there is no X window to find.
            if self.env.get("QT_QPA_PLATFORM") == "wayland":
                return None
            return self.main_x_window()
        except Failure as failure:
            raise Failure(f"{failure}; {self.describe()}") from None

    def describe(self):
        """What the X server and the accessibility bus show of the game, for
        failure messages."""
        state = "running" if self.game.poll() is None else f"ended with status {self.game.returncode}"
        try:
            titles = [self.x_window_title(w) for w in self.x_windows()]
        except Exception as error:
            titles = f"unknown ({error})"
        try:
            app = self.application()
            seen = "not on the accessibility bus" if app is None else [
                (w.getRoleName(), w.name) for w in self._children(app)]
        except Exception as error:
            seen = f"unknown ({error})"
        xvfb = "running" if self._xvfb.poll() is None else f"ended with status {self._xvfb.returncode}"
        with open(os.path.join(self.root, "xvfb.log"), errors="replace") as log:
            xvfb_log = log.read().strip()
        return (f"the game is {state}; its X windows: {titles}; accessibility: {seen}; "
                f"Xvfb {self.display} is {xvfb}, its log: {xvfb_log!r}")

    def exit_status(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {timeout:g} s") from None

    def check_running(self):
        check(self.game.poll() is None, f"the game ended with status {self.game.returncode}")

    def game_log(self):
        with open(os.path.join(self.root, "game.log"), "rb") as log:
            return log.read().decode(errors="replace")

    # Accessibility reads -------------------------------------------------

    def application(self):
        """The game on the accessibility bus. With GTK's platform theme the
        process registers a second, empty application of the same name; the
        game is the one with windows, or the empty one until it has any."""
        desktop = self.atspi.Registry.getDesktop(0)
        found = None
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Quillow":
                if app.childCount:
                    return app
                found = found or app
        return found

    def windows(self):
        """The game's top-level windows now showing, as (role, title, object)."""
        app = self.application()
        if app is None:
            return []
        found = []
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and self.showing(window):
                found.append((window.getRoleName(), window.name, window))
        return found

    def main_frame(self):
        for role, title, window in self.windows():
            if role == "frame" and title == "Quillow":
                return window
        return None

    def client(self):
        """The client area below the menu bar: toolbar, board, status bar."""
        frame = self.main_frame()
        check(frame is not None, "the main window is not showing")
        for i in range(frame.childCount):
            child = frame.getChildAtIndex(i)
            if child.getRoleName() == "filler":
                return child
        raise Failure("the main window has no client area")

    def showing(self, acc):
        if acc is None:
            return False
        return acc.getState().contains(self.atspi.STATE_SHOWING)

    def enabled(self, acc):
        return acc.getState().contains(self.atspi.STATE_ENABLED)

    def focused(self, acc):
        return acc.getState().contains(self.atspi.STATE_FOCUSED)

    def _children(self, acc):
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]

    def board(self):
        """The main window's controls, looked up once: they live as long as
        the window, and each look-up is a round trip on the bus."""
        if self._board is None:
            client = self.client()
            children = [(c.getRoleName(), c) for c in self._children(client)]
            board = {"client": client, "labels": [], "letters": {}, "buttons": {}, "fillers": []}
            for role, child in children:
                if role == "label":
                    board["labels"].append(child)
                elif role == "push button":
                    name = child.name
                    if len(name) == 1 and name.isupper():
                        board["letters"][name] = child
                    else:
                        board["buttons"][name] = child
                elif role == "filler" and child.name.startswith("Word:"):
                    board["word"] = child
                elif role == "filler" and child.childCount == 0:
                    board["fillers"].append(child)
                elif role in ("filler", "status bar") and child.childCount == 8:
                    board["panels"] = self._children(child)
                elif role == "tool bar":
                    for button in self._children(child):
                        if button.getRoleName() == "push button" and button.name:
                            board["buttons"][button.name] = button
            check(len(board["letters"]) == 26, f"expected 26 letter buttons, found {sorted(board['letters'])}")
            check("panels" in board, "no status bar with eight panels")
            check("word" in board, "no word row")
            self._board = board
        return self._board

    def status_panel(self, number):
        """The text of status-bar panel `number` (from 1)."""
        return self.board()["panels"][number - 1].name

    def letter_buttons(self):
        """The 26 letter buttons, A to Z, as a dict letter -> object."""
        return self.board()["letters"]

    def button(self, name, window=None):
        """The push button `name` of the main window (board or toolbar), or
        of `window`."""
        if window is None:
            found = self.board()["buttons"].get(name)
        else:
            found = self._find_button(window, name)
        check(found is not None, f"no button {name!r}")
        return found

    def _find_button(self, acc, name):
        for child in self._children(acc):
            if child.getRoleName() == "push button" and child.name == name:
                return child
            if child.childCount:
                found = self._find_button(child, name)
                if found:
                    return found
        return None

    def enabled_letters(self):
        """The letters whose buttons are enabled, in order, as one string:
        LETTERS in a game just dealt, "" on the empty board."""
        return "".join(letter for letter, button in sorted(self.letter_buttons().items()) if self.enabled(button))

    def showing_labels(self):
        """The texts of the board's labels now showing, "The word is:" of the
        lower row among them."""
        shown = [label.name for label in self.board()["labels"] if self.showing(label)]
        if self._lower_row_name():
            shown.append("The word is:")
        return shown

    def _lower_row_name(self):
        """The lower row reads as one: "The word is: TURNIP" after a loss."""
        for filler in self.board()["fillers"]:
            if filler.name.startswith("The word is:"):
                return filler.name
        return ""

    def game_status(self):
        """The text the player sees under the gallows: "You Win!", "You Lost!" or ""."""
        texts = [t for t in self.showing_labels() if t in ("You Win!", "You Lost!")]
        check(len(texts) <= 1, f"both outcomes shown: {texts}")
        return texts[0] if texts else ""

    def word_row(self):
        """The upper row as the player sees it, e.g. "T _ _ N _ _"."""
        return self.board()["word"].description

    def lower_row(self):
        """The letters of the lower row (the word spelled out after a loss)
        now showing, left to right."""
        return self._lower_row_name().removeprefix("The word is:").strip()

    def announcer(self):
        """The object through which the game tells a screen reader its
        messages, named by the last message; each message goes out through
        one of its children, notifications taken in turn."""
        found = [c for c in self._children(self.client())
                 if c.childCount and all(m.getRoleName() == "notification" for m in self._children(c))]
        check(len(found) == 1, f"expected one object holding the notifications, found {len(found)}")
        return found[0]

    def tree(self, acc=None):
        """Every object under `acc` (the main window by default), shown or
        not, at any depth, as (role, name, description, text) tuples; text
        is the content of the object's text interface, or ""."""
        if acc is None:
            acc = self.main_frame()
            check(acc is not None, "the main window is not showing")
        found = []
        for child in self._children(acc):
            if child is None:
                continue
            try:
                text = child.queryText().getText(0, -1)
            except NotImplementedError:
                text = ""
            found.append((child.getRoleName(), child.name, child.description, text))
            if child.childCount:
                found.extend(self.tree(child))
        return found

    def listen(self, *event_types):
        """Starts collecting the accessibility events of `event_types`, as a
        screen reader receives them. Returns the list they are appended to,
        as (event type, source name, source role, data), where data is the
        new text for a name or description change; pump() delivers them."""
        from gi.repository import GLib
        self._main_context = GLib.MainContext.default()
        events = []

        def collect(event):
            # The event carries the object; its new name or description is
            # read from it at once, as a screen reader does.
            kind = str(event.type)
            try:
                source, role = event.source.name, event.source.getRoleName()
                data = event.source.description if kind.endswith("accessible-description") else (
                    source if kind.endswith("accessible-name") else event.any_data)
            except Exception:
                source, role, data = None, None, None
            events.append((kind, source, role, data))
        self._listeners = getattr(self, "_listeners", [])
        self._listeners.append(collect)
        for event_type in event_types:
            self.atspi.Registry.registerEventListener(collect, event_type)
        return events

    def pump(self):
        """Delivers the accessibility events that have arrived."""
        # pending() misses messages the bus connection has already read.
        while self._main_context.iteration(False):
            pass

    def extents(self, acc):
        box = acc.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def message_box(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits for a message box titled `title` and returns (text, box)."""
        def probe():
            for role, name, window in self.windows():
                if role in ("dialog", "alert") and name == title:
                    texts = [c.name for c in self._children(window)
                             if c.getRoleName() == "label" and c.name]
                    if texts:
                        return texts, window
            return None
        texts, box = wait_until(f"a message box titled {title!r}", probe, timeout)
        return texts, box

    def dialogs(self):
        return [(role, name) for role, name, _ in self.windows() if role != "frame" or name != "Quillow"]

    def x_windows(self):
        """Ids of the game's X windows now viewable that carry a title."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.game.pid), "--name", "."],
                               capture_output=True, text=True, env=self.env, timeout=10)
        return [int(w) for w in found.stdout.split()]

    def x_window_title(self, window_id):
        named = subprocess.run(["xdotool", "getwindowname", str(window_id)],
                               capture_output=True, text=True, env=self.env, timeout=10)
        return named.stdout.rstrip("\n")

    def x_window_geometry(self, window_id):
        """(x, y, width, height) of an X window."""
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window_id)],
                               capture_output=True, text=True, env=self.env, timeout=10).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def main_x_window(self):
        """The main window's X window: the one titled "Quillow" or, when a
        box without a title of its own shares the title, the one where the
        accessibility bus shows the main window (without a window manager or
        a scale factor, where the two agree)."""
        if self._main_x_window is None:
            frame = self.main_frame()
            check(frame is not None, "the main window is not showing")
            # The accessibility bus shows the frame as soon as the game shows
            # it; a window manager maps its X window a moment later.
            titled = wait_until(
                "a viewable X window titled 'Quillow'",
                lambda: [w for w in self.x_windows() if self.x_window_title(w) == "Quillow"])
            if len(titled) == 1:
                self._main_x_window = titled[0]
            where = self.extents(frame)
            for window in titled:
                if self._main_x_window is None and self.x_window_geometry(window) == where:
                    self._main_x_window = window
            check(self._main_x_window is not None, f"no X window titled 'Quillow' at {where}")
        return self._main_x_window

    def x_window_named(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits for a window other than the main window titled `title` and
        returns its X window id."""
        def probe():
            for window in self.x_windows():
                if window != self._main_x_window and self.x_window_title(window) == title:
                    return window
            return None
        return wait_until(f"an X window titled {title!r}", probe, timeout)

    # Player actions ------------------------------------------------------

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], capture_output=True, text=True, env=self.env, timeout=10)
        check(done.returncode == 0, f"xdotool {' '.join(args)}: {done.stderr.strip()}")

    def click(self, acc):
        """Clicks the middle of a control with the mouse."""
        x, y, w, h = self.extents(acc)
        check(w > 0 and h > 0, f"{acc.name!r} has no area on screen")
        self.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def key(self, *keys):
        """Types keys into the window that has the keyboard focus."""
        self.xdotool("key", "--delay", "30", *keys)

    def answer(self, title, button):
        """Waits for the box titled `title` and clicks its `button`; returns
        the box's texts."""
        texts, box = self.message_box(title)
        # The X window tells this box from the next one of the same title.
        window = self.x_window_named(title)
        self.click(self.button(button, box))
        wait_until(f"the box {title!r} to close", lambda: self.game.poll() is not None or
                   window not in self.x_windows())
        return texts

    def focus(self, title="Quillow"):
        """Gives the keyboard focus to the main window, or to the game's
        window titled `title`.

        The test's X server runs no window manager, so nothing gives a window
        the focus when the player clicks into it or when a box above it
        closes; this does what the window manager would, and waits until the
        game sees its window active.
        """
        window = self.main_x_window() if title == "Quillow" else self.x_window_named(title)
        self.xdotool("windowfocus", "--sync", str(window))
        self.wait_active(title)

    def wait_active(self, title):
        """Waits until the game sees its window titled `title` active: keys
        that the window manager acts on, such as Alt+F4, go to the window it
        has focused, which on a loaded machine may be a while after the
        window is shown and read."""
        def active():
            for _, name, acc in self.windows():
                if name == title and acc.getState().contains(self.atspi.STATE_ACTIVE):
                    return True
            return False
        wait_until(f"the window {title!r} to become active", active)

    def menu_item(self, *path):
        """The menu item at `path` ("Options", "Sound", "On") without opening anything."""
        frame = self.main_frame()
        bar = next(c for c in self._children(frame) if c.getRoleName() == "menu bar")
        acc = bar
        for name in path:
            items = self._children(acc)
            if acc.getRoleName() == "menu item":
                items = self._children(items[0])  # the item's popup menu
            acc = next((c for c in items if c.getRoleName() == "menu item" and c.name == name), None)
            check(acc is not None, f"no menu item {name!r} on the way to {path}")
        return acc

    def checked(self, acc):
        return acc.getState().contains(self.atspi.STATE_CHECKED)

    def has_check_mark(self, *path):
        """Whether the menu item at `path` ("Options", "Level", "Beginner")
        carries its check mark."""
        return self.checked(self.menu_item(*path))

    def wait_for_check_mark(self, *path, timeout=DEFAULT_TIMEOUT):
        """Waits until the menu item at `path` carries its check mark."""
        wait_until(f"the check mark on {' > '.join(path)}", lambda: self.has_check_mark(*path), timeout)

    def sound_is(self, setting):
        """Whether Options > Sound has its check mark on `setting`, "On" or
        "Off"."""
        return self.has_check_mark("Options", "Sound", setting)

    def wait_for_sound(self, setting, timeout=DEFAULT_TIMEOUT):
        """Waits until sound is `setting`, "On" or "Off", by the check mark
        in Options > Sound: after the player's choice, or a failed sound
        that switched it off."""
        self.wait_for_check_mark("Options", "Sound", setting, timeout=timeout)

    def switch_sound(self, setting):
        """Chooses Options > Sound > `setting` with the mouse and waits for
        its check mark."""
        self.choose_menu("Options", "Sound", setting)
        self.wait_for_sound(setting)

    def choose_menu(self, *path):
        """Opens the menus along `path` with the mouse and clicks its last item."""
        for depth in range(1, len(path) + 1):
            def showing_item(d=depth):
                item = self.menu_item(*path[:d])
                return item if self.showing(item) else None
            self.click(wait_until(f"the menu item {' > '.join(path[:depth])} to show", showing_item))

    def close_main_window(self):
        """Closes the main window by its close box (WM_DELETE_WINDOW)."""
        send_wm_delete_window(self.display, self.main_x_window())

    # Teardown ------------------------------------------------------------

    def __exit__(self, *exc):
        stop_process(self.game)
        if self._sound_server:
            self._sound_server.stop()
        stop_process(self._window_manager)
        stop_process(self._registry)
        stop_process(self._launcher)
        stop_process(self._bus)
        stop_process(self._xvfb)
        if self._game_log:
            self._game_log.close()
        if exc[0] is not None and os.path.exists(os.path.join(self.root, "game.log")):
            log = self.game_log()
            if log.strip():
                print("--- game output ---\n" + log)
        shutil.rmtree(self.root, ignore_errors=True)
        return False


def install_signal_cleanup():
    """Turns SIGTERM into an exception, so that a runner told to stop still
    runs the session's cleanup and ends what it started."""
    def raise_exit(signum, _frame):
        raise SystemExit(128 + signum)
    signal.signal(signal.SIGTERM, raise_exit)


def run_scenario_command(argv, doc, scenarios, tools=(), play=None, session_type=None):
    """The command line of a scenario runner: `--list` prints the names of
    `scenarios`, one a line (the build registers one test for each);
    `QUILLOW QUILLOW_WORDS SOUNDS_DIR NAME` plays scenario NAME in a fresh
    session (a GameSession, or `session_type`), through
    `play(session, scenario)` when given. Returns the exit status: 0 passed,
    1 failed (with the reason), 2 a usage error."""
    if argv[1:] == ["--list"]:
        print("\n".join(scenarios))
        return 0
    if len(argv) != 5 or argv[4] not in scenarios:
        print(doc + "Scenarios: " + ", ".join(scenarios), file=sys.stderr)
        return 2
    quillow, words_tool, sounds_dir, name = argv[1:]
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon", "dbus-send", *tools) if not shutil.which(tool)]
    missing += [program for program in (AT_SPI_BUS_LAUNCHER, AT_SPI_REGISTRY) if not os.access(program, os.X_OK)]
    if importlib.util.find_spec("pyatspi") is None:
        missing.append(f"pyatspi for {sys.executable}")
    if missing:
        print(f"FAIL {name}: missing {', '.join(missing)} (scripts/setup --test installs them)")
        return 1

    def scenario():
        with (session_type or GameSession)(quillow, words_tool, sounds_dir) as session:
            if play:
                play(session, scenarios[name])
            else:
                scenarios[name](session)
    return run_reported(name, scenario)


def run_reported(name, test):
    """Runs `test()` and prints PASS with its time, or FAIL with the reason;
    any error fails it. Returns the exit status: 0 passed, 1 failed."""
    install_signal_cleanup()
    started = time.monotonic()
    try:
        test()
    except Failure as failure:
        print(f"FAIL {name}: {failure}")
        return 1
    except Exception:  # any other error fails the test too
        traceback.print_exc()
        print(f"FAIL {name}: error")
        return 1
    print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
    return 0
