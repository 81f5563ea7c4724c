#!/usr/bin/env bash
# Opening documents: the code-page guess switches the mode (status bar and the bytes shown), the
# caption names the file, nothing is converted; a file that cannot be opened says why and changes
# nothing.
. "$(dirname "$0")/lib.sh"

reg_delete_settings

# Hexadecimal of a file's bytes, as the driver prints texts.
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

box="$E2E_WORK/box.txt"
printf '╔══════════╗\r\n║ Привет   ║\r\n╟──────────╢\r\n║ ░▒▓ итог ║\r\n╚══════════╝\r\n' | iconv -f UTF-8 -t CP866 >"$box"
koi="$E2E_WORK/koi.txt"
printf 'Привет, Мир! Вот Текст На Русском, Где Слова С Большой Буквы.\r\n' | iconv -f UTF-8 -t KOI8-R >"$koi"
# KOI8-R prose in small letters: no capitalised words for the counts, only its letters tell.
prose="$E2E_WORK/prose.txt"
printf 'вечером мы долго сидели у окна и смотрели, как над рекой зажигаются огни.\r\nпотом пошёл снег.\r\n' |
  iconv -f UTF-8 -t KOI8-R >"$prose"
plain="$E2E_WORK/plain.txt"
printf 'Plain ASCII text.\r\n' >"$plain"

# The command-line document: DOS 866 box drawing.
e2e_start "$(winpath "$box")"
expect_eq "caption" "[box.txt] - TAVO2.962 UMO" "$(driver caption)"
e2e_wait_for "mode after the DOS 866 file" "OEM (866)" status 2
expect_eq "the bytes, read in code page 866" "$(hex_of "$box")" "$(driver bytes-cp 866)"
expect_eq "windows besides the main one" "" "$(driver others)"
e2e_screenshot documents-open-oem >/dev/null

# Ctrl+O and the dialog: KOI8-R, then plain ASCII.
open_file() {  # path, the caption's name
  e2e_key ctrl+o
  driver file-dialog "$(winpath "$1")" 0 || fail "the Open dialog could not be answered for $1"
  e2e_wait_for "caption after opening $2" "[$2] - TAVO2.962 UMO" caption
}
open_file "$koi" koi.txt
e2e_wait_for "mode after the KOI8-R file" "KOI8 R" status 2
expect_eq "the bytes, read in KOI8-R" "$(hex_of "$koi")" "$(driver bytes-cp 20866)"
open_file "$plain" plain.txt
e2e_wait_for "mode after the ASCII file" "ANSI (1251)" status 2
open_file "$prose" prose.txt
e2e_wait_for "mode after the KOI8-R prose" "KOI8 R" status 2
expect_eq "the prose's bytes, read in KOI8-R" "$(hex_of "$prose")" "$(driver bytes-cp 20866)"
e2e_screenshot documents-open-koi8-prose >/dev/null
open_file "$plain" plain.txt
e2e_wait_for "mode after the ASCII file" "ANSI (1251)" status 2
expect_eq "the ASCII text" 'Plain ASCII text.\r\n' "$(driver text)"

# Files that cannot be opened, dropped on the editor: a folder, a file held by another program.
# Each is answered with a box that names the file and the system's reason; the document stays.
# A path longer than 259 characters is refused with a box too.
mkdir -p "$E2E_WORK/a folder"
held="$E2E_WORK/held.txt"
printf 'held\r\n' >"$held"
driver hold "$(winpath "$held")" 60000 >"$E2E_WORK/hold.out" &
holder=$!
e2e_until "$E2E_WAIT_S" '[ -s "$E2E_WORK/hold.out" ]'
[ -s "$E2E_WORK/hold.out" ] || fail "the file could not be held open"
long="$E2E_WORK/$(printf 'd%.0s' $(seq 1 120))/$(printf 'n%.0s' $(seq 1 150)).txt"
for name in "$E2E_WORK/a folder" "$held"; do
  driver drop 1 "$(winpath "$name")" >/dev/null 2>&1
  e2e_wait_dialog "TAVO2"
  e2e_expect_file_box "$name" "after dropping «${name##*/}»"
  driver press 1
  e2e_wait_no_dialog
  expect_eq "caption after dropping «${name##*/}»" "[plain.txt] - TAVO2.962 UMO" "$(driver caption)"
  expect_eq "text after dropping «${name##*/}»" 'Plain ASCII text.\r\n' "$(driver text)"
done
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
driver drop 1 "$(winpath "$long")" >/dev/null 2>&1
e2e_wait_dialog "TAVO2"
case "$(driver box)" in *"Слишком длинный путь"*) ;; *) fail "the box about the long path says «$(driver box)»" ;; esac
driver press 1
e2e_wait_no_dialog
expect_eq "caption after the long path" "[plain.txt] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "text after the long path" 'Plain ASCII text.\r\n' "$(driver text)"

# A file larger than the text limit (a sparse file of 3 GB): the platform's message, and the
# document stays.
big="$E2E_WORK/big.txt"
truncate -s 3G "$big"
e2e_key ctrl+o
driver file-dialog "$(winpath "$big")" 0 || fail "the Open dialog could not be answered"
e2e_wait_for "the message about the large file" "#32770	TAVO2" others
driver press 1
expect_eq "caption after the large file" "[plain.txt] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "text after the large file" 'Plain ASCII text.\r\n' "$(driver text)"
rm -f "$big"

e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
