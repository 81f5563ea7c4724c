#!/usr/bin/env bash
# Alt+= on a loop of a thousand million steps: the calculation runs until Esc, which stops it
# with a message box; the tidied expression stays and no value follows it. The Esc pressed
# right after Alt+= waits in the queue behind it, so it is the running calculation that sees it
# (and not the main window, which would close).
. "$(dirname "$0")/lib.sh"

expression='SUM(1,1000,SUM(1,1000,SUM(1,1000,I*1)))'
reg_delete_settings
e2e_start

e2e_type "$expression"
e2e_wait_for "typed text" "$expression" text
e2e_key shift+Home alt+equal Escape
e2e_wait_dialog "TAVO2"
expect_eq "the message" $'TAVO2\nThe calculation was stopped (Esc); nothing was written.' "$(driver box)"
note "screenshot: $(e2e_dialog_screenshot calc-escape-message)"
e2e_dialog_key Return
e2e_wait_no_dialog
e2e_wait_for "text after Esc" "$expression" text
expect_eq "the caption after Esc" "$UNTITLED_CAPTION" "$(driver caption)"

note "screenshot: $(e2e_screenshot calc-escape)"
echo "PASS [$E2E_NAME]"
