#!/usr/bin/env bash
# Replace-all over a long text in the real editor: every «5» of 3 MB of Russian lines with
# numbers by «55», no question, the entire text. Its bar shows while the new text goes in, the
# result is every byte as it should be, and one Ctrl+Z gives back the text as it was opened.
. "$(dirname "$0")/lib.sh"

doc=$E2E_WORK/numbers.txt
python3 - "$doc" "$E2E_WORK/expected.txt" <<'PY'
import sys
line = "Строка {:05d}: в 1955 году было 5 книг и {} страниц.\r\n"
text = "".join(line.format(i, i * 7) for i in range(1, 52000)).encode("cp1251")
open(sys.argv[1], "wb").write(text)
open(sys.argv[2], "wb").write(text.replace(b"5", b"55"))
PY
size=$(stat -c %s "$doc")
replaced=$(stat -c %s "$E2E_WORK/expected.txt")
reg_delete_settings
e2e_start "$(winpath "$doc")"
e2e_wait_for "the whole text" "$size" length
e2e_key ctrl+Home

driver command 14 >/dev/null
e2e_wait_dialog "Replace..."
driver item-set 101 5 >/dev/null
driver item-set 109 55 >/dev/null
[ "$(driver checked 111)" = 1 ] && driver press 111 >/dev/null
[ "$(driver checked 104)" = 0 ] && driver press 104 >/dev/null
expect_eq "no question at each match" 0 "$(driver checked 111)"
driver press 6 >/dev/null  # "All"
e2e_until "$E2E_WAIT_S" '[[ "$(driver progress 2>/dev/null)" == shown* ]]' || fail "no bar while replace-all runs"
note "progress: $(driver progress)"
e2e_until 120 '[ "$(driver length 2>/dev/null | tr -d "\r")" = "$replaced" ]' || fail "the replaced text did not come"
e2e_wait_no_dialog
expect_eq "every byte of the replaced text" "$(md5sum <"$E2E_WORK/expected.txt" | cut -d' ' -f1)" \
  "$(driver bytes | xxd -r -p | md5sum | cut -d' ' -f1)"
e2e_key ctrl+z
e2e_until 120 '[ "$(driver length 2>/dev/null | tr -d "\r")" = "$size" ]' || fail "Ctrl+Z did not bring the text back"
expect_eq "every byte as opened" "$(md5sum <"$doc" | cut -d' ' -f1)" "$(driver bytes | xxd -r -p | md5sum | cut -d' ' -f1)"
driver close >/dev/null
e2e_wait_exit
echo "PASS [$E2E_NAME]"
