"""Russian prose from the Russian manual pages, for learning the letter-pair table and for
measuring the code-page guess on text it did not learn from.

The pages are roff source; only their running text is kept: requests, comments, example blocks
(.nf/.fi, .EX/.EE) and escapes are taken out, and the lines of one paragraph are joined."""

import gzip
import os
import re
import zlib

MAN_DIR = "/usr/share/man/ru"

# Paragraph-breaking requests; their own arguments are headings or tags, not prose.
_BREAKS = {"PP", "P", "LP", "SH", "SS", "TP", "IP", "HP", "sp", "br", "TH", "RS", "RE", "TQ", "in", "ti"}
# Font requests whose arguments are text.
_FONT_TEXT = {"B", "I", "SM", "SB", "BR", "RB", "IR", "RI", "BI", "IB"}

_NAMED = {"em": "—", "en": "–", "aq": "'", "lq": "“", "rq": "”", "Fo": "«", "Fc": "»",
          "oq": "‘", "cq": "’", "dq": '"', "hy": "-", "mi": "-", "bu": "•", "co": "©", "rg": "®",
          "tm": "™", "de": "°", "ga": "`", "ha": "^", "ti": "~", "rs": "\\", "pl": "+", "eq": "=",
          "sl": "/", "ba": "|", "<=": "≤", ">=": "≥", "mu": "×", "->": "→"}


def _unescape(line):
    line = re.sub(r'\\".*$', "", line)
    line = re.sub(r"\\f(\[[^\]]*\]|\(..|.)", "", line)
    line = re.sub(r"\\\*(\[[^\]]*\]|\(..|.)", "", line)
    line = re.sub(r"\\s[-+]?\d", "", line)
    line = re.sub(r"\\\((..)", lambda m: _NAMED.get(m.group(1), ""), line)
    line = re.sub(r"\\\[([^\]]*)\]", lambda m: _NAMED.get(m.group(1), ""), line)
    line = line.replace("\\-", "-").replace("\\e", "\\").replace("\\ ", " ").replace("\\~", " ")
    line = re.sub(r"\\[&,/|^c:%)]", "", line)
    line = re.sub(r"\\(.)", r"\1", line)
    return line


def _font_args(rest):
    words = re.findall(r'"[^"]*"|\S+', rest)
    return "".join(w.strip('"') for w in words)


def page_paragraphs(path):
    """The running text of one manual page, as a list of paragraphs (str)."""
    with gzip.open(path, "rt", encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    paragraphs, current, example = [], [], False

    def flush():
        if current:
            text = re.sub(r"\s+", " ", " ".join(current)).strip()
            if text:
                paragraphs.append(text)
            current.clear()

    for line in lines:
        if line.startswith((".", "'")):
            request = line[1:].split(None, 1)
            name = request[0] if request else ""
            rest = request[1] if len(request) > 1 else ""
            if name in ("nf", "EX"):
                flush()
                example = True
            elif name in ("fi", "EE"):
                example = False
            elif name in _BREAKS:
                flush()
            elif name in _FONT_TEXT and not example:
                separator = " " if name in ("B", "I", "SM", "SB") else ""
                current.append(_unescape(rest if separator else _font_args(rest)))
            continue
        if not example:
            current.append(_unescape(line))
    flush()
    return paragraphs


def man_pages():
    found = []
    for root, _, files in os.walk(MAN_DIR):
        found += [os.path.join(root, name) for name in files if name.endswith(".gz")]
    return sorted(found)


def is_held_out(path):
    """One page in five, chosen by its name, is kept out of the table for measuring."""
    return zlib.crc32(os.path.basename(path).encode()) % 5 == 0


CYRILLIC = re.compile("[а-яёА-ЯЁ]")


def cyrillic_share(text):
    letters = sum(1 for c in text if c.isalpha())
    return sum(1 for c in text if CYRILLIC.match(c)) / letters if letters else 0.0
