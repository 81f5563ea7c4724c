#!/usr/bin/env bash
# The options dialog with real clicks and keys: it opens on the current state, Cancel changes
# nothing, the toolbar and the status bar go and come back, big buttons, and a right margin
# typed into its field is what the formatter wraps at next (clamped to the field's range).
. "$(dirname "$0")/lib.sh"

OPTIONS_CAPTION="Настройка"
click_at() {  # left top right bottom
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1 || fail "xdotool could not click"
}
click_control() {  # id of the open dialog
  local rect
  rect=$(driver control-rect "$1") || fail "the open dialog has no control $1"
  # shellcheck disable=SC2086
  click_at $rect
}
open_options() {
  driver command 37  # as the menu item "Опции ..." sends it
  e2e_wait_dialog "$OPTIONS_CAPTION"
}
# Clicks the boxes with these ids and confirms with "Применить".
confirm_options() {  # ids...
  local id
  local before
  for id in "$@"; do
    before=$(driver checked "$id")
    click_control "$id"
    e2e_until 20 '[ "$(driver checked "$id")" != "$before" ]' || fail "a click on box $id did not change it"
  done
  click_control 1
  e2e_wait_no_dialog
}
# Replaces the text of a number field by typing into it.
type_field() {  # id, text
  local field=$1 wanted=$2
  click_control "$field"
  e2e_dialog_key End BackSpace BackSpace BackSpace BackSpace
  [ -n "$wanted" ] && e2e_dialog_type "$wanted"
  e2e_until 20 '[ "$(driver item "$field")" = "$wanted" ]' ||
    fail "the field $field shows «$(driver item "$field")», not «$wanted»"
}
has_child() { driver children | cut -f1 | grep -qx "$1"; }
button_height() { driver toolbar | head -n 1 | cut -f3 | awk '{ print $4 - $2 }'; }
reg_dword() { reg_query_value "$1" | cut -d' ' -f2; }
# The settings are written once the dialog has closed: waited for by the clock.
expect_setting() {  # what, name, value
  local name=$2 value=$3
  e2e_until 20 '[ "$(reg_dword "$name")" = "$value" ]' || fail "$1: expected «$value», got «$(reg_dword "$name")»"
}

reg_delete_settings
# A layout with the buttons of the editor's own images, in the toolbar's own stored form (one
# little-endian command a button, 0 a separator), so that the pictures show in both sizes.
wine reg add "$E2E_SETTINGS_KEY" /v TBS /t REG_BINARY /d 070000000800000009000000000000001d0000001e0000001f0000000000000013000000140000001500000016000000000000002000000019000000 /f >/dev/null 2>&1 ||
  fail "cannot store a layout"
e2e_start
expect_eq "the stored buttons" "7 8 9 0 29 30 31 0 19 20 21 22 0 32 25" "$(driver toolbar | cut -f1 | tr '\n' ' ' | sed 's/ $//')"
small=$(button_height)
note "small buttons: $(e2e_screenshot toolbar-small-own-images)"

# The opening state: both bars, multi-level undo, the placement, "IG" ticked though not stored.
open_options
note "options dialog: $(e2e_dialog_screenshot options-dialog)"
for pair in 108:1 109:1 101:0 110:1 111:1 144:1; do
  expect_eq "box ${pair%:*} when the dialog opens" "${pair#*:}" "$(driver checked "${pair%:*}")"
done
expect_eq "first indent" "0" "$(driver item 121)"
expect_eq "left indent" "0" "$(driver item 113)"
expect_eq "right margin" "80" "$(driver item 115)"

# The up-down control answers the arrow keys; the field takes digits only.
click_control 115
e2e_dialog_key End Up
e2e_until 20 '[ "$(driver item 115)" = 81 ]' || fail "Up in the right margin gave «$(driver item 115)»"
e2e_dialog_type "x-"
e2e_dialog_key Down  # a key after the letters: once it has acted, they have been handled too
e2e_until 20 '[ "$(driver item 115)" = 80 ]' || fail "the right margin took «$(driver item 115)»"

# Cancel after changes leaves the settings and the bars as they were.
click_control 108
click_control 109
type_field 115 33
click_control 2
e2e_wait_no_dialog
# A message sent to the main window is answered only once the command that ran the dialog ended.
driver caption >/dev/null
for name in ST TL RI IG NO BIG AU; do  # "TBS" was stored above
  reg_query_value "$name" >/dev/null && fail "Cancel stored \"$name\""
done
has_child ToolbarWindow32 || fail "Cancel removed the toolbar"
has_child msctls_statusbar32 || fail "Cancel removed the status bar"

# Both bars off: the text takes the whole client area.
open_options
confirm_options 108 109
e2e_until 20 '! has_child ToolbarWindow32 && ! has_child msctls_statusbar32' || fail "bars left: $(driver children)"
e2e_until 20 '[ "$(driver children | cut -f2 | cut -d" " -f2)" = 0 ]' || fail "the text does not start at the top: $(driver children)"
expect_setting "TL" TL 0x0
expect_setting "ST" ST 0x0
expect_setting "IG, as the box showed it" IG 0x1
note "no bars: $(e2e_screenshot options-no-bars)"

# Both back, with big buttons; the status bar shows its parts at once.
open_options
confirm_options 108 109 101
e2e_until 20 'has_child ToolbarWindow32 && has_child msctls_statusbar32' || fail "bars missing: $(driver children)"
expect_setting "BIG" BIG 0x1
big=$(button_height)
[ "$big" -gt "$small" ] || fail "big buttons are $big pixels high, small ones $small"
e2e_wait_for "insert mode part" "Insert" status 3
e2e_wait_for "code page part" "ANSI (1251)" status 2
[ -n "$(driver status 0)" ] || fail "the caret part is empty"
note "big buttons ($small -> $big pixels): $(e2e_screenshot toolbar-big)"

# A right margin outside the field's range is stored clamped; one inside is what the
# formatter wraps at on its next run.
open_options
type_field 115 200
click_control 1
e2e_wait_no_dialog
expect_setting "RI typed as 200" RI 0x80
open_options
expect_eq "the field opens on the stored margin" "128" "$(driver item 115)"
type_field 115 20
click_control 1
e2e_wait_no_dialog
expect_setting "RI" RI 0x14
e2e_type "one two three four five six seven eight nine"
e2e_wait_for "typed text" "one two three four five six seven eight nine" text
e2e_key ctrl+l
e2e_wait_for "the paragraph wrapped at 20" 'one two three four\r\nfive six seven eight\r\nnine\r\n' text

echo "PASS [$E2E_NAME]"
