#!/usr/bin/env bash
# Side by side on the same generated Windows-1251 text (200 MB by default):
#   tavo2-cli convert ansi oem FILE > OUT   against   iconv -f CP1251 -t CP866 FILE > OUT
#   and against copying the file (cat FILE > OUT); then the in-memory figures of bench_convert.
# Every figure is the best of RUNS runs with the file in the page cache.
#
#   bench/compare_convert.sh            (CLI=build/native/tavo2-cli BUILD=build/bench WORK=/tmp/tavo2-bench SIZE_MB=200 RUNS=3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench}
SIZE_MB=${SIZE_MB:-200}
RUNS=${RUNS:-3}

# The tavo2-cli measured is the release build users run (build/native); the in-memory figures
# come from the bench preset.
CLI=${CLI:-$ROOT/build/native/tavo2-cli}
if [ ! -x "$CLI" ]; then
  (cd "$ROOT" && make -s native >/dev/null)
fi
if [ ! -x "$BUILD/bench_convert" ]; then
  [ -f "$BUILD/build.ninja" ] || cmake --preset bench -B "$BUILD" >/dev/null
  cmake --build "$BUILD" --target bench_convert >/dev/null
fi

mkdir -p "$WORK"
DATA=$WORK/text1251-${SIZE_MB}M.txt
OUT=$WORK/out.txt

# Russian-looking text in the letters both pages share (so iconv converts all of it): one
# pseudo-random megabyte of the shared generator, repeated.
# shellcheck source=generated_text.sh
. "$ROOT/bench/generated_text.sh"
repeat_chunk "$DATA" "$SIZE_MB"
cat "$DATA" >/dev/null  # into the page cache

# Best wall time of RUNS runs of a shell command, in seconds. OUT is removed before each run,
# so that no run pays for truncating the previous output.
best_of() {
  best_of_prepared 'rm -f "$OUT"; sync "$WORK" 2>/dev/null || true' "$1"
}

t_cli=$(best_of "'$CLI' convert ansi oem '$DATA' >'$OUT'")
cp "$OUT" "$WORK/out-cli.txt"
t_iconv=$(best_of "iconv -f CP1251 -t CP866 '$DATA' >'$OUT'")
if cmp -s "$OUT" "$WORK/out-cli.txt"; then same="identical"; else same="DIFFERENT"; fi
t_cat=$(best_of "cat '$DATA' >'$OUT'")
rm -f "$OUT" "$WORK/out-cli.txt"

row() { awk -v name="$1" -v t="$2" -v mb="$SIZE_MB" 'BEGIN { printf "  %-34s %8.3f s %9.0f MB/s\n", name, t, mb / t }'; }
echo "convert ansi oem on a ${SIZE_MB} MB Windows-1251 text (best of $RUNS):"
row "tavo2-cli convert ansi oem" "$t_cli"
row "iconv -f CP1251 -t CP866" "$t_iconv"
row "cat FILE > OUT" "$t_cat"
awk -v c="$t_cli" -v i="$t_iconv" -v k="$t_cat" 'BEGIN {
  printf "  iconv time / tavo2-cli time:  %.2f  (wanted: at least 3)\n", i / c
  printf "  tavo2-cli time / cat time:    %.2f  (wanted: at most 2)\n", c / k
}'
echo "  tavo2-cli and iconv output: $same"
echo
echo "in memory (bench_convert, 16 MB buffer):"
"$BUILD/bench_convert" --benchmark_min_time=0.5 2>/dev/null | grep '^BM_' |
  awk '{ printf "  %-40s %s\n", $1, $NF }'
