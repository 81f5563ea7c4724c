#!/usr/bin/env python3
"""The code-page guess side by side with uchardet and enca on the same Russian fragments.

Makes the fragments (bench/make_detect_fragments.py: held-out Russian manual pages cut into
prose fragments and into short pieces, the same prose indented with no-break spaces, and the
Russian message catalogues of this machine, each in Windows-1251, DOS 866 and KOI8-R) unless a
folder of them is given, and asks for every file:
  rule      the byte counts alone, as the guess was before the letter pairs (worked out here, in
            the same way as DetectCodePageByMarkers; checked against that build's tavo2-cli);
  before    another tavo2-cli, when TAVO_CLI_BEFORE names one (the build before a change);
  tavo2     tavo2-cli detect (TAVO_CLI, default build/native/tavo2-cli);
  uchardet  uchardet FILE...;
  enca      enca -L russian -i FILE....
Prints, for each, the share read as the right code page in each page, by kind of fragment and
by length, what the wrong answers were, how many Windows-1251 fragments the rule read rightly
and the tool wrongly, and the wall-clock time of one run over all the files.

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
BUCKETS = [(1, 15), (16, 39), (40, 79), (80, 199), (200, 999), (1000, 4000)]
KINDS = ["prose", "short", "messages"]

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


def percent(right, total):
    return "%.1f %%" % (100.0 * right / total) if total else "—"


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    for tool in ("uchardet", "enca"):
        if not shutil.which(tool):
            sys.exit("%s is missing: run scripts/setup.sh as root" % tool)
    cli = os.environ.get("TAVO_CLI", os.path.join(ROOT, "build", "native", "tavo2-cli"))
    before = os.environ.get("TAVO_CLI_BEFORE")
    for program in [cli] + ([before] if before else []):
        if not os.access(program, os.X_OK):
            sys.exit("no %s: build it (cmake --preset native && cmake --build --preset native)" % program)
    folder = sys.argv[1] if len(sys.argv) == 2 else tempfile.mkdtemp(prefix="tavo-detect-")
    if len(sys.argv) == 1:
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_detect_fragments.py"), folder], check=True)

    lengths, sources, kinds = {}, {}, {}
    with open(os.path.join(folder, "fragments.tsv"), encoding="utf-8") as index:
        for line in index:
            name, length, source, kind = line.rstrip("\n").split("\t")
            lengths[name], sources[name], kinds[name] = int(length), source, kind
    names = sorted(lengths)
    files = {page: [os.path.join(folder, page, name) for name in names] for page in PAGES}
    every = [f for page in PAGES for f in files[page]]
    name_of = os.path.basename

    tools = collections.OrderedDict()
    seconds = {}
    start = time.monotonic()
    tools["rule"] = {}
    for path in every:
        with open(path, "rb") as f:
            tools["rule"][path] = rule(f.read())
    seconds["rule"] = time.monotonic() - start
    commands = ([("before", [before, "detect"], "\t")] if before else []) + [
        ("tavo2", [cli, "detect"], "\t"), ("uchardet", ["uchardet"], ": "),
        ("enca", ["enca", "-L", "russian", "-i"], ": ")]
    for name, command, separator in commands:
        start = time.monotonic()
        raw = answers_per_file(command, every, separator)
        seconds[name] = time.monotonic() - start
        tools[name] = {path: NAMES.get(raw.get(path, "(none)"), raw.get(path, "(none)")) for path in every}

    def right(tool, page, chosen):
        return sum(tools[tool][p] == page for p in chosen)

    def chosen(page, kind, low=1, high=4000):
        return [p for p in files[page] if kinds[name_of(p)] == kind and low <= lengths[name_of(p)] <= high]

    for kind in KINDS:
        count = sum(k == kind for k in kinds.values())
        size = sum(lengths[n] for n in names if kinds[n] == kind)
        print("\n## %s: %d fragments in each code page (%d bytes in all in each)\n" % (kind, count, size))
        print("| tool | " + " | ".join(PAGES) + " | all |")
        print("|---|" + "---|" * (len(PAGES) + 1))
        for tool in tools:
            cells, all_right = [], 0
            for page in PAGES:
                n = right(tool, page, chosen(page, kind))
                all_right += n
                cells.append("%s (%d)" % (percent(n, count), n))
            print("| %s | %s | %s |" % (tool, " | ".join(cells), percent(all_right, 3 * count)))
        print("\nBy length in bytes (right, in each code page; fragments of that length in brackets):\n")
        buckets = [b for b in BUCKETS if chosen("1251", kind, *b)]
        print("| tool | page | " + " | ".join("%d–%d (%d)" % (b + (len(chosen("1251", kind, *b)),)) for b in buckets) + " |")
        print("|---|---|" + "---|" * len(buckets))
        for tool in tools:
            for page in PAGES:
                cells = []
                for b in buckets:
                    inside = chosen(page, kind, *b)
                    cells.append(percent(right(tool, page, inside), len(inside)))
                print("| %s | %s | %s |" % (tool, page, " | ".join(cells)))

    # The indented texts: how many of each are read rightly, by the no-break spaces a line.
    indents = sorted({sources[n] for n in names if kinds[n] == "indented"}, key=lambda s: int(s.split()[0]))
    if indents:
        print("\n## indented: four lines of prose, each indented with no-break spaces (right, of the texts)\n")
        columns = []
        for indent in indents:
            inside = [n for n in names if kinds[n] == "indented" and sources[n] == indent]
            spaces = 0
            for n in inside:
                with open(os.path.join(folder, "1251", n), "rb") as f:
                    data = f.read()
                spaces += 100.0 * data.count(b"\xa0") / len(data)
            columns.append((indent, inside, spaces / len(inside)))
        print("| tool | page | " + " | ".join("%s (%.0f %%)" % (i.split()[0], s) for i, _, s in columns) + " |")
        print("|---|---|" + "---|" * len(columns))
        for tool in tools:
            for page in PAGES:
                cells = ["%d / %d" % (right(tool, page, [os.path.join(folder, page, n) for n in inside]), len(inside))
                         for _, inside, _ in columns]
                print("| %s | %s | %s |" % (tool, page, " | ".join(cells)))

    print("\nTime for one run over all %d files:" % len(every))
    for tool in tools:
        print("  %s %.2f s" % (tool, seconds[tool]))
    print("\nWrong answers (over all kinds):")
    for tool, answers in tools.items():
        for page in PAGES:
            wrong = collections.Counter(answers[p] for p in files[page] if answers[p] != page)
            if wrong:
                print("  %s on %s: %s" % (tool, page, ", ".join("%s %d" % kv for kv in wrong.most_common(8))))
    for tool in tools:
        if tool == "rule":
            continue
        lost = [p for p in files["1251"] if tools["rule"][p] == "1251" and tools[tool][p] != "1251"]
        print("Windows-1251 fragments the rule read rightly and %s wrongly: %d" % (tool, len(lost)))
    if before:
        for page in PAGES:
            lost = [p for p in files[page] if tools["before"][p] == page and tools["tavo2"][p] != page]
            won = [p for p in files[page] if tools["before"][p] != page and tools["tavo2"][p] == page]
            print("%s: %d fragments read rightly now and not before, %d the other way" % (page, len(won), len(lost)))


if __name__ == "__main__":
    main()
