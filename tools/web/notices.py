#!/usr/bin/env python3
"""Writes licenses.html, the notices of everything the browser build ships.

usage: notices.py OUT SOURCE_ROOT DEPS_DIR

The page links it. The desktop packages carry theirs in debian/copyright;
the browser build differs in what it links statically (mpg123, FreeType,
zlib, meshoptimizer, emscripten's C and C++ libraries) and in shipping a
cut of the game's face, so it says so itself. Each text comes from the
source or package it belongs to, so it cannot drift from what was built.
"""
import glob
import html
import os
import sys

EMSCRIPTEN_COPYRIGHT = "/usr/share/doc/emscripten/copyright"
FONT_COPYRIGHT = "/usr/share/doc/fonts-ipafont-gothic/copyright"


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().rstrip() + "\n"


def one(pattern):
    found = sorted(glob.glob(pattern))
    if not found:
        sys.exit(f"notices: nothing matches {pattern}")
    return found[0]


def section(title, intro, text):
    rule = "=" * 78
    return f"{rule}\n{title}\n{rule}\n\n{intro.strip()}\n\n{text}\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, root, deps = sys.argv[1:]
    mpg123 = one(os.path.join(deps, "mpg123-*/"))
    freetype = one(os.path.join(deps, "freetype-*/"))
    zlib = one(os.path.join(deps, "zlib-*/"))
    meshopt = one(os.path.join(deps, "meshoptimizer-*/"))
    version = lambda d: os.path.basename(os.path.normpath(d))
    rebuild = ("Its source is Debian's source package, fetched and compiled unchanged by\n"
               "scripts/web in the game's source; to use a changed copy, put it in\n"
               "build-web/deps/src/ and run `bash scripts/web --build-only`.")
    parts = [
        section("Dorvane", "The game's code and the assets its generator makes.",
                read(os.path.join(root, "LICENSE"))),
        section("The game's face (a cut of IPAGothic 003.03)",
                "dorvane.data holds \"Dorvane Game Gothic\", a font cut down by\n"
                "tools/web/subset_font.py to the characters the game shows; it is a\n"
                "derived program of IPAGothic and is distributed under the IPA Font\n"
                "License below. To put the original back, replace\n"
                "/data/font/dorvane-game-gothic.ttf in the data package with ipag.ttf\n"
                "(Debian: fonts-ipafont-gothic; https://moji.or.jp/ipafont/), for\n"
                "instance by pointing web/CMakeLists.txt at it instead of the cut.",
                read(FONT_COPYRIGHT)),
        section(f"mpg123 ({version(mpg123)})",
                "Decodes the music and sounds. Linked statically, under the LGPL 2.1.\n" + rebuild,
                read(os.path.join(mpg123, "COPYING"))),
        section(f"FreeType ({version(freetype)})",
                "Portions of this software are copyright (C) 2022 The FreeType Project\n"
                "(www.freetype.org). All rights reserved. Used under the FreeType License.",
                read(os.path.join(freetype, "docs", "FTL.TXT"))),
        section(f"zlib ({version(zlib)})", "Checks replay files.", read(os.path.join(zlib, "LICENSE"))),
        section(f"meshoptimizer ({version(meshopt)})", "Prepares the models for drawing.",
                read(os.path.join(meshopt, "LICENSE.md"))),
        section("Sine, cosine, arc cosine and arc tangent",
                "src/platform/core/base/play_math.cpp follows glibc's float functions:",
                "sinf and cosf from Arm's optimized-routines:\n\n"
                "  Copyright (c) 2018 Arm Ltd. Released under the MIT License, whose\n"
                "  permission notice and disclaimer are the game's own, above.\n\n"
                "acosf and atan2f from fdlibm:\n\n"
                "  Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.\n"
                "  Developed at SunPro, a Sun Microsystems, Inc. business.\n"
                "  Permission to use, copy, modify, and distribute this software is\n"
                "  freely granted, provided that this notice is preserved.\n"),
        section("Emscripten and its C and C++ libraries",
                "dorvane.js and dorvane.wasm hold emscripten's runtime, musl, libc++,\n"
                "libc++abi and compiler-rt, as Debian's emscripten package builds them.",
                read(EMSCRIPTEN_COPYRIGHT)),
    ]
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    title = "Dorvane in the browser: licences of what this page ships"
    # A page rather than a text file: it names its encoding (the font's
    # licence is in Japanese too) whatever the server says.
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(f'<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>{title}</title>\n'
                '<style>body { max-width: 52em; margin: 1em auto; padding: 0 1em; } '
                'pre { white-space: pre-wrap; }</style>\n</head>\n<body>\n'
                f"<h1>{title}</h1>\n<pre>\n")
        f.write(html.escape("\n".join(parts)))
        f.write("</pre>\n</body>\n</html>\n")
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
