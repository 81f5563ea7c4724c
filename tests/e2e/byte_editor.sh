#!/usr/bin/env bash
# The byte editor on a scratch file: the dialog opens on the first byte, an address beyond the
# end and one with a letter beyond F show "ERROR" with "Применить" greyed, a new value is written
# only after "Are you sure?" is answered Yes, and No leaves the file as it was.
. "$(dirname "$0")/lib.sh"

scratch="$E2E_WORK/scratch.bin"
printf 'MZ\x90\x00ABC' >"$scratch"
file_hex() { od -An -tx1 -v "$scratch" | tr -d ' \n'; }

reg_delete_settings
e2e_start

driver command 43 >/dev/null
e2e_wait_dialog "Открыть"
driver file-dialog "$(winpath "$scratch")" 2 >/dev/null
e2e_wait_dialog "Change byte: scratch.bin"
expect_eq "the first byte at once" "4D" "$(driver item 211)"
expect_eq "Применить enabled" 1 "$(driver enabled 103)"
expect_eq "the labels and buttons" "Hex Addr :|Hex Value:|Применить|Закрыть" \
  "$(driver item 105)|$(driver item 106)|$(driver item 103)|$(driver item 2)"
note "screenshot: $(e2e_dialog_screenshot byte-editor)"

# Typing an address shows the byte stored there; the focus is in the address field.
show_address() {  # address expected-value expected-enabled
  e2e_dialog_key End shift+Home
  e2e_dialog_type "$1"
  local got='' want="$2 $3"
  e2e_until "$E2E_WAIT_S" 'got="$(driver item 211) $(driver enabled 103)"; [ "$got" = "$want" ]' && return 0
  fail "address $1: expected «$2 $3», got «$got»"
}
show_address 2 90 1
show_address 7 ERROR 0          # equal to the size: beyond the last byte
show_address 1G ERROR 0         # a letter beyond F
show_address 000000025 90 1     # the ninth digit does not count
show_address 3 00 1

# A new value for address 3, "Are you sure?" answered No: nothing changes.
e2e_dialog_key Tab End shift+Home
e2e_dialog_type "42"
# Pressed with the keys: the question it opens is modal, and a click sent to the button would
# wait for it.
e2e_dialog_key Tab space
e2e_wait_dialog "TAVO2"
expect_eq "the question" $'TAVO2\nAre you sure?' "$(driver box)"
driver press 7 >/dev/null
e2e_wait_dialog_closed "TAVO2"
expect_eq "the file after No" "4d5a900041424300" "$(file_hex)00"

# Yes writes the low byte of 1FF.
e2e_dialog_key shift+Tab End shift+Home
e2e_dialog_type "1FF"
e2e_dialog_key Tab space
e2e_wait_dialog "TAVO2"
driver press 6 >/dev/null
e2e_wait_dialog_closed "TAVO2"
# The byte is written once the box has gone.
e2e_until "$E2E_WAIT_S" '[ "$(file_hex)" = "4d5a90ff414243" ]'
expect_eq "the file after Yes" "4d5a90ff414243" "$(file_hex)"

# Entering the address field again shows the byte now on disk.
e2e_dialog_key shift+Tab shift+Tab
e2e_wait_for "the new byte shown again" "FF" item 211
e2e_dialog_key Escape
e2e_wait_no_dialog
expect_eq "the size of the file" 7 "$(stat -c %s "$scratch")"

# The caption names a file in any script, not only in the letters of the ANSI code page.
greek="$E2E_WORK/Ωμέγα.bin"
printf 'Z' >"$greek"
driver command 43 >/dev/null
e2e_wait_dialog "Открыть"
driver file-dialog "$(winpath "$greek")" 2 >/dev/null
e2e_wait_dialog "Change byte: Ωμέγα.bin"
expect_eq "the first byte of the Greek-named file" "5A" "$(driver item 211)"
note "screenshot: $(e2e_dialog_screenshot byte-editor-greek)"
e2e_dialog_key Escape
e2e_wait_no_dialog
echo "PASS [$E2E_NAME]"
