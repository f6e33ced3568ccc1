"""Debian's Orca screen reader listening to the game.

Builds on the tests' game session (quillow_session.py beside this file:
Xvfb, a private D-Bus session, the accessibility bus and its registry, the
game copied into a temporary program folder) and adds what a blind player
has: a window manager (openbox), a PulseAudio null sink for speech (a
PulseServer of Orca's; the game reaches none), and Orca with a private HOME
and XDG folders, writing its debug log. What Orca says is read from the
log's `SPEECH OUTPUT:` lines.

Orca runs in a process namespace of its own (`unshare`), so that it sees
only its own processes: Debian's launcher refuses to start while any other
process named `orca` of the same user runs anywhere on the machine (a
player's own Orca, another test's), and no test may end someone else's.

    with OrcaSession(quillow, quillow_words, sounds_dir) as s:
        s.add_word_file("food", ["turnip"])
        s.write_settings(FOOD_SOUND_OFF)
        s.start_all()            # servers, Orca (waits until it listens), game
        mark = s.mark()
        s.xdotool("key", "t")
        said = s.spoken_since(mark, settle=1.0)   # [(seconds after mark, text)]

Everything started is ended by process id on exit.
"""

import ctypes
import ctypes.util
import datetime
import os
import re
import select
import subprocess
import sys
import threading
import time
import tty

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quillow_session import Failure, GameSession, PulseServer, check, stop_process, wait_until  # noqa: E402

# "HH:MM:SS.ffffff - SPEECH OUTPUT: 'text'" then the voice, as " voice=x",
# "{...}", " {...}", "[{...}]", or nothing.
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*?)'\s*(?:\[?\{.*\}\]?|voice=\S+)?\s*$")


def _seconds(match):
    h, m, s, us = (int(match.group(i)) for i in range(1, 5))
    return h * 3600 + m * 60 + s + us / 1e6


def own_process_view():
    """The command prefix that runs a program as PID 1 of a new PID namespace
    with its own /proc, so that it sees no process outside it, and that ends
    it (and with it everything it started) when the prefix itself is ended.
    An ordinary user gets the namespace through a user namespace that maps
    the user to itself, so that D-Bus and PulseAudio still see who it is."""
    view = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]
    if os.geteuid() != 0:
        view[1:1] = ["--user", "--map-current-user"]
    return view


def _now_seconds():
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


class _KeyPresser:
    """Presses and releases one key through XTest on a connection opened
    once, so that the moment of the press is known to within a system call;
    starting an xdotool process first would add its own start-up, which on
    a loaded machine is a good part of the time allowed for speech."""

    def __init__(self, display_name):
        self._x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self._xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XStringToKeysym.restype = ctypes.c_ulong
        self._x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x11.XFlush.argtypes = [ctypes.c_void_p]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self._display = self._x11.XOpenDisplay(display_name.encode())
        check(self._display, f"cannot open X display {display_name}")

    def press(self, key):
        """Presses and releases the key named `key` (an X keysym name such as
        "t", "F2", "Return"); returns once the X server has it."""
        keysym = self._x11.XStringToKeysym(key.encode())
        keycode = self._x11.XKeysymToKeycode(self._display, keysym) if keysym else 0
        check(keycode, f"no key for {key!r}")
        self._xtst.XTestFakeKeyEvent(self._display, keycode, 1, 0)
        self._xtst.XTestFakeKeyEvent(self._display, keycode, 0, 0)
        self._x11.XFlush(self._display)

    def close(self):
        self._x11.XCloseDisplay(self._display)


