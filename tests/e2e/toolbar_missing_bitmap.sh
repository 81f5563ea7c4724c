#!/usr/bin/env bash
# The editor started from a folder without its two bitmap files: the toolbar still has its
# buttons and they work, the buttons of the editor's own images are blank, and the code-page
# menu shows no picture.
. "$(dirname "$0")/lib.sh"

bare="$E2E_WORK/bare"
mkdir -p "$bare"
cp "$TAVO_EXE" "$bare/tavo2.exe"
[ ! -e "$bare/toolbar2.bmp" ] && [ ! -e "$bare/largebar.bmp" ] || fail "bitmaps beside the copy"
TAVO_EXE="$bare/tavo2.exe"

toolbar_commands() { driver toolbar | cut -f1 | tr '\n' ' ' | sed 's/ $//'; }
click_button() {  # command
  local rect
  rect=$(driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $3; exit }')
  [ -n "$rect" ] || fail "no button $1 on the toolbar ($(toolbar_commands))"
  set -- $rect
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1 || fail "xdotool could not click"
}
colour_count() {  # screenshot, colour
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

reg_delete_settings
e2e_start
expect_eq "the default buttons" "7 8 9 0 1 2 3 0 4" "$(toolbar_commands)"
click_button 8
e2e_wait_dialog "Открыть"
driver press 2
e2e_wait_no_dialog
driver close
e2e_wait_exit

# A layout with "-> OEM", whose picture is image 16 of the missing strip, in the toolbar's own
# stored form (one little-endian command a button): New, Open, -> OEM.
wine reg add "$E2E_SETTINGS_KEY" /v TBS /t REG_BINARY /d 07000000080000001e000000 /f >/dev/null 2>&1 ||
  fail "cannot store a layout"
e2e_start
expect_eq "the stored buttons" "7 8 30" "$(toolbar_commands)"
note "toolbar without the bitmaps: $(e2e_screenshot toolbar-missing-bitmap)"
e2e_type "abc"
e2e_wait_for "typed text" "abc" text
click_button 30
e2e_wait_for "mode after the button -> OEM" "OEM (866)" status 2

mkdir -p "$E2E_ARTIFACTS"
closed="$E2E_ARTIFACTS/toolbar-missing-bitmap-closed.png"
import -window root "$closed"
e2e_key alt
xdotool key --delay 150 Right Right Right Right Right Down
sleep 1  # nothing to wait for: the popup is drawn by the platform
open="$E2E_ARTIFACTS/toolbar-missing-bitmap-menu.png"
import -window root "$open"
xdotool key Escape Escape
note "code-page menu without the bitmaps: $open"
[ "$(colour_count "$open" '#00C000')" -le "$(colour_count "$closed" '#00C000')" ] ||
  fail "a picture of the OEM mode shows although its file is missing"
[ "$(convert "$open" -format %k info:)" -gt "$(convert "$closed" -format %k info:)" ] ||
  [ "$(compare -metric AE "$open" "$closed" null: 2>&1)" != 0 ] || fail "the menu did not open"
driver caption >/dev/null || fail "the editor no longer answers"

echo "PASS [$E2E_NAME]"
