#!/usr/bin/env python3
"""include_graph.py: the interpreter's include graph, and the two rules it keeps.

Usage: include_graph.py [--circles] [SRC_DIR]   (SRC_DIR defaults to the src/ beside this script)

A module is a pair of files with one stem (main_loop.h and main_loop.cpp); it uses another when
either of its files includes the other's header. Prints each module with the modules it uses,
then the circles (modules that use each other round), or with --circles the circles alone.

Exits 1 when a circle does not pass through the read loop (main_loop), which every command may
call back into, when an interpreter file includes a platform header other than the two
boundary headers, or when a room of the platform includes one it may not (ROOM_MAY_USE);
2 when SRC_DIR holds no interpreter.
"""

import os
import re
import sys

INTERPRETER_DIRS = ("core", "display", "shapes", "sound", "text")
BOUNDARY_HEADERS = {"graphics_library.h", "pc_services.h"}
HUB = "main_loop"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def stem(name):
    return os.path.splitext(os.path.basename(name))[0]


def read_modules(src):
    """{module: {used module}}, the interpreter's headers by name, and the rule breaks."""
    files = []
    for d in INTERPRETER_DIRS:
        folder = os.path.join(src, d)
        if os.path.isdir(folder):
            files += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith((".h", ".cpp"))]
    headers = {os.path.basename(f) for f in files if f.endswith(".h")}
    # Headers at the top of src/ (limits, facts) are the whole project's: the interpreter may use them.
    shared = {f for f in os.listdir(src) if f.endswith(".h") and os.path.isfile(os.path.join(src, f))}
    files += [os.path.join(src, f) for f in sorted(shared)]
    uses, breaks = {}, []
    for path in files:
        module = stem(path)
        uses.setdefault(module, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            if name in headers or name in shared:
                if stem(name) != module:
                    uses[module].add(stem(name))
            elif name not in BOUNDARY_HEADERS:
                breaks.append(f"{os.path.relpath(path, src)} includes \"{name}\": the interpreter sees the "
                              f"platform through {' and '.join(sorted(BOUNDARY_HEADERS))} alone")
    return uses, headers, breaks


# What each room of the emulated PC may include besides itself, the boundary and src/'s own
# headers: the rooms below it, in one order (docs/layout.md; the build enforces it too).
ROOM_MAY_USE = {
    "machine": set(),
    "dos": {"machine"},
    "outputs": {"machine", "dos"},
    "run": {"machine", "dos", "outputs"},
}


def room_breaks(src):
    """Platform includes that cross into a room docs/layout.md does not allow."""
    breaks = []
    platform = os.path.join(src, "platform")
    for room, allowed in ROOM_MAY_USE.items():
        for folder, _, names in os.walk(os.path.join(platform, room)):
            for f in sorted(names):
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, f)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for name in INCLUDE.findall(text.read()):
                        other = name.split("/")[0]
                        if "/" not in name or other == room or other not in ROOM_MAY_USE:
                            continue
                        if other not in allowed and name not in allowed:
                            breaks.append(f"{os.path.relpath(path, src)} includes \"{name}\": {room}/ may not use it")
    return breaks


def circles(uses):
    """The strongly connected parts of more than one module (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(uses.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    return sorted(found)


def one_cycle(uses, part):
    """A path round the part, first module repeated at its end."""
    members = set(part)
    start = part[0]
    path, seen = [start], {start}
    while True:
        nxt = sorted(w for w in uses[path[-1]] if w in members)
        back = [w for w in nxt if w in seen]
        if back:
            return path[path.index(back[0]):] + [back[0]]
        path.append(nxt[0])
        seen.add(nxt[0])


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    only_circles = "--circles" in argv
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        print(f"include_graph: no folder {src}", file=sys.stderr)
        return 2
    uses, headers, breaks = read_modules(src)
    breaks += room_breaks(src)
    if HUB + ".h" not in headers:
        print(f"include_graph: no interpreter under {src} (no {HUB}.h)", file=sys.stderr)
        return 2

    found = circles(uses)
    if not only_circles:
        for module in sorted(uses):
            print(f"{module}: {' '.join(sorted(uses[module]))}")
        print()
    for part in found:
        print(f"circle: {' '.join(part)}")

    # Every circle passes through the hub exactly when none is left once it is taken out.
    without_hub = {m: {w for w in ws if w != HUB} for m, ws in uses.items() if m != HUB}
    for part in circles(without_hub):
        breaks.append(f"a circle not through {HUB}: {' -> '.join(one_cycle(without_hub, part))}")
    for b in breaks:
        print(f"include_graph: {b}", file=sys.stderr)
    return 1 if breaks else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
