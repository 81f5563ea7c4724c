#!/usr/bin/env bash
# UTF-8 files: one of Russian prose opens in its letters with its file form in the status bar, a
# word typed into it is saved back as UTF-8; a file with a character none of the code pages has
# gets the question, «Нет» leaves it unopened and untouched, «Да» opens its bytes; a block of
# those bytes is read as UTF-8 by the from-to dialog, and Ctrl+Z takes that back.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
folder="$E2E_WORK/docs"
mkdir -p "$folder"
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
hex_in() { od -An -v -tx1 | tr -d ' \n'; }  # of standard input

doc="$folder/letter.txt"
printf 'Привет, мир!\r\nВторая строка — «ёлки», 5 €.\r\n' >"$doc"
e2e_start "$(winpath "$doc")"
e2e_wait_for "the letters" 'Привет, мир!\r\nВторая строка — «ёлки», 5 €.\r\n' text
e2e_wait_for "the file form in the status bar" 'ANSI (1251) · UTF-8' status 2
expect_eq "the document's bytes are 1251" "$(printf 'Привет, мир!\r\nВторая строка — «ёлки», 5 €.\r\n' | iconv -f UTF-8 -t CP1251 | hex_in)" "$(driver bytes)"
e2e_screenshot utf8-letter >/dev/null

# A word typed at the start, Ctrl+S: the file is the UTF-8 of the edited text.
e2e_type "Ура! "
e2e_wait_for "the typed word" 'Ура! Привет, мир!\r\nВторая строка — «ёлки», 5 €.\r\n' text
e2e_key ctrl+s
expected=$(printf 'Ура! Привет, мир!\r\nВторая строка — «ёлки», 5 €.\r\n' | hex_in)
e2e_until "$E2E_WAIT_S" '[ "$(hex_of "$doc")" = "$expected" ]'
expect_eq "the saved file" "$expected" "$(hex_of "$doc")"

# A file with an emoji: the question names it and its line; «Нет» keeps the letter open.
emoji="$folder/emoji.txt"
printf 'Привет\r\nсмайлик 😀\r\n' >"$emoji"
before=$(hex_of "$emoji")
driver drop 1 "$(winpath "$emoji")" >/dev/null
e2e_wait_for "the question" "TAVO2
$(e2e_escaped "$(winpath "$emoji")"):\\rфайл в UTF-8, но показать его буквами без потерь нельзя: в строке 2 символ «😀» (U+1F600), которого нет ни в 1251, ни в 866, ни в KOI8-R.\\rОткрыть файл как есть, его байтами в кодировке OEM (866)? Сохранение запишет те же байты.\\r«Нет» — не открывать." box
e2e_dialog_screenshot utf8-question >/dev/null
driver press 7
e2e_wait_no_dialog
e2e_wait_for "the caption after «Нет»" '[letter.txt] - TAVO2.962 UMO' caption
expect_eq "the emoji file on disk" "$before" "$(hex_of "$emoji")"

# «Да»: the file's bytes, in the guessed mode.
driver drop 1 "$(winpath "$emoji")" >/dev/null
e2e_wait_dialog TAVO2
driver press 6
e2e_wait_for "the caption with the emoji file" '[emoji.txt] - TAVO2.962 UMO' caption
expect_eq "its bytes as they are" "$before" "$(driver bytes-cp 866)"
e2e_wait_for "the mode alone" 'OEM (866)' status 2

# The first line is UTF-8 shown as box drawing: the from-to dialog, UTF-8 to OEM (866).
reg_set_dword CP1 5
reg_set_dword CP2 1
driver select 0 12 >/dev/null
driver command 27 >/dev/null
e2e_wait_dialog "Кодировка (из .. в ..)"
expect_eq "the lists hold the five pages and UTF-8" "6" "$(driver list 101 | head -n 1 | cut -d' ' -f1)"
driver press 1
e2e_wait_no_dialog
e2e_wait_for "the line in 866" "$(printf 'Привет' | iconv -f UTF-8 -t CP866 | hex_in)$(printf '\r\nсмайлик 😀\r\n' | hex_in)" bytes-cp 866
expect_eq "the line in letters" 'Привет' "$(driver text | head -c 12)"
e2e_key ctrl+z
e2e_wait_for "Ctrl+Z takes it back" "$before" bytes-cp 866
# Back where it was opened: closing asks nothing.
driver close >/dev/null
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
expect_eq "the emoji file at the end" "$before" "$(hex_of "$emoji")"
echo "PASS [$E2E_NAME]"
