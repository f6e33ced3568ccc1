"""The Windows game under Wine, played through the project's Win32 driver.

A WindowsGame owns what one scenario starts: a Wine prefix of its own (a
copy of the build tree's prefix, made by the test quillow_wine_prefix; see
copy_prefix), the program folder inside it with a copy of quillow.exe and
the chosen word and sound files (or none, for a test that installs the game
there itself), its own Xvfb, a private PulseAudio server when the scenario
asks for sound, the game, and the driver (quillow-driver.exe), a console
program that reads and works the game's windows the way Windows automation
does and answers one line per command. Everything ends when the game object
closes: the prefix's processes by `wineserver -k` with that prefix, the
servers by their process ids.
"""

import contextlib
import glob
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from quillow_session import (  # noqa: E402
    DEFAULT_TIMEOUT,
    LETTERS,
    Failure,
    GameSession,
    PulseServer,
    check,
    stop_process,
    wait_until,
)

SOUNDS = ("Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV")
# Where the game keeps its window's place.
GEOMETRY_KEY = r"HKCU\Software\Quillow\Settings"
# The build tree's prefix holds this file once it is complete
# (wine_prefix.sh.in).
READY_MARK = ".made"
# The driver answers at once; this only catches a driver that hangs.
DRIVER_CEILING = 60.0
# A box comes in well under a second; Wine on a loaded machine may take a
# few. This only catches a box that never comes.
BOX_CEILING = 30.0
# How long a box's icon may take to show after the box.
ICON_CEILING = 10.0
# Menu paths as the player reads them, and the driver's names of the items.
MENU_ITEMS = {
    ("File", "New Game"): "mnuNewGame",
    ("File", "Exit"): "mnuFileExit",
    ("Options", "Level", "Beginner"): "mnuBeginner",
    ("Options", "Level", "Advanced"): "mnuAdvanced",
    ("Options", "Sound", "On"): "mnuSoundOn",
    ("Options", "Sound", "Off"): "mnuSoundOff",
    ("Help", "How To Play"): "mnuHelpRules",
    ("Help", "About Quillow..."): "mnuHelpAbout",
}
CATEGORY_CAPTIONS = {"Animals": "Animals", "Food": "Food", "Holidays": "Holidays", "Home": "Home",
                     "Liesure": "Leisure", "Seasons": "Seasons", "Sports": "Sports", "Weather": "Weather",
                     "Misc": "Misc"}
for _caption, _key in CATEGORY_CAPTIONS.items():
    MENU_ITEMS[("Options", "Select Game", _caption)] = "mnu" + _key


def wine_env(prefix, **extra):
    """The environment of every Wine process of a prefix: no Mono or Gecko
    installer, no debug output, and file names beyond ASCII as UTF-8 (see
    wine_run.sh.in)."""
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "LC_ALL": "C.UTF-8",
    }
    env.update(extra)
    return env


def copy_prefix(source, target):
    """Copies a prepared prefix. The system DLLs and programs, most of its
    700 MB, are hard links (symbolic ones across file systems): Wine only
    reads them. Everything else (the
    registry, the users' folders, small files) is copied, except what the
    game may have left there (the unit tests run in the same prefix): its
    settings folder and its registry key. The users' Temp folders are made
    empty: the unit tests make and remove their scratch files there while
    the copy is made, and a file they removed halfway through is left out
    wherever it was."""
    check(os.path.exists(os.path.join(source, READY_MARK)), f"{source} is no prepared Wine prefix")
    windows = os.path.join(source, "drive_c", "windows")
    for folder, subfolders, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        into = os.path.normpath(os.path.join(target, relative))
        os.makedirs(into, exist_ok=True)
        parts = relative.split(os.sep)
        if len(parts) == 4 and parts[:2] == ["drive_c", "users"] and parts[3].lower() == "temp":
            subfolders.clear()
            continue
        for name in subfolders + files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                os.symlink(os.readlink(path), os.path.join(into, name))
                if name in subfolders:
                    subfolders.remove(name)
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            lowered = name.lower()
            if folder.startswith(windows) and lowered.endswith((".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl",
                                                               ".acm", ".tlb", ".ax", ".ds", ".msstyles")):
                try:
                    os.link(path, os.path.join(into, name))
                except OSError:
                    # Another file system than the build tree's: Wine
                    # follows a symbolic link as well.
                    os.symlink(os.path.abspath(path), os.path.join(into, name))
            else:
                with contextlib.suppress(FileNotFoundError):
                    shutil.copy2(path, os.path.join(into, name))
    for roaming in glob.glob(os.path.join(target, "drive_c", "users", "*", "AppData", "Roaming", "Quillow")):
        shutil.rmtree(roaming)
    _drop_registry_key(os.path.join(target, "user.reg"), "Software\\\\Quillow")


