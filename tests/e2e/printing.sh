#!/usr/bin/env bash
# Printing to a real print system: a PDF queue of a CUPS scheduler of the test's own. The
# printed PDFs are read back with pdfinfo and pdftotext: pages, their texts in order, the page
# numbers and where they stand, copies and collation, page ranges, the selection, margins too
# large for an inch of text, the page count question and "/p" on the command line.
. "$(dirname "$0")/print_lib.sh"
print_system_start
. "$(dirname "$0")/lib.sh"
print_trap

PRINT_DIALOG='Печать'
PAGE_SETUP_DIALOG='Параметры страницы'

# n lines, "Line N of page P, строка N" 50 to a page at the default font and margins.
make_text() {  # file, lines
  local i
  for ((i = 1; i <= $2; i++)); do printf 'Line %03d of the printed text, строка %d\r\n' "$i" "$i"; done |
    iconv -f UTF-8 -t CP1251 >"$1"
}

# The document's lines as UTF-8 without their breaks.
text_lines() { iconv -f CP1251 -t UTF-8 "$1" | tr -d '\r'; }

# All pages' lines in order.
pdf_all_lines() {
  local p pages
  pages=$(pdf_pages "$1")
  for ((p = 1; p <= pages; p++)); do pdf_page_lines "$1" "$p"; done
}

# Opens the print dialog with command 15 and waits for it.
open_print_dialog() {
  driver command 15 >/dev/null || fail "command 15 could not be sent"
  e2e_wait_dialog "$PRINT_DIALOG"
}

# The dialog's collate box set as wanted (it is enabled from 2 copies on).
set_collate() {  # 0 or 1
  collate_wanted=$1
  e2e_until 20 '[ "$(driver enabled 1041)" = 1 ]' || fail "the collate box stays greyed with 2 copies"
  [ "$(driver checked 1041)" = "$collate_wanted" ] || driver press 1041 >/dev/null
  e2e_until 20 '[ "$(driver checked 1041)" = "$collate_wanted" ]' || fail "the collate box does not become $1"
}

ok_print_dialog() {
  driver press 1 >/dev/null
  e2e_wait_dialog_closed "$PRINT_DIALOG"
}

# The "-1-" word's box on page 1 and the first text word's top, from pdftotext -bbox:
# "xMin xMax yMax firstTextYMin pageWidth".
number_box() {
  pdftotext -bbox -f 1 -l 1 "$1" - 2>/dev/null | awk '
    /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) }
    /<word / {
      match($0, /xMin="[0-9.]+"/); x0 = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /yMin="[0-9.]+"/); y0 = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /xMax="[0-9.]+"/); x1 = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /yMax="[0-9.]+"/); y1 = substr($0, RSTART + 6, RLENGTH - 7)
      if ($0 ~ />-1-</) { nx0 = x0; nx1 = x1; ny1 = y1 } else if (first == "") { first = y0; fx0 = x0 }
    }
    END { print nx0, nx1, ny1, first, w, fx0 }'
}

THREE=${PRINT_MARK}_three.txt
SIX=${PRINT_MARK}_six.txt
make_text "$E2E_WORK/$THREE" 150
make_text "$E2E_WORK/$SIX" 300
reg_delete_settings

# --- a 3-page text ------------------------------------------------------------------------
e2e_start "$THREE"
e2e_wait_for "the document is open" "[$THREE] - TAVO2.962 UMO" caption

driver command 23 >/dev/null
e2e_wait_dialog "Total 3 Page(s)"
expect_eq "the count question" "$(printf 'Total 3 Page(s)\nInclude Number of Pages?')" "$(driver box)"
driver press 6 >/dev/null  # Yes: numbering on
e2e_wait_no_dialog

