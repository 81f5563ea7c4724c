#!/usr/bin/env python3
"""Reads every #include of src/, tests/ and bench/ and fails, naming the file and the rule, when
code reaches a layer above its own, when a header of the platform's API is included outside the
Win32 code, or when two folders of src/ include each other (directly or round a loop).

The build already refuses most upward includes (each layer's include path holds only itself and
the layers below); this also covers headers no target compiles on its own and the loops.

    scripts/check-layers.py            # exit 1 with one line per fault
    scripts/check-layers.py --counts   # also: how often each folder includes each other one
    scripts/check-layers.py --root DIR # another tree laid out the same way
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What each part of the tree may include besides itself, lowest layer first.
LAYERS = ["engine", "platform", "editor", "app"]
ALLOWED = {
    "src/engine": {"engine"},
    "src/platform": {"engine", "platform"},
    "src/editor": {"engine", "platform", "editor"},
    "src/app": {"engine", "platform", "editor", "app", "resources"},
    "src/cli": {"engine", "cli"},
    "tests/engine": {"engine"},
    "tests/cli": {"engine"},
    "tests/fuzz": {"engine"},
    "tests/platform": {"engine", "platform"},
    "tests/contract": {"engine", "platform"},
    "tests/support": {"engine", "platform", "editor", "support"},
    "tests/editor": {"engine", "platform", "editor", "support", "resources"},
    "bench": {"engine", "platform", "editor", "support"},
}
# The platform's own headers: only Win32 code includes them.
PLATFORM_HEADERS = re.compile(
    r"^(windows|commctrl|commdlg|shellapi|richedit|richole|tom|aclapi|sddl|winbase|winuser|shlobj)\.h$", re.I)
WIN32_CODE = re.compile(r"^(src/platform/win32/|src/app/win32/)|_win32\.(cpp|h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def part_of(path):
    for part in sorted(ALLOWED, key=len, reverse=True):
        if path == part or path.startswith(part + "/"):
            return part
    return None


def target_layer(name):
    """The layer a quoted include names: its first folder (engine/..., editor/..., resources/...)."""
    return name.split("/", 1)[0] if "/" in name else None


def source_files():
    for top in ("src", "tests", "bench"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            # The end-to-end driver and its hook are programs of their own beside the editor.
            if os.path.relpath(folder, ROOT).startswith(os.path.join("tests", "e2e")):
                continue
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def main():
    global ROOT
    args = sys.argv[1:]
    counts = "--counts" in args
    if "--root" in args:
        ROOT = os.path.abspath(args[args.index("--root") + 1])
    faults = []
    folder_edges = collections.defaultdict(collections.Counter)
    for path in source_files():
        part = part_of(path)
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"{path}:{number}"
            if kind == "<":
                if PLATFORM_HEADERS.match(os.path.basename(name)) and not WIN32_CODE.search(path):
                    faults.append(f"{where}: <{name}> is the platform's API; only Win32 code includes it")
                continue
            # A name beside the file (a test's own fixture) is its own folder's; a way up out of
            # the folder ("../") names no layer.
            climbs = ".." in name.split("/")
            if not climbs and os.path.exists(os.path.join(ROOT, os.path.dirname(path), name)):
                continue
            layer = None if climbs else target_layer(name)
            if part is None or layer is None:
                faults.append(f"{where}: \"{name}\" names no layer (write it from the layer's folder)")
                continue
            if layer not in ALLOWED[part]:
                faults.append(f"{where}: {part} may include only {', '.join(sorted(ALLOWED[part]))}; "
                              f"\"{name}\" reaches {layer}")
                continue
            if path.startswith("src/") and layer != "resources":
                here = os.path.dirname(path)[len("src/"):]
                there = os.path.dirname(name)
                if here != there:
                    folder_edges[here][there] += 1

    # Folders of src/ that reach each other round a loop.
    index, low, stack, on_stack, loops = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in folder_edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                loops.append(sorted(group))

    for v in sorted(set(folder_edges) | {w for e in folder_edges.values() for w in e}):
        if v not in index:
            visit(v)
    for group in loops:
        faults.append("src/: the folders " + ", ".join(group) + " include each other round a loop")

    if counts:
        for here in sorted(folder_edges):
            print(f"{here} -> " + ", ".join(f"{t} {n}" for t, n in sorted(folder_edges[here].items())))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include rule(s) broken; docs/architecture.md tells which way includes go")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
