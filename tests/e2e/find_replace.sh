#!/usr/bin/env bash
# Find and replace in the real editor: forward and backward through three occurrences with F3,
# whole word and case, a hexadecimal pattern, the replace question answered "Да", "Нет",
# "Отменить" and "Все", replace-all taken back by one Ctrl+Z, and a word typed in the dialog
# found in an OEM document. Screenshots of both modes of the dialog and of the question.
. "$(dirname "$0")/lib.sh"

# The history: one text searched for earlier, and the file manager's in the Windows folder.
reg_delete_settings
wine reg add "$E2E_SETTINGS_KEY" /v 0 /t REG_SZ /d earlier /f >/dev/null 2>&1 ||
  fail "cannot write the history"
wincmd_ini="$WINEPREFIX/drive_c/windows/Wincmd.INI"
printf '[SearchText]\r\n0=file manager word\r\n1=\r\n2=second of it\r\n' >"$wincmd_ini"
e2e_start

# Opens the dialog with the keys (ctrl+f or ctrl+h) and waits for it.
open_dialog() {  # keys caption
  e2e_key "$1"
  e2e_wait_dialog "$2"
}
expect_selection() {  # what start end
  e2e_wait_for "$1" "$2 $3" sel
}

e2e_type "cat dog cat bird cat"
e2e_wait_for "typed text" 'cat dog cat bird cat' text

# ---- Forward, then F3 twice: the three occurrences in order.
e2e_key ctrl+Home
open_dialog ctrl+f "Find..."
expect_eq "the word at the caret offered in the combo box" "cat" "$(driver item 101)"
expect_eq "the list: the word, the history, the file manager's" \
  $'cat\nearlier\nfile manager word\nsecond of it' "$(driver combo-items 101)"
rm -f "$wincmd_ini"
note "screenshot: $(e2e_dialog_screenshot find-dialog)"
e2e_dialog_key Return
e2e_wait_no_dialog
expect_selection "first occurrence" 0 3
expect_eq "the typed text on top of the history" "REG_SZ cat" "$(reg_query_value 0)"
expect_eq "the earlier one below it" "REG_SZ earlier" "$(reg_query_value 1)"
e2e_key F3
expect_selection "second occurrence after F3" 8 11
e2e_key F3
expect_selection "third occurrence after F3" 17 20
e2e_key F3  # nothing after the last one: the Find dialog opens again
e2e_wait_dialog "Find..."
e2e_dialog_key Escape
e2e_wait_no_dialog
expect_selection "the selection after nothing was found" 17 20

# ---- Backward from the end: the third, then F3 the second and the first.
e2e_key ctrl+End
open_dialog ctrl+f "Find..."
e2e_dialog_key alt+b
expect_eq "I'll be back checked" 1 "$(driver checked 105)"
e2e_dialog_key Return
e2e_wait_no_dialog
expect_selection "backward: the third" 17 20
e2e_key F3
expect_selection "backward F3: the second" 8 11
e2e_key F3
expect_selection "backward F3: the first" 0 3

# ---- A hexadecimal pattern: "dog" as 64 6F 67, forward again.
e2e_key ctrl+Home
open_dialog ctrl+f "Find..."
e2e_dialog_key alt+b
driver press 108 >/dev/null
expect_eq "the hexadecimal field enabled by Hex:" 1 "$(driver enabled 107)"
expect_eq "the text field disabled by Hex:" 0 "$(driver enabled 101)"
e2e_dialog_type "646F67"
e2e_dialog_key Return
e2e_wait_no_dialog
expect_selection "the hexadecimal pattern" 4 7

# ---- Whole word and case: only the last "cat" is a whole word in lower case.
driver select 0 -1 >/dev/null
e2e_type "concat Cat cat"
e2e_wait_for "second text" 'concat Cat cat' text
e2e_key ctrl+Home
open_dialog ctrl+f "Find..."
e2e_dialog_key End shift+Home
e2e_dialog_type "cat"
e2e_dialog_key alt+w alt+c
e2e_dialog_key Return
e2e_wait_no_dialog
expect_selection "whole word, matching case" 11 14

# ---- Replace with the question: Да, Нет, Отменить; then F3 and Все.
driver select 0 -1 >/dev/null
e2e_type "a1 a2 a3 a4 a5 a6"
e2e_wait_for "third text" 'a1 a2 a3 a4 a5 a6' text
e2e_key ctrl+Home
open_dialog ctrl+h "Replace..."
e2e_dialog_key End shift+Home
e2e_dialog_type "a"
e2e_dialog_key Tab
e2e_dialog_type "BB"
e2e_dialog_key alt+w alt+c  # both off again
expect_eq "Prompt checked" 1 "$(driver checked 111)"
note "screenshot: $(e2e_dialog_screenshot replace-dialog)"
driver press 6 >/dev/null  # "All", asking at every match
e2e_wait_dialog "Заменить?"
note "screenshot: $(e2e_dialog_screenshot replace-question)"
expect_eq "the question's buttons" "Да|Нет|Отменить|Все" \
  "$(driver item 1)|$(driver item 2)|$(driver item 7)|$(driver item 6)"
e2e_dialog_key Return  # "Да"
e2e_wait_for "after Да" 'BB1 a2 a3 a4 a5 a6' text
e2e_wait_dialog "Заменить?"
e2e_dialog_key Escape  # "Нет"
e2e_wait_dialog "Заменить?"
driver press 7 >/dev/null  # "Отменить"
e2e_wait_no_dialog
e2e_wait_for "after Нет and Отменить" 'BB1 a2 a3 a4 a5 a6' text
expect_selection "the cancelled match stays selected" 7 8
e2e_key F3
e2e_wait_dialog "Заменить?"
driver press 6 >/dev/null  # "Все"
e2e_wait_no_dialog
e2e_wait_for "after Все" 'BB1 a2 BB3 BB4 BB5 BB6' text

# ---- Replace-all without asking, then one Ctrl+Z restores the whole text.
driver select 0 -1 >/dev/null
e2e_type "the cat and the cat"
e2e_wait_for "fourth text" 'the cat and the cat' text
e2e_key ctrl+Home
open_dialog ctrl+h "Replace..."
expect_eq "Prompt cleared after Все" 0 "$(driver checked 111)"
e2e_dialog_key End shift+Home
e2e_dialog_type "cat"
e2e_dialog_key Tab
e2e_dialog_type "dog"
driver press 6 >/dev/null
e2e_wait_no_dialog
e2e_wait_for "replace-all" 'the dog and the dog' text
e2e_key ctrl+z
e2e_wait_for "one Ctrl+Z after replace-all" 'the cat and the cat' text

# ---- An OEM document: the word at the caret is shown readable, a typed word is found.
driver select 0 -1 >/dev/null
e2e_key ctrl+F2
e2e_wait_for "OEM mode" "OEM (866)" status 2
e2e_type "мир Привет"
e2e_wait_for "OEM text" 'мир Привет' text
expect_eq "the document's bytes are DOS 866" "aca8e0208fe0a8a2a5e2" "$(driver bytes-cp 866)"
e2e_key ctrl+Home
open_dialog ctrl+f "Find..."
expect_eq "the OEM word at the caret in the combo box" "мир" "$(driver item 101)"
e2e_dialog_key End shift+Home
e2e_dialog_type "Привет"
e2e_dialog_key Return
e2e_wait_no_dialog
expect_selection "a typed word found in the OEM document" 4 10
e2e_focus
note "screenshot: $(e2e_screenshot find-oem-found)"
echo "PASS [$E2E_NAME]"
