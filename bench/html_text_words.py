#!/usr/bin/env python3
"""Words lost and added by `tavo2-cli strip-html` against what a reader of the page sees, as a
text-mode browser shows it (`w3m -dump`), on the HTML pages under /usr/share/doc.

Each page that is UTF-8 (or ASCII) is converted to Windows-1251 by iconv (characters 1251 lacks
transliterated, so that both sides get the same bytes), then given to w3m as Windows-1251 (its text read back in UTF-8) and to
`strip-html`, `strip-html --text` and, when an older tavo2-cli is named, its `strip-html`. A word
is a run of letters, digits and "_" (Python's \\w); "lost" counts the words of w3m's text that
the tool's text lacks, "added" those it has beyond them, each word as often as it occurs. The
words most often lost and added by --text follow the table. Last, the time of each over all the
pages at once (one file; best of 3, w3m once), the output to /dev/null.

Needs w3m (apt-get install -y w3m) and iconv.
Run by hand: python3 bench/html_text_words.py [tavo2-cli [older tavo2-cli]]"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORD = re.compile(r"\w+")


def words(data, encoding="cp1251"):
    return collections.Counter(WORD.findall(data.decode(encoding, errors="replace")))


def run(command, data):
    return subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout


def main():
    if not shutil.which("w3m"):
        sys.exit("w3m is missing: apt-get install -y w3m")
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "native", "tavo2-cli")
    older = sys.argv[2] if len(sys.argv) > 2 else None
    if not os.access(cli, os.X_OK):
        sys.exit("no %s: make native" % cli)
    variants = [("strip-html", [cli, "strip-html"]), ("strip-html --text", [cli, "strip-html", "--text"])]
    if older:
        variants.insert(0, ("strip-html before", [older, "strip-html"]))
    pages = sorted(
        os.path.join(folder, name)
        for folder, _, names in os.walk("/usr/share/doc")
        for name in names
        if name.endswith((".html", ".htm")) and os.path.isfile(os.path.join(folder, name))
    )
    lost = collections.Counter()
    added = collections.Counter()
    total = 0
    used = skipped = size = 0
    worst = collections.defaultdict(lambda: (0.0, ""))
    common_lost = collections.Counter()
    common_added = collections.Counter()
    together = []
    for page in pages:
        with open(page, "rb") as f:
            source = f.read()
        try:
            source.decode("utf-8")
        except UnicodeDecodeError:
            skipped += 1
            continue
        page1251 = run(["iconv", "-f", "UTF-8", "-t", "CP1251//TRANSLIT"], source)
        # In UTF-8, so that w3m's own marks (the bullets of lists) are not made into letters.
        seen = run(["w3m", "-dump", "-T", "text/html", "-I", "CP1251", "-O", "UTF-8", "-cols", "200"], page1251)
        expected = words(seen, "utf-8")
        count = sum(expected.values())
        if count == 0:
            skipped += 1
            continue
        used += 1
        size += len(page1251)
        together.append(page1251)
        total += count
        for name, command in variants:
            got = words(run(command, page1251))
            missing, extra = expected - got, got - expected
            lost[name] += sum(missing.values())
            added[name] += sum(extra.values())
            share = sum(missing.values()) / count
            if share > worst[name][0]:
                worst[name] = (share, page)
            if name == "strip-html --text":
                common_lost.update(missing)
                common_added.update(extra)
    print("%d pages (%.1f MB in 1251), %d skipped (not UTF-8 or no words); %d words in w3m's text"
          % (used, size / 1e6, skipped, total))
    print()
    print("| %-20s | %12s | %12s | %s |" % ("", "words lost", "words added", "most lost on one page"))
    print("|%s|%s|%s|%s|" % ("-" * 22, "-" * 14, "-" * 14, "-" * 40))
    for name, _ in variants:
        share, page = worst[name]
        print("| %-20s | %5d %5.2f %% | %5d %5.2f %% | %.1f %% %s |"
              % (name, lost[name], 100 * lost[name] / total, added[name], 100 * added[name] / total,
                 100 * share, page.replace("/usr/share/doc/", "")))
    print()
    print("--text, most often lost:", ", ".join("%s %d" % wc for wc in common_lost.most_common(12)))
    print("--text, most often added:", ", ".join("%s %d" % wc for wc in common_added.most_common(12)))
    print()
    with tempfile.NamedTemporaryFile(suffix=".html") as f:
        f.write(b"\n".join(together))
        f.flush()
        timed = [(name, command + [f.name], 3) for name, command in variants]
        timed.insert(1 if older else 0, ("strip-html --keep-links", [cli, "strip-html", "--keep-links", f.name], 3))
        timed.append(("w3m -dump", ["w3m", "-dump", "-T", "text/html", "-I", "CP1251", "-O", "CP1251", f.name], 1))
        for name, command, runs in timed:
            best = None
            for _ in range(runs):
                start = time.perf_counter()
                subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
                best = min(best or 1e9, time.perf_counter() - start)
            print("%-24s %7.3f s  (%.0f MB/s)" % (name, best, size / 1e6 / best))


if __name__ == "__main__":
    main()
