#!/usr/bin/env python3
"""Fails when an #include in src/ points the wrong way.

Folders sit in layers; a file may include headers of its own folder and of
the folders it is allowed to build on, never of one above it. The one
exception is the call state, which every procedure's .cc file may include:
procedure headers only forward-declare it, so that no domain header drags
the driver in.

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
    "log": {"base", "platform", "console"},
    "zones": {"base", "platform", "console"},
    "calendar": {"base", "platform", "console", "log"},
    "charging": {"base", "platform", "console", "calendar"},
    "driver": {"base", "platform", "console", "log", "zones", "calendar",
               "charging"},
}
CALL_STATE = "driver/call_state.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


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
            if target == CALL_STATE and path.suffix == ".cc":
                continue
            yield (f"{path}:{number}: {folder}/ must not include "
                   f"\"{target}\"")


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else "src")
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
