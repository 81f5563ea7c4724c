#!/usr/bin/env bash
# Russian letters typed on the keyboard arrive as the bytes of the document's code page: as typed
# (Windows-1251) in ANSI mode, as DOS 866 after Ctrl+F2, as KOI8-R after Alt+F2; the status bar
# names the mode; Ctrl+Z takes the typed run back one letter at a time. A screenshot of each
# mode shows the letters in that mode's font.
. "$(dirname "$0")/lib.sh"

# The bytes of a UTF-8 text in a code page, in hexadecimal.
hex_in() {  # code page (iconv's name), text
  printf '%s' "$2" | iconv -f utf-8 -t "$1" | od -An -tx1 | tr -d ' \n'
}

reg_delete_settings
e2e_start
e2e_wait_for "code page shown at start" 'ANSI (1251)' status 2

phrase='Съешь же ещё этих мягких булок'

# One line per mode, each typed into an empty text.
type_line_in_mode() {  # keys of the mode, status text, code page for iconv, code page number, screenshot
  driver select 0 -1 >/dev/null
  e2e_key Delete
  e2e_wait_for "empty text before $2" '' text
  [ -n "$1" ] && e2e_key "$1"
  e2e_wait_for "status after the mode key" "$2" status 2
  e2e_type "$phrase"
  e2e_wait_for "letters typed in $2" "$phrase" text
  expect_eq "bytes typed in $2" "$(hex_in "$3" "$phrase")" "$(driver bytes-cp "$4")"
  note "screenshot: $(e2e_screenshot "$5")"
}

type_line_in_mode '' 'ANSI (1251)' cp1251 1251 typing-ansi
type_line_in_mode ctrl+F2 'OEM (866)' cp866 866 typing-oem
type_line_in_mode alt+F2 'KOI8 R' koi8-r 20866 typing-koi8

# The KOI8-R line's last word, undone one letter at a time.
for rest in 'булок' 'було' 'бул' 'бу' 'б'; do
  e2e_wait_for "text before undoing a letter of «$rest»" "Съешь же ещё этих мягких $rest" text
  e2e_key ctrl+z
done
e2e_wait_for "text after undoing «булок»" 'Съешь же ещё этих мягких ' text
expect_eq "bytes after the undo" "$(hex_in koi8-r 'Съешь же ещё этих мягких ')" "$(driver bytes-cp 20866)"

# Back in ANSI mode the same bytes are read as Windows-1251: no byte was converted by the mode.
e2e_key shift+F2
e2e_wait_for "status back in ANSI" 'ANSI (1251)' status 2
expect_eq "bytes after the mode change" "$(hex_in koi8-r 'Съешь же ещё этих мягких ')" "$(driver bytes-cp 1251)"
echo "PASS [$E2E_NAME]"
