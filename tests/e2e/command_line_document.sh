#!/usr/bin/env bash
# The document named on the command line: created empty when it does not exist; a name that
# can neither be opened nor created leaves the editor untitled, without a message box.
. "$(dirname "$0")/lib.sh"

reg_delete_settings

# A missing file, its name with a space in it: created, empty.
missing="$E2E_WORK/new letter.txt"
e2e_start "$(winpath "$missing")"
[ -f "$missing" ] || fail "no file «$missing» was created"
expect_eq "size of the created file" 0 "$(stat -c %s "$missing")"
expect_eq "windows besides the main one" "" "$(driver others)"
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"

# Names that can neither be opened nor created.
mkdir -p "$E2E_WORK/folder"
for name in "$E2E_WORK/no such folder/doc.txt" "$E2E_WORK/folder"; do
  e2e_start "$(winpath "$name")"
  expect_eq "caption with «$name»" "$UNTITLED_CAPTION" "$(driver caption)"
  expect_eq "windows besides the main one with «$name»" "" "$(driver others)"
  expect_eq "text with «$name»" "" "$(driver text)"
  [ -e "$E2E_WORK/no such folder" ] && fail "a folder was created for «$name»"
  e2e_key Escape
  e2e_wait_exit
  expect_eq "exit code with «$name»" 0 "$EDITOR_EXIT_CODE"
done
echo "PASS [$E2E_NAME]"
