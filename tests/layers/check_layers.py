#!/usr/bin/env python3
"""Fails when the libraries of src/ break the floors of docs/ARCHITECTURE.md, and names each
fault. The docs are the one statement of the layers: their floor table puts each library on a
floor, their library table names each library's folders and what it links. This compares
that with the build (the list cmake/MergeArena.cmake's ma_write_layers writes) and with every
#include of src/:

- the build's libraries, their folders and their PUBLIC and PRIVATE links are those of the
  library table, no more and no fewer;
- no library links one of a higher floor, and the links have no cycle;
- every include of a folder of src/ names a folder of the includer's own library or of one
  it links: PUBLIC when a header includes it, since what includes the header needs it too.

    check_layers.py SRC_DIR DOCS_FILE LAYERS_FILE
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
NAME = re.compile(r"`([^`]+)`")
FLOORS = re.compile(r"floors? (\d+)(?:\s*[–-]\s*(\d+))?")
# Libraries only the browser build has.
BROWSER_ONLY = "browser build only"


def table_rows(text, heading):
    """The cells of each row of the first table after `heading`, header row left out."""
    start = text.index(heading)
    rows = []
    for line in text[start:].splitlines()[1:]:
        line = line.strip()
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip("|").split("|")]
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    return rows[1:]


def read_docs(path):
    """floor of each library, the highest floor each may use, and the library table."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    floor, may_use = {}, {}
    for cells in table_rows(text, "## Floors"):
        number = int(cells[0])
        m = FLOORS.search(cells[3])
        if not m:
            raise SystemExit(f"{path}: floor {number} says no floors it may use")
        for name in NAME.findall(cells[1]):
            floor[name] = number
            may_use[name] = int(m.group(2) or m.group(1))
    libraries = {}
    for cells in table_rows(text, "## Libraries"):
        names = NAME.findall(cells[0])
        if len(names) != 1:
            raise SystemExit(f"{path}: library row without one name: {cells[0]}")
        libraries[names[0]] = {
            "folders": set(NAME.findall(cells[1])),
            "public": set(NAME.findall(cells[2])),
            "private": set(NAME.findall(cells[3])),
            "browser_only": BROWSER_ONLY in cells[1],
        }
    return floor, may_use, libraries


def read_build(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, *fields = line.split()
            entry = {}
            for field in fields:
                key, _, value = field.partition("=")
                entry[key] = set(value.split(";")) - {""}
            targets[name] = entry
    return targets


def compare(docs, build):
    faults = []
    for name in sorted(set(docs) | set(build)):
        if name not in build:
            if not docs[name]["browser_only"]:
                faults.append(f"{name}: in the docs' library table, not in the build")
            continue
        if name not in docs:
            faults.append(f"{name}: in the build, not in the docs' library table")
            continue
        for key in ("folders", "public", "private"):
            built, stated = build[name][key], docs[name][key]
            if built != stated:
                extra = ", ".join(sorted(built - stated)) or "none"
                missing = ", ".join(sorted(stated - built)) or "none"
                faults.append(f"{name}: {key} differ from the docs: the build adds {extra}, "
                              f"lacks {missing}")
    return faults


def check_floors(build, floor, may_use):
    faults = []
    for name in sorted(build):
        if name not in floor:
            faults.append(f"{name}: on no floor of the docs' floor table")
            continue
        for dep in sorted(build[name]["public"] | build[name]["private"]):
            if dep in floor and floor[dep] > may_use[name]:
                faults.append(f"{name} (floor {floor[name]}) links {dep} of floor {floor[dep]}")
    # A cycle of static libraries links, so look for one.
    state = {}

    def visit(name, path):
        state[name] = "open"
        for dep in sorted(build[name]["public"] | build[name]["private"]):
            if dep not in build:
                continue
            if state.get(dep) == "open":
                faults.append("links go round: " + " -> ".join(path[path.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep, path + [dep])
        state[name] = "done"

    for name in sorted(build):
        if name not in state:
            visit(name, [name])
    return faults


def owners_of_files(src, build):
    """The libraries that build each file of src/: a source's own, a header's the one that
    builds the source of its name, else every library of its folder."""
    folder_owners = {}
    for name, entry in build.items():
        for folder in entry["folders"]:
            folder_owners.setdefault(folder, set()).add(name)
    source_owner = {}
    for name, entry in build.items():
        for source in entry["sources"]:
            source_owner.setdefault(source, set()).add(name)

    def folder_of(rel):
        parts = rel.split("/")[:-1]
        while parts:
            if "/".join(parts) in folder_owners:
                return "/".join(parts)
            parts.pop()
        return None

    files = {}
    for root, _, names in os.walk(src):
        for n in sorted(names):
            if not n.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(root, n), src).replace(os.sep, "/")
            owners = source_owner.get(rel) or source_owner.get(re.sub(r"\.h$", ".cpp", rel))
            if not owners:
                owners = folder_owners.get(folder_of(rel))
            files[rel] = owners
    return files, folder_owners, folder_of


def check_includes(src, build, floor):
    faults = []
    files, folder_owners, folder_of = owners_of_files(src, build)
    # A program's headers are seen by its own sources only.
    linked = {dep for entry in build.values() for dep in entry["public"] | entry["private"]}
    for rel, owners in sorted(files.items()):
        if not owners:
            # Folders of the browser build (platform/web) have no library on the desktop.
            if not rel.startswith("platform/web/"):
                faults.append(f"src/{rel}: built by no library")
            continue
        header = rel.endswith(".h")
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            folder = folder_of(m.group(1))
            if folder is None:
                continue
            theirs = folder_owners[folder]
            line = text.count("\n", 0, m.start()) + 1
            for mine in sorted(owners):
                inner = header and mine in linked
                links = build[mine]["public"] | (set() if inner else build[mine]["private"])
                if mine in theirs or links & theirs:
                    continue
                how = "PUBLIC " if inner and build[mine]["private"] & theirs else ""
                higher = [t for t in theirs if floor.get(t, -1) > floor.get(mine, -1)]
                why = " of a higher floor" if len(higher) == len(theirs) else ""
                faults.append(f"src/{rel}:{line}: includes {m.group(1)}{why}, but {mine} "
                              f"does not link {how}{' or '.join(sorted(theirs))}")
    return faults


def main(src, docs_path, layers_path):
    floor, may_use, docs = read_docs(docs_path)
    build = read_build(layers_path)
    faults = compare(docs, build) + check_floors(build, floor, may_use)
    faults += check_includes(src, build, floor)
    for fault in faults:
        print(fault)
    print(f"check_layers: {len(build)} libraries, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]))
