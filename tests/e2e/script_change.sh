#!/usr/bin/env bash
# F11 on the worked example: the script line «1-3,' | ',10-» cuts two column ranges out of each
# following line with a literal between them, and the script line itself goes; a template in
# error («3-1») leaves the selection as it was.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
e2e_start

e2e_type "1-3,' | ',10-"
e2e_key Return
e2e_type "abcdefghijkl"
e2e_key Return
e2e_type "123456789012"
e2e_key Return
e2e_wait_for "typed block" "1-3,' | ',10-\\r\\nabcdefghijkl\\r\\n123456789012\\r\\n" text
driver select 0 -1 >/dev/null
e2e_key F11
e2e_wait_for "the block after F11" 'abc | jkl\r\n123 | 012\r\n' text

# A template in error changes nothing.
e2e_key ctrl+Home
e2e_type "3-1"
e2e_key Return
driver select 0 -1 >/dev/null
# Ctrl+End after it shows that F11 was handled: the caret reaches the end of the same text.
e2e_key F11 ctrl+End
e2e_wait_for "the caret after F11 and Ctrl+End" '27 27' sel
e2e_wait_for "the block after F11 with 3-1" '3-1\r\nabc | jkl\r\n123 | 012\r\n' text
note "screenshot: $(e2e_screenshot script-change)"
echo "PASS [$E2E_NAME]"
