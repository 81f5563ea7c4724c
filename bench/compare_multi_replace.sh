#!/usr/bin/env bash
# tavo2-cli multireplace on the tables that used to be slow, and on many pairs beside sed:
#   a 3,000-byte key on 1 MB        (absent: "a" x 2999 + "b" in 1 MB of "a"; rebuilt by its own
#                                    replacement, "b" + "a" x 2998, after 1 MB of "a"; and moved
#                                    one byte at a time: "a" x 2998 + "b", which the restart rule
#                                    applies about a million times)
#   a 100 KB key on 100 KB          (absent, as above; moved one byte at a time, as above; and
#                                    one that its replacement, the key without its first byte,
#                                    rebuilds with the byte before it)
#   20 and 100 pairs on 20 MB       against one sed run with the same s///g expressions
# Every figure is the best of RUNS runs with the files in the page cache. BEFORE=path/to/an/older
# tavo2-cli adds its figures beside (each of its runs is cut off after LIMIT seconds).
#
#   bench/compare_multi_replace.sh   (BUILD=build/bench WORK=/tmp/tavo2-bench-mr RUNS=3 LIMIT=60)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench-mr}
RUNS=${RUNS:-3}
LIMIT=${LIMIT:-60}
BEFORE=${BEFORE:-}

if [ ! -x "$BUILD/tavo2-cli" ]; then
  [ -f "$BUILD/build.ninja" ] || cmake --preset bench -B "$BUILD" >/dev/null
  cmake --build "$BUILD" --target tavo2-cli >/dev/null
fi
CLI=$BUILD/tavo2-cli
mkdir -p "$WORK"
OUT=$WORK/out.txt

# Tables and texts of one byte repeated, written with head -c so that no shell holds them.
fill() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{ fill a 2999; printf 'b='; } >"$WORK/key3000-absent.tbl"
fill a 1048576 >"$WORK/a-1M.txt"
{ fill a 2999; printf 'b=b'; fill a 2998; } >"$WORK/key3000-rebuilt.tbl"
{ fill a 1048576; printf 'b'; } >"$WORK/a-1M-b.txt"
{ fill a 2999; printf 'b='; fill a 2998; printf 'b'; } >"$WORK/key3000-moved.tbl"
{ fill a 102399; printf 'b=x'; } >"$WORK/key100k-absent.tbl"
{ fill a 99999; printf 'b='; fill a 99998; printf 'b'; } >"$WORK/key100k-moved.tbl"
{ fill a 102400; printf 'b'; } >"$WORK/a-100k-b.txt"
fill a 102400 >"$WORK/a-100k.txt"
# A 100 KB key of pseudo-random letters (no line break in it); the text is its first byte, then
# the key: every replacement leaves the first byte before the rest of the key, once more.
KEY100K=$WORK/key100k.bin
LC_ALL=C awk 'BEGIN { srand(5); for (i = 0; i < 102400; i++) printf "%c", 97 + int(rand() * 26) }' >"$KEY100K"
{ cat "$KEY100K"; printf '='; tail -c +2 "$KEY100K"; } >"$WORK/key100k-rebuilt.tbl"
{ head -c 1 "$KEY100K"; cat "$KEY100K"; } >"$WORK/key100k-text.txt"

# 20 MB of the Russian-looking text of compare_text_ops.sh (generated the same way there).
TEXT=$WORK/text1251-20M.txt
if [ ! -f "$TEXT" ]; then
  LC_ALL=C awk 'BEGIN {
    srand(7); n = 0; col = 0
    while (n < 1048576) {
      len = 1 + int(rand() * 10)
      for (i = 0; i < len; i++) printf "%c", 224 + int(rand() * 32)
      n += len; col += len
      if (col > 70) { printf "\r\n"; n += 2; col = 0 } else { printf " "; n++; col++ }
    }
  }' | head -c 1048576 >"$WORK/chunk.txt"
  for _ in $(seq 20); do cat "$WORK/chunk.txt"; done >"$TEXT"
