#!/usr/bin/env bash
# Code-page conversions as a user makes them: a Russian line typed in ANSI mode, "-> OEM" from
# the menu (command 30) turns its bytes into DOS 866 and the mode into OEM, so the line still
# reads the same; Ctrl+Z brings back the Windows-1251 bytes and the ANSI mode in one step. Then
# the from-to dialog converts the text from ANSI to KOI8-R without switching the mode, and
# Ctrl+Z takes that back too.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
e2e_start

e2e_type "Привет мир"
e2e_wait_for "typed text" 'Привет мир' text
ansi_hex=cff0e8e2e5f220ece8f0
expect_eq "bytes as typed" "$ansi_hex" "$(driver bytes)"

driver command 30 >/dev/null
# In OEM mode the control shows the 866 bytes as their characters: the line reads the same.
e2e_wait_for "text after -> OEM" 'Привет мир' text
note "screenshot: $(e2e_screenshot code-page-oem)"
# Shown in ANSI mode (command 16), the same bytes read as Windows-1251 and are the 866 ones.
driver command 16 >/dev/null
oem_hex=8fe0a8a2a5e220aca8e0
e2e_wait_for "bytes after -> OEM, shown as ANSI" "$oem_hex" bytes
expect_eq "the 866 bytes read as Windows-1251" 'ЏаЁўҐв ¬Ёа' "$(driver text)"
driver command 17 >/dev/null
e2e_wait_for "text back in OEM mode" 'Привет мир' text

# Ctrl+Z restores the bytes and the ANSI mode together: in any other mode the Windows-1251
# bytes would not read as the line.
e2e_key ctrl+z
e2e_wait_for "text after Ctrl+Z" 'Привет мир' text
expect_eq "bytes after Ctrl+Z" "$ansi_hex" "$(driver bytes)"

# The from-to dialog opens on ANSI and KOI8 R (the defaults of CP1 and CP2); Enter is "=>".
driver command 27 >/dev/null
dialog=
e2e_until "$E2E_WAIT_S" 'dialog=$(xdotool search --name "Кодировка \(из \.\. в \.\.\)" 2>/dev/null | head -n 1); [ -n "$dialog" ]'
[ -n "$dialog" ] || fail "the from-to dialog did not open"
mkdir -p "$E2E_ARTIFACTS"
import -window "$dialog" "$E2E_ARTIFACTS/code-page-dialog.png" 2>/dev/null &&
  note "screenshot: $E2E_ARTIFACTS/code-page-dialog.png"
timeout 5 xdotool windowfocus --sync "$dialog" || fail "the dialog cannot take the keyboard focus"
xdotool key --delay 60 Return
koi8_hex=f0d2c9d7c5d420cdc9d2
e2e_wait_for "bytes after the dialog's ANSI to KOI8" "$koi8_hex" bytes
expect_eq "stored source" "REG_DWORD 0x0" "$(reg_query_value CP1)"
expect_eq "stored target" "REG_DWORD 0x2" "$(reg_query_value CP2)"

e2e_key ctrl+z
e2e_wait_for "bytes after the second Ctrl+Z" "$ansi_hex" bytes
echo "PASS [$E2E_NAME]"
