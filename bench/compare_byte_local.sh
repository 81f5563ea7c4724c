#!/usr/bin/env bash
# The byte-local commands side by side with convert, iconv and cat on the same generated
# Windows-1251 text (200 MB): wall time (best of RUNS) and the largest resident memory of a run,
# which for a streaming command stays a few MB whatever the size of the input. BEFORE=path/to/an
# older tavo2-cli adds its row under each command.
#
#   bench/compare_byte_local.sh      (CLI=build/native/tavo2-cli WORK=/tmp/tavo2-bench SIZE_MB=200 RUNS=3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench}
SIZE_MB=${SIZE_MB:-200}
RUNS=${RUNS:-3}
CLI=${CLI:-$ROOT/build/native/tavo2-cli}
if [ ! -x "$CLI" ]; then
  (cd "$ROOT" && make -s native >/dev/null)
fi
mkdir -p "$WORK"
OUT=$WORK/out-byte-local.txt
source "$ROOT/bench/generated_text.sh"  # CHUNK and repeat_chunk
TEXT=$WORK/text1251-${SIZE_MB}M.txt
repeat_chunk "$TEXT" "$SIZE_MB"
cat "$TEXT" >/dev/null  # into the page cache

measure() {  # name, command: prints a row with the best time and its memory
  local best="" mem="" t m
  for _ in $(seq "$RUNS"); do
    rm -f "$OUT"
    read -r t m < <( { /usr/bin/time -f "%e %M" bash -c "$2" >/dev/null; } 2>&1 | tail -1)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; mem=$m; fi
  done
  awk -v name="$1" -v t="$best" -v m="$mem" -v mb="$SIZE_MB" -v base="${BASE:-$best}" \
    'BEGIN { printf "  %-34s %7.2f s %8.0f MB/s %7.1f MB resident %6.2f x convert\n", name, t, mb / (t > 0 ? t : 0.005), m / 1024, t / (base > 0 ? base : 0.005) }'
  LAST=$best
}

echo "byte-local commands, ${SIZE_MB} MB of Windows-1251 text (best of $RUNS):"
measure "tavo2-cli convert ansi oem" "'$CLI' convert ansi oem '$TEXT' >'$OUT'"
BASE=$LAST
for command in "case upper" "case title" "retype en-ru" "translit" "unescape" "breaks" "fido ansi" "koi8-retype"; do
  measure "tavo2-cli $command" "'$CLI' $command '$TEXT' >'$OUT'"
  if [ -n "${BEFORE:-}" ]; then measure "  before: $command" "'$BEFORE' $command '$TEXT' >'$OUT'"; fi
done
measure "iconv -f cp1251 -t cp866" "iconv -f cp1251 -t cp866 '$TEXT' >'$OUT'"
measure "cat" "cat '$TEXT' >'$OUT'"
rm -f "$OUT"
