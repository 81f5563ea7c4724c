#!/usr/bin/env bash
# Files dropped on the text as the shell drops them: of three files only the first is opened;
# with a changed text the save question comes first and Cancel leaves everything as it was; a
# dropped folder or a file that is not there loses nothing of the document.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
printf 'первый файл\r\n' | iconv -f utf-8 -t cp1251 >"$E2E_WORK/first.txt"
printf 'второй файл\r\n' | iconv -f utf-8 -t cp1251 >"$E2E_WORK/second.txt"
printf 'третий файл\r\n' | iconv -f utf-8 -t cp1251 >"$E2E_WORK/third.txt"
mkdir -p "$E2E_WORK/folder"
e2e_start

driver drop 3 "$(winpath "$E2E_WORK/first.txt")" "$(winpath "$E2E_WORK/second.txt")" \
  "$(winpath "$E2E_WORK/third.txt")" >/dev/null
e2e_wait_for "the first of three dropped files" 'первый файл\r\n' text
e2e_wait_for "caption of the dropped file" '[first.txt] - TAVO2.962 UMO' caption

# A changed text: the save question, answered with Cancel.
e2e_key ctrl+End
e2e_type "моё"
e2e_wait_for "typed into the opened file" 'первый файл\r\nмоё' text
driver drop 1 "$(winpath "$E2E_WORK/second.txt")" >/dev/null
box=''
e2e_until "$E2E_WAIT_S" 'box=$(driver others 2>/dev/null); [ -n "$box" ]'
[ -n "$box" ] || fail "no save question after dropping on a changed text"
note "asked: $box"
driver press 2 >/dev/null  # Cancel
e2e_wait_for "no box after Cancel" '' others
e2e_wait_for "text after Cancel" 'первый файл\r\nмоё' text
e2e_wait_for "caption after Cancel" '[first.txt] - TAVO2.962 UMO' caption

# A folder and a missing file, each after the question answered "No" (do not save, go on).
for dropped in "$E2E_WORK/folder" "$E2E_WORK/missing.txt"; do
  driver drop 1 "$(winpath "$dropped")" >/dev/null
  e2e_until "$E2E_WAIT_S" '[ -n "$(driver others 2>/dev/null)" ]' ||
    fail "no save question after dropping $(basename "$dropped")"
  driver press 7 >/dev/null  # No
  sleep 0.5
  # Whatever the failed open reported, its box is answered too.
  while [ -n "$(driver others 2>/dev/null)" ]; do driver press 1 >/dev/null 2>&1 || true; sleep 0.2; done
  e2e_wait_for "text after dropping $(basename "$dropped")" 'первый файл\r\nмоё' text
  e2e_wait_for "caption after dropping $(basename "$dropped")" '[first.txt] - TAVO2.962 UMO' caption
done
echo "PASS [$E2E_NAME]"
