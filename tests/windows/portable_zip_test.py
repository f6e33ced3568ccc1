#!/usr/bin/env python3
"""The portable zip holds the program folder and nothing else.

    portable_zip_test.py ZIP LISTING PROGRAM_DIR

ZIP must hold one folder named as the zip, and in it exactly the names of
LISTING (the program folder's list) with the bytes of PROGRAM_DIR; every
member carries the same time and a fixed mode (0755 for programs, 0644 for
the rest), so that nothing of the build machine's clock or umask gets in.
"""

import os
import sys
import zipfile


def problems(archive, listing, program_dir):
    with open(listing, encoding="utf-8") as text:
        names = [line for line in text.read().splitlines() if line]
    top = os.path.splitext(os.path.basename(archive))[0] + "/"
    found = []
    with zipfile.ZipFile(archive) as package:
        members = package.infolist()
        wanted = [top] + [top + name for name in names]
        if sorted(m.filename for m in members) != sorted(wanted):
            found.append(f"members {sorted(m.filename for m in members)}, wanted {sorted(wanted)}")
        if [m.filename for m in members] != sorted(m.filename for m in members):
            found.append("members out of order")
        if len({m.date_time for m in members}) != 1:
            found.append(f"member times {sorted({m.date_time for m in members})}")
        for member in members:
            mode = member.external_attr >> 16
            name = member.filename.removeprefix(top)
            if member.is_dir():
                wanted_mode = 0o40755
            else:
                wanted_mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
                path = os.path.join(program_dir, name)
                if os.path.exists(path):
                    with open(path, "rb") as built:
                        if package.read(member) != built.read():
                            found.append(f"{member.filename} is not the built {name}")
            if mode != wanted_mode:
                found.append(f"{member.filename} has mode {mode:o}")
    return found


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(*argv[1:])
    for problem in found:
        print(f"FAIL: {problem}")
    if not found:
        print(f"PASS: {os.path.basename(argv[1])} holds the program folder's {sum(1 for _ in open(argv[2]))} files")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
