#!/usr/bin/env python3
"""The Windows installer under Wine, as a player meets it.

    installer_test.py MSI LISTING PROGRAM_DIR ICON DRIVER WORD_LIST PREFIX
    installer_test.py --upgrade MSI WXS LISTING PROGRAM_DIR DRIVER PREFIX

In a copy of the prepared prefix PREFIX (windows_game.WindowsGame, with a
display and a sound server of its own): `msiexec /i MSI /qn` installs the
program folder, exactly the names of LISTING with the bytes of PROGRAM_DIR,
the Start menu shortcut and the uninstall entry with the icon ICON. The
game, started as the shortcut starts it with no settings of the player's,
copies the default settings, deals a word of WORD_LIST (the Animals list)
and plays it to the end through DRIVER; Exit, Yes saves the settings and the
geometry. A second `/i` and a repair with REINSTALL=ALL leave the player's
settings alone; `/x` removes everything it installed and nothing of the
player's. Each step prints the files and registry keys it changed.

--upgrade builds a later version of the same package from the build's WiX
source WXS (the next patch number, a ProductCode of its own) and installs
it over MSI: one product is left, the later one, and MSI then refuses to
install over it; the player's settings stay throughout.
"""

import hashlib
import os
import re
import struct
import subprocess
import sys
import uuid

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from game_scenarios import check_geometry, lines, press_and_wait  # noqa: E402
from quillow_session import (  # noqa: E402
    Failure,
    check,
    check_equal,
    run_reported,
    settings_text,
    wait_until,
)
from windows_game import GEOMETRY_KEY, WindowsGame  # noqa: E402

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
# Letters in the order a player might try them; a game ends long before the
# last.
GUESSES = "EAIORTNSLCUDPMHGBFYWKVXZJQ"
# msiexec's exit codes.
ERROR_SUCCESS = 0


def packed_guid(code):
    """A product code as Windows Installer names its keys: each of the first
    three groups reversed, then each byte's two digits swapped."""
    digits = code.strip("{}").replace("-", "")
    swapped = "".join(digits[i + 1] + digits[i] for i in range(16, 32, 2))
    return digits[7::-1] + digits[11:7:-1] + digits[15:11:-1] + swapped


def read_shortcut(path):
    """(target, working folder, icon location) of a shell link (.lnk)."""
    with open(path, "rb") as link:
        data = link.read()
    check(len(data) >= 76 and struct.unpack_from("<I", data, 0)[0] == 0x4C, f"{path} is no shell link")
    flags, = struct.unpack_from("<I", data, 20)
    at = 76
    if flags & 0x1:  # a target ID list
        size, = struct.unpack_from("<H", data, at)
        at += 2 + size
    target = None
    if flags & 0x2:  # link information: the target's local path
        info_size, _, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, at)
        if info_flags & 0x1:
            base = data[at + base_offset:data.index(b"\0", at + base_offset)]
            suffix = data[at + suffix_offset:data.index(b"\0", at + suffix_offset)]
            target = (base + suffix).decode("cp1252")
        at += info_size
    unicode = bool(flags & 0x80)
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            size = count * (2 if unicode else 1)
            # Wine counts a terminating null as well.
            text = data[at + 2:at + 2 + size].decode("utf-16-le" if unicode else "cp1252")
            strings[name] = text.rstrip("\0")
            at += 2 + size
    return target, strings.get("working folder"), strings.get("icon")


