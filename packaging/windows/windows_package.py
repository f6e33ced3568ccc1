#!/usr/bin/env python3
"""Makes Quillow's Windows packages the same byte for byte from the same files.

    windows_package.py stage CHANGELOG FOLDER FILE...
    windows_package.py zip CHANGELOG FOLDER ZIP
    windows_package.py summary CHANGELOG MSI_IN MSI_OUT

Every time written is the release's: the date of the newest entry of
CHANGELOG (debian/changelog), the one record of the project's releases.

stage   copies the program folder's FILEs into FOLDER (emptied first), each
        with the release time and mode 0644 (0755 for programs), so that the
        cabinet of the MSI, which takes each file's time, does not depend on
        when the build made them.
zip     writes FOLDER as ZIP: one folder of that name holding the files,
        names in order, the release time on every member, fixed modes, and
        deflate at level 9.
summary copies MSI_IN to MSI_OUT with its summary information made
        reproducible: wixl writes the time of the build as the creation and
        last-save times and a fresh random GUID as the package code, and lets
        neither be given. Both times become the release time; the package
        code becomes a name-based GUID of the package's bytes (with the code
        itself left out), so that it still changes whenever anything in the
        package changes, as Windows Installer requires of a package code.
"""

import datetime
import email.utils
import hashlib
import os
import re
import shutil
import struct
import sys
import uuid
import zipfile

# Name-based GUIDs of the package codes are made in this namespace.
PACKAGE_CODE_NAMESPACE = uuid.UUID("AA90C3BD-F85C-492F-A91F-1034EE835AB2")
# The summary information's properties (Windows Installer's numbers).
PID_REVNUMBER = 9
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 0x1E
VT_FILETIME = 0x40
# 100-ns intervals between 1601-01-01 and 1970-01-01.
FILETIME_EPOCH = 116444736000000000
PROGRAM_SUFFIXES = (".exe", ".dll")


class PackageError(Exception):
    pass


def release_time(changelog):
    """The time of the newest entry of a Debian changelog, in UTC."""
    with open(changelog, encoding="utf-8") as text:
        for line in text:
            found = re.match(r"^ -- .*?>  (.+)$", line.rstrip("\n"))
            if found:
                return email.utils.parsedate_to_datetime(found.group(1)).astimezone(datetime.timezone.utc)
    raise PackageError(f"{changelog} has no trailer line with a date")


def file_mode(name):
    return 0o755 if name.lower().endswith(PROGRAM_SUFFIXES) else 0o644


def stage(changelog, folder, files):
    when = release_time(changelog).timestamp()
    names = [os.path.basename(f) for f in files]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        raise PackageError(f"two program files named {', '.join(duplicates)}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for source, name in zip(files, names):
        target = os.path.join(folder, name)
        shutil.copyfile(source, target)
        os.chmod(target, file_mode(name))
        os.utime(target, (when, when))


def make_zip(changelog, folder, archive):
    when = release_time(changelog)
    stamp = (when.year, when.month, when.day, when.hour, when.minute, when.second)
    top = os.path.basename(os.path.normpath(folder))
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as out:
        entry = zipfile.ZipInfo(top + "/", date_time=stamp)
        entry.create_system = 3
        entry.external_attr = (0o40755 << 16) | 0x10
        out.writestr(entry, b"")
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path) or os.path.islink(path):
                raise PackageError(f"{path} is not a plain file")
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time=stamp)
            entry.create_system = 3
            entry.external_attr = (0o100000 | file_mode(name)) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                out.writestr(entry, data.read(), compresslevel=9)
    os.replace(partial, archive)