fi
# 20 pairs: single letters to Latin; 100 pairs: the first 80 letter pairs of the alphabet to two
# Latin letters, then the 20 letters.
latin=(a b v g d e zh z i y k l m n o p r s t u f h c ch sh sch q w x j yu ya)
: >"$WORK/twenty.tbl"
: >"$WORK/twenty.sed"
: >"$WORK/hundred.tbl"
: >"$WORK/hundred.sed"
for i in $(seq 0 79); do
  a=$(printf '\\%03o' $((0xE0 + i / 10))) b=$(printf '\\%03o' $((0xE0 + 10 + i % 10)))
  printf "${a}${b}=%s%s\r\n" "${latin[$((i / 10))]}" "${latin[$((10 + i % 10))]}" >>"$WORK/hundred.tbl"
  printf "s/${a}${b}/%s%s/g\n" "${latin[$((i / 10))]}" "${latin[$((10 + i % 10))]}" >>"$WORK/hundred.sed"
done
for i in $(seq 0 19); do
  byte=$(printf '\\%03o' $((0xE0 + i)))
  printf "${byte}=%s\r\n" "${latin[$i]}" | tee -a "$WORK/twenty.tbl" >>"$WORK/hundred.tbl"
  printf "s/${byte}/%s/g\n" "${latin[$i]}" | tee -a "$WORK/twenty.sed" >>"$WORK/hundred.sed"
done
cat "$TEXT" >/dev/null  # into the page cache

best_of() {  # shell command; prints the best wall time in seconds, or ">LIMIT" when cut off
  local best="" start end t rc
  for _ in $(seq "$RUNS"); do
    rm -f "$OUT"
    start=$(date +%s%N)
    rc=0
    timeout "$LIMIT" bash -c "$1" || rc=$?
    if [ "$rc" -eq 124 ]; then
      rm -f "$OUT"
      echo ">$LIMIT"
      return
    fi
    end=$(date +%s%N)
    t=$(((end - start) / 1000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}
row() { printf "  %-46s %10s s\n" "$1" "$2"; }

run_case() {  # name, table, text
  row "$1" "$(best_of "'$CLI' multireplace --table '$2' '$3' >'$OUT'")"
  cp "$OUT" "$WORK/mine.txt"
  if [ -n "$BEFORE" ]; then
    row "  before" "$(best_of "'$BEFORE' multireplace --table '$2' '$3' >'$OUT'")"
    if [ -f "$OUT" ]; then cmp -s "$OUT" "$WORK/mine.txt" && echo "    same output" || echo "    outputs differ"; fi
  fi
}

echo "long keys (best of $RUNS):"
run_case "3,000-byte key, absent, 1 MB" "$WORK/key3000-absent.tbl" "$WORK/a-1M.txt"
run_case "3,000-byte key rebuilt by its value, 1 MB" "$WORK/key3000-rebuilt.tbl" "$WORK/a-1M-b.txt"
run_case "3,000-byte key moved a byte at a time, 1 MB" "$WORK/key3000-moved.tbl" "$WORK/a-1M-b.txt"
run_case "100 KB key, absent, 100 KB" "$WORK/key100k-absent.tbl" "$WORK/a-100k.txt"
run_case "100 KB key moved a byte at a time, 100 KB" "$WORK/key100k-moved.tbl" "$WORK/a-100k-b.txt"
run_case "100 KB key rebuilt by its value, 100 KB" "$WORK/key100k-rebuilt.tbl" "$WORK/key100k-text.txt"

echo "many pairs on 20 MB beside one sed run:"
for n in twenty hundred; do
  run_case "tavo2-cli multireplace --table $n.tbl" "$WORK/$n.tbl" "$TEXT"
  row "sed -f $n.sed" "$(best_of "LC_ALL=C sed -f '$WORK/$n.sed' '$TEXT' >'$OUT'")"
done
rm -f "$OUT" "$WORK/mine.txt"
