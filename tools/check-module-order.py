#!/usr/bin/env python3
"""Fails when a module of src/ includes or links a module that is not below it.

The order is cmake/module-order.txt, lowest first. Every folder of src/ (and of src/engine/) must be
listed there; a file may include headers of its own module and of modules listed above it. The same
holds for the game_* and engine_* libraries named in a module's CMakeLists.txt. Only the backends of
the engine may include SDL. Tests, benchmarks and tools may use any module.
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
LIBRARY = re.compile(r"\b(game|engine)_([a-z0-9]+)\b")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
SDL_BACKENDS = {"engine/render", "engine/audio", "engine/input", "engine/platform"}


def read_order(path):
    order = []
    for line in path.read_text(encoding="utf-8").splitlines():
        name = line.split("#", 1)[0].strip()
        if name:
            if name in order:
                raise SystemExit(f"{path}: {name} is listed twice")
            order.append(name)
    return {name: rank for rank, name in enumerate(order)}


def module_of(relative):
    """The module a path under src/ belongs to ("map", "engine/ui"), or None for a loose file."""
    parts = relative.parts
    if len(parts) < 2:
        return None
    if parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else None
    return parts[0]


def included_module(target, rank):
    parts = target.split("/")
    if len(parts) < 2:
        return None
    name = "engine/" + parts[1] if parts[0] == "engine" and len(parts) > 2 else parts[0]
    return name if name in rank else None


def module_folders(src):
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name == "engine":
            for sub in sorted(p for p in folder.iterdir() if p.is_dir()):
                yield "engine/" + sub.name, sub
        else:
            yield folder.name, folder


def check(root):
    order_file = root / "cmake" / "module-order.txt"
    rank = read_order(order_file)
    src = root / "src"
    faults = []

    for name, folder in module_folders(src):
        if name not in rank:
            faults.append(f"src/{name}/ is not in {order_file.relative_to(root)}: "
                          "add one line for it where it belongs")

    def above(user, used):
        return used != user and rank[used] >= rank[user]

    for path in sorted(src.rglob("*")):
        relative = path.relative_to(src)
        user = module_of(relative)
        if user not in rank or not path.is_file():
            continue
        if path.suffix in SOURCE_SUFFIXES:
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                where = f"src/{relative}:{number}"
                if m.group(2).startswith("SDL") and user not in SDL_BACKENDS:
                    faults.append(f"{where}: includes <{m.group(2)}>; only the engine's backends use SDL")
                    continue
                used = included_module(m.group(2), rank) if m.group(1) == '"' else None
                if used and above(user, used):
                    faults.append(f"{where}: {user} includes \"{m.group(2)}\" of {used}, "
                                  f"which is not below it")
        elif path.name == "CMakeLists.txt":
            text = path.read_text(encoding="utf-8")
            own = ("engine_" + user[7:]) if user.startswith("engine/") else "game_" + user
            for number, line in enumerate(text.splitlines(), 1):
                for kind, short in LIBRARY.findall(line.split("#", 1)[0]):
                    library = f"{kind}_{short}"
                    used = ("engine/" if kind == "engine" else "") + short
                    if library != own and used in rank and above(user, used):
                        faults.append(f"src/{relative}:{number}: {user} links {library}, "
                                      "which is not below it")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the repository (default: the one holding this script)")
    args = parser.parse_args()
    faults = check(args.root.resolve())
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"module order: {len(faults)} fault(s); see docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
