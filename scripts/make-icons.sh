#!/usr/bin/env bash
# Draws the editor's icons with ImageMagick and writes them to resources/*.ico:
#   tavo2.ico     program icon, 48, 32 and 16 pixels: a page of text with two arrows that swap
#                 (text that moves between code pages)
#   textfile.ico  16 pixels: a page with lines of text
#   htmlfile.ico  16 pixels: a page with a blue "</>" tag
# Each size is drawn on its own pixel grid rather than scaled, so that the small ones stay sharp.
# The .ico files are committed; run this again only when the drawing changes.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/resources
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

OUTLINE='#404040'
PAPER='#ffffff'
FOLD='#c8c8c8'
INK='#7a7a7a'

# A page in an n x n square: body with its top right corner folded, scaled from a 16-pixel
# design by s. Prints the ImageMagick draw primitives.
page() {
  local s=$1
  local l=$((2 * s)) t=$((0 * s)) r=$((13 * s)) b=$((15 * s)) f=$((4 * s)) w=$(((s + 1) / 2))
  printf "fill '%s' stroke '%s' stroke-width %s " "$PAPER" "$OUTLINE" "$w"
  printf "polygon %s,%s %s,%s %s,%s %s,%s %s,%s " $l $t $((r - f)) $t $r $((t + f)) $r $b $l $b
  printf "fill '%s' polygon %s,%s %s,%s %s,%s " "$FOLD" $((r - f)) $t $((r - f)) $((t + f)) $r $((t + f))
}

# Lines of text on the page, from row y0 every 2 pixels (16-pixel design), count of them.
lines() {
  local s=$1 y0=$2 count=$3 i y
  printf "stroke '%s' stroke-width %s fill none " "$INK" "$s"
  for ((i = 0; i < count; i++)); do
    y=$(((y0 + 2 * i) * s + s / 2))
    printf "line %s,%s %s,%s " $((4 * s)) $y $((11 * s - 1)) $y
  done
}

draw() {  # size, file, primitives...
  local size=$1 file=$2
  shift 2
  convert -size "${size}x${size}" xc:none -strokewidth 1 +antialias -draw "$*" "PNG32:$file"
}

# Program icon: the page, three lines, and two arrows (red to the right above, blue to the
# left below) across its lower half.
program() {
  local size=$1 s=$(($1 / 16))
  local y1=$((10 * s)) y2=$((13 * s)) a=$((2 * s)) x0=$((1 * s)) x1=$((14 * s))
  draw "$size" "$WORK/program$size.png" \
    "$(page $s)" "$(lines $s 4 3)" \
    "stroke '#c00000' stroke-width $s fill '#c00000'" \
    "line $x0,$y1 $((x1 - a)),$y1 polygon $x1,$y1 $((x1 - a)),$((y1 - a)) $((x1 - a)),$((y1 + a))" \
    "stroke '#0040c0' fill '#0040c0'" \
    "line $((x0 + a)),$y2 $x1,$y2 polygon $x0,$y2 $((x0 + a)),$((y2 - a)) $((x0 + a)),$((y2 + a))"
}

program 16
program 32
program 48
convert "$WORK/program16.png" "$WORK/program32.png" "$WORK/program48.png" "$OUT/tavo2.ico"

draw 16 "$WORK/text.png" "$(page 1)" "$(lines 1 4 5)"
convert "$WORK/text.png" "$OUT/textfile.ico"

draw 16 "$WORK/html.png" "$(page 1)" "$(lines 1 4 1)" \
  "stroke '#0040c0' stroke-width 1 fill none" \
  "polyline 6,7 3,10 6,13 polyline 10,7 13,10 10,13 line 9,7 7,13"
convert "$WORK/html.png" "$OUT/htmlfile.ico"

identify "$OUT"/tavo2.ico "$OUT"/textfile.ico "$OUT"/htmlfile.ico