open_print_dialog
expect_eq "the selection is not offered without one" 0 "$(driver enabled 1057)"
expect_eq "one copy" 1 "$(driver item 1154)"
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" three)
expect_eq "pages of the 3-page text" 3 "$(pdf_pages "$pdf")"
expect_eq "the pages' texts joined" "$(text_lines "$E2E_WORK/$THREE")" "$(pdf_all_lines "$pdf")"
expect_eq "a number on each page" "$(printf -- '-1-\n-2-\n-3-')" "$(pdf_numbers "$pdf")"
per_page=$(pdf_page_lines "$pdf" 1 | wc -l)
read -r nx0 nx1 ny1 first width _ <<<"$(number_box "$pdf")"
[ -n "$nx0" ] && [ -n "$first" ] || fail "no page number or no text on page 1 of $pdf"
awk -v a="$nx0" -v b="$nx1" -v w="$width" 'BEGIN { d = (a + b) / 2 - w / 2; exit !(d < 3 && d > -3) }' ||
  fail "the number -1- is not centred: $nx0..$nx1 on a page $width wide"
awk -v n="$ny1" -v t="$first" 'BEGIN { exit !(n < t && n < 72) }' ||
  fail "the number -1- is not in the top margin above the text: bottom $ny1, text from $first"
note "numbers centred: -1- at $nx0..$nx1 of $width, above the text at $first"

open_print_dialog
driver item-set 1154 2 >/dev/null
set_collate 1
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" collated)
expect_eq "two collated copies" "$(printf -- '-1-\n-2-\n-3-\n-1-\n-2-\n-3-')" "$(pdf_numbers "$pdf")"

open_print_dialog
driver item-set 1154 2 >/dev/null
set_collate 0
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" uncollated)
expect_eq "two copies, not collated" "$(printf -- '-1-\n-1-\n-2-\n-2-\n-3-\n-3-')" "$(pdf_numbers "$pdf")"
expect_eq "the second copy of page 2 is page 2" "$(pdf_page_lines "$pdf" 3)" "$(pdf_page_lines "$pdf" 4)"

# The selection: lines 10 to 12 without the last break.
start=$(head -n 9 "$E2E_WORK/$THREE" | wc -c)
end=$(($(head -n 12 "$E2E_WORK/$THREE" | wc -c) - 2))
driver select "$start" "$end" >/dev/null
e2e_wait_for "the selection" "$start $end" sel
open_print_dialog
expect_eq "the selection is offered" 1 "$(driver enabled 1057)"
driver press 1057 >/dev/null
e2e_until 20 '[ "$(driver checked 1057)" = 1 ]' || fail "the selection cannot be chosen"
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" selection)
expect_eq "pages of the selection" 1 "$(pdf_pages "$pdf")"
expect_eq "only the selection is printed" "$(text_lines "$E2E_WORK/$THREE" | sed -n 10,12p)" "$(pdf_all_lines "$pdf")"

# Margins of 100 mm left and right and 140 mm top and bottom leave less than an inch of the A4
# page across and down: none is applied, and no number either.
driver command 24 >/dev/null
e2e_wait_dialog "$PAGE_SETUP_DIALOG"
driver item-set 1155 100 item-set 1157 100 item-set 1156 140 item-set 1158 140 >/dev/null
driver press 1 >/dev/null
e2e_wait_dialog_closed "$PAGE_SETUP_DIALOG"
open_print_dialog
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" wide-margins)
expect_eq "no numbers without the margins" "" "$(pdf_numbers "$pdf" | grep -v '^none$')"
read -r _ _ _ first _ left <<<"$(number_box "$pdf")"
awk -v t="$first" -v l="$left" 'BEGIN { exit !(t < 36 && l < 36) }' ||
  fail "the text does not start at the page's corner: top $first, left $left"
expect_eq "the text of the pages without margins" "$(text_lines "$E2E_WORK/$THREE")" "$(pdf_all_lines "$pdf")"

# An empty text counts one page.
driver command 7 >/dev/null
e2e_wait_for "a new document" "[NoName] - TAVO2.962 UMO" caption
driver command 23 >/dev/null
e2e_wait_dialog "Total 1 Page(s)"
driver press 7 >/dev/null
e2e_wait_no_dialog
driver close >/dev/null
e2e_wait_exit

