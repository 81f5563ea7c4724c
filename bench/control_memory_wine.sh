#!/usr/bin/env bash
# What the text control costs in memory under Wine, term by term: a character, a paragraph, a
# row that word wrap adds, a change of script (Latin and Cyrillic letters side by side). Each
# text is opened from the command line in an editor of its own; the editor's address space
# (what it has committed of it as Windows counts it, of which the 32-bit build has 4 GB; what
# Wine keeps reserved meanwhile is left out) once the whole text is in, less that of the editor with a one-line text, is the text's cost. The four made texts differ in
# one term each, so the four costs are solved from them; the real prose of real_prose_text.sh
# (in 1251, with word wrap, and its bytes read as DOS 866) is then set against what the costs
# predict for it.
#
#   bench/control_memory_wine.sh [MEGABYTES]   (default 2: each made text; the prose is 10 MB)
#   TAVO_EXE=build/win64/tavo2.exe             the 64-bit build (default build/win32/tavo2.exe)
. "$(dirname "$0")/../tests/e2e/lib.sh"
# shellcheck source=real_prose_text.sh
. "$(dirname "$0")/real_prose_text.sh"
mb=${1:-2}
PROSE_MB=${PROSE_MB:-10}
W=$E2E_WORK

python3 - "$W" "$mb" <<'PY'
import sys
work, mb = sys.argv[1], int(sys.argv[2])
size = mb << 20
cyr = "съешь же ещё этих мягких французских булок да выпей чаю".split()
lat = "the quick brown fox jumps over lazy dog again and again".split()
def text(words, line):
    out, row, i = [], [], 0
    total = 0
    while total < size:
        w = words(i); i += 1
        row.append(w)
        if sum(len(x) + 1 for x in row) >= line:
            s = " ".join(row) + "\r\n"; out.append(s); total += len(s); row = []
    return "".join(out)
cases = {
    "chars": text(lambda i: cyr[i % len(cyr)], 2000),
    "paragraphs": text(lambda i: cyr[i % len(cyr)], 20),
    "script": text(lambda i: (cyr if i % 2 else lat)[i % len(cyr)], 2000),
    # Digits and punctuation between the letters: changes of the same kind?
    "marks": text(lambda i: cyr[i % len(cyr)] + (",", "", "1", "(", "")[i % 5], 2000),
    "rows-short": text(lambda i: cyr[i % len(cyr)], 400),
    "one": "одна строка\r\n",
}
for name, t in cases.items():
    open(f"{work}/{name}.txt", "wb").write(t.encode("cp1251"))
PY
cp "$W/chars.txt" "$W/rows.txt"
real_prose_text "$W/prose.txt" "$PROSE_MB"
# The prose's own bytes read as DOS 866: the editor guesses the page from the first 4 KB, so a
# few KB of the prose written in DOS 866 go first.
{ head -c 6000 "$W/prose.txt" | iconv -c -f CP1251 -t CP866 | LC_ALL=C sed '$ { /\r$/!d }'; cat "$W/prose.txt"; } >"$W/prose-866.txt"
cp "$W/prose.txt" "$W/prose-wrap.txt"


# "KB rows": the address space with the text in, and the control's rows.
measure() {  # file, word wrap (0 at the edge, 1048704 none)
  local size
  size=$(stat -c %s "$1")
  reg_delete_settings
  reg_set_dword WW "$2"
  e2e_start "$(winpath "$1")"
  e2e_until 600 '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "$1 did not load"
  local rows
  rows=$(driver rows)
  sleep 2
  echo "$(driver address-space | cut -d" " -f2) $rows"
  e2e_kill_editor
}
# Counts of a file as the control holds it in the page it is shown in: characters (a break is
# one), paragraphs, changes of script (between Latin letters, Cyrillic letters, digits and the
# other signs; blanks go with either side), the longest paragraph, and the characters of the
# rows word wrap adds at WIDTH characters a row (each row beyond a paragraph's first counts the
# whole paragraph: that is what such a row costs).
counts() {  # file, page, width
  python3 - "$1" "$2" "$3" <<'PY'
import sys
data = open(sys.argv[1], "rb").read().decode(sys.argv[2], errors="replace").replace("\r\n", "\r")
last, changes = None, 0
for c in data:
    if c in " \t\r": continue
    k = 1 if c.isascii() and c.isalpha() else 3 if "0" <= c <= "9" else 2 if "\u0400" <= c <= "\u04ff" else 4
    if last is not None and k != last: changes += 1
    last = k
width = int(sys.argv[3])
wrapped = sum((len(p) - 1) // width * len(p) for p in data.split("\r") if width and len(p) > width)
print(len(data), data.count("\r") + 1, changes, max(len(p) for p in data.split("\r")), wrapped)
PY
}
declare -A KB ROWS
for case in one chars paragraphs rows script marks rows-short prose prose-wrap prose-866; do
  wrap=1048704
  case $case in rows* | prose-wrap) wrap=0 ;; esac
  read -r KB[$case] ROWS[$case] <<<"$(measure "$W/$case.txt" "$wrap")"
  [ -n "${ROWS[$case]}" ] || fail "no figures for $case"
  note "$case: ${KB[$case]} KB, ${ROWS[$case]} rows"