def _drop_registry_key(hive, key):
    """Removes `key` and its subkeys from a registry file of a prefix whose
    wineserver is not running; keys are written with doubled backslashes."""
    with open(hive, encoding="utf-8", errors="surrogateescape") as text:
        lines = text.read().split("\n")
    kept, dropping = [], False
    for line in lines:
        if line.startswith("["):
            name = line[1:].split("]", 1)[0]
            dropping = name.lower() == key.lower() or name.lower().startswith(key.lower() + "\\\\")
        if not dropping:
            kept.append(line)
    with open(hive, "w", encoding="utf-8", errors="surrogateescape") as text:
        text.write("\n".join(kept))


class Driver:
    """quillow-driver.exe under Wine, asked one command at a time."""

    def __init__(self, driver, env, log):
        self.process = subprocess.Popen(["wine", driver, "quillow.exe"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=log)
        self._pending = b""

    def ask(self, command, *arguments):
        """Sends a command and returns its fields; raises Failure on an error
        answer."""
        line = " ".join([command, "\t".join(arguments)]) if arguments else command
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()
        answer = self._read_line(f"the driver's answer to {line!r}")
        status, *fields = answer.split("\t")
        fields = [self._unescape(f) for f in fields]
        if status != "ok":
            raise Failure(f"driver: {line!r}: {' '.join(fields)}")
        return fields

    def _read_line(self, what):
        deadline = time.monotonic() + DRIVER_CEILING
        fd = self.process.stdout.fileno()
        while b"\n" not in self._pending:
            remaining = deadline - time.monotonic()
            check(remaining > 0, f"timed out waiting for {what}")
            ready, _, _ = select.select([fd], [], [], remaining)
            if ready:
                chunk = os.read(fd, 65536)
                check(chunk, f"{what}: the driver ended (status {self.process.poll()})")
                self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode()

    @staticmethod
    def _unescape(field):
        out, i = [], 0
        while i < len(field):
            if field[i] == "\\" and i + 1 < len(field):
                out.append({"t": "\t", "n": "\n", "r": "\r"}.get(field[i + 1], field[i + 1]))
                i += 2
            else:
                out.append(field[i])
                i += 1
        return "".join(out)

    def close(self):
        if self.process.poll() is None:
            with contextlib.suppress(OSError):
                self.process.stdin.write(b"quit\n")
                self.process.stdin.close()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                stop_process(self.process)


class WindowsGame(contextlib.AbstractContextManager):
    """The game interface of game_scenarios.py over the Windows game."""

    platform = "windows"

    def __init__(self, quillow, driver, words_tool, sounds_dir, base_prefix):
        """`quillow` None leaves Program Files\\Quillow to an installer run in
        the prefix."""
        self.quillow = quillow
        self.driver_exe = driver
        self.words_tool = words_tool
        self.sounds_dir = sounds_dir
        self.root = tempfile.mkdtemp(prefix="quillow-win-e2e-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.prefix = os.path.join(self.root, "prefix")
        copy_prefix(base_prefix, self.prefix)
        users = [u for u in os.listdir(os.path.join(self.prefix, "drive_c", "users")) if u != "Public"]
        check(len(users) == 1, f"expected one user in the prefix, found {users}")
        self.user_folder = os.path.join(self.prefix, "drive_c", "users", users[0])
        self.program = os.path.join(self.prefix, "drive_c", "Program Files", "Quillow")
        self.executable = os.path.join(self.program, "quillow.exe")
        if quillow is not None:
            os.makedirs(self.program)
            shutil.copy2(quillow, self.executable)
            for name in SOUNDS:
                shutil.copy2(os.path.join(sounds_dir, name), os.path.join(self.program, name))
        self.settings_path = os.path.join(self.user_folder, "AppData", "Roaming", "Quillow", "quillow.ini")
        self.screen = "1280x1024x24"
        self.display = None
        self.game = None
        self.driver = None
        self._sound_server = None
        self._log = open(os.path.join(self.root, "wine.log"), "ab")
        self._last_box = None

    # Files ---------------------------------------------------------------

    def _env(self, **extra):
        env = wine_env(self.prefix, HOME=self.home, XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                       XDG_RUNTIME_DIR=self.runtime, DISPLAY=self.display or "")
        # Wine's sound driver reaches the scenario's own sound server or none.
        if self._sound_server:
            env.update(XDG_RUNTIME_DIR=self._sound_server.home, PULSE_SERVER=self._sound_server.address)
        else:
            env["PULSE_SERVER"] = f"unix:{self.root}/no-pulse"
        env.update(extra)
        return env

    def add_word_file(self, name, words):
        listing = os.path.join(self.root, f"{name}.txt")
        with open(listing, "w", encoding="utf-8") as out:
            out.write("".join(w + "\n" for w in words))
        target = os.path.join(self.program, f"{name}.dat")
        tool = [self.words_tool]
        if self.words_tool.lower().endswith(".exe"):
            tool = ["wine", self.words_tool]
        built = subprocess.run([*tool, "build", listing, target], capture_output=True, text=True, timeout=120,
                               env=self._env())
        check(built.returncode == 0 and os.path.exists(target), f"quillow-words build {name}: {built.stderr.strip()}")

    def add_word_files(self, words):
        for name, listed in words.items():
            self.add_word_file(name, [listed] if isinstance(listed, str) else listed)

    def add_raw_word_file(self, name, data):
        with open(os.path.join(self.program, f"{name}.dat"), "wb") as out:
            out.write(data)

    def remove_program_file(self, name):
        os.remove(os.path.join(self.program, name))

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.settings_path), exist_ok=True)
        with open(self.settings_path, "w", encoding="ascii", newline="\r\n") as out:
            out.write(text)

    def settings_bytes(self):
        with open(self.settings_path, "rb") as settings:
            return settings.read()

    def settings_exists(self):
        return os.path.exists(self.settings_path)

    def run_wine(self, *arguments, timeout=120):
        """Runs a Windows program of the prefix (msiexec, reg, winepath) in
        the game's environment; returns the finished process, its output as
        text."""
        # Its output goes to files, not pipes: a wineserver that this call
        # starts inherits them and outlives it, and a pipe would never end.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(["wine", *arguments], stdout=out, stderr=err, env=self._env(), timeout=timeout)
            out.seek(0)
            err.seek(0)
            done.stdout = out.read().decode(errors="replace")
            done.stderr = err.read().decode(errors="replace")
        return done

    def registry(self, key):
        """{value name: (type, data)} of a registry key of the prefix, None
        when the key is missing. `reg query` separates a value's name, type
        and data by four blanks; the data may hold blanks of its own."""
        done = self.run_wine("reg", "query", key)
        if done.returncode != 0:
            return None
        values = {}
        for line in done.stdout.splitlines():
            parts = line.strip().split("    ")
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return values

    def geometry(self):
        """The saved window geometry, {"MainLeft": ("REG_SZ", twips), ...};
        None when the program wrote none."""
        return self.registry(GEOMETRY_KEY)

    # Servers and the game --------------------------------------------------

    def start_sound_server(self):
        check(self._sound_server is None, "a game runs one sound server")
        self._sound_server = PulseServer(self.root)
        return self._sound_server

    def start_servers(self):
        # The Linux session's Xvfb start-up, on this object's root and log.
        self._xvfb_holder = _XvfbHolder(self.root, self.screen)
        self.display = self._xvfb_holder.display
        self.driver = Driver(self.driver_exe, self._env(), self._log)

    def start_game(self, wait_for_main=True, executable=None, working_dir=None):
        """Starts the program folder's quillow.exe in the player's home
        folder, or `executable` (a Windows path) in `working_dir` (a folder
        of this machine), as a shortcut starts a program."""
        self.game = subprocess.Popen(["wine", executable or self.executable], cwd=working_dir or self.home,
                                     env=self._env(), stdout=self._log, stderr=subprocess.STDOUT)
        if wait_for_main:
            self.wait_for_main_window()

    def start_with(self, words, settings=None, wait_for_main=True):
        self.add_word_files(words)
        if settings is not None:
            self.write_settings(settings)
        self.start_servers()
        self.start_game(wait_for_main)

    def wait_for_main_window(self):
        # A fresh prefix starts its Wine services first: give it time.
        wait_until("the main window to show", lambda: self.check_running() or self._has_main(), 90)

    def _has_main(self):
        try:
            self.driver.ask("main")
            return True
        except Failure:
            return False

    def check_running(self):
        check(self.game.poll() is None, f"the game ended with status {self.game.returncode}")

    def exit_status(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {timeout:g} s") from None

    # Reads ---------------------------------------------------------------

    def text(self, control, window=None):
        return self.driver.ask("text", *([control, window] if window else [control]))[0]

    def state(self, control):
        """(visible, enabled, focused) of a control of the main window."""
        return tuple(f == "1" for f in self.driver.ask("state", control))

    def status_panel(self, number):
        # The program aligns a text in its panel with leading tabs.
        return self.driver.ask("status", str(number))[0].lstrip("\t")

    def enabled_letters(self):
        return "".join(letter for letter in LETTERS if self.state(letter)[1])

    def letter_enabled(self, letter):
        return self.state(letter)[1]

    def word_row(self):
        """The upper row as "T _ _ N _ _", read as a screen reader reads it
        and checked against the places that show."""
        row = self.text("WordRow")
        check(row.startswith("Word:"), f"the word row reads {row!r}")
        tokens = row.removeprefix("Word:").split()
        # The empty board has no places.
        if not tokens:
            return ""
        shown = ["_" if token == "blank" else token for token in tokens]
        for i, token in enumerate(shown):
            visible = self.state(f"lblLetter{i}")[0]
            place = self.text(f"lblLetter{i}")
            if token == "_":
                check(not visible and place == "", f"place {i} shows {place!r} where the row reads a blank")
            else:
                check(visible and place == token, f"place {i} shows {place!r} (visible {visible}), the row {token}")
        return " ".join(shown)

    def lower_row(self):
        row = self.text("LowerRow")
        letters = "".join(self.text(f"lblAlpha{i}") for i in range(15) if self.state(f"lblAlpha{i}")[0])
        check(row.removeprefix("The word is:").strip() == letters,
              f"the lower row reads {row!r}, its places show {letters!r}")
        check(self.state("lblWordIs")[0] == bool(letters), f"'The word is:' showing beside {letters!r}")
        return letters

    def game_status(self):
        visible = self.state("lblStatus")[0]
        return self.text("lblStatus") if visible else ""

    def has_check_mark(self, *path):
        return self.driver.ask("menu-state", MENU_ITEMS[path])[0] == "1"

    def focused_control(self):
        return self.driver.ask("focus")[2]

    def other_windows(self):
        """Titles of the game's top-level windows besides the main window."""
        fields = self.driver.ask("windows")
        pairs = list(zip(fields[::2], fields[1::2]))
        return [title for kind, title in pairs if kind != "QuillowMain"]

    def window_texts(self, title):
        """The texts of the controls of the game's window `title`."""
        fields = self.driver.ask("controls", title)
        return [fields[i + 7] for i in range(0, len(fields), 8) if fields[i + 2] == "1" and fields[i + 7]]

    def controls(self, title=""):
        """{control number: (class, visible, (left, top, width, height), text)}."""
        fields = self.driver.ask("controls", title) if title else self.driver.ask("controls")
        found = {}
        for i in range(0, len(fields), 8):
            number, kind, visible, *rect, text = fields[i:i + 8]
            found[int(number)] = (kind, visible == "1", tuple(int(v) for v in rect), text)
        return found

    def window_rect(self, title=""):
        """((left, top, width, height) outer, (...) client) on the screen."""
        values = [int(v) for v in (self.driver.ask("window", title) if title else self.driver.ask("window"))]
        return tuple(values[:4]), tuple(values[4:])

    def box(self, title, timeout=BOX_CEILING):
        """Waits for a message box titled `title`, other than the last one
        answered; returns (texts, buttons, default button, icon)."""
        def probe():
            fields = self.driver.ask("box")
            if fields and fields[0] == title and fields[4] != self._last_box:
                return fields
            return None
        fields = wait_until(f"a message box titled {title!r}; {self._describe()}", probe, timeout)
        # The icon is read from the screen: a box just shown may not have
        # painted it yet.
        deadline = time.monotonic() + ICON_CEILING
        while fields[5] == "other" and time.monotonic() < deadline:
            time.sleep(0.1)
            fields = probe() or fields
        return fields[1].split("\n"), fields[2].split(","), fields[3], fields[5]

    def _describe(self):
        try:
            box = self.driver.ask("box")
            return f"windows {self.other_windows()}, box {box}"
        except Failure as failure:
            return str(failure)

    def answer(self, title, button, timeout=BOX_CEILING):
        texts = self.box(title, timeout)[0]
        handle = self.driver.ask("box")[4]
        self.driver.ask("answer", button)
        self._last_box = handle
        wait_until(f"the box {title!r} to close", lambda: self.game.poll() is not None or
                   not (lambda f: f and f[4] == handle)(self.driver.ask("box")))
        return texts

    # Player actions --------------------------------------------------------

    def press(self, letter):
        self.driver.ask("click", letter)

    def click(self, name):
        """The buttons "New Game" and "Exit", or a toolbar button by its key."""
        if name in ("New Game", "Exit"):
            self.driver.ask("click", "cmdNewGame" if name == "New Game" else "cmdExit")
        else:
            self.driver.ask("tool", "tb" + name)

    def choose(self, *path):
        self.driver.ask("menu", MENU_ITEMS[path])

    def type(self, *keys):
        """Keys typed into the main window, made the foreground window first."""
        wait_until("the main window in the foreground", lambda: self.driver.ask("activate")[0] == "1")
        for key in keys:
            self.driver.ask("key", key)

    def type_into(self, title, *keys):
        """Keys typed into the game's window `title`, made the foreground
        window first."""
        wait_until(f"{title!r} in the foreground", lambda: self.driver.ask("activate", title)[0] == "1")
        for key in keys:
            self.driver.ask("key", key)

    def close_window(self, title=""):
        """The close box of the window `title`, or of the main window."""
        if title:
            self.driver.ask("close", title)
        else:
            self.driver.ask("close")

    def close_main_window(self):
        self.close_window()

    def click_in(self, title, control):
        """Clicks the button `control` ("OK" or a driver's name) of the
        game's window `title`."""
        self.driver.ask("click", {"OK": "1"}.get(control, control), title)

    def wait_for_window(self, title, timeout=DEFAULT_TIMEOUT):
        wait_until(f"the window {title!r}", lambda: title in self.other_windows(), timeout)

    def sound_is(self, setting):
        return self.has_check_mark("Options", "Sound", setting)

    def screenshot(self, path):
        done = subprocess.run(["import", "-display", self.display, "-window", "root", path], capture_output=True,
                              text=True, timeout=60)
        check(done.returncode == 0, f"import: {done.stderr.strip()}")

    # Teardown ------------------------------------------------------------

    def __exit__(self, *exc):
        if self.driver:
            self.driver.close()
        if self.display is not None or self.game is not None:
            subprocess.run(["wineserver", "-k"], env=self._env(), timeout=60)
        if self.game is not None:
            try:
                self.game.wait(20)
            except subprocess.TimeoutExpired:
                stop_process(self.game)
        if self._sound_server:
            self._sound_server.stop()
        if getattr(self, "_xvfb_holder", None):
            stop_process(self._xvfb_holder._xvfb)
        self._log.close()
        if exc[0] is not None:
            with open(os.path.join(self.root, "wine.log"), errors="replace") as log:
                text = log.read().strip()
            if text:
                print("--- Wine's output ---\n" + text[-4000:])
        shutil.rmtree(self.root, ignore_errors=True)
        return False


class _XvfbHolder:
    """An Xvfb on a free display, started as the Linux session starts its own."""

    def __init__(self, root, screen):
        self.root = root
        self.screen = screen
        self._xvfb = None
        self.display = GameSession._start_xvfb(self)

    _read_line = staticmethod(GameSession._read_line)
