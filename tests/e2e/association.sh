#!/usr/bin/env bash
# F9: the changed document is saved and opened with the program that a test extension is
# associated with in the Wine prefix; that program copies the file it was given to a marker
# file, which must hold the saved text.
. "$(dirname "$0")/lib.sh"

document="$E2E_WORK/note.tvt"
marker="$E2E_WORK/marker.txt"
printf 'old text' >"$document"
classes='HKCR'  # Wine reads associations from HKEY_CLASSES_ROOT only, not from the user's classes
wine reg add "$classes\\.tvt" /ve /d tavo2test.tvt /f >/dev/null 2>&1 || fail "cannot register .tvt"
wine reg add "$classes\\tavo2test.tvt\\shell\\open\\command" /ve \
  /d "C:\\windows\\system32\\cmd.exe /c copy \"%1\" \"$(winpath "$marker")\"" /f >/dev/null 2>&1 ||
  fail "cannot register the open command of .tvt"

reg_delete_settings
e2e_start "$(winpath "$document")"
e2e_wait_for "the document" 'old text' text
e2e_key ctrl+Home
e2e_type "new "
e2e_wait_for "the changed text" 'new old text' text
e2e_key F9
e2e_until "$E2E_WAIT_S" '[ -s "$marker" ]'
[ -s "$marker" ] || fail "the associated program did not run (no marker file)"
expect_eq "the document as saved" "new old text" "$(cat "$document")"
expect_eq "what the associated program was given" "new old text" "$(cat "$marker")"
echo "PASS [$E2E_NAME]"
