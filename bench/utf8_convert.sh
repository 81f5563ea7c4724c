#!/usr/bin/env bash
# tavo2-cli convert from and to UTF-8 beside iconv and cat on the same 200 MB of real Russian
# text: the Russian manual pages of manpages-ru (installed by scripts/setup.sh), the characters
# Windows-1251 lacks left out, repeated to 200 MB. Best of five runs each, the output to a file
# on the same disk as the input.
# Run by hand: bash bench/utf8_convert.sh [tavo2-cli] [MB]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/native/tavo2-cli}
MB=${2:-200}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/utf8-convert.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
find /usr/share/man/ru -type f -name '*.gz' | sort | xargs gzip -dc 2>/dev/null | iconv -c -f UTF-8 -t CP1251 |
  iconv -f CP1251 -t UTF-8 >"$WORK/seed"
: >"$WORK/utf8"
while [ "$(stat -c %s "$WORK/utf8")" -lt $((MB << 20)) ]; do cat "$WORK/seed" >>"$WORK/utf8"; done
truncate -s $((MB << 20)) "$WORK/utf8"
# A cut at the end may have split a letter: the last line goes.
sed -i '$d' "$WORK/utf8"
iconv -f UTF-8 -t CP1251 "$WORK/utf8" >"$WORK/ansi"

best() {  # best wall time of five runs of the command, in seconds
  local best=999999
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$WORK/out"
    end=$(date +%s.%N)
    best=$(echo "if ($end - $start < $best) $end - $start else $best" | bc -l)
  done
  printf '%.3f' "$best"
}

printf 'input: %s MB of UTF-8, %s MB in 1251, %s%% of its bytes beyond ASCII\n' "$(($(stat -c %s "$WORK/utf8") >> 20))" \
  "$(($(stat -c %s "$WORK/ansi") >> 20))" "$(LC_ALL=C tr -d '\000-\177' <"$WORK/ansi" | wc -c | awk -v n="$(stat -c %s "$WORK/ansi")" '{printf "%d", 100 * $1 / n}')"
printf '%-22s %10s %10s %10s\n' direction tavo2-cli iconv cat
t1=$(best "$CLI" convert utf8 ansi "$WORK/utf8"); cmp -s "$WORK/out" "$WORK/ansi" || echo "utf8 -> ansi differs from iconv"
i1=$(best iconv -f UTF-8 -t CP1251 "$WORK/utf8")
c1=$(best cat "$WORK/utf8")
printf '%-22s %10s %10s %10s\n' "utf8 -> ansi" "$t1" "$i1" "$c1"
t2=$(best "$CLI" convert ansi utf8 "$WORK/ansi"); cmp -s "$WORK/out" "$WORK/utf8" || echo "ansi -> utf8 differs from the input"
i2=$(best iconv -f CP1251 -t UTF-8 "$WORK/ansi")
c2=$(best cat "$WORK/ansi")
printf '%-22s %10s %10s %10s\n' "ansi -> utf8" "$t2" "$i2" "$c2"
