#!/usr/bin/env bash
# Print preview on the test's own PDF printer: the next button's text and state page by page,
# "&1" back to the first page, the page number of the band, the zoom around a click and back,
# Escape and "&Закрыть"; screenshots of a page at zoom 1 and 3.
. "$(dirname "$0")/print_lib.sh"
print_system_start
. "$(dirname "$0")/lib.sh"
print_trap

ONE=${PRINT_MARK}_one.txt
THREE=${PRINT_MARK}_three.txt
printf 'Одна страница: one page only.\r\n' | iconv -f UTF-8 -t CP1251 >"$E2E_WORK/$ONE"
for ((i = 1; i <= 150; i++)); do printf 'Preview line %03d, строка предпросмотра\r\n' "$i"; done |
  iconv -f UTF-8 -t CP1251 >"$E2E_WORK/$THREE"
reg_delete_settings

open_preview() {  # document name
  driver command 10 >/dev/null || fail "command 10 could not be sent"
  e2e_wait_dialog "PreView: [$1] - TAVO2.962 UMO"
}

# --- one page ------------------------------------------------------------------------------
e2e_start "$ONE"
e2e_wait_for "the document is open" "[$ONE] - TAVO2.962 UMO" caption
open_preview "$ONE"
e2e_wait_for "the next button of a one-page text" "1 ||" item 102
expect_eq "the next button is greyed" 0 "$(driver enabled 102)"
expect_eq "the first-page button" "&1" "$(driver item 101)"
expect_eq "the close button" "&Закрыть" "$(driver item 1)"
expect_eq "no number with numbering off" "" "$(driver item 103)"
e2e_dialog_key Escape
e2e_wait_no_dialog
driver close >/dev/null
e2e_wait_exit

# --- three pages, numbered -------------------------------------------------------------------
e2e_start "$THREE"
e2e_wait_for "the document is open" "[$THREE] - TAVO2.962 UMO" caption
driver command 23 >/dev/null
e2e_wait_dialog "Total 3 Page(s)"
driver press 6 >/dev/null
e2e_wait_no_dialog
open_preview "$THREE"
e2e_wait_for "the next button on page 1" "1&.>>" item 102
expect_eq "the next button is enabled" 1 "$(driver enabled 102)"
expect_eq "the number of page 1" "-1-" "$(driver item 103)"
# The dialog fills the screen.
read -r left top right bottom <<<"$(driver item-rect 104)"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ $((bottom - top)) -gt $((${screen#*x} * 3 / 4)) ] || fail "the page picture is not as high as a maximised dialog's: $left $top $right $bottom on $screen"
zoom1=$(e2e_dialog_screenshot preview-page1-zoom1)
import -window root "$E2E_ARTIFACTS/preview-screen-zoom1.png"

driver press 102 >/dev/null
e2e_wait_for "the next button on page 2" "2&.>>" item 102
driver press 102 >/dev/null
e2e_wait_for "the next button on the last page" "3 ||" item 102
expect_eq "the next button is greyed on the last page" 0 "$(driver enabled 102)"
expect_eq "the number of page 3" "-3-" "$(driver item 103)"
driver press 101 >/dev/null
e2e_wait_for "back on page 1" "1&.>>" item 102
expect_eq "the next button is enabled again" 1 "$(driver enabled 102)"
expect_eq "the number of page 1 again" "-1-" "$(driver item 103)"

# A click at a quarter of the page zooms in around that point; a second click zooms out.
differs_from() {  # picture, name of the new one
  local shot
  shot=$(e2e_dialog_screenshot "$2") || return 1
  [ "$(compare -metric AE "$1" "$shot" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}
e2e_until 20 '! differs_from "$zoom1" preview-page1-again' || fail "page 1 does not look as it did before stepping"
x=$((left + (right - left) / 4))
y=$((top + (bottom - top) / 4))
xdotool mousemove "$x" "$y" click 1
e2e_until 20 'differs_from "$zoom1" preview-page1-zoom3' || fail "a click on the picture does not zoom in"
zoom3=$E2E_ARTIFACTS/preview-page1-zoom3.png
import -window root "$E2E_ARTIFACTS/preview-screen-zoom3.png"
xdotool mousemove "$((x + 40))" "$((y + 40))" click 1
e2e_until 20 '! differs_from "$zoom1" preview-page1-zoomed-out' || fail "a second click does not zoom out to the whole page"
note "screenshots: $zoom1 $zoom3 and the whole screen in preview-screen-zoom1.png, preview-screen-zoom3.png"
driver press 1 >/dev/null
e2e_wait_no_dialog
driver close >/dev/null
e2e_wait_exit
note passed
