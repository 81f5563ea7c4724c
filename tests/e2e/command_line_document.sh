#!/usr/bin/env bash
# The document named on the command line: created empty when it does not exist; a name that
# can neither be opened nor created is answered with the reason and leaves the editor untitled.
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

# A symbolic link whose target is missing: the target is created, as for any missing file, and
# the document bears the link's name.
mkdir -p "$E2E_WORK/targets"
ln -s "$E2E_WORK/targets/real.txt" "$E2E_WORK/link.txt"
e2e_start "$(winpath "$E2E_WORK/link.txt")"
expect_eq "caption with the dangling link" "[link.txt] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "windows besides the main one with the link" "" "$(driver others)"
[ -f "$E2E_WORK/targets/real.txt" ] || fail "the link's target was not created"
[ -L "$E2E_WORK/link.txt" ] || fail "the link is no longer a link"
e2e_type "abc"
e2e_key ctrl+s
e2e_until "$E2E_WAIT_S" '[ "$(cat "$E2E_WORK/targets/real.txt")" = abc ]' || fail "the save did not reach the link's target: «$(cat "$E2E_WORK/targets/real.txt")»"
[ -L "$E2E_WORK/link.txt" ] || fail "the save put a file in place of the link"
e2e_key Escape
e2e_wait_exit
expect_eq "exit code after the link" 0 "$EDITOR_EXIT_CODE"

# Names that can neither be opened nor created: a box with the system's reason and the name,
# then the untitled editor. A link into a folder that is not there is such a name too.
mkdir -p "$E2E_WORK/folder"
ln -s "$E2E_WORK/no such folder/real.txt" "$E2E_WORK/lost link.txt"
for name in "$E2E_WORK/no such folder/doc.txt" "$E2E_WORK/folder" "$E2E_WORK/lost link.txt"; do
  (cd "$E2E_WORK" && exec wine "$TAVO_EXE" "$(winpath "$name")") >>"$E2E_WORK/editor.log" 2>&1 &
  EDITOR_PID=$!
  e2e_wait_dialog "TAVO2"
  e2e_expect_file_box "$name" "for «${name##*/}»"
  driver press 1
  driver wait "$E2E_WINDOW_WAIT_MS" >/dev/null || fail "no window after the box for «$name»"
  EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
  expect_eq "caption with «$name»" "$UNTITLED_CAPTION" "$(driver caption)"
  expect_eq "windows besides the main one with «$name»" "" "$(driver others)"
  expect_eq "text with «$name»" "" "$(driver text)"
  [ -e "$E2E_WORK/no such folder" ] && fail "a folder was created for «$name»"
  e2e_key Escape
  e2e_wait_exit
  expect_eq "exit code with «$name»" 0 "$EDITOR_EXIT_CODE"
done
echo "PASS [$E2E_NAME]"
