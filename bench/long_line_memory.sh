#!/usr/bin/env bash
# Peak memory and time of the streaming commands on one line of 50 MB without a line break
# (words, tags and entities), and on the same text in ordinary lines for comparison.
# Run by hand: bash bench/long_line_memory.sh [tavo2-cli]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/native/tavo2-cli}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 - "$WORK" <<'PY'
import sys
unit = 'word <b>bold</b> text &amp; swordfish, '
with open(sys.argv[1] + '/line.txt', 'w') as f:
    f.write(unit * (50_000_000 // len(unit)))
with open(sys.argv[1] + '/lines.txt', 'w') as f:
    f.write((unit * 2 + '\n') * (50_000_000 // (2 * len(unit) + 1)))
PY
printf 'word=WORD\r\n' >"$WORK/w.tbl"
printf '%-34s %12s %12s\n' command "one line" "lines"
for args in "strip-html" "format left" "multireplace --table $WORK/w.tbl" "translit" "case upper" "breaks" "unescape"; do
  row=()
  for input in line lines; do
    # shellcheck disable=SC2086
    row+=("$(/usr/bin/time -f '%M KB %e s' "$CLI" $args "$WORK/$input.txt" 2>&1 >/dev/null | tail -n 1)")
  done
  printf '%-34s %12s %12s\n' "${args/$WORK\//}" "${row[0]}" "${row[1]}"
done
