#!/usr/bin/env bash
# Ten megabytes of real Russian prose with Latin words among it (the Russian manual pages in
# Windows-1251), switched to DOS 866 with Ctrl+F2 in the 32-bit editor. Read as DOS 866 such a
# text costs the control far more memory than as 1251; built beside the window that holds it,
# the two did not fit in 4 GB and the editor froze behind its bar. The switch must end within
# the time a switch of such a text takes (a minute, with a margin for a busy machine): either
# in the mode, or refused with the memory message in the mode it had. Either way every byte is
# kept (a Save As writes the opened file byte for byte) and the text can still be edited.
. "$(dirname "$0")/lib.sh"
# shellcheck source=../../bench/real_prose_text.sh
. "$E2E_ROOT/bench/real_prose_text.sh"

doc=$E2E_WORK/prose-10M.txt
real_prose_text "$doc" 10 || fail "no prose to test with"
# shellcheck disable=SC2034 # used in the conditions e2e_until evaluates
size=$(stat -c %s "$doc")
reg_delete_settings
e2e_start "$(winpath "$doc")"
e2e_until 300 '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the file did not load"
expect_eq "mode of the opened file" "ANSI (1251)" "$(driver status 2)"

start=$(e2e_now_ms)
e2e_key ctrl+F2
e2e_until 120 '[ "$(driver status 2 2>/dev/null)" = "OEM (866)" ] || driver others 2>/dev/null | grep -q "#32770"' ||
  fail "after 120 s the switch neither ended nor was refused; the editor answers: $(driver status 2 2>&1 | head -1)"
took=$(($(e2e_now_ms) - start))
note "screenshot: $(e2e_screenshot code-page-prose)"
if driver others 2>/dev/null | grep -q '#32770'; then
  box=$(driver others 2>&1 | head -3 | tr '\n' ' ')
  note "refused after $took ms: $box"
  e2e_dialog_key Return
  e2e_wait_no_dialog
  mode="ANSI (1251)"
else
  note "switched to DOS 866 in $took ms"
  mode="OEM (866)"
fi
expect_eq "mode after Ctrl+F2" "$mode" "$(driver status 2)"
expect_eq "length after Ctrl+F2" "$size" "$(driver length)"
expect_eq "modified after Ctrl+F2 (a mode changes no byte)" 0 "$(driver modified)"

# Still editable: a letter typed at the start, then taken back.
driver select 0 0 >/dev/null
e2e_type 'ж'
E2E_WAIT_FOR_S=120 e2e_wait_for "a letter typed at the start" "$((size + 1))" length
e2e_key ctrl+z
E2E_WAIT_FOR_S=120 e2e_wait_for "the letter taken back" "$size" length

copy=$E2E_WORK/copy.txt
driver command 26 >/dev/null
E2E_WAIT_FOR_S=60 e2e_wait_for "the Save As dialog" "#32770	Сохранить как" others
driver file-dialog "$(winpath "$copy")" 0 || fail "the Save As dialog could not be answered"
e2e_until 300 '[ -f "$copy" ] && [ "$(stat -c %s "$copy")" -ge "$size" ]' || fail "the copy was not written in time"
e2e_until 60 'cmp -s "$doc" "$copy"' || fail "the saved bytes are not the opened file's: $(cmp "$doc" "$copy" 2>&1 | head -1)"
echo "PASS [$E2E_NAME] 10 MB of prose: $mode after $took ms, saved byte for byte"
