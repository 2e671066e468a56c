#!/usr/bin/python3
"""Cuts the faces the game draws with down to the characters it can show, for the web page.

Usage: subset-fonts.py OUT_DIR SOURCE_DIR...  Every character of the text files under the source
folders (the scenario, the assets, the program's own texts) is kept, plus printable ASCII; the
simplified-Chinese sans face also keeps GB2312's first level (3,755 common hanzi), for the names a
player types into the registration form.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

NOTO = "/usr/share/fonts/opentype/noto"
# family name → (collection file, family inside it, output file)
FACES = [
    ("Noto Sans CJK JP", "NotoSansCJK-Regular.ttc", "NotoSansCJK-JP.otf"),
    ("Noto Sans CJK SC", "NotoSansCJK-Regular.ttc", "NotoSansCJK-SC.otf"),
    ("Noto Serif CJK JP", "NotoSerifCJK-Regular.ttc", "NotoSerifCJK-JP.otf"),
    ("Noto Serif CJK SC", "NotoSerifCJK-Regular.ttc", "NotoSerifCJK-SC.otf"),
]
TEXT_SUFFIXES = (".json", ".jsonl", ".tmx", ".cpp", ".h", ".txt", ".md", ".sql")


def used_characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(f.read())
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def gb2312_level1():
    out = set()
    for high in range(0xB0, 0xD8):
        for low in range(0xA1, 0xFF):
            try:
                out.add(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    # Its punctuation and full-width forms too.
    for high in (0xA1, 0xA3):
        for low in range(0xA1, 0xFF):
            try:
                out.add(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


def face_index(collection, family):
    for i, font in enumerate(TTCollection(collection).fonts):
        names = {r.toUnicode() for r in font["name"].names if r.nameID == 1}
        if family in names:
            return i
    raise SystemExit(f"subset-fonts: {family} is not in {collection}")


def main():
    out_dir, sources = sys.argv[1], sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    text = used_characters(sources)
    for family, collection, out_name in FACES:
        path = os.path.join(NOTO, collection)
        chars = text | (gb2312_level1() if family == "Noto Sans CJK SC" else set())
        options = subset.Options()
        options.font_number = face_index(path, family)
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.hinting = False
        options.desubroutinize = False
        font = subset.load_font(path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text="".join(sorted(chars)))
        subsetter.subset(font)
        subset.save_font(font, os.path.join(out_dir, out_name), options)
        size = os.path.getsize(os.path.join(out_dir, out_name))
        print(f"subset-fonts: {out_name}: {len(chars)} characters, {size // 1024} KiB")


if __name__ == "__main__":
    main()
