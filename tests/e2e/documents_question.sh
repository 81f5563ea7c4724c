#!/usr/bin/env bash
# The save question before a document is abandoned: New answered Cancel, No and Yes (for a named
# and for an untitled document), and a close whose Save As is cancelled keeps the window open;
# the caption after each step.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
untitled='[NoName] - TAVO2.962 UMO'
doc="$E2E_WORK/doc.txt"
printf 'text\r\n' >"$doc"
docname=$(winpath "$doc" | sed 's/\\/\\\\/g')

ask_new() {  # expected question, button to press
  driver command 7
  e2e_wait_for "the save question" "TAVO2
$1" box
  driver press "$2"
}

e2e_start "$(winpath "$doc")"
e2e_type "A"
e2e_wait_for "typed text" 'Atext\r\n' text

ask_new "Save changes to $docname?" 2
e2e_wait_no_dialog
expect_eq "text after Cancel" 'Atext\r\n' "$(driver text)"
expect_eq "caption after Cancel" "[doc.txt] - TAVO2.962 UMO" "$(driver caption)"

ask_new "Save changes to $docname?" 7
e2e_wait_for "text after No" '' text
expect_eq "caption after No" "$untitled" "$(driver caption)"
expect_eq "file after No" 'text' "$(head -c 4 "$doc")"
e2e_wait_for "code page kept by New" "ANSI (1251)" status 2

# An untitled document: Yes opens Save As, and New goes on once the file is written.
e2e_type "B"
ask_new "Save changes to NoName?" 6
e2e_wait_for "the Save As dialog" "#32770	Сохранить как" others
expect_eq "the name Save As starts with" "NoName" "$(driver item 0x480 2>/dev/null || driver item 0x47c)"
driver file-dialog "$(winpath "$E2E_WORK/new.txt")" 1
e2e_wait_for "caption after Yes and Save As" "$untitled" caption
expect_eq "text after Yes" '' "$(driver text)"
expect_eq "the saved file" 'B' "$(cat "$E2E_WORK/new.txt")"

# A named document: Yes saves over its file.
driver drop 1 "$(winpath "$doc")" >/dev/null
e2e_wait_for "caption after the drop" "[doc.txt] - TAVO2.962 UMO" caption
e2e_key ctrl+Home
e2e_type "C"
ask_new "Save changes to $docname?" 6
e2e_wait_for "caption after Yes" "$untitled" caption
expect_eq "file after Yes" 'Ctext' "$(head -c 5 "$doc")"

# Closing an untitled text: Yes, then Cancel in Save As, keeps the window and the text.
e2e_type "D"
driver close
e2e_wait_for "the save question at closing" "TAVO2
Save changes to NoName?" box
driver press 6
e2e_wait_for "the Save As dialog at closing" "#32770	Сохранить как" others
driver press 2
e2e_wait_no_dialog
expect_eq "the window stays" "$untitled" "$(driver caption)"
expect_eq "the text stays" 'D' "$(driver text)"

e2e_key Escape
e2e_wait_for "the save question at Escape" "#32770	TAVO2" others
driver press 7
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
