#!/usr/bin/env bash
# The toolbar: the default buttons at the first start, a click runs its command, Save follows
# the text's changes, the customize dialog adds, removes and resets buttons and the layout
# survives a restart, a toolbar emptied there comes back with the defaults; the code-page menu
# shows the picture of the current mode. All with real clicks and keys.
. "$(dirname "$0")/lib.sh"

TBSTATE_ENABLED=4
TBSTATE_INDETERMINATE=16
DEFAULTS="7 8 9 0 1 2 3 0 4"

toolbar_commands() { driver toolbar | cut -f1 | tr '\n' ' ' | sed 's/ $//'; }
button_state() { driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $2; exit }'; }
# A real click in the middle of a rectangle "left top right bottom" of the screen.
click_at() {  # left top right bottom [count]
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click --repeat "${5:-1}" --delay 120 1 ||
    fail "xdotool could not click"
}
click_button() {  # command
  local rect
  rect=$(driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $3; exit }')
  [ -n "$rect" ] || fail "no button $1 on the toolbar ($(toolbar_commands))"
  # shellcheck disable=SC2086
  click_at $rect
}
click_control() {  # id of the open dialog
  local rect
  rect=$(driver control-rect "$1") || fail "the open dialog has no control $1"
  # shellcheck disable=SC2086
  click_at $rect
}
# The customize dialog's lists: 201 the buttons on offer, 203 those on the toolbar.
list_count() { driver list "$1" | cut -d' ' -f1; }
# A click on line N (from 0) of a list box as it is scrolled now.
click_list_line() {  # id, line
  local rect info top height
  rect=$(driver control-rect "$1") || fail "no list $1"
  info=$(driver list "$1")
  top=$(echo "$info" | cut -d' ' -f2)
  height=$(echo "$info" | cut -d' ' -f3)
  set -- $rect "$2"
  xdotool mousemove $(($1 + 40)) $(($2 + 2 + ($5 - top) * height + height / 2)) click 1 || fail "xdotool could not click"
}
# The first line of a list: a click on its top visible line, then Home.
click_first_line() {  # id
  local list=$1
  click_list_line "$list" "$(driver list "$list" | cut -d' ' -f2)"
  e2e_dialog_key Home
  e2e_until 20 '[ "$(driver list "$list" | cut -d" " -f4)" = 0 ]' || fail "the first line of list $list is not selected"
}
CUSTOMIZE_CAPTION="Настройка панели инструментов"
# The customize dialog is opened as a user opens it: a double click on the toolbar beside its buttons.
open_customize() {
  local last
  last=$(driver toolbar | tail -n 1 | cut -f3)
  set -- $last
  xdotool mousemove $(($3 + 60)) $((($2 + $4) / 2)) click --repeat 2 --delay 80 1 || fail "xdotool could not click"
  e2e_wait_dialog "$CUSTOMIZE_CAPTION"
}
close_customize() {
  click_control 2  # "Закрыть"
  e2e_wait_no_dialog
}
restart() {
  driver close
  e2e_wait_exit
  e2e_start
}

reg_delete_settings
e2e_start

# First start: the default buttons; nothing to save, cut, copy or undo.
expect_eq "buttons at the first start" "$DEFAULTS" "$(toolbar_commands)"
e2e_until 20 '[ "$(button_state 9)" = $TBSTATE_INDETERMINATE ]' || fail "Save is not greyed on a new text: $(button_state 9)"
expect_eq "Cut without a selection" $TBSTATE_INDETERMINATE "$(button_state 1)"
expect_eq "Open" $TBSTATE_ENABLED "$(button_state 8)"
note "toolbar: $(e2e_screenshot toolbar-small)"

# The mouse resting on a button shows its menu text as the tip, without the menu's & marker.
hover_button() {  # command
  local rect
  rect=$(driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $3; exit }')
  set -- $rect
  xdotool mousemove $((($1 + $3) / 2 - 3)) $((($2 + $4) / 2)) sleep 0.3 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
}
hover_button 8
e2e_until 20 '[ "$(driver tooltip)" = "Открыть" ]' || fail "the tip over Open: «$(driver tooltip)»"
hover_button 7
e2e_until 20 '[ "$(driver tooltip)" = "Новый" ]' || fail "the tip over New: «$(driver tooltip)»"

# A click on Open opens the Open dialog; Cancel leaves it.
click_button 8
e2e_wait_dialog "Открыть"
driver press 2
e2e_wait_no_dialog

# Save is enabled once the text changes.
e2e_type "x"
e2e_until 20 '[ "$(button_state 9)" = $TBSTATE_ENABLED ]' || fail "Save is not enabled after typing: $(button_state 9)"
hover_button 9
e2e_until 20 '[ "$(driver tooltip)" = "Сохранить Ctrl+S или F2" ]' || fail "the tip over Save: «$(driver tooltip)»"
e2e_key ctrl+z
e2e_until 20 '[ "$(button_state 9)" = $TBSTATE_INDETERMINATE ]' ||
  fail "Save is not greyed again after the change was undone: $(button_state 9)"

