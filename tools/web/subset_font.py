#!/usr/bin/env python3
"""Cuts the game's face down to the characters the game can show.

usage: subset_font.py FONT OUT SOURCE_DIR...

The characters are every one in the game's sources (its texts are string
literals, in Japanese and English) plus printable ASCII, which covers key
names, numbers and whatever the player types. The glyphs keep their
outlines and metrics; hinting stays, so sizes render as on the desktop.

The cut is a derived font under the IPA Font License, which forbids it the
original's name: its family, full and PostScript names are the game's own.
The copyright, version and licence entries stay as they were.
"""
import os
import sys

from fontTools import subset


def characters(dirs):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("\u3000\u30fb")  # ideographic space, middle dot
    for d in dirs:
        for root, _, files in os.walk(d):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x80)
    return "".join(sorted(chars))


FAMILY = "Dorvane Game Gothic"
POSTSCRIPT = "DorvaneGameGothic-Regular"


def rename(face):
    version = face["name"].getDebugName(5) or ""
    names = {1: FAMILY, 3: f"{FAMILY} {version}".strip(), 4: FAMILY, 6: POSTSCRIPT}
    table = face["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    for record in table.names:
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22) and "IPA" in record.toUnicode():
            sys.exit(f"subset_font: name {record.nameID} still carries the original's name")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, out, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.hinting = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    face = subset.load_font(font, options)
    sub = subset.Subsetter(options)
    text = characters(dirs)
    sub.populate(text=text)
    sub.subset(face)
    rename(face)
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    subset.save_font(face, out + ".tmp", options)
    os.replace(out + ".tmp", out)
    print(f"subset_font: {len(text)} characters, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
