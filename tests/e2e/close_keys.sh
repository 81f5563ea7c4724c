#!/usr/bin/env bash
# Esc and F10 close the editor, and the process ends with exit code 0.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
for key in Escape F10; do
  e2e_start
  e2e_key "$key"
  e2e_wait_exit
  expect_eq "exit code after $key" 0 "$EDITOR_EXIT_CODE"
  driver gone 5000 2>/dev/null || fail "the window is still there after $key"
done
echo "PASS [$E2E_NAME]"
