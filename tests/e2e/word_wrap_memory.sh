#!/usr/bin/env bash
# Word wrap of a text with a long paragraph, in the 32-bit editor. Every row the control cuts
# from a paragraph costs memory for the whole paragraph again, so a paragraph of 220 KB wrapped
# at the window's edge would need about 13 GB: the editor says there is not enough memory
# at once, and the text stays whole, unwrapped, and can still be edited.
. "$(dirname "$0")/lib.sh"

doc=$E2E_WORK/line.txt
python3 -c "import sys; open(sys.argv[1], 'wb').write(('слово word ' * 20000).encode('cp1251'))" "$doc"
# shellcheck disable=SC2034 # used in the conditions e2e_until evaluates
size=$(stat -c %s "$doc")
reg_delete_settings
e2e_start "$(winpath "$doc")"
e2e_until 300 '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the file did not load: $(driver length 2>&1) of $size"
expect_eq "rows before" 1 "$(driver rows)"
# The driver's command verb waits for the command, which waits for the box: it goes on its own.
driver command 25 >/dev/null 2>&1 &
e2e_until 60 'driver others 2>/dev/null | grep -q "#32770"' ||
  fail "no message within 60 s; the editor answers: $(driver length 2>&1 | head -1)"
# The system's message keeps its own line break, which the driver shows escaped.
expect_eq "the message" $'TAVO2\nНедостаточно памяти для выполнения команды.\\r\\n' "$(driver box)"
driver press 1 >/dev/null
e2e_wait_no_dialog
expect_eq "length after the refusal" "$size" "$(driver length)"
expect_eq "rows after the refusal (not wrapped)" 1 "$(driver rows)"
driver select 0 0 >/dev/null
e2e_type 'ж'
E2E_WAIT_FOR_S=60 e2e_wait_for "a letter typed at the start" "$((size + 1))" length
echo "PASS [$E2E_NAME]"