class Installation:
    """What one MSI leaves in the game's prefix, read as the test goes."""

    def __init__(self, game, msi, product_code):
        self.game = game
        self.msi = msi
        self.product_code = product_code
        self.drive_c = os.path.join(game.prefix, "drive_c")

    def msiexec(self, *arguments, expect_success=True):
        """Runs msiexec quietly; returns its exit code. Its log is shown when
        a run that should succeed does not."""
        log = os.path.join(self.game.root, "msiexec.log")
        done = self.game.run_wine("msiexec", *arguments, "/qn", "/l*v", self.windows_path(log), timeout=300)
        command = " ".join(["msiexec", *arguments, "/qn"])
        print(f"\n$ {command}\n  exit code {done.returncode}")
        if expect_success and done.returncode != ERROR_SUCCESS and os.path.exists(log):
            with open(log, errors="replace") as text:
                print("--- msiexec's log ---\n" + text.read()[-4000:])
        return done.returncode

    def windows_path(self, path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def unix_path(self, path):
        done = self.game.run_wine("winepath", "-u", path)
        check(done.returncode == 0 and done.stdout.strip(), f"winepath -u {path!r}: {done.stderr.strip()}")
        return done.stdout.strip()

    def program_files(self):
        """{name: sha256} of the installed program folder, None when it is gone."""
        if not os.path.isdir(self.game.program):
            return None
        found = {}
        for name in sorted(os.listdir(self.game.program)):
            with open(os.path.join(self.game.program, name), "rb") as data:
                found[name] = hashlib.sha256(data.read()).hexdigest()
        return found

    def shortcuts(self):
        """The Quillow shortcuts of every Start menu in the prefix."""
        found = []
        for folder, _, files in os.walk(self.drive_c):
            if "Start Menu" in folder:
                found += [os.path.join(folder, f) for f in files if f.lower() == "quillow.lnk"]
        return sorted(found)

    def uninstall_entry(self):
        return self.game.registry(f"{UNINSTALL}\\{self.product_code}")

    def product_key(self):
        return self.game.registry(f"{PRODUCTS}\\{packed_guid(self.product_code)}")

    def player_settings(self):
        return self.game.settings_bytes() if self.game.settings_exists() else None

    def state(self):
        return {
            "program folder": self.program_files(),
            "shortcuts": [os.path.relpath(s, self.drive_c) for s in self.shortcuts()],
            "uninstall entry": self.uninstall_entry(),
            "installed product": self.product_key(),
            "player's settings": self.player_settings(),
            "player's geometry": self.game.geometry(),
        }

    def show(self, title, before=None):
        """Prints the state, or what changed since `before`; returns it."""
        now = self.state()
        print(f"\n== {title}")
        for what, value in now.items():
            if before is not None and before.get(what) == value:
                print(f"{what}: unchanged")
                continue
            if value is None:
                print(f"{what}: none")
            elif isinstance(value, dict):
                print(f"{what}:")
                for name, item in value.items():
                    shown = item[:16] if isinstance(item, str) else " ".join(item)
                    print(f"    {name}  {shown}")
            elif isinstance(value, bytes):
                print(f"{what}: " + " | ".join(value.decode(errors="replace").splitlines()))
            else:
                print(f"{what}: {value if value else 'none'}")
        return now


def built_files(listing, program_dir):
    with open(listing, encoding="utf-8") as text:
        names = [line for line in text.read().splitlines() if line]
    check(names, f"{listing} lists no files")
    found = {}
    for name in names:
        with open(os.path.join(program_dir, name), "rb") as data:
            found[name] = hashlib.sha256(data.read()).hexdigest()
    return found


def msi_file_table(msi):
    """The file names of the MSI's File table (msiinfo export)."""
    done = subprocess.run(["msiinfo", "export", msi, "File"], capture_output=True, text=True, timeout=60)
    check(done.returncode == 0, f"msiinfo export File: {done.stderr.strip()}")
    rows = [line.split("\t") for line in done.stdout.splitlines()[3:] if line]
    return sorted(row[2] for row in rows)


def msi_property(msi, wanted):
    """A property of the MSI's Property table."""
    done = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True, text=True, timeout=60)
    check(done.returncode == 0, f"msiinfo export Property: {done.stderr.strip()}")
    for line in done.stdout.splitlines():
        name, _, value = line.partition("\t")
        if name == wanted:
            return value
    raise Failure(f"the MSI has no {wanted}")


def msi_product_code(msi):
    return msi_property(msi, "ProductCode")


