#!/usr/bin/env bash
# Without any printer: the page count question says "EnumPage() failed" and numbering can still
# be switched on; preview does nothing. A Wine prefix of its own, made while no print system
# answers, lists no printer.
root=$(cd "$(dirname "$0")/../.." && pwd)
export CUPS_SERVER=$root/build/no-print-system.sock
export TAVO_E2E_WINEPREFIX=${TAVO_NO_PRINTER_WINEPREFIX:-$root/build/wineprefix-noprinter}
rm -f "$CUPS_SERVER"
. "$(dirname "$0")/lib.sh"

printf 'text\r\n' >"$E2E_WORK/doc.txt"
reg_delete_settings
e2e_start doc.txt
e2e_wait_for "the document is open" "[doc.txt] - TAVO2.962 UMO" caption
driver command 23 >/dev/null
e2e_wait_dialog "EnumPage() failed"
expect_eq "the question" "$(printf 'EnumPage() failed\nInclude Number of Pages?')" "$(driver box)"
driver press 6 >/dev/null
e2e_wait_no_dialog
# Preview does nothing; the command after it shows the window still answers commands.
driver command 10 >/dev/null
driver command 23 >/dev/null
e2e_wait_dialog "EnumPage() failed"
expect_eq "only the count question is open" "EnumPage() failed" "$(driver others | cut -f2)"
driver press 7 >/dev/null
e2e_wait_no_dialog
driver close >/dev/null
e2e_wait_exit
note passed