done
page() { case $1 in prose-866) echo cp866 ;; *) echo cp1251 ;; esac; }
# The characters a wrapped row holds: the rows the control made of the long made paragraphs.
read -r _ rows_paras _ rows_longest _ <<<"$(counts "$W/rows.txt" cp1251 0)"
width=$((rows_longest * rows_paras / ${ROWS[rows]}))
note "word wrap made rows of about $width characters"
{
  for case in chars paragraphs rows script marks rows-short prose prose-wrap prose-866; do
    w=0
    case $case in rows* | prose-wrap) w=$width ;; esac
    read -r chars paras changes longest wrapped <<<"$(counts "$W/$case.txt" "$(page "$case")" "$w")"
    echo "$case $chars $paras $wrapped $changes $(((${KB[$case]} - ${KB[one]}) * 1024)) $longest"
  done
} >"$W/terms.txt"
python3 - "$W/terms.txt" "$(basename "$(dirname "$TAVO_EXE")")" "$E2E_ROOT/src/platform/win32/rich_edit_control.cpp" <<'PY'
import re, sys
rows = [l.split() for l in open(sys.argv[1])]
data = {r[0]: [int(x) for x in r[1:6]] for r in rows}
longest = {r[0]: int(r[6]) for r in rows}
# Four made texts, four unknowns: bytes = a*chars + b*paragraphs + c*wrapped + d*changes.
names = ["chars", "paragraphs", "rows", "script"]
m = [data[n][:4] + [data[n][4]] for n in names]
for i in range(4):
    p = max(range(i, 4), key=lambda r: abs(m[r][i]))
    m[i], m[p] = m[p], m[i]
    for r in range(4):
        if r != i:
            f = m[r][i] / m[i][i]
            m[r] = [x - f * y for x, y in zip(m[r], m[i])]
cost = [m[i][4] / m[i][i] for i in range(4)]
# The editor's own estimate, its costs read from its source for the build measured.
src = open(sys.argv[3]).read()
wide = sys.argv[2] == "win64"
def constant(name):
    a, b = re.search(name + r" = sizeof\(void\*\) == 4 \? (\d+) : (\d+);", src).groups()
    return int(b if wide else a)
est = [constant(n) for n in ("kMemoryPerCharacter", "kMemoryPerParagraph", "kMemoryPerWrappedCharacter", "kMemoryPerScriptChange")]
print(f"build {sys.argv[2]}: {cost[0]:.1f} B a character, {cost[1]:.0f} B a paragraph, "
      f"{cost[2]:.1f} B a character of a wrapped row, {cost[3]:.0f} B a change of script")
print("| text | characters | paragraphs | wrapped row characters | script changes | measured MB | costs above | error | the editor's estimate | error |")
print("|---|---|---|---|---|---|---|---|---|---|")
for n, row in data.items():
    b = row[4]
    fit = sum(x * y for x, y in zip(cost, row[:4]))
    guess = sum(x * y for x, y in zip(est, row[:4]))
    print(f"| {n} | {row[0]:,} | {row[1]:,} | {row[2]:,} | {row[3]:,} | {b / 2**20:.0f} | {fit / 2**20:.0f} | "
          f"{100 * (fit - b) / b:+.1f} % | {guess / 2**20:.0f} | {100 * (guess - b) / b:+.1f} % |")
PY
echo "PASS [$E2E_NAME]"