def check_installed(inst, wanted, icon):
    check_equal(inst.program_files(), wanted, "the installed program folder (names and SHA-256)")
    shortcuts = inst.shortcuts()
    check_equal(len(shortcuts), 1, f"Quillow shortcuts in the Start menu: {shortcuts}")
    target, working, icon_location = read_shortcut(shortcuts[0])
    print(f"shortcut: target {target!r}, working folder {working!r}, icon {icon_location!r}")
    check_equal((target or "").lower(), r"c:\program files\quillow\quillow.exe", "the shortcut's target")
    check_equal((working or "").rstrip("\\").lower(), r"c:\program files\quillow", "the shortcut's working folder")
    check(icon_location, "the shortcut has no icon")
    entry = inst.uninstall_entry()
    check(entry is not None, f"no uninstall entry {inst.product_code}")
    check_equal({k: entry.get(k, (None, None))[1] for k in ("DisplayName", "DisplayVersion")},
                {"DisplayName": "Quillow", "DisplayVersion": msi_property(inst.msi, "ProductVersion")},
                "the uninstall entry")
    check(entry.get("Publisher", (None, ""))[1], "the uninstall entry names no publisher")
    check(inst.product_code in entry.get("UninstallString", (None, ""))[1], "the uninstall command")
    # Apps and features shows the product's icon (ARPPRODUCTICON), which
    # Windows Installer keeps with the product; the shortcut shows the same.
    product = inst.product_key()
    check(product is not None and "ProductIcon" in product, f"the installed product has no icon: {product}")
    product_icon = product["ProductIcon"][1]
    check_equal(icon_location.lower(), product_icon.lower(), "the shortcut's icon")
    with open(inst.unix_path(product_icon), "rb") as installed, open(icon, "rb") as built:
        check(installed.read() == built.read(), f"{product_icon} is not the game's icon")
    return target, working


# How the word row tells a place that is not a letter.
SIGNS = {"space": " ", "hyphen": "-", "apostrophe": "'"}


def word_places(game):
    """The places of the word row as a screen reader reads them: a letter or
    sign, None for a hidden letter. (WindowsGame.word_row reads words of
    letters only; the Animals list has words of two parts.)"""
    row = game.text("WordRow")
    check(row.startswith("Word:"), f"the word row reads {row!r}")
    return [None if token == "blank" else SIGNS.get(token, token) for token in row.removeprefix("Word:").split()]


def play_one_game(game, words):
    """Plays the dealt word to its end; returns the word."""
    check_equal(game.status_panel(2), "Category is Animals", "the category of the first game")
    places = word_places(game)
    check(places and all(p is None or p in SIGNS.values() for p in places), f"the dealt word reads {places}")
    for letter in GUESSES:
        if game.game_status():
            break
        press_and_wait(game, letter)
    wait_until("the end of the game", lambda: game.game_status() in ("You Win!", "You Lost!"))
    status = game.game_status()
    places = word_places(game)
    if status == "You Win!":
        check(None not in places, f"a hidden place after the win: {places}")
        word = "".join(places)
    else:
        lower = game.text("LowerRow")
        check(lower.startswith("The word is: "), f"the lower row after the loss reads {lower!r}")
        word = lower.removeprefix("The word is: ")
    print(f"game: {status} on {word!r}, the word row {places}")
    check(word in words, f"{word!r} is not a word of the Animals list")
    check_equal(len(places), len(word), "places of the word row")
    for place, letter in zip(places, word):
        check(place in (None, letter), f"the word row {places} for {word!r}")
    wins = " 1" if status == "You Win!" else " 0"
    check_equal((game.status_panel(4), game.status_panel(6)), (" 1", wins), "games and wins")
    return word


def damage(game):
    """Removes one word file of the installed program folder and changes
    another."""
    if os.path.exists(os.path.join(game.program, "food.dat")):
        game.remove_program_file("food.dat")
    with open(os.path.join(game.program, "misc.dat"), "ab") as damaged:
        damaged.write(b"damage")


