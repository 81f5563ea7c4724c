#!/usr/bin/env bash
# While the replace question or the from-to dialog asks about the selection, the selection stays
# visible in the text beside it. The control draws a selection inverted (a solid block behind
# the letters); after thin strokes are worn away from a picture of the text's first lines,
# only such blocks are left, so their pixels tell whether a selection is drawn.
. "$(dirname "$0")/lib.sh"

# Dark pixels of the text's top area that survive widening every light pixel by one.
selection_pixels() {  # picture
  convert "$1" -crop 600x120+8+45 +repage -threshold 50% -morphology Dilate Square:1 \
    -format '%[fx:round((1-mean)*w*h)]' info:
}
expect_selection_drawn() {  # what, picture name
  local shot count
  shot=$(e2e_screenshot "$2")
  count=$(selection_pixels "$shot")
  note "$1: $count pixels of a selection block ($shot)"
  [ "$count" -ge 20 ] || fail "$1: no selection is drawn (picture: $shot)"
}

reg_delete_settings
e2e_start
e2e_type "a1 a2 a3 a4 a5 a6"
e2e_wait_for "typed" 'a1 a2 a3 a4 a5 a6' text
e2e_key ctrl+Home
e2e_wait_for "the caret at the start" '0 0' sel
baseline=$(selection_pixels "$(e2e_screenshot selection-none)")
expect_eq "no block drawn without a selection" 0 "$baseline"

# The replace question: the match asked about is shown selected.
e2e_key ctrl+h
e2e_wait_dialog "Replace..."
e2e_dialog_key End shift+Home
e2e_dialog_type "a"
e2e_dialog_key Tab
e2e_dialog_type "BB"
driver press 6 >/dev/null  # "All", asking at every match
e2e_wait_dialog "Заменить?"
e2e_wait_for "the first match selected" '0 1' sel
expect_selection_drawn "the first match while the question waits" selection-replace-1
e2e_dialog_key Return  # "Да"
e2e_wait_for "after Да" 'BB1 a2 a3 a4 a5 a6' text
e2e_wait_dialog "Заменить?"
e2e_wait_for "the second match selected" '4 5' sel
expect_selection_drawn "the second match while the question waits" selection-replace-2
driver press 7 >/dev/null  # "Отменить"
e2e_wait_no_dialog

# The from-to dialog: the block to be converted stays shown.
driver select 4 11 >/dev/null
e2e_wait_for "the block selected" '4 11' sel
driver command 27 >/dev/null
e2e_wait_dialog 'Кодировка (из .. в ..)'
expect_selection_drawn "the block while the from-to dialog is open" selection-convert
mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/selection-convert-screen.png" 2>/dev/null
e2e_dialog_key Escape
e2e_wait_no_dialog
e2e_wait_for "the text after the dialog was closed" 'BB1 a2 a3 a4 a5 a6' text
echo "PASS [$E2E_NAME]"