class OrcaSession(GameSession):
    def __init__(self, quillow, words_tool, sounds_dir):
        super().__init__(quillow, words_tool, sounds_dir)
        self.orca_home = os.path.join(self.root, "orca-home")
        self.orca_log = os.path.join(self.root, "orca-debug.out")
        self._orca = self._pulse = self._keys = None
        self._log_terminal = self._log_end = None
        self._log_idle_rounds = 0
        self.orca_ready_after = None  # seconds from Orca's start until it was used
        self.game_mark = None  # when the game was started, on Orca's clock

    # Servers ------------------------------------------------------------

    def start_all(self, settle=3.0):
        """Servers, Orca (waits until it is on the accessibility desktop and
        then `settle` seconds more), then the game, focused."""
        self.start_servers()
        self.start_window_manager()
        self._pulse = PulseServer(self.root)
        self.start_orca(settle)
        self.game_mark = self.mark()
        self.start_game()
        # With a window manager the new window gets the focus itself.
        self.focus()

    def _orca_env(self):
        home = self.orca_home
        config = os.path.join(home, ".config")
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), PULSE_SERVER=self._pulse.address)
        env.pop("PULSE_CLIENTCONFIG", None)
        for folder in (env["XDG_CONFIG_HOME"], env["XDG_DATA_HOME"], env["XDG_CACHE_HOME"]):
            os.makedirs(folder, exist_ok=True)
        speechd = os.path.join(config, "speech-dispatcher")
        os.makedirs(speechd, exist_ok=True)
        with open("/etc/speech-dispatcher/speechd.conf") as src:
            text = src.read()
        text = text.replace('Include "clients/*.conf"', 'Include "/etc/speech-dispatcher/clients/*.conf"')
        text += ('\nAudioOutputMethod "pulse"\nDefaultModule espeak-ng\n'
                 'AddModule "espeak-ng" "sd_espeak-ng" "/etc/speech-dispatcher/modules/espeak-ng.conf"\n')
        with open(os.path.join(speechd, "speechd.conf"), "w") as out:
            out.write(text)
        return env

    def start_orca(self, settle=3.0):
        env = self._orca_env()
        started = time.monotonic()
        self._orca_out = open(os.path.join(self.root, "orca.stdout"), "wb")
        # Orca writes its log through a terminal, which Python buffers a line
        # at a time, so each line is there as soon as Orca logs it. A log file
        # is buffered in large blocks, and pressing keys to push it out made
        # Orca, behind on a busy machine, take the newly active window as
        # known and never present it.
        self._log_terminal, log_end = os.openpty()
        tty.setraw(log_end)  # lines as written, without carriage returns
        self._log_end = log_end
        open(self.orca_log, "wb").close()
        self._log_copier = threading.Thread(target=self._copy_log, daemon=True)
        self._log_copier.start()
        self._orca = subprocess.Popen(own_process_view() + ["orca", "--debug-file", os.ttyname(log_end)], env=env,
                                      cwd=self.orca_home, stdout=self._orca_out, stderr=subprocess.STDOUT)

        def orca_listed():
            check(self._orca.poll() is None, f"Orca ended with status {self._orca.returncode}")
            desktop = self.atspi.Registry.getDesktop(0)
            return any((desktop.getChildAtIndex(i) or None) is not None and desktop.getChildAtIndex(i).name == "orca"
                       for i in range(desktop.childCount))
        wait_until("Orca on the accessibility desktop", orca_listed, 60, 0.2)
        # Orca is listed a moment before it listens to every event.
        time.sleep(settle)
        self.orca_ready_after = time.monotonic() - started

    def speech_server_pids(self):
        """The processes Orca started that are still running
        (speech-dispatcher, autospawned and detached, and its output module):
        those whose environment carries this rig's private Orca HOME."""
        mine = f"HOME={self.orca_home}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) in (os.getpid(), self._orca.pid):
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as env:
                    if mine in env.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    def press(self, key):
        """Presses one key now (see _KeyPresser); `mark()` just before it
        times what follows from the press itself."""
        if self._keys is None:
            self._keys = _KeyPresser(self.display)
        self._keys.press(key)

    # Orca's log ---------------------------------------------------------

    def mark(self):
        """A point in time to read speech from (Orca's clock: local time of day)."""
        return _now_seconds()

    def flush(self, timeout=10.0):
        """Waits until everything Orca logged up to now is in the file: the
        log comes through a terminal (see start_orca) and the copier has
        found nothing more to copy since this call."""
        rounds = self._log_idle_rounds
        deadline = time.monotonic() + timeout
        while self._log_idle_rounds <= rounds + 1:
            if time.monotonic() > deadline:
                raise Failure("Orca's debug log did not come through")
            time.sleep(0.02)

    def _copy_log(self):
        """Copies Orca's log from the terminal to the file as it comes; each
        time nothing has come for a moment, counts an idle round."""
        with open(self.orca_log, "ab", buffering=0) as out:
            while True:
                ready, _, _ = select.select([self._log_terminal], [], [], 0.05)
                if not ready:
                    self._log_idle_rounds += 1
                    continue
                try:
                    data = os.read(self._log_terminal, 1 << 16)
                except OSError:  # the terminal's other side closed
                    return
                if not data:
                    return
                out.write(data)

    def spoken_since(self, mark, settle=1.0):
        """What Orca said from `mark` on, as (seconds after mark, text),
        after `settle` seconds of quiet time for it to finish."""
        time.sleep(settle)
        self.flush()
        said = []
        with open(self.orca_log, errors="replace") as log:
            for line in log:
                m = SPEECH.match(line.rstrip("\n"))
                if m and _seconds(m) >= mark:
                    text = m.group(5)
                    if text.strip().lower() in ("shift", "left shift", "right shift"):
                        continue  # the flush's own key echo
                    said.append((round(_seconds(m) - mark, 3), text))
        return said

    # Teardown -----------------------------------------------------------

    def __exit__(self, *exc):
        if self._keys:
            self._keys.close()
        stop_process(self.game)
        stop_process(self._orca)
        pids = self.speech_server_pids() if self._orca else []
        # speech-dispatcher, autospawned and detached, ends with Orca's
        # namespace; should one outlive it all the same, it is ended by its
        # process id.
        for pid in pids:
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        if self._pulse:
            self._pulse.stop()
        if self._orca:
            self._orca_out.close()
        if self._log_end is not None:
            os.close(self._log_end)
            self._log_copier.join(5)
            os.close(self._log_terminal)
        if exc[0] is not None and os.path.exists(self.orca_log):
            # What Orca said, for the failure's report, after the reason (a
            # long log's middle may be cut off where the report is shown).
            print(f"FAILED: {exc[1]}")
            with open(self.orca_log, errors="replace") as log:
                print("--- Orca's speech ---")
                for line in log:
                    if "SPEECH OUTPUT" in line:
                        print(line.rstrip())
        return super().__exit__(*exc)
