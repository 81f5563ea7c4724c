#!/usr/bin/env bash
# A long Windows-1251 text given on the command line, then switched to DOS 866 (Ctrl+F2's
# command 17), as a user does it: how long the switch takes, and whether it ends at all. The
# 32-bit control needs much more memory for such a text read as DOS 866 than as 1251, and the
# switch builds it beside the window that holds it; a 10 MB text took the editor down that way.
# The switch must end in the mode with every byte kept (a Save As writes the opened file byte for
# byte), or be refused with the out-of-memory message, the text left whole in its mode.
# Too slow for `make test` (tens of seconds for 10 MB under Wine).
#
#   bench/code_page_switch_wine.sh [SIZE_MB]   (default 10)
#   TAVO_EXE=path/to/tavo2.exe                 the build run (default build/win32/tavo2.exe)
. "$(dirname "$0")/../tests/e2e/lib.sh"
mb=${1:-10}
WORK=$E2E_WORK
# shellcheck source=generated_text.sh
. "$(dirname "$0")/generated_text.sh"
doc=$E2E_WORK/text1251-${mb}M.txt
repeat_chunk "$doc" "$mb"
# shellcheck disable=SC2034 # used in the conditions e2e_until evaluates
size=$(stat -c %s "$doc")
reg_delete_settings
e2e_start "$(winpath "$doc")"
e2e_until 300 '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the file did not load"
expect_eq "mode of the opened file" "ANSI (1251)" "$(driver status 2)"
start=$(e2e_now_ms)
# The driver's command verb waits for the command to end: it goes on its own.
driver command 17 >/dev/null 2>&1 &
# Either the mode changes or a message box says why it could not; the editor must still answer.
e2e_until 600 '[ "$(driver status 2 2>/dev/null)" = "OEM (866)" ] || driver others 2>/dev/null | grep -q "#32770"' ||
  fail "the switch neither ended nor was refused; the editor answers: $(driver status 2 2>&1 | head -1)"
took=$(($(e2e_now_ms) - start))
note "screenshot: $(e2e_screenshot code-page-switch-${mb}M)"
if driver others 2>/dev/null | grep -q '#32770'; then
  note "refused after $took ms: $(driver others 2>&1 | head -3 | tr '\n' ' ')"
  e2e_dialog_key Return
  e2e_wait_no_dialog
  expect_eq "mode after the refusal" "ANSI (1251)" "$(driver status 2)"
else
  note "switched to DOS 866 in $took ms"
fi
expect_eq "length after the switch" "$size" "$(driver length)"
copy=$E2E_WORK/copy.txt
driver command 26 >/dev/null
e2e_wait_for "the Save As dialog" "#32770	Сохранить как" others
driver file-dialog "$(winpath "$copy")" 0 || fail "the Save As dialog could not be answered"
e2e_until 300 '[ -f "$copy" ] && [ "$(stat -c %s "$copy")" -ge "$size" ]' || fail "the copy was not written in time"
e2e_until 60 'cmp -s "$doc" "$copy"' || fail "the saved bytes are not the opened file's: $(cmp "$doc" "$copy" 2>&1 | head -1)"
note "screenshot after the save: $(e2e_screenshot code-page-switch-${mb}M-saved)"
echo "PASS [$E2E_NAME] ${mb} MB switched or refused in $took ms, saved byte for byte"
