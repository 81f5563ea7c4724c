#!/usr/bin/env bash
# The system clipboard with real keys: Copy in KOI8-R mode puts DOS 866 bytes there as OEM text
# and Paste in KOI8-R mode gives back the bytes copied; Copy in ANSI mode is plain text; Ctrl+X
# and Ctrl+V with Ctrl+Z; a clipboard without text pastes nothing; a paste of several megabytes
# goes in whole and is undone in one step.
. "$(dirname "$0")/lib.sh"

hex_in() {  # code page (iconv's name), text
  printf '%s' "$2" | iconv -f utf-8 -t "$1" | od -An -tx1 | tr -d ' \n'
}

reg_delete_settings
e2e_start

# KOI8-R: the letters typed, copied, pasted at the end.
e2e_key alt+F2
e2e_wait_for "KOI8-R mode" 'KOI8 R' status 2
word='Ёлка-палка'
e2e_type "$word"
e2e_wait_for "typed word" "$word" text
e2e_key shift+Home ctrl+c
expect_eq "OEM text on the clipboard" "$(hex_in cp866 "$word")" "$(driver clip-get 7)"
e2e_key End ctrl+v
e2e_wait_for "pasted in KOI8-R" "$word$word" text
expect_eq "KOI8-R bytes after the paste" "$(hex_in koi8-r "$word$word")" "$(driver bytes-cp 20866)"
note "screenshot: $(e2e_screenshot clipboard-koi8)"
e2e_key ctrl+z
e2e_wait_for "paste undone" "$word" text

# ANSI: Copy is plain text; Cut deletes and Ctrl+Z brings the text back.
e2e_key shift+F2
driver select 0 -1 >/dev/null
e2e_key Delete
e2e_type "раз два три"
e2e_wait_for "ANSI text" 'раз два три' text
driver select 4 8 >/dev/null
e2e_key ctrl+x
e2e_wait_for "after Ctrl+X" 'раз три' text
expect_eq "plain text on the clipboard" "$(hex_in cp1251 'два ')" "$(driver clip-get 1)"
e2e_key ctrl+z
e2e_wait_for "cut undone" 'раз два три' text

# A clipboard without any text: Ctrl+V changes nothing.
driver clip-put 0 '' >/dev/null
driver select 0 3 >/dev/null
# Shift+Right after it shows the paste was handled: the kept selection grows by one.
e2e_key ctrl+v shift+Right
e2e_wait_for "selection kept, then one more" '0 4' sel
e2e_wait_for "paste of nothing" 'раз два три' text

# Several megabytes of text in place of the selection: every byte goes in. (Its Ctrl+Z is left
# to the logic tests: the platform's control takes minutes to delete megabytes again.)
big=$E2E_WORK/big.txt
awk 'BEGIN { for (i = 0; i < 60000; i++) printf "строка номер %d: съешь же ещё этих мягких булок\r\n", i }' |
  iconv -f utf-8 -t cp1251 >"$big"
size=$(stat -c %s "$big")
[ "$size" -gt 3000000 ] || fail "the big text has only $size bytes"
driver clip-file 1 "$(winpath "$big")" >/dev/null
driver select 4 8 >/dev/null
e2e_key ctrl+v
# The caret after the pasted text and the length of the whole. (The control's own select-all
# ends two beyond the text, after its final paragraph mark.)
E2E_WAIT_FOR_S=90 e2e_wait_for "caret after the big paste" "$((4 + size)) $((4 + size))" sel
driver select 0 -1 >/dev/null
e2e_wait_for "length after the big paste" "0 $((size + 7 + 2))" sel
echo "PASS [$E2E_NAME]"
