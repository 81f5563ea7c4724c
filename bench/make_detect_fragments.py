#!/usr/bin/env python3
"""Writes the fragments the code-page guess is measured on: OUT/1251, OUT/866 and OUT/koi8 hold
the same Russian fragments, each a file in that code page, and OUT/fragments.tsv names each
with its length in bytes, where it comes from and its kind:

  prose     cut from the manual pages that scripts/make-letter-pairs.py held out (so the
            letter-pair table never saw them) and from tests/data/code_page_guess/prose.txt (one
            fragment a line). A manual page's paragraphs that are mostly Russian (at least half
            of their letters Cyrillic) are laid end to end, with CR LF between them, and cut, at
            word ends, into consecutive fragments of 40 to 4,000 characters (lengths drawn
            evenly on a log scale, from a fixed seed).
  short     the same held-out pages cut again, from another seed, into pieces of 4 to 39
            characters: a word or a few, as a file of one line or a name would hold them.
  indented  the held-out pages again, as texts of four lines of about 64 bytes, each line
            indented with the same number of no-break spaces (U+00A0): from none to half of the
            bytes; the source column gives how many a line.
  messages  every Russian translation in the catalogues of program messages of this machine
            (/usr/share/locale/ru/LC_MESSAGES/*.mo, learnt from by nothing), each as it is, its
            own line breaks and all: one a file, each different text once, up to 4,000
            characters, at least one Cyrillic letter in it.

Characters a code page lacks are written as the usual plain stand-ins (« » as ", — as -), as a
text in that code page would have them; a fragment that still cannot be written is left out.

Usage: bench/make_detect_fragments.py OUT"""

import gettext
import glob
import math
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import russian_prose  # noqa: E402

PAGES = {"1251": "cp1251", "866": "cp866", "koi8": "koi8_r"}
STAND_INS = {"«": '"', "»": '"', "„": '"', "“": '"', "”": '"', "‘": "'", "’": "'", "—": "-",
             "–": "-", "…": "...", "№": "N", "•": "*", "©": "(c)", "®": "(R)", "™": "(TM)",
             "→": "->", "≤": "<=", "≥": ">=", "×": "x"}
MIN_LENGTH, MAX_LENGTH = 40, 4000
SHORT_MIN, SHORT_MAX = 4, 39
INDENTED_TEXTS, LINE_WIDTH = 50, 64  # texts for each share of no-break spaces; bytes a line with its CR LF
INDENTS = [0, 1, 2, 3, 4, 6, 7, 8, 10, 13, 16, 20, 26, 32]  # no-break spaces a line
MESSAGES = "/usr/share/locale/ru/LC_MESSAGES"
CYRILLIC = re.compile("[а-яёА-ЯЁ]")


def encode(text, codec):
    try:
        return text.encode(codec)
    except UnicodeEncodeError:
        pass
    try:
        return "".join(STAND_INS.get(c, c) for c in text).encode(codec)
    except UnicodeEncodeError:
        return None


def cut(text, rng, least=MIN_LENGTH, most=MAX_LENGTH):
    pieces, start = [], 0
    while start < len(text):
        length = int(math.exp(rng.uniform(math.log(least), math.log(most))))
        end = start + length
        while end < len(text) and not text[end].isspace():
            end += 1
        piece = text[start:end].strip()
        if len(piece) >= least and russian_prose.cyrillic_share(piece) >= 0.5:
            pieces.append(piece)
        start = end
    return pieces


def indented(words, indent, rng):
    """Four lines of the words from a place drawn at random, each line indent no-break spaces
    and then as many words as fit in LINE_WIDTH bytes with its CR LF."""
    at = rng.randrange(len(words) - 100)
    lines = []
    for _ in range(4):
        line = "\u00a0" * indent
        while at < len(words) and len(line) + 1 + len(words[at]) <= LINE_WIDTH - 2:
            line += ("" if line.endswith("\u00a0") or not line else " ") + words[at]
            at += 1
        lines.append(line)
    return "\r\n".join(lines) + "\r\n"


def messages():
    """(catalogue, text) for each different Russian translation of the message catalogues."""
    found, seen = [], set()
    for path in sorted(glob.glob(os.path.join(MESSAGES, "*.mo"))):
        with open(path, "rb") as f:
            try:
                catalogue = gettext.GNUTranslations(f)._catalog
            except (OSError, UnicodeDecodeError) as error:
                print("%s left out: %s" % (path, error), file=sys.stderr)
                continue
        for key in sorted(catalogue, key=str):
            text = catalogue[key]
            if key == "" or text in seen or len(text) > MAX_LENGTH or not CYRILLIC.search(text):
                continue
            seen.add(text)
            found.append((os.path.basename(path), text))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    # The prose fragments come first and are cut as they always were, so that their figures
    # stay comparable from one measurement to the next.
    rng, short_rng = random.Random(11), random.Random(13)
    fragments, short, words = [], [], []
    for page in russian_prose.man_pages():
        if not russian_prose.is_held_out(page):
            continue
        prose = [p for p in russian_prose.page_paragraphs(page) if russian_prose.cyrillic_share(p) >= 0.5]
        fragments += [(os.path.basename(page), f, "prose") for f in cut("\r\n".join(prose), rng)]
        words += " ".join(prose).split()
        short += [(os.path.basename(page), f, "short")
                  for f in cut("\r\n".join(prose), short_rng, SHORT_MIN, SHORT_MAX) if len(f) <= SHORT_MAX]
    with open(os.path.join(ROOT, "tests", "data", "code_page_guess", "prose.txt"), encoding="utf-8") as f:
        fragments += [("prose.txt", line.strip(), "prose") for line in f if len(line.strip()) >= MIN_LENGTH]
    if not short:
        sys.exit("no held-out Russian manual pages under %s: install manpages-ru" % russian_prose.MAN_DIR)
    catalogued = messages()
    if not catalogued:
        sys.exit("no Russian message catalogues under %s" % MESSAGES)
    indent_rng = random.Random(17)
    for indent in INDENTS:
        for _ in range(INDENTED_TEXTS):
            text = indented(words, indent, indent_rng)
            fragments.append(("%d a line" % indent, text, "indented"))
    fragments += short + [(source, text, "messages") for source, text in catalogued]

    written = 0
    for folder in PAGES:
        os.makedirs(os.path.join(out, folder), exist_ok=True)
    with open(os.path.join(out, "fragments.tsv"), "w", encoding="utf-8") as index:
        for source, text, kind in fragments:
            encoded = {folder: encode(text, codec) for folder, codec in PAGES.items()}
            if any(e is None for e in encoded.values()):
                continue
            name = "%04d.txt" % written
            for folder, data in encoded.items():
                with open(os.path.join(out, folder, name), "wb") as f:
                    f.write(data)
            index.write("%s\t%d\t%s\t%s\n" % (name, len(encoded["1251"]), source, kind))
            written += 1
    print("%d fragments in each code page under %s" % (written, out))


if __name__ == "__main__":
    main()