# --- pages 3 to 5 of a 6-page text ----------------------------------------------------------
e2e_start "$SIX"
e2e_wait_for "the document is open" "[$SIX] - TAVO2.962 UMO" caption
driver command 23 >/dev/null
e2e_wait_dialog "Total 6 Page(s)"
driver press 6 >/dev/null
e2e_wait_no_dialog
open_print_dialog
driver press 1058 >/dev/null
driver item-set 1152 3 item-set 1153 5 >/dev/null
e2e_until 20 '[ "$(driver checked 1058)" = 1 ]' || fail "a page range cannot be chosen"
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_six" range)
expect_eq "pages 3 to 5, numbered" "$(printf -- '-3-\n-4-\n-5-')" "$(pdf_numbers "$pdf")"
# Pages of the same font and margins hold as many lines as page 1 of the 3-page text.
first=$((2 * per_page + 1))
last=$((5 * per_page))
expect_eq "page 3 of the range" "$(text_lines "$E2E_WORK/$SIX" | sed -n ${first}p)" "$(pdf_page_lines "$pdf" 1 | head -1)"
expect_eq "pages 3 to 5 hold lines $first to $last" "$(text_lines "$E2E_WORK/$SIX" | sed -n ${first},${last}p)" \
  "$(pdf_all_lines "$pdf")"
driver close >/dev/null
e2e_wait_exit

# --- an OEM text prints its box drawing ----------------------------------------------------
OEM=${PRINT_MARK}_oem.txt
printf '╔════════╗\r\n║ Привет ║\r\n╚════════╝\r\nДОС-текст\r\n' | iconv -f UTF-8 -t CP866 >"$E2E_WORK/$OEM"
e2e_start "$OEM"
e2e_wait_for "the document is open" "[$OEM] - TAVO2.962 UMO" caption
driver command 17 >/dev/null
e2e_wait_for "OEM mode" "OEM (866)" status 2
open_print_dialog
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_oem" oem)
expect_eq "the OEM text's box drawing and letters" "$(iconv -f CP866 -t UTF-8 "$E2E_WORK/$OEM" | tr -d '\r')" \
  "$(pdf_all_lines "$pdf")"
driver close >/dev/null
e2e_wait_exit

# --- a KOI8-R text prints its letters --------------------------------------------------------
KOI=${PRINT_MARK}_koi8.txt
printf 'Съешь же ещё этих мягких французских булок\r\nЁЛКА и ёлка\r\n' | iconv -f UTF-8 -t KOI8-R >"$E2E_WORK/$KOI"
e2e_start "$KOI"
e2e_wait_for "the document is open" "[$KOI] - TAVO2.962 UMO" caption
driver command 18 >/dev/null
e2e_wait_for "KOI8-R mode" "KOI8 R" status 2
open_print_dialog
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_koi8" koi8)
expect_eq "the KOI8-R text's letters" "$(iconv -f KOI8-R -t UTF-8 "$E2E_WORK/$KOI" | tr -d '\r')" "$(pdf_all_lines "$pdf")"
driver close >/dev/null
e2e_wait_exit

# --- /p prints the document once it is open, and the editor stays -------------------------
e2e_start /p "$THREE"
e2e_wait_dialog "$PRINT_DIALOG"
expect_eq "the document was open before the print dialog" "[$THREE] - TAVO2.962 UMO" "$(driver caption)"
ok_print_dialog
pdf=$(print_wait_pdf "${PRINT_MARK}_three" command-line)
expect_eq "the /p printout" "$(text_lines "$E2E_WORK/$THREE")" "$(pdf_all_lines "$pdf")"
expect_eq "the editor is still open" "[$THREE] - TAVO2.962 UMO" "$(driver caption)"
driver close >/dev/null
e2e_wait_exit
note "passed (PDFs in $PRINT_OUT)"