# Customize: add the first button on offer (the list is in command order: Delete), remove New.
open_customize
note "customize dialog: $(e2e_dialog_screenshot toolbar-customize)"
on_offer=$(list_count 201)
click_list_line 201 1
click_control 1  # "Добавить ->"
e2e_until 20 '[ "$(toolbar_commands)" = "$DEFAULTS 6" ]' || fail "after Add: $(toolbar_commands)"
expect_eq "buttons on offer after Add" $((on_offer - 1)) "$(list_count 201)"
click_first_line 203
click_control 204  # "<- Удалить"
e2e_until 20 '[ "$(toolbar_commands)" = "8 9 0 1 2 3 0 4 6" ]' || fail "after Remove: $(toolbar_commands)"
stored=$(reg_query_value TBS) || fail "no layout stored under TBS"
# "Справка" opens the help as command 12 does: the editor's help window, which Escape closes.
click_control 205  # "Справка"
e2e_until 20 'driver help >/dev/null 2>&1' || fail "the help window did not open"
expect_eq "the help opens at its start" "$(($(grep -c '^## ' "$(dirname "$0")/../../docs/help/help.md") + 1)) 0 Начало" \
  "$(driver help | sed -n 2p)"
xdotool key --delay 60 Escape || fail "xdotool could not press Escape"
e2e_until 20 '! driver help >/dev/null 2>&1' || fail "Escape left the help window open"
e2e_wait_dialog "$CUSTOMIZE_CAPTION"
# Reset goes back to the layout the dialog opened with, in the toolbar and in the dialog's lists.
click_control 202  # "Сбросить"
e2e_until 20 '[ "$(toolbar_commands)" = "$DEFAULTS" ]' || fail "after Reset: $(toolbar_commands)"
e2e_wait_dialog "$CUSTOMIZE_CAPTION"
e2e_until 20 '[ "$(list_count 201 2>/dev/null)" = "$on_offer" ]' || fail "the lists after Reset: $(driver list 201)"
# The same changes again, kept this time.
click_list_line 201 1
click_control 1
e2e_until 20 '[ "$(toolbar_commands)" = "$DEFAULTS 6" ]' || fail "after Add: $(toolbar_commands)"
click_first_line 203
click_control 204
e2e_until 20 '[ "$(toolbar_commands)" = "8 9 0 1 2 3 0 4 6" ]' || fail "after Remove: $(toolbar_commands)"
close_customize
expect_eq "the stored layout" "$stored" "$(reg_query_value TBS)"

restart
expect_eq "buttons after a restart, separators included" "8 9 0 1 2 3 0 4 6" "$(toolbar_commands)"

# Every button removed: the next start has the default buttons again.
open_customize
click_first_line 203
deadline=$(($(e2e_now_ms) + 60000))
while [ "$(list_count 203)" -gt 1 ]; do
  [ "$(e2e_now_ms)" -lt "$deadline" ] || fail "buttons left after 60 s of removing: $(list_count 203)"
  before=$(list_count 203)
  click_control 204
  e2e_until 20 '[ "$(list_count 203)" -lt "$before" ]' || fail "Remove did nothing with $before lines"
done
e2e_until 20 '[ -z "$(toolbar_commands)" ]' || fail "buttons left on the toolbar: $(toolbar_commands)"
close_customize
restart
expect_eq "buttons after a restart with none stored" "$DEFAULTS" "$(toolbar_commands)"

# A layout the control cannot read, or one of commands the editor does not offer, gives the
# default buttons too.
for layout in "REG_SZ:not a layout" "REG_BINARY:0f270000102700000000ffff"; do
  driver close
  e2e_wait_exit
  wine reg add "$E2E_SETTINGS_KEY" /v TBS /t "${layout%%:*}" /d "${layout#*:}" /f >/dev/null 2>&1 ||
    fail "cannot store the layout ${layout#*:}"
  e2e_start
  expect_eq "buttons from the stored ${layout%%:*} «${layout#*:}»" "$DEFAULTS" "$(toolbar_commands)"
done

# The code-page menu: the picture of the current mode's item is its radio mark.
colour_count() {  # screenshot, colour
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
code_page_menu_shot() {  # name
  e2e_key alt
  xdotool key --delay 150 Right Right Right Right Right Down
  sleep 1  # nothing to wait for: the popup is drawn by the platform
  local shot="$E2E_ARTIFACTS/$1.png"
  import -window root "$shot" || fail "no screenshot"
  xdotool key Escape Escape
  printf '%s\n' "$shot"
}
mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/toolbar-menu-closed.png"
blue0=$(colour_count "$E2E_ARTIFACTS/toolbar-menu-closed.png" '#0000C0')
green0=$(colour_count "$E2E_ARTIFACTS/toolbar-menu-closed.png" '#00C000')
shot=$(code_page_menu_shot toolbar-code-page-menu-ansi)
note "code-page menu in ANSI mode: $shot"
[ "$(colour_count "$shot" '#0000C0')" -gt $((blue0 + 20)) ] || fail "no blue A of the ANSI picture in the open menu"
[ "$(colour_count "$shot" '#00C000')" -le "$green0" ] || fail "the OEM picture shows in ANSI mode"
e2e_key ctrl+F2
e2e_wait_for "mode" "OEM (866)" status 2
shot=$(code_page_menu_shot toolbar-code-page-menu-oem)
note "code-page menu in OEM mode: $shot"
[ "$(colour_count "$shot" '#00C000')" -gt $((green0 + 20)) ] || fail "no green O of the OEM picture in the open menu"
[ "$(colour_count "$shot" '#0000C0')" -le "$blue0" ] || fail "the ANSI picture still shows in OEM mode"

echo "PASS [$E2E_NAME]"
