#!/usr/bin/env python3
"""Fails when an #include in src/ points the wrong way.

The folders of src/ are layers. A file may include headers of its own
folder and of the folders its layer builds on, never of one above it; there
are no exceptions. The layers, from the bottom up (each line: a folder and
what it may include besides itself):

    base       header-only helpers, Status, no I/O
    platform   base            system calls per OS, files, lock, signals
    console    base platform   screen back ends, code page 437, the tune
    calendar   base            a date -> Day
    log        base calendar               lines -> index, index -> CallRecord
    zones      base                        number -> Destination
    charging   base calendar zones         Day, zone, time -> Charge
    output     all of the above            CallOutcome -> report, listing,
                                           CSV, page, JSON, summary
    driver     all of the above            options, the run, main()

The four stages (calendar, log, zones, charging) are pure: none of them may
include platform/, so that nothing but the driver and the outputs reads or
writes a file.

The check also makes sure that this order has no cycle.

usage: tools/check_layering.py [SRC_DIR]
"""
import re
import sys
from pathlib import Path

# Folder -> folders it may include from (besides itself).
ALLOWED = {
    "base": set(),
    "platform": {"base"},
    "console": {"base", "platform"},
    "calendar": {"base"},
    "log": {"base", "calendar"},
    "zones": {"base"},
    "charging": {"base", "calendar", "zones"},
    "output": {"base", "platform", "console", "calendar", "log", "zones",
               "charging"},
    "driver": {"base", "platform", "console", "calendar", "log", "zones",
               "charging", "output"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def cycle():
    """A folder list that closes a cycle in ALLOWED, or None."""
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for below in sorted(ALLOWED[folder]):
            if below not in ALLOWED:
                continue
            if state.get(below) == "open":
                return path + [below]
            if below not in state:
                found = visit(below, path + [below])
                if found:
                    return found
        state[folder] = "done"
        return None

    for folder in ALLOWED:
        if folder not in state:
            found = visit(folder, [folder])
            if found:
                return found
    return None


def violations(src: Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in ALLOWED:
            yield f"{path}: folder '{folder}' has no place in the layers"
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            target_folder = target.split("/")[0]
            if target_folder == folder or target_folder in ALLOWED[folder]:
                continue
            yield (f"{path}:{number}: {folder}/ must not include "
                   f"\"{target}\"")


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    loop = cycle()
    if loop:
        print("layering: the layers form a cycle: " + " -> ".join(loop))
        return 1
    found = list(violations(src))
    for message in found:
        print(message)
    if found:
        print(f"layering: {len(found)} include(s) point the wrong way")
        return 1
    print("layering: all includes point down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
