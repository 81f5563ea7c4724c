#!/usr/bin/env bash
# A long print in the real editor: its bar over the status bar shows how far it got; letters and
# Alt+F4 pressed meanwhile do not reach the document or the window afterwards; Escape stops the
# next print, and no job of it is left in the print queue and no file of it is written.
. "$(dirname "$0")/print_lib.sh"
print_system_start
. "$(dirname "$0")/lib.sh"
print_trap

LONG=${PRINT_MARK}_long.txt
# About 2 MB: lines of Russian prose in Windows-1251.
python3 - "$E2E_WORK/$LONG" <<'PY'
import sys
line = "Строка {:05d}: съешь же ещё этих мягких французских булок, да выпей чаю.\r\n"
with open(sys.argv[1], "wb") as f:
    f.write("".join(line.format(i) for i in range(1, 26000)).encode("cp1251"))
PY
size=$(stat -c %s "$E2E_WORK/$LONG")
reg_delete_settings
e2e_start "$LONG"
e2e_wait_for "the document is open" "[$LONG] - TAVO2.962 UMO" caption
e2e_wait_for "the whole text" "$size" length

print_and_wait_for_bar() {
  driver command 15 >/dev/null || fail "command 15 could not be sent"
  e2e_wait_dialog "Печать"
  driver press 1 >/dev/null
  e2e_until "$E2E_WAIT_S" '[[ "$(driver progress 2>/dev/null)" == shown* ]]' || fail "no progress bar while printing"
}

# The keys typed and Alt+F4 while it prints: the window takes them only after, if at all.
started=$(date +%s)
print_and_wait_for_bar
note "progress: $(driver progress)"
note "screenshot: $(e2e_screenshot print-progress)"
e2e_type "QWE"
e2e_key alt+F4
pdf=$(print_wait_pdf "${PRINT_MARK}_long" long 300)
[ "$(pdf_pages "$pdf")" -gt 100 ] || fail "the long print has only $(pdf_pages "$pdf") pages"
e2e_until "$E2E_WAIT_S" '[ "$(driver progress 2>/dev/null)" != "shown 100%" ] && [[ "$(driver progress 2>/dev/null)" != shown* ]]' ||
  fail "the bar stays after the print"
took=$(($(date +%s) - started))
note "the print took about $took s"
sleep 2  # what was queued would have been handled by now
expect_eq "the editor is still open" "[$LONG] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "nothing typed during the print went in" "$size" "$(driver length | tr -d '\r')"
expect_eq "the document is not changed" 0 "$(driver modified)"

# Escape stops the next one: no job left, no file written.
jobs_before=$(ls "$PRINT_PDF_HOME" 2>/dev/null | grep -c "${PRINT_MARK}_long" || true)
print_and_wait_for_bar
escaped=$(date +%s)
e2e_key Escape
# Well before the print could have ended by itself.
e2e_until $((took / 2)) '[[ "$(driver progress 2>/dev/null)" != shown* ]]' || fail "Escape did not stop the print"
note "stopped $(($(date +%s) - escaped)) s after Escape"
sleep $((took + 5))
expect_eq "no job left in the queue" "" "$(lpstat -o 2>/dev/null)"
expect_eq "no file of the stopped print" "$jobs_before" "$(ls "$PRINT_PDF_HOME" 2>/dev/null | grep -c "${PRINT_MARK}_long" || true)"
expect_eq "the document is still whole" "$size" "$(driver length | tr -d '\r')"
driver close >/dev/null
e2e_wait_exit
echo "PASS [$E2E_NAME]"
