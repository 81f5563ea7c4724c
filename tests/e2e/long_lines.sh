#!/usr/bin/env bash
# Lines the text control would lay out for minutes, as a user meets them: a file dropped on the
# editor over a changed letter (its save question answered «Нет») is refused at once, with a box
# naming the line, and the letter stays as it was. Without word wrap that is a line of 300 KB of real prose (the Russian manual
# pages made one line) and a shorter line with a tab far out; with word wrap on, the line with
# the tab opens whole, and word wrap then stays on when asked to go off.
. "$(dirname "$0")/lib.sh"
# shellcheck source=../../bench/real_prose_text.sh
. "$E2E_ROOT/bench/real_prose_text.sh"

reg_delete_settings
letter=$E2E_WORK/letter.txt
printf 'Письмо\r\n' | iconv -f UTF-8 -t CP1251 >"$letter"
real_prose_text "$E2E_WORK/prose.txt" 1 || fail "no real prose to make the lines of"
long=$E2E_WORK/long-line.txt
tr '\r\n\t' '   ' <"$E2E_WORK/prose.txt" | head -c 307200 >"$long"
# 250,000 characters of the same prose in capitals, then a tab: within 256 KB, but far out.
tabbed=$E2E_WORK/far-tab.txt
{ head -c 250000 "$long" | iconv -f CP1251 -t UTF-8 | tr '[:lower:]' '[:upper:]' | iconv -f UTF-8 -t CP1251
  printf '\tКОНЕЦ' | iconv -f UTF-8 -t CP1251; } >"$tabbed"

e2e_start "$(winpath "$letter")"
e2e_type "A"
letter_text='AПисьмо\r\n'
e2e_wait_for "the typed letter" "$letter_text" text
letter_caption='[letter.txt] - TAVO2.962 UMO'

# Dropped on the editor: the box comes at once (well within the wait), the letter stays.
refused() {  # file, what the box says after the file's name
  local file=$1 said started expected
  driver drop 1 "$(winpath "$file")" >/dev/null
  # The changed letter is asked about first; «Нет» lets the file be read.
  e2e_wait_for "the save question" "TAVO2
Save changes to $(e2e_escaped "$(winpath "$letter")")?" box
  started=$(e2e_now_ms)
  driver press 7
  e2e_until "$E2E_WAIT_S" '[ "$(driver box 2>/dev/null | head -n 1)" = TAVO2 ]' ||
    fail "no box after dropping $(basename "$file"): $(driver others 2>&1)"
  said=$(driver box)
  note "$(basename "$file"): the box after $(($(e2e_now_ms) - started)) ms: ${said//$'\n'/ | }"
  expected="TAVO2"$'\n'"$(e2e_escaped "$(winpath "$file")"):\\rФайл не открыт: $2"
  [ "${said:0:${#expected}}" = "$expected" ] || fail "the box for $(basename "$file") says «$said»"
  e2e_dialog_screenshot "long-lines-$(basename "$file" .txt)" >/dev/null
  driver press 1
  e2e_wait_no_dialog
  expect_eq "the letter after $(basename "$file")" "$letter_text" "$(driver text)"
  expect_eq "the caption after $(basename "$file")" "$letter_caption" "$(driver caption)"
  expect_eq "the modified flag after $(basename "$file")" 1 "$(driver modified)"
}
nb=$'\xc2\xa0'  # the box groups digits with no-break spaces
refused "$long" "строка 1 длиной 307${nb}200 символов слишком длинна"
refused "$tabbed" "в строке 1 знак табуляции стоит после 250${nb}000 символов"

# With word wrap on, the line with the tab opens whole.
e2e_key ctrl+w
e2e_until 20 '[ "$(reg_query_value WW)" = "REG_DWORD 0x0" ]' || fail "word wrap did not go on: $(reg_query_value WW)"
e2e_type "B"
driver drop 1 "$(winpath "$tabbed")" >/dev/null
e2e_wait_for "the save question" "TAVO2
Save changes to $(e2e_escaped "$(winpath "$letter")")?" box
driver press 7
e2e_wait_for "the caption of the line with the tab" "[far-tab.txt] - TAVO2.962 UMO" caption
e2e_until "$E2E_WAIT_S" '[ "$(driver length)" = "$(stat -c %s "$tabbed")" ]' ||
  fail "the line with the tab is not all in: $(driver length) of $(stat -c %s "$tabbed")"
expect_eq "its code page" "ANSI (1251)" "$(driver status 2)"
expect_eq "its bytes (md5 of their hex)" "$(od -An -v -tx1 "$tabbed" | tr -d ' \n' | md5sum | cut -d' ' -f1)" \
  "$(driver bytes | tr -d '\r\n' | md5sum | cut -d' ' -f1)"

# Word wrap is not turned off under that line.
e2e_key ctrl+w
e2e_until "$E2E_WAIT_S" '[ "$(driver box 2>/dev/null | head -n 1)" = TAVO2 ]' || fail "no box at Ctrl+W"
said=$(driver box)
case "$said" in
  "TAVO2"$'\n'"Перенос слов не выключен: в строке 1 знак табуляции стоит после 250${nb}000 символов"*) ;;
  *) fail "the box at Ctrl+W says «$said»" ;;
esac
driver press 1
e2e_wait_no_dialog
expect_eq "word wrap after Ctrl+W" "REG_DWORD 0x0" "$(reg_query_value WW)"
expect_eq "the text after Ctrl+W" "$(stat -c %s "$tabbed")" "$(driver length)"

driver close >/dev/null
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
