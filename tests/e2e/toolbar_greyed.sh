#!/usr/bin/env bash
# Greyed toolbar buttons look disabled: on the screen, Cut and Paste with nothing to cut or paste
# are drawn in the 3-D greys only (no colour, nothing dark), and Cut is drawn dark again once
# there is a selection. The options dialog is shown for a look at its labels.
. "$(dirname "$0")/lib.sh"

TBSTATE_ENABLED=4
TBSTATE_INDETERMINATE=16
button_state() { driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $2; exit }'; }
button_rect() { driver toolbar | awk -F'\t' -v c="$1" '$1 == c { print $3; exit }'; }
# The darkest grey level (0 to 255) and the strongest saturation of a button's pixels on the screen.
button_look() {  # command, screenshot
  local rect
  rect=$(button_rect "$1")
  [ -n "$rect" ] || fail "no button $1 on the toolbar"
  set -- $rect "$2"
  local crop="$(($3 - $1))x$(($4 - $2))+$1+$2"
  echo "$(convert "$5" -crop "$crop" +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:)" \
    "$(convert "$5" -crop "$crop" +repage -colorspace HSL -channel G -separate -format '%[fx:int(255*maxima)]' info:)"
}
screen() {  # name
  local file="$E2E_ARTIFACTS/$1.png"
  mkdir -p "$E2E_ARTIFACTS"
  import -window root "$file" 2>/dev/null || fail "no screenshot of the screen"
  echo "$file"
}

reg_delete_settings
e2e_start
# An earlier test may have left text on the clipboard, which would enable Paste.
driver clip-put 0 "" >/dev/null
e2e_until 20 '[ "$(button_state 1)" = $TBSTATE_INDETERMINATE ] && [ "$(button_state 3)" = $TBSTATE_INDETERMINATE ]' ||
  fail "Cut and Paste are not greyed on a new text: $(button_state 1), $(button_state 3)"
# The toolbar is painted after its states change: the picture is taken once it shows them.
shot=
e2e_until 20 'shot=$(screen toolbar-greyed) && look=$(button_look 1 "$shot") && [ "${look%% *}" -ge 128 ]' ||
  fail "Cut is drawn as an enabled button while greyed: darkest $(echo "$look" | cut -d' ' -f1) (screen: $shot)"
note "toolbar with greyed buttons: $shot"
# The shadow and highlight of the 3-D greys have no colour; an enabled picture does.
for command in 1 2 3 9 4; do
  read -r darkest saturation <<<"$(button_look "$command" "$shot")"
  [ "$darkest" -ge 128 ] || fail "greyed button $command has a pixel of grey level $darkest"
  [ "$saturation" -le 16 ] || fail "greyed button $command has a colour of saturation $saturation"
done
read -r darkest saturation <<<"$(button_look 8 "$shot")"
[ "$darkest" -lt 128 ] && [ "$saturation" -gt 16 ] || fail "Open, enabled, is not drawn dark and in colour ($darkest $saturation)"

# A selection enables Cut and Copy, and Cut is drawn as its picture again (the system's Copy
# picture is pale pages, with nothing dark to tell).
e2e_type "abc"
e2e_key shift+Home
e2e_until 20 '[ "$(button_state 1)" = $TBSTATE_ENABLED ] && [ "$(button_state 2)" = $TBSTATE_ENABLED ]' ||
  fail "Cut and Copy are not enabled with a selection: $(button_state 1), $(button_state 2)"
e2e_until 20 'shot=$(screen toolbar-cut-enabled) && cut=$(button_look 1 "$shot") && [ "${cut%% *}" -lt 128 ]' ||
  fail "Cut, enabled, is still drawn greyed: darkest ${cut%% *} (screen: $shot)"
note "toolbar with Cut and Copy enabled: $shot"

driver command 37  # the options dialog, as the menu item "Опции ..." opens it
e2e_wait_dialog "Настройка"
note "options dialog: $(e2e_dialog_screenshot options-dialog)"
driver press 2
e2e_wait_no_dialog
e2e_close_without_saving

echo "PASS [$E2E_NAME]"