class CompoundFile:
    """The streams of a compound file (the container of an MSI database),
    read and rewritten in place: a stream keeps its size and its sectors."""

    SIGNATURE = bytes.fromhex("D0CF11E0A1B11AE1")
    END_OF_CHAIN = 0xFFFFFFFE

    def __init__(self, data):
        if data[:8] != self.SIGNATURE:
            raise PackageError("not a compound file")
        self.data = data
        self.sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_sector = 1 << struct.unpack_from("<H", data, 0x20)[0]
        fat_sectors, first_directory = struct.unpack_from("<II", data, 0x2C)
        self.mini_cutoff, first_mini_fat, mini_fat_sectors, first_difat, difat_sectors = struct.unpack_from(
            "<IIIII", data, 0x38)
        difat = list(struct.unpack_from("<109I", data, 0x4C))
        next_difat = first_difat
        for _ in range(difat_sectors):
            per = self.sector // 4
            entries = struct.unpack_from(f"<{per}I", data, self._offset(next_difat))
            difat.extend(entries[:-1])
            next_difat = entries[-1]
        self.fat = []
        for number in difat[:fat_sectors]:
            self.fat.extend(struct.unpack_from(f"<{self.sector // 4}I", data, self._offset(number)))
        directory = self._read_chain(first_directory, self.fat, self.sector, self._offset)
        self.entries = {}
        for at in range(0, len(directory), 128):
            name_bytes, = struct.unpack_from("<H", directory, at + 64)
            kind = directory[at + 66]
            if kind == 0 or name_bytes < 2:
                continue
            name = directory[at:at + name_bytes - 2].decode("utf-16-le")
            start, size = struct.unpack_from("<IQ", directory, at + 116)
            if self.sector == 512:
                size &= 0xFFFFFFFF
            self.entries[name] = (kind, start, size)
            if kind == 5:
                self.mini_stream = self._chain_offsets(start, self.fat, self._offset)
        self.mini_fat = []
        if mini_fat_sectors:
            raw = self._read_chain(first_mini_fat, self.fat, self.sector, self._offset)
            self.mini_fat = list(struct.unpack_from(f"<{len(raw) // 4}I", raw))

    def _offset(self, number):
        return (number + 1) * self.sector

    def _mini_offset(self, number):
        at = number * self.mini_sector
        return self.mini_stream[at // self.sector] + at % self.sector

    def _chain_offsets(self, start, table, offset):
        """The file offsets of the sectors of a chain, in order."""
        offsets, number, seen = [], start, set()
        while number != self.END_OF_CHAIN:
            if number in seen or number >= len(table):
                raise PackageError("a broken sector chain")
            seen.add(number)
            offsets.append(offset(number))
            number = table[number]
        return offsets

    def _read_chain(self, start, table, size, offset):
        return b"".join(self.data[o:o + size] for o in self._chain_offsets(start, table, offset))

    def _stream_places(self, name):
        """(file offset, length) of each piece of the stream `name`."""
        if name not in self.entries:
            raise PackageError(f"no stream {name!r}")
        _, start, size = self.entries[name]
        if size < self.mini_cutoff:
            offsets = self._chain_offsets(start, self.mini_fat, self._mini_offset)
            piece = self.mini_sector
        else:
            offsets = self._chain_offsets(start, self.fat, self._offset)
            piece = self.sector
        places, left = [], size
        for at in offsets:
            places.append((at, min(piece, left)))
            left -= piece
            if left <= 0:
                break
        return places

    def read(self, name):
        return b"".join(bytes(self.data[o:o + n]) for o, n in self._stream_places(name))

    def write(self, name, content):
        places = self._stream_places(name)
        if len(content) != sum(n for _, n in places):
            raise PackageError(f"the stream {name!r} would change its size")
        at = 0
        for offset, length in places:
            self.data[offset:offset + length] = content[at:at + length]
            at += length


SUMMARY_STREAM = "\x05SummaryInformation"


def summary_places(stream):
    """{property id: (type, offset of the value in the stream)} of the first
    property set of a summary information stream."""
    byte_order, = struct.unpack_from("<H", stream, 0)
    if byte_order != 0xFFFE:
        raise PackageError("not a property set stream")
    set_offset, = struct.unpack_from("<I", stream, 28 + 16)
    _, count = struct.unpack_from("<II", stream, set_offset)
    places = {}
    for n in range(count):
        pid, offset = struct.unpack_from("<II", stream, set_offset + 8 + 8 * n)
        kind, = struct.unpack_from("<H", stream, set_offset + offset)
        places[pid] = (kind, set_offset + offset + 4)
    return places


def set_summary(msi, when, package_code):
    """Writes the times and the package code into the summary information."""
    stream = bytearray(msi.read(SUMMARY_STREAM))
    places = summary_places(stream)
    filetime = FILETIME_EPOCH + int(when.timestamp()) * 10_000_000
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        kind, at = places.get(pid, (None, None))
        if kind != VT_FILETIME:
            raise PackageError(f"summary property {pid} is not a time")
        struct.pack_into("<Q", stream, at, filetime)
    kind, at = places.get(PID_REVNUMBER, (None, None))
    if kind != VT_LPSTR:
        raise PackageError("the package code is not a string")
    length, = struct.unpack_from("<I", stream, at)
    code = ("{" + str(package_code).upper() + "}").encode("ascii") + b"\0"
    if length < len(code) or stream[at + 4:at + 4 + length].rstrip(b"\0")[:1] != b"{":
        raise PackageError(f"the package code in the summary is {stream[at + 4:at + 4 + length]!r}")
    stream[at + 4:at + 4 + length] = code.ljust(length, b"\0")
    msi.write(SUMMARY_STREAM, bytes(stream))


def fix_summary(changelog, source, target):
    when = release_time(changelog)
    with open(source, "rb") as data:
        msi = CompoundFile(bytearray(data.read()))
    set_summary(msi, when, uuid.UUID(int=0))
    package_code = uuid.uuid5(PACKAGE_CODE_NAMESPACE, hashlib.sha256(msi.data).hexdigest())
    set_summary(msi, when, package_code)
    partial = target + ".part"
    with open(partial, "wb") as out:
        out.write(msi.data)
    os.replace(partial, target)


def main(argv):
    try:
        if len(argv) >= 4 and argv[1] == "stage":
            stage(argv[2], argv[3], argv[4:])
        elif len(argv) == 5 and argv[1] == "zip":
            make_zip(argv[2], argv[3], argv[4])
        elif len(argv) == 5 and argv[1] == "summary":
            fix_summary(argv[2], argv[3], argv[4])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (PackageError, OSError, struct.error) as error:
        print(f"windows_package.py {argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
