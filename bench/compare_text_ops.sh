#!/usr/bin/env bash
# Side by side on the same generated Windows-1251 text as compare_convert.sh (20 MB, and 200 MB
# for the linearity of multireplace):
#   tavo2-cli multireplace with a 20-pair table   against   one sed run with the same 20 s///g
#   tavo2-cli multireplace with a 100-pair table  against   one sed run with the same 100 s///g
#   tavo2-cli multireplace on 10 times the text   (linear: at most 12 times the time)
#   tavo2-cli format left --right 80              against   fmt -w 80
#   tavo2-cli strip-html [--keep-links]           against   sed 's/<[^>]*>/ /g' and cat   (on an HTML form of the text)
# Every figure is the best of RUNS runs with the files in the page cache. BEFORE=path/to/an/older
# tavo2-cli times it beside every tavo2-cli row, in the same run.
#
#   bench/compare_text_ops.sh        (CLI=build/native/tavo2-cli WORK=/tmp/tavo2-bench SIZE_MB=20 RUNS=3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench}
SIZE_MB=${SIZE_MB:-20}
BIG_MB=$((SIZE_MB * 10))
RUNS=${RUNS:-3}
BEFORE=${BEFORE:-}

# The release build users run.
CLI=${CLI:-$ROOT/build/native/tavo2-cli}
if [ ! -x "$CLI" ]; then
  (cd "$ROOT" && make -s native >/dev/null)
fi
mkdir -p "$WORK"
OUT=$WORK/out.txt

source "$ROOT/bench/generated_text.sh"  # CHUNK and repeat_chunk
TEXT=$WORK/text1251-${SIZE_MB}M.txt
BIG=$WORK/text1251-${BIG_MB}M.txt
repeat_chunk "$TEXT" "$SIZE_MB"
repeat_chunk "$BIG" "$BIG_MB"

# The HTML form: some words in <b> or links, an entity now and then, <br> before each line break.
HTML=$WORK/text1251-${SIZE_MB}M.html
if [ ! -f "$HTML" ]; then
  LC_ALL=C awk 'BEGIN { srand(11) } {
    sub(/\r$/, "")
    out = ""
    for (i = 1; i <= NF; i++) {
      w = $i; r = int(rand() * 16)
      if (r == 0) w = "<b>" w "</b>"
      else if (r == 1) w = "<a href=\"page" i ".htm\">" w "</a>"
      else if (r == 2) w = w " &amp;"
      out = out (i > 1 ? " " : "") w
    }
    printf "%s<br>\r\n", out
  }' "$TEXT" >"$HTML"
fi

# The 20 pairs: the letters а to у to their Latin transliteration; the same as sed expressions.
TABLE=$WORK/twenty.tbl
SED=$WORK/twenty.sed
latin=(a b v g d e zh z i y k l m n o p r s t u)
: >"$TABLE"
: >"$SED"
for i in $(seq 0 19); do
  byte=$(printf '\\%03o' $((0xE0 + i)))
  printf "${byte}=%s\r\n" "${latin[$i]}" >>"$TABLE"
  printf "s/${byte}/%s/g\n" "${latin[$i]}" >>"$SED"
done
# The 100 pairs: every byte 0x80-0xE3 to a three-byte Latin name; the same as 100 sed
# expressions.
TABLE100=$WORK/hundred.tbl
SED100=$WORK/hundred.sed
: >"$TABLE100"
: >"$SED100"
for i in $(seq 0 99); do
  byte=$(printf '\\%03o' $((0x80 + i)))
  name=$(printf 'q%02d' "$i")
  printf "${byte}=%s\r\n" "$name" >>"$TABLE100"
  printf "s/${byte}/%s/g\n" "$name" >>"$SED100"
done
cat "$TEXT" "$BIG" "$HTML" >/dev/null  # into the page cache

best_of() {  # shell command; prints the best wall time in seconds
  best_of_prepared 'rm -f "$OUT"' "$1"
}
same() { cmp -s "$1" "$2" && echo "identical output" || echo "outputs differ"; }
row() { awk -v name="$1" -v t="$2" -v mb="$3" 'BEGIN { printf "  %-44s %8.3f s %8.1f MB/s\n", name, t, mb / t }'; }
# With BEFORE: the older build's time for the same arguments, and whether its output is the same.
before_row() {  # name, arguments after the program, megabytes
  [ -n "$BEFORE" ] || return 0
  cp "$OUT" "$WORK/mine-before-check.txt" 2>/dev/null || true
  local t
  t=$(best_of "'$BEFORE' $2 >'$OUT'")
  row "  before: $1" "$t" "$3"
  cmp -s "$OUT" "$WORK/mine-before-check.txt" && echo "    same output as before" || echo "    outputs differ from before"
  rm -f "$WORK/mine-before-check.txt"
}

