#!/usr/bin/env python3
"""Writes the sound mode's music table as C++ from the sound generator's table (music_table.json)."""
import json
import sys


def literal(text: str) -> str:
    # A JSON string is a valid C++ narrow string literal once non-ASCII stays as UTF-8.
    return json.dumps(text, ensure_ascii=False)


def main(source: str, target: str) -> None:
    with open(source, encoding="utf-8") as f:
        table = json.load(f)
    pieces = table["pieces"]
    licences = table["licenses"]
    if len(licences) != 2:
        sys.exit(f"{source}: the sound mode shows exactly two licences, found {len(licences)}")
    lines = [
        "// Generated from tools/soundgen/music_table.json; do not edit.",
        '#include "audio/MusicTable.h"',
        "",
        "namespace ConstUtil::BGM {",
        "",
        f"static_assert(COUNT == {len(pieces)}, \"MusicTable.h's COUNT must match music_table.json\");",
        "",
        "const std::array<std::string, COUNT> BGM_ARTIST = {",
        *[f"    {literal(p['artist'])}," for p in pieces],
        "};",
        "const std::array<std::string, COUNT> BGM_TITLE = {",
        *[f"    {literal(p['title'])}," for p in pieces],
        "};",
        "const std::array<int, COUNT> BGM_LICENSE_INT = {" + ", ".join(str(int(p["license"])) for p in pieces) + "};",
        "const std::array<std::string, 2> BGM_LICENSE_STRING = {" + ", ".join(literal(l) for l in licences) + "};",
        "",
        "} // namespace ConstUtil::BGM",
        "",
    ]
    text = "\n".join(lines)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: music_table_cpp.py music_table.json OUTPUT.cpp")
    main(sys.argv[1], sys.argv[2])
