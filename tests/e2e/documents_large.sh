#!/usr/bin/env bash
# Long texts that go as a whole — another file opened over one, New, a mode switch, "-> OEM" of
# the whole text and its Ctrl+Z, a letter, Enter or a paste over all of it — leave with their
# control window, and a new one takes its place: the same place and size, the keys and the
# focus, the new text read in the right mode.
. "$(dirname "$0")/lib.sh"

reg_delete_settings

# About 150 KB of Russian lines in each file; box drawing only in the DOS 866 one (Windows-1251
# has none).
ansi="$E2E_WORK/long-ansi.txt"
oem="$E2E_WORK/long-oem.txt"
for i in $(seq 1 2400); do printf 'Съешь же ещё этих мягких французских булок, да выпей чаю %d\r\n' "$i"; done |
  iconv -f UTF-8 -t CP1251 >"$ansi"
for i in $(seq 1 2200); do printf 'Съешь же ещё этих мягких булок, да выпей чаю. ║ ░ ┤ %d\r\n' "$i"; done |
  iconv -f UTF-8 -t CP866 >"$oem"

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
hex_in() { printf '%s' "$2" | iconv -f UTF-8 -t "$1" | od -An -tx1 | tr -d ' \n'; }
sum_of() { md5sum | cut -d' ' -f1; }
# Waits until the text, written in a code page, has the bytes given in hexadecimal.
wait_for_bytes() {  # what, expected hex, code page
  local want got page=$3
  want=$(printf '%s' "$2" | sum_of)
  e2e_until 60 'got=$(driver bytes-cp "$page" | tr -d "\r\n" | sum_of); [ "$got" = "$want" ]' && return 0
  fail "$1: the text's bytes in code page $3 are not the expected ones"
}

e2e_start "$(winpath "$ansi")"
expect_eq "caption" "[long-ansi.txt] - TAVO2.962 UMO" "$(driver caption)"
e2e_wait_for "mode of the Windows-1251 file" "ANSI (1251)" status 2
wait_for_bytes "the Windows-1251 file" "$(hex_of "$ansi")" 1251
children=$(driver children)
expect_eq "one text control among the children" 1 "$(grep -c '^RICHEDIT' <<<"$children")"

# Ctrl+O: the DOS 866 file replaces the long text.
e2e_key ctrl+o
driver file-dialog "$(winpath "$oem")" 0 || fail "the Open dialog could not be answered"
e2e_wait_for "caption after opening the DOS 866 file" "[long-oem.txt] - TAVO2.962 UMO" caption
e2e_wait_for "mode of the DOS 866 file" "OEM (866)" status 2
wait_for_bytes "the DOS 866 file" "$(hex_of "$oem")" 866
expect_eq "the children after the new control took the old one's place" "$children" "$(driver children)"

# The new control takes the keys: Russian letters typed at the end are DOS 866 bytes.
e2e_key ctrl+End
e2e_type 'Ёж'
wait_for_bytes "the letters typed into the new control" "$(hex_of "$oem")$(hex_in CP866 'Ёж')" 866
size=$(stat -c %s "$oem")
e2e_wait_for "the caret after the typed letters" "$((size + 2)) $((size + 2))" sel
note "screenshot: $(e2e_screenshot documents-large-oem)"

# New (File menu), and No to the question: the long text goes, the empty control still takes the keys.
driver command 7 >/dev/null
e2e_wait_dialog TAVO2
driver press 7
e2e_wait_for "caption of the new document" "[NoName] - TAVO2.962 UMO" caption
e2e_wait_for "the new document's text" '' text
e2e_type 'да'
e2e_wait_for "letters typed into the new document" 'да' text
expect_eq "the children after New" "$children" "$(driver children)"

# A mode switch of a long text: the same bytes, read in the other code page.
e2e_key ctrl+o
e2e_wait_dialog TAVO2
driver press 7
driver file-dialog "$(winpath "$ansi")" 0 || fail "the Open dialog could not be answered"
e2e_wait_for "caption after reopening the Windows-1251 file" "[long-ansi.txt] - TAVO2.962 UMO" caption
e2e_wait_for "mode after reopening" "ANSI (1251)" status 2
e2e_key ctrl+F2
e2e_wait_for "mode after Ctrl+F2" "OEM (866)" status 2
wait_for_bytes "the text shown as DOS 866" "$(hex_of "$ansi")" 866
e2e_key shift+F2
e2e_wait_for "mode after Shift+F2" "ANSI (1251)" status 2

# "-> OEM" of the whole text, and Ctrl+Z: both replace it all.
driver command 30 >/dev/null
e2e_wait_for "mode after -> OEM" "OEM (866)" status 2
iconv -f CP1251 -t CP866 "$ansi" >"$E2E_WORK/converted.txt"
wait_for_bytes "the text converted to DOS 866" "$(hex_of "$E2E_WORK/converted.txt")" 866
e2e_key ctrl+z
e2e_wait_for "mode after Ctrl+Z" "ANSI (1251)" status 2
wait_for_bytes "the Windows-1251 bytes back" "$(hex_of "$ansi")" 1251
expect_eq "the children after the conversions" "$children" "$(driver children)"
e2e_key ctrl+Home
e2e_type 'ы'
wait_for_bytes "a letter typed after the conversions" "$(hex_in CP1251 'ы')$(hex_of "$ansi")" 1251
note "screenshot: $(e2e_screenshot documents-large-ansi)"

# Over all of the long text: a letter typed (the last line break stays), Enter and a paste each
# replace it in a new control, and Ctrl+Z brings it back each time.
whole="$(hex_in CP1251 'ы')$(hex_of "$ansi")"
length=$(($(stat -c %s "$ansi") + 1))
select_all() {
  driver command 48 >/dev/null
  e2e_wait_for "the whole text selected" "0 $length" sel
}
select_all
e2e_type 'ж'
wait_for_bytes "a letter typed over the whole text" "$(hex_in CP1251 'ж')0d0a" 1251
e2e_key ctrl+z
wait_for_bytes "the whole text back after the letter" "$whole" 1251
select_all
e2e_key Return
wait_for_bytes "Enter over the whole text" "0d0a" 1251
e2e_key ctrl+z
wait_for_bytes "the whole text back after Enter" "$whole" 1251
select_all
driver clip-put 1 "$(hex_in CP1251 'вставка')" >/dev/null
e2e_key ctrl+v
wait_for_bytes "a paste over the whole text" "$(hex_in CP1251 'вставка')" 1251
e2e_wait_for "the caret after the paste, in the status bar" "   8:1" status 0
note "screenshot: $(e2e_screenshot documents-large-pasted)"
e2e_key ctrl+z
wait_for_bytes "the whole text back after the paste" "$whole" 1251
expect_eq "the children after the edits over the whole text" "$children" "$(driver children)"

e2e_close_without_saving
echo "PASS [$E2E_NAME]"
