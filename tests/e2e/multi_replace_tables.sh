#!/usr/bin/env bash
# Alt+M with table files beside a copy of the program: tables with LF line ends are read line by
# line; more than 100 pairs give one message box and the first 100 are used; a pair that would
# replace without end leaves the text as it was, with a message; with no table at all Alt+T
# names the files it looked for.
TAVO_EXE=${TAVO_EXE:-$(cd "$(dirname "$0")/../.." && pwd)/build/win32/tavo2.exe}
TAVO_DRIVER=${TAVO_DRIVER:-$(dirname "$TAVO_EXE")/tavo2-driver.exe}
. "$(dirname "$0")/lib.sh"

# The tables are looked up in the program's folder: a copy of the program in the scratch folder.
program=$E2E_WORK/program
mkdir -p "$program"
cp "$TAVO_EXE" "$program/" || fail "cannot copy the editor"
TAVO_EXE=$program/$(basename "$TAVO_EXE")
for i in $(seq 1 99); do printf 'k%d=v\n' "$i"; done >"$program/mbx.tbl"
printf 'colour=color\ncolor=hue\nx=1\ny=2\n' >"$program/all.tbl"

reg_delete_settings
e2e_start

e2e_type "colour xy"
e2e_wait_for "typed text" "colour xy" text
e2e_key alt+m
e2e_wait_dialog "TAVO2"
expect_eq "the message" $'TAVO2\nOnly the first 100 pairs of the tables are used; 3 more pairs were left out.' \
  "$(driver box)"
note "screenshot: $(e2e_dialog_screenshot multi-replace-limit)"
e2e_dialog_key Return
e2e_wait_no_dialog
e2e_wait_for "text after Alt+M: the pairs past the hundredth are not used" "color xy" text

# A pair whose replacement keeps forming its key: the text stays, and the user is told.
printf 'h=H\nab=bbaa\n' >"$program/mbx.tbl"
: >"$program/all.tbl"
xdotool mousemove --window "$EDITOR_XID" 400 300 click 1 || fail "xdotool could not click"
e2e_key ctrl+End
e2e_type " aab"
e2e_wait_for "typed text" "color xy aab" text
e2e_key alt+m
e2e_wait_dialog "TAVO2"
expect_eq "the message" $'TAVO2\nThe replacement did not finish at pair 2 ("ab" -> "bbaa"): it keeps forming what it replaces, or needs more work than the limit. The text is left as it was.' \
  "$(driver box)"
note "screenshot: $(e2e_dialog_screenshot multi-replace-unfinished)"
e2e_dialog_key Return
e2e_wait_no_dialog
e2e_wait_for "text after the unfinished table" "color xy aab" text

# No table at all: the box names the two files looked for, and the text stays.
rm -f "$program/mbx.tbl" "$program/all.tbl"
# The driver shows a backslash doubled.
folder=$(winpath "$program" | sed 's/\\/\\\\/g')
e2e_key ctrl+a alt+t
e2e_wait_dialog "TAVO2"
expect_eq "the message" "TAVO2
No replacement table was found. The files looked for:\r\n${folder}\\\\mbx.tbl (not found)\r\n${folder}\\\\all.tbl (not found)" \
  "$(driver box)"
note "screenshot: $(e2e_dialog_screenshot no-table)"
e2e_dialog_key Return
e2e_wait_no_dialog
e2e_wait_for "text after Alt+T without tables" "color xy aab" text

echo "PASS [$E2E_NAME]"
