#!/usr/bin/env bash
# Peak memory and time of the whole-text commands of tavo2-cli on one large input each, side by
# side with the tools people use instead, and (with BEFORE=path) with another build of
# tavo2-cli. Peak memory is the maximum resident set size that /usr/bin/time reports; times
# are the best of RUNS runs with the input in the page cache.
#
#   bench/memory_whole_text.sh      (CLI=build/native/tavo2-cli BEFORE= WORK=/tmp/tavo2-bench SIZE_MB=200 RUNS=3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${CLI:-$ROOT/build/native/tavo2-cli}
BEFORE=${BEFORE:-}
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench}
SIZE_MB=${SIZE_MB:-200}
RUNS=${RUNS:-3}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time: scripts/setup.sh)" >&2; exit 1; }
[ -x "$CLI" ] || (cd "$ROOT" && make -s native >/dev/null)
mkdir -p "$WORK"
OUT=$WORK/mem-out.txt

# One pseudo-random megabyte of each kind, repeated: Windows-1251 words in lines ending in
# 13, 10; the same as HTML (tags, links, entities, <br>); the same with quoted-printable escapes.
make_chunks() {  # (head ends each pipe early: its writer's SIGPIPE is no failure)
  set +o pipefail
  LC_ALL=C awk 'BEGIN {
    srand(7); n = 0; col = 0
    while (n < 1048576) {
      len = 1 + int(rand() * 10)
      for (i = 0; i < len; i++) printf "%c", (rand() < 0.1 ? 97 + int(rand() * 26) : 224 + int(rand() * 32))
      n += len; col += len
      if (col > 70) { printf "\r\n"; n += 2; col = 0 } else { printf " "; n++; col++ }
    }
  }' | head -c 1048576 >"$WORK/mem-chunk.txt"
  LC_ALL=C awk 'BEGIN { srand(11) } {
    sub(/\r$/, ""); out = ""
    for (i = 1; i <= NF; i++) {
      w = $i; r = int(rand() * 16)
      if (r == 0) w = "<b>" w "</b>"; else if (r == 1) w = "<a href=\"p" i ".htm\">" w "</a>"; else if (r == 2) w = w " &amp;"
      out = out (i > 1 ? " " : "") w
    }
    printf "%s<br>\r\n", out
  }' "$WORK/mem-chunk.txt" | head -c 1048576 >"$WORK/mem-chunk.html"
  LC_ALL=C awk 'BEGIN { srand(13); for (b = 0; b < 256; b++) hex[sprintf("%c", b)] = sprintf("=%02X", b) } {
    out = ""
    for (i = 1; i <= length($0); i++) { c = substr($0, i, 1); out = out (c > "\177" && rand() < 0.5 ? hex[c] : c) }
    printf "%s\n", out
  }' "$WORK/mem-chunk.txt" | head -c 1048576 >"$WORK/mem-chunk.qp"
  set -o pipefail
}
repeat_chunk() {  # chunk, file
  [ -f "$2" ] && [ "$(stat -c %s "$2")" -eq $((SIZE_MB * 1048576)) ] && return
  for _ in $(seq "$SIZE_MB"); do cat "$1"; done >"$2"
}
[ -f "$WORK/mem-chunk.qp" ] || make_chunks
TEXT=$WORK/mem-${SIZE_MB}M.txt
HTML=$WORK/mem-${SIZE_MB}M.html
QP=$WORK/mem-${SIZE_MB}M.qp
repeat_chunk "$WORK/mem-chunk.txt" "$TEXT"
repeat_chunk "$WORK/mem-chunk.html" "$HTML"
repeat_chunk "$WORK/mem-chunk.qp" "$QP"
printf 'colour=color\r\n\xe0=a\r\n' >"$WORK/mem.tbl"

# "seconds peak-MB" of a shell command: the best time and the largest peak of RUNS runs.
measure() {
  local best="" peak=0 line t m
  for _ in $(seq "$RUNS"); do
    rm -f "$OUT"
    /usr/bin/time -o "$WORK/mem-time" -f '%e %M' bash -c "$1" 2>/dev/null || true
    line=$(tail -1 "$WORK/mem-time")
    t=${line% *}; m=${line#* }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    [ "$m" -gt "$peak" ] && peak=$m
  done
  awk -v t="$best" -v m="$peak" 'BEGIN { printf "%.2f %.0f", t, m / 1024 }'
}
row() {  # name, input, command (CLI stands for the program)
  local now before="" ratio
  now=$(measure "${3//CLI/\'$CLI\'}")
  [ -n "$BEFORE" ] && before=$(measure "${3//CLI/\'$BEFORE\'}")
  ratio=$(awk -v m="${now#* }" -v s="$(stat -c %s "$2")" 'BEGIN { printf "%.2f", m * 1048576 / s }')
  if [ -n "$BEFORE" ]; then
    printf '| %s | %s s, %s MB | %s s, %s MB | %s |\n' "$1" "${before% *}" "${before#* }" "${now% *}" "${now#* }" "$ratio"
  else
    printf '| %s | %s s, %s MB | %s |\n' "$1" "${now% *}" "${now#* }" "$ratio"
  fi
}
cat "$TEXT" "$HTML" "$QP" >/dev/null

echo "inputs of $SIZE_MB MB; best time of $RUNS runs, largest peak resident memory"
if [ -n "$BEFORE" ]; then
  echo "| command | before | now | now peak / input |"
  echo "|---|---|---|---|"
else
  echo "| command | time, peak | peak / input |"
  echo "|---|---|---|"
fi
row "strip-html" "$HTML" "CLI strip-html '$HTML' >'$OUT'"
row "translit" "$TEXT" "CLI translit '$TEXT' >'$OUT'"
row "unescape" "$QP" "CLI unescape '$QP' >'$OUT'"
row "breaks" "$TEXT" "CLI breaks '$TEXT' >'$OUT'"
row "case upper" "$TEXT" "CLI case upper '$TEXT' >'$OUT'"
row "format left --right 80" "$TEXT" "CLI format left --right 80 '$TEXT' >'$OUT'"
row "format left --ignore-breaks" "$TEXT" "CLI format left --ignore-breaks '$TEXT' >'$OUT'"
row "rtf (not RTF: passes)" "$TEXT" "CLI rtf '$TEXT' >'$OUT'"
row "multireplace, 2 pairs" "$TEXT" "CLI multireplace --table '$WORK/mem.tbl' '$TEXT' >'$OUT'"
cp "$TEXT" "$WORK/mem-inplace.txt"
row "translit --in-place" "$TEXT" "CLI translit --in-place '$WORK/mem-inplace.txt'"
rm -f "$WORK/mem-inplace.txt"
echo
echo "| other tool | time, peak | peak / input |"
echo "|---|---|---|"
other() {  # name, input, command
  local m
  m=$(measure "$3")
  printf '| %s | %s s, %s MB | %s |\n' "$1" "${m% *}" "${m#* }" \
    "$(awk -v m="${m#* }" -v s="$(stat -c %s "$2")" 'BEGIN { printf "%.2f", m * 1048576 / s }')"
}
other "cat" "$TEXT" "cat '$TEXT' >'$OUT'"
other "sed 's/<[^>]*>/ /g' (HTML)" "$HTML" "LC_ALL=C sed 's/<[^>]*>/ /g' '$HTML' >'$OUT'"
other "iconv -f CP1251 -t CP866" "$TEXT" "iconv -f CP1251 -t CP866 '$TEXT' >'$OUT'"
other "fmt -w 80" "$TEXT" "fmt -w 80 '$TEXT' >'$OUT'"
rm -f "$OUT"