def install_play_repair_remove(msi, listing, program_dir, icon, driver, word_list, prefix):
    wanted = built_files(listing, program_dir)
    check_equal(msi_file_table(msi), sorted(wanted), "the MSI's File table against the program folder's list")
    with open(word_list, encoding="utf-8") as text:
        words = {line.strip() for line in text if line.strip() and not line.startswith("#")}
    with WindowsGame(None, driver, None, None, prefix) as game:
        inst = Installation(game, msi, msi_product_code(msi))
        game.start_sound_server()
        game.start_servers()
        state = inst.show("before the installation")
        check(state["program folder"] is None and not state["shortcuts"] and state["uninstall entry"] is None,
              "the prefix holds an installation already")
        check(state["player's settings"] is None and state["player's geometry"] is None,
              "the player has settings already")

        check_equal(inst.msiexec("/i", inst.windows_path(msi)), ERROR_SUCCESS, "msiexec /i")
        state = inst.show("installed", state)
        target, working = check_installed(inst, wanted, icon)

        # The game as the shortcut starts it, for a player without settings.
        game.start_game(executable=target, working_dir=inst.unix_path(working))
        wait_until("the player's settings file", game.settings_exists)
        with open(os.path.join(program_dir, "quillow.ini"), "rb") as default:
            check_equal(game.settings_bytes(), default.read(), "the settings copied at the first start")
        play_one_game(game, words)
        game.choose("Options", "Sound", "Off")
        wait_until("the check mark on Sound Off", lambda: game.has_check_mark("Options", "Sound", "Off"))
        outer, _ = game.window_rect()
        game.click("Exit")
        check_equal(game.answer("Quillow!", "Yes"), ["Quit Game?"], "the question at Exit")
        check_equal(game.exit_status(30), 0, "the game's exit status")
        check_equal(lines(game.settings_bytes()), ["[Category]", "File= 1", "[Settings]", "PlaySound= 0"],
                    "the settings saved at Exit")
        check_geometry(game, outer)
        state = inst.show("after one game and Exit, Yes", state)
        player = (state["player's settings"], state["player's geometry"])

        # The same package again, on the installed product: nothing to do.
        check_equal(inst.msiexec("/i", inst.windows_path(msi)), ERROR_SUCCESS, "a second msiexec /i")
        state = inst.show("after a second msiexec /i", state)
        check_equal(state["program folder"], wanted, "the program folder after a second /i")
        check_equal((state["player's settings"], state["player's geometry"]), player, "the player's settings")

        # A damaged installation: what a plain /i mends depends on Windows
        # Installer's rules for changed files, so it is shown, not checked;
        # REINSTALL=ALL mends everything.
        damage(game)
        state = inst.show("food.dat removed, misc.dat changed", state)
        check_equal(inst.msiexec("/i", inst.windows_path(msi)), ERROR_SUCCESS, "msiexec /i on a damaged install")
        state = inst.show("after a plain msiexec /i", state)
        check_equal((state["player's settings"], state["player's geometry"]), player, "the player's settings")
        damage(game)
        state = inst.show("food.dat removed, misc.dat changed again", state)
        check_equal(inst.msiexec("/i", inst.windows_path(msi), "REINSTALL=ALL"), ERROR_SUCCESS,
                    "msiexec /i REINSTALL=ALL")
        state = inst.show("after msiexec /i REINSTALL=ALL", state)
        check_equal(state["program folder"], wanted, "the program folder after the repair")
        check_equal((state["player's settings"], state["player's geometry"]), player,
                    "the player's settings after the repair")

        check_equal(inst.msiexec("/x", inst.windows_path(msi)), ERROR_SUCCESS, "msiexec /x")
        state = inst.show("uninstalled", state)
        check_equal(state["program folder"], None, "the program folder after /x")
        check_equal(state["shortcuts"], [], "the shortcuts after /x")
        check_equal(state["uninstall entry"], None, "the uninstall entry after /x")
        check_equal(state["installed product"], None, "the installed product's key after /x")
        check(not os.path.exists(os.path.join(inst.drive_c, "windows", "Installer", inst.product_code)),
              "the product's icon is left in C:\\windows\\Installer")
        check_equal((state["player's settings"], state["player's geometry"]), player,
                    "the player's settings after /x")


