#!/usr/bin/env python3
"""Writes the fragments the code-page guess is measured on: OUT/1251, OUT/866 and OUT/koi8 hold
the same Russian prose fragments, each a file in that code page, with CR LF line breaks.

The fragments are cut from the manual pages that scripts/make-letter-pairs.py held out (so the
letter-pair table never saw them) and from tests/data/code_page_guess/prose.txt (one fragment a
line). A manual page's paragraphs that are mostly Russian (at least half of their letters
Cyrillic) are laid end to end and cut, at word ends, into consecutive fragments of 40 to 4,000
characters (lengths drawn evenly on a log scale, from a fixed seed). Characters a code page
lacks are written as the usual plain stand-ins (« » as ", — as -), as a text in that code page
would have them; a fragment that still cannot be written is left out.

Usage: bench/make_detect_fragments.py OUT"""

import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import russian_prose  # noqa: E402

PAGES = {"1251": "cp1251", "866": "cp866", "koi8": "koi8_r"}
STAND_INS = {"«": '"', "»": '"', "„": '"', "“": '"', "”": '"', "‘": "'", "’": "'", "—": "-",
             "–": "-", "…": "...", "№": "N", "•": "*", "©": "(c)", "®": "(R)", "™": "(TM)",
             "\u00a0": " ", "→": "->", "≤": "<=", "≥": ">=", "×": "x"}
MIN_LENGTH, MAX_LENGTH = 40, 4000


def encode(text, codec):
    try:
        return text.encode(codec)
    except UnicodeEncodeError:
        pass
    try:
        return "".join(STAND_INS.get(c, c) for c in text).encode(codec)
    except UnicodeEncodeError:
        return None


def cut(text, rng):
    pieces, start = [], 0
    while start < len(text):
        length = int(math.exp(rng.uniform(math.log(MIN_LENGTH), math.log(MAX_LENGTH))))
        end = start + length
        while end < len(text) and not text[end].isspace():
            end += 1
        piece = text[start:end].strip()
        if len(piece) >= MIN_LENGTH and russian_prose.cyrillic_share(piece) >= 0.5:
            pieces.append(piece)
        start = end
    return pieces


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    rng = random.Random(11)
    fragments = []
    for page in russian_prose.man_pages():
        if not russian_prose.is_held_out(page):
            continue
        prose = [p for p in russian_prose.page_paragraphs(page) if russian_prose.cyrillic_share(p) >= 0.5]
        fragments += [(os.path.basename(page), f) for f in cut("\r\n".join(prose), rng)]
    with open(os.path.join(ROOT, "tests", "data", "code_page_guess", "prose.txt"), encoding="utf-8") as f:
        fragments += [("prose.txt", line.strip()) for line in f if len(line.strip()) >= MIN_LENGTH]
    if not any(source != "prose.txt" for source, _ in fragments):
        sys.exit("no held-out Russian manual pages under %s: install manpages-ru" % russian_prose.MAN_DIR)

    written = 0
    for folder in PAGES:
        os.makedirs(os.path.join(out, folder), exist_ok=True)
    with open(os.path.join(out, "fragments.tsv"), "w", encoding="utf-8") as index:
        for source, text in fragments:
            encoded = {folder: encode(text, codec) for folder, codec in PAGES.items()}
            if any(e is None for e in encoded.values()):
                continue
            name = "%04d.txt" % written
            for folder, data in encoded.items():
                with open(os.path.join(out, folder, name), "wb") as f:
                    f.write(data)
            index.write("%s\t%d\t%s\n" % (name, len(encoded["1251"]), source))
            written += 1
    print("%d fragments in each code page under %s" % (written, out))


if __name__ == "__main__":
    main()
