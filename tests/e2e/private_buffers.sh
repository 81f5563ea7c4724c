#!/usr/bin/env bash
# The private buffers: a block copied into buffer 3 (Ctrl+Alt+3) and pasted elsewhere (Ctrl+3)
# is in the text twice, byte for byte; copying with nothing selected empties the buffer, and
# pasting the empty buffer deletes the selection; Ctrl+Z takes a paste back, and a case change
# too.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
e2e_start

e2e_type "Блок 42"
e2e_key Return
e2e_type "end"
e2e_wait_for "typed text" 'Блок 42\r\nend' text

# The first line selected with the keys, into buffer 3; pasted at the end of the text.
e2e_key ctrl+Home shift+End ctrl+alt+3 ctrl+End ctrl+3
e2e_wait_for "text after pasting buffer 3" 'Блок 42\r\nendБлок 42' text
# The bytes are the document's Windows-1251 bytes, the same in both places.
block_hex=c1ebeeea203432
expect_eq "bytes of the text" "${block_hex}0d0a656e64${block_hex}" "$(driver bytes)"

# Copying with nothing selected empties buffer 3; pasting it then deletes the selection.
e2e_key ctrl+Home ctrl+alt+3 shift+Right shift+Right ctrl+3
e2e_wait_for "text after pasting the emptied buffer 3 over two letters" 'ок 42\r\nendБлок 42' text
e2e_key ctrl+z
e2e_wait_for "Ctrl+Z gives the two letters back" 'Блок 42\r\nendБлок 42' text
e2e_wait_for "and selects them again" '0 2' sel
# Upper case of the selection (Alt+1) is one step as well.
e2e_key alt+1
e2e_wait_for "upper case" 'БЛок 42\r\nendБлок 42' text
e2e_key ctrl+z
e2e_wait_for "Ctrl+Z after upper case" 'Блок 42\r\nendБлок 42' text
e2e_wait_for "the selection after that Ctrl+Z" '0 2' sel
note "screenshot: $(e2e_screenshot private-buffers)"
echo "PASS [$E2E_NAME]"
