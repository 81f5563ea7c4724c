#!/usr/bin/env python3
"""The code-page guess side by side with uchardet and enca on the same Russian prose fragments.

Makes the fragments (bench/make_detect_fragments.py: held-out Russian manual pages and
tests/data/code_page_guess/prose.txt, each in Windows-1251, DOS 866 and KOI8-R) unless a folder
of them is given, and asks for every file:
  rule      the byte counts alone, as the guess was before the letter pairs (worked out here, in
            the same way as DetectCodePageByMarkers; checked against that build's tavo2-cli);
  tavo2     tavo2-cli detect (TAVO_CLI, default build/native/tavo2-cli);
  uchardet  uchardet FILE...;
  enca      enca -L russian -i FILE....
Prints, for each, the share read as the right code page in each page and by fragment length,
what the wrong answers were, how many Windows-1251 fragments the rule read rightly and the
tool wrongly, and the wall-clock time of one run over all the files.

Usage: bench/compare_detect.py [FRAGMENT_DIR]     (needs manpages-ru, uchardet and enca)"""

import collections
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGES = ["1251", "866", "koi8"]
BUCKETS = [(40, 79), (80, 199), (200, 999), (1000, 4000)]

# Each tool's names for the three pages; any other answer is wrong.
NAMES = {
    "ANSI (1251)": "1251", "OEM (866)": "866", "KOI8 R": "koi8",
    "WINDOWS-1251": "1251", "IBM866": "866", "KOI8-R": "koi8",
    "CP1251": "1251", "CP866": "866",
}

ANSI_MARKERS = {0xD9, 0xDA, 0xF2, 0xF3, 0xFB, 0xFC, 0xFE, 0xFF}
OEM_MARKERS = {0x80, 0x85, 0x88, 0x8E, 0x93, 0xA0, 0xA5, 0xA8, 0xAA, 0xB0, 0xB1, 0xB2, 0xB4, 0xBA, 0xBF}


def rule(data):
    # The text control holds no zero bytes; the first 4,092 bytes decide.
    sample = data.replace(b"\0", b"")[:4092]
    ansi = oem = koi8 = 0
    for i, b in enumerate(sample):
        if b in ANSI_MARKERS:
            ansi += 1
        elif b in OEM_MARKERS:
            oem += 1
        nxt = sample[i + 1] if i + 1 < len(sample) else 0
        after = sample[i + 2] if i + 2 < len(sample) else 0
        koi8 += b < 0x61 and 0xE0 <= nxt <= 0xFF and 0xC0 <= after <= 0xDF
    return "866" if ansi < oem else "koi8" if ansi < koi8 else "1251"


def answers_per_file(command, files, separator):
    """Runs command over the files (in batches) and returns {file: answer} from its lines
    "FILE<separator>ANSWER"."""
    answers = {}
    for start in range(0, len(files), 500):
        batch = files[start:start + 500]
        out = subprocess.run(command + batch, capture_output=True, text=True, check=False).stdout
        for line in out.splitlines():
            path, _, answer = line.rpartition(separator)
            answers[path] = answer.strip()
    return answers


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    for tool in ("uchardet", "enca"):
        if not shutil.which(tool):
            sys.exit("%s is missing: run scripts/setup.sh as root" % tool)
    cli = os.environ.get("TAVO_CLI", os.path.join(ROOT, "build", "native", "tavo2-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit("no %s: build it (cmake --preset native && cmake --build --preset native)" % cli)
    folder = sys.argv[1] if len(sys.argv) == 2 else tempfile.mkdtemp(prefix="tavo-detect-")
    if len(sys.argv) == 1:
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_detect_fragments.py"), folder], check=True)

    lengths = {}
    with open(os.path.join(folder, "fragments.tsv"), encoding="utf-8") as index:
        for line in index:
            name, length, _ = line.rstrip("\n").split("\t")
            lengths[name] = int(length)
    files = {page: [os.path.join(folder, page, name) for name in sorted(lengths)] for page in PAGES}
    every = [f for page in PAGES for f in files[page]]

    tools = collections.OrderedDict()
    seconds = {}
    start = time.monotonic()
    tools["rule"] = {}
    for path in every:
        with open(path, "rb") as f:
            tools["rule"][path] = rule(f.read())
    seconds["rule"] = time.monotonic() - start
    for name, command, separator in (("tavo2", [cli, "detect"], "\t"), ("uchardet", ["uchardet"], ": "),
                                     ("enca", ["enca", "-L", "russian", "-i"], ": ")):
        start = time.monotonic()
        raw = answers_per_file(command, every, separator)
        seconds[name] = time.monotonic() - start
        tools[name] = {path: NAMES.get(raw.get(path, "(none)"), raw.get(path, "(none)")) for path in every}

    print("%d fragments in each code page (%d bytes in all in each)\n" % (len(lengths), sum(lengths.values())))
    print("| tool | " + " | ".join(PAGES) + " | all | time for all %d files |" % len(every))
    print("|---|" + "---|" * (len(PAGES) + 2))
    for tool, answers in tools.items():
        cells = []
        right_all = 0
        for page in PAGES:
            right = sum(answers[p] == page for p in files[page])
            right_all += right
            cells.append("%.1f %% (%d)" % (100.0 * right / len(files[page]), right))
        cells.append("%.1f %%" % (100.0 * right_all / len(every)))
        print("| %s | %s | %.2f s |" % (tool, " | ".join(cells), seconds[tool]))

    print("\nBy fragment length in bytes (right / fragments of that length, the three pages together):\n")
    print("| tool | " + " | ".join("%d-%d" % b for b in BUCKETS) + " |")
    print("|---|" + "---|" * len(BUCKETS))
    for tool, answers in tools.items():
        cells = []
        for low, high in BUCKETS:
            inside = [(page, p) for page in PAGES for p in files[page] if low <= lengths[os.path.basename(p)] <= high]
            right = sum(answers[p] == page for page, p in inside)
            cells.append("%d / %d" % (right, len(inside)))
        print("| %s | %s |" % (tool, " | ".join(cells)))

    print("\nWrong answers:")
    for tool, answers in tools.items():
        for page in PAGES:
            wrong = collections.Counter(answers[p] for p in files[page] if answers[p] != page)
            if wrong:
                print("  %s on %s: %s" % (tool, page, ", ".join("%s %d" % kv for kv in wrong.most_common())))
    for tool in tools:
        if tool == "rule":
            continue
        lost = [p for p in files["1251"] if tools["rule"][p] == "1251" and tools[tool][p] != "1251"]
        print("Windows-1251 fragments the rule read rightly and %s wrongly: %d" % (tool, len(lost)))


if __name__ == "__main__":
    main()
