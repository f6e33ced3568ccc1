#!/usr/bin/env python3
"""Runs clang-tidy on the project's own translation units, in parallel.

    scripts/tidy_units.py BUILD_DIR JOBS

The units are those of BUILD_DIR/compile_commands.json inside the source
tree, generated files and third-party ones left out; the test files, whose
analysis takes longest (GoogleTest's macros), go first, so that no core waits
at the end for the last long one.

A unit found clean is remembered, so that the next run, in this clone or in
another one, analyses only what changed. It is remembered under a key made of
everything the analysis sees: clang-tidy's version, the checks (.clang-tidy),
the unit's path in the tree, its compile command, and the unit as the
preprocessor gives it (every header it includes, with their contents), with
the clone's own folder written the same in every clone. Any change to one of
them is another key, so a remembered result is the result the analysis
would give again. A unit with a finding is never remembered: its findings are
printed on every run. The results are kept in
${XDG_CACHE_HOME:-~/.cache}/quillow/clang-tidy; QUILLOW_TIDY_CACHE=0 analyses
every unit.

Prints every finding and exits 1 when there is one.
"""

import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def project_units(commands, root):
    units = {}
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(path, root)
        if relative.startswith("..") or relative.split(os.sep)[0].startswith("build"):
            continue
        units.setdefault(relative, entry)
    order = sorted(units, key=lambda unit: (not unit.startswith("tests" + os.sep), unit))
    return [(unit, units[unit]) for unit in order]


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocessed(entry):
    """The unit through clang's preprocessor, with the compile command's
    flags (the output file dropped), or None when that fails."""
    args = arguments(entry)
    command = ["clang++"]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c" or arg.startswith("-o"):
            continue
        command.append(arg)
    # The compiler's own warning flags may be unknown to clang: no warning
    # matters to the preprocessed text.
    command += ["-E", "-w", "-Wno-unknown-warning-option"]
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True)
    return result.stdout if result.returncode == 0 else None


def unit_key(unit, entry, root, fixed):
    text = preprocessed(entry)
    if text is None:
        return None
    digest = hashlib.sha256(fixed)
    place = root.encode()
    for part in (unit.encode(), " ".join(arguments(entry)[1:]).encode(), entry["directory"].encode()):
        digest.update(part.replace(place, b"@ROOT@") + b"\0")
    digest.update(text.replace(place, b"@ROOT@"))
    return digest.hexdigest()


def analyse(unit, entry, build, root, fixed, cache):
    """Returns (unit, findings text, analysed) for one unit."""
    key = unit_key(unit, entry, root, fixed) if cache else None
    marker = os.path.join(cache, key) if key else None
    if marker and os.path.exists(marker):
        return unit, "", False
    result = subprocess.run(["clang-tidy", "-p", build, "--quiet", unit],
                            cwd=root, capture_output=True, text=True)
    if result.returncode != 0:
        return unit, result.stdout or result.stderr or "clang-tidy failed with no output\n", True
    if marker:
        os.makedirs(cache, exist_ok=True)
        with open(marker + ".tmp%d" % os.getpid(), "w", encoding="utf-8") as out:
            out.write(unit + "\n")
        os.replace(marker + ".tmp%d" % os.getpid(), marker)
    return unit, "", True


def main():
    build, jobs = sys.argv[1], int(sys.argv[2])
    root = os.path.realpath(os.getcwd())
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as source:
        units = project_units(json.load(source), root)

    cache = ""
    if os.environ.get("QUILLOW_TIDY_CACHE", "1") != "0":
        base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        cache = os.path.join(base, "quillow", "clang-tidy")
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as config:
        fixed = version + b"\0" + config.read() + b"\0"

    findings = []
    analysed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        work = [pool.submit(analyse, unit, entry, build, root, fixed, cache) for unit, entry in units]
        for done in work:
            unit, text, ran = done.result()
            analysed += ran
            if text:
                findings.append((unit, text))
    for unit, text in findings:
        print(f"-- {unit}")
        print(text, end="" if text.endswith("\n") else "\n")
    remembered = len(units) - analysed
    note = f" ({remembered} found clean before with the same input)" if remembered else ""
    if findings:
        print(f"clang-tidy found problems in {len(findings)} of {len(units)} translation units{note}.")
        return 1
    print(f"{len(units)} translation units analysed, no finding{note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
