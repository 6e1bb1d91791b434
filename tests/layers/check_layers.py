#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher floor than its own folder's, and
names each such include. The floors are those of docs/ARCHITECTURE.md; keep the two alike.

    check_layers.py SRC_DIR
"""
import os
import re
import sys

# Floor of each folder of src/, lowest first. Folders on one floor may use each other: the
# game's subsystems call each other through their singletons, as the game's design wires them.
FLOORS = {
    "platform": 0,
    "framework": 1,
    "records": 2,
    "sheets": 2,
    "player": 3,
    "battle": 4, "units": 4, "ui": 4, "rewards": 4, "services": 4, "devtools": 4, "looks": 4,
    "content": 5,
    "app": 6,
}
# The developer tools that run whole scenes (ma_devtools_run) sit on top of the scene content.
ABOVE_CONTENT = {"src/devtools/Simulator.cpp", "src/devtools/CaptureTool.cpp",
                 "src/devtools/Simulator.h", "src/devtools/CaptureTool.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)


def floor_of(path):
    rel = os.path.relpath(path, os.path.dirname(SRC))
    if rel in ABOVE_CONTENT:
        return FLOORS["content"]
    return FLOORS.get(rel.split(os.sep)[1])


def main():
    faults = []
    for root, _, files in os.walk(SRC):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            mine = floor_of(path)
            if mine is None:
                faults.append(f"{path}: folder has no floor (add it to FLOORS)")
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                theirs = FLOORS.get(m.group(1))
                if theirs is not None and theirs > mine:
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append(f"{path}:{line}: includes {m.group(1)}/ from a higher floor")
    for fault in faults:
        print(fault)
    print(f"check_layers: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    SRC = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "src")
    sys.exit(main())
