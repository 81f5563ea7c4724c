#!/usr/bin/env bash
# "Дата и Время": the date in the short format, a blank and the time replace the selection, and
# one Ctrl+Z takes back both and gives the selection back.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
e2e_start
e2e_type "Date: XX."
e2e_wait_for "typed" 'Date: XX.' text
driver select 6 8 >/dev/null
today=$(date +%d.%m.%Y)
driver command 39 >/dev/null
got=''
e2e_until "$E2E_WAIT_S" 'got=$(driver text); [ "$got" != "Date: XX." ]'
[[ "$got" =~ ^Date:\ ([0-9]{2}\.[0-9]{2}\.[0-9]{4})\ ([0-9]{1,2}:[0-9]{2}:[0-9]{2})\.$ ]] ||
  fail "the date and time: got «$got»"
expect_eq "the date is today's" "$today" "${BASH_REMATCH[1]}"
note "inserted: ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
note "screenshot: $(e2e_screenshot date-time)"
e2e_key ctrl+z
e2e_wait_for "date and time taken back together" 'Date: XX.' text
e2e_wait_for "the selection back" '6 8' sel
echo "PASS [$E2E_NAME]"