echo "multireplace, 20 pairs, ${SIZE_MB} MB (best of $RUNS):"
t_mr=$(best_of "'$CLI' multireplace --table '$TABLE' '$TEXT' >'$OUT'"); cp "$OUT" "$WORK/mine.txt"
t_sed=$(best_of "LC_ALL=C sed -f '$SED' '$TEXT' >'$OUT'")
row "tavo2-cli multireplace --table twenty.tbl" "$t_mr" "$SIZE_MB"
row "sed -f twenty.sed (20 s///g)" "$t_sed" "$SIZE_MB"
echo "  $(same "$OUT" "$WORK/mine.txt"); tavo2-cli/sed time: $(awk -v a="$t_mr" -v b="$t_sed" 'BEGIN { printf "%.2f", a / b }')"
cp "$WORK/mine.txt" "$OUT"; before_row "multireplace twenty.tbl" "multireplace --table '$TABLE' '$TEXT'" "$SIZE_MB"
t_big=$(best_of "'$CLI' multireplace --table '$TABLE' '$BIG' >'$OUT'")
row "tavo2-cli multireplace, ${BIG_MB} MB" "$t_big" "$BIG_MB"
echo "  10 times the text: $(awk -v a="$t_big" -v b="$t_mr" 'BEGIN { printf "%.2f", a / b }') times the time (at most 12 wanted)"

echo "multireplace, 100 pairs, ${SIZE_MB} MB:"
t_mr100=$(best_of "'$CLI' multireplace --table '$TABLE100' '$TEXT' >'$OUT'"); cp "$OUT" "$WORK/mine.txt"
t_sed100=$(best_of "LC_ALL=C sed -f '$SED100' '$TEXT' >'$OUT'")
row "tavo2-cli multireplace --table hundred.tbl" "$t_mr100" "$SIZE_MB"
row "sed -f hundred.sed (100 s///g)" "$t_sed100" "$SIZE_MB"
echo "  $(same "$OUT" "$WORK/mine.txt"); tavo2-cli/sed time: $(awk -v a="$t_mr100" -v b="$t_sed100" 'BEGIN { printf "%.2f", a / b }')"
cp "$WORK/mine.txt" "$OUT"; before_row "multireplace hundred.tbl" "multireplace --table '$TABLE100' '$TEXT'" "$SIZE_MB"

echo "format left --right 80 against fmt -w 80, ${SIZE_MB} MB:"
t_fmt_mine=$(best_of "'$CLI' format left --right 80 '$TEXT' >'$OUT'")
row "tavo2-cli format left --right 80" "$t_fmt_mine" "$SIZE_MB"
before_row "format left --right 80" "format left --right 80 '$TEXT'" "$SIZE_MB"
t_fmt=$(best_of "fmt -w 80 '$TEXT' >'$OUT'")
row "fmt -w 80" "$t_fmt" "$SIZE_MB"
echo "  tavo2-cli/fmt time: $(awk -v a="$t_fmt_mine" -v b="$t_fmt" 'BEGIN { printf "%.2f", a / b }')"

html_mb=$(awk -v b="$(stat -c %s "$HTML")" 'BEGIN { printf "%.1f", b / 1048576 }')
echo "strip-html against sed 's/<[^>]*>/ /g', ${html_mb} MB of HTML:"
t_strip=$(best_of "'$CLI' strip-html '$HTML' >'$OUT'")
row "tavo2-cli strip-html" "$t_strip" "$html_mb"
before_row "strip-html" "strip-html '$HTML'" "$html_mb"
t_strip_links=$(best_of "'$CLI' strip-html --keep-links '$HTML' >'$OUT'")
row "tavo2-cli strip-html --keep-links" "$t_strip_links" "$html_mb"
before_row "strip-html --keep-links" "strip-html --keep-links '$HTML'" "$html_mb"
t_sed_html=$(best_of "LC_ALL=C sed 's/<[^>]*>/ /g' '$HTML' >'$OUT'")
t_cat_html=$(best_of "cat '$HTML' >'$OUT'")
row "cat (the copy floor)" "$t_cat_html" "$html_mb"
row "sed 's/<[^>]*>/ /g'" "$t_sed_html" "$html_mb"
echo "  tavo2-cli/sed time: $(awk -v a="$t_strip" -v b="$t_sed_html" 'BEGIN { printf "%.2f", a / b }'), with links $(awk -v a="$t_strip_links" -v b="$t_sed_html" 'BEGIN { printf "%.2f", a / b }')"
rm -f "$OUT" "$WORK/mine.txt"