def later_version(wxs, into):
    """The same package as a later version: the next patch number and a
    ProductCode of its own, built by wixl from the build's WiX source."""
    with open(wxs, encoding="utf-8") as text:
        source = text.read()
    product = re.search(r'<Product Id="([0-9A-Fa-f-]+)"[^>]*? Version="(\d+)\.(\d+)\.(\d+)"', source)
    check(product, f"{wxs} has no Product with an Id and a version")
    version = f"{product[2]}.{product[3]}.{int(product[4]) + 1}"
    code = str(uuid.uuid5(uuid.UUID(product[1]), "a later version, for the upgrade test")).upper()
    changed = product[0].replace(product[1], code).replace(
        f'Version="{product[2]}.{product[3]}.{product[4]}"', f'Version="{version}"')
    later_wxs = os.path.join(into, "later.wxs")
    later_msi = os.path.join(into, "later.msi")
    with open(later_wxs, "w", encoding="utf-8") as text:
        text.write(source.replace(product[0], changed))
    # wixl finds the files relative to its working folder.
    built = subprocess.run(["wixl", "-a", "x64", "-o", later_msi, later_wxs], cwd=os.path.dirname(wxs),
                           capture_output=True, text=True, timeout=120)
    check(built.returncode == 0, f"wixl: {built.stderr.strip()}")
    check(msi_product_code(later_msi) == "{" + code + "}", "the later version's ProductCode")
    return later_msi, version


def upgrade_and_refused_downgrade(msi, wxs, listing, program_dir, driver, prefix):
    wanted = built_files(listing, program_dir)
    with WindowsGame(None, driver, None, None, prefix) as game:
        later_msi, later = later_version(wxs, game.root)
        old = Installation(game, msi, msi_product_code(msi))
        new = Installation(game, later_msi, msi_product_code(later_msi))
        game.start_servers()
        # A player's own settings, which no installer step may touch.
        game.write_settings(settings_text(2, sound=False))
        added = game.run_wine("reg", "add", GEOMETRY_KEY, "/v", "MainLeft", "/t", "REG_SZ", "/d", "1500", "/f")
        check(added.returncode == 0, f"reg add: {added.stderr.strip()}")
        player = (game.settings_bytes(), game.geometry())

        check_equal(old.msiexec("/i", old.windows_path(msi)), ERROR_SUCCESS, "msiexec /i of this version")
        state = old.show("this version installed")
        check_equal(state["program folder"], wanted, "the program folder")

        check_equal(new.msiexec("/i", new.windows_path(later_msi)), ERROR_SUCCESS, f"msiexec /i of {later}")
        state = new.show(f"{later} installed over it", state)
        check_equal(old.uninstall_entry(), None, "this version's uninstall entry after the upgrade")
        check_equal(old.product_key(), None, "this version's product key after the upgrade")
        check_equal(state["uninstall entry"].get("DisplayVersion", (None, None))[1], later, "the uninstall entry")
        check_equal(state["program folder"], wanted, "the program folder after the upgrade")
        check_equal(len(state["shortcuts"]), 1, f"Quillow shortcuts after the upgrade: {state['shortcuts']}")
        check_equal((state["player's settings"], state["player's geometry"]), player, "the player's settings")

        # An older package refuses to replace a later version.
        refused = old.msiexec("/i", old.windows_path(msi), expect_success=False)
        check(refused != ERROR_SUCCESS, "this version installed over a later one")
        state = new.show("this version tried over it", state)
        check_equal(old.uninstall_entry(), None, "this version's uninstall entry after the refusal")
        check_equal(state["uninstall entry"].get("DisplayVersion", (None, None))[1], later, "the uninstall entry")
        check_equal(state["program folder"], wanted, "the program folder after the refusal")

        check_equal(new.msiexec("/x", new.windows_path(later_msi)), ERROR_SUCCESS, f"msiexec /x of {later}")
        state = new.show(f"{later} uninstalled", state)
        check_equal((state["program folder"], state["shortcuts"], state["uninstall entry"]), (None, [], None),
                    "the program folder, shortcuts and uninstall entry after /x")
        check_equal((state["player's settings"], state["player's geometry"]), player, "the player's settings")


def main(argv):
    if len(argv) == 8 and argv[1] != "--upgrade":
        test, arguments = install_play_repair_remove, argv[1:]
    elif len(argv) == 8 and argv[1] == "--upgrade":
        test, arguments = upgrade_and_refused_downgrade, argv[2:]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return run_reported(test.__name__, lambda: test(*arguments))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
