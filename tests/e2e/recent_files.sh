#!/usr/bin/env bash
# The recent-files list: files opened are listed in the settings and the File menu, most recent
# first; a menu digit reopens one with its caret where it was left; a file deleted since
# disappears from the menu when chosen. Pictures of the open File and code-page menus.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
for name in a.txt b.htm c.txt; do printf '%s line one\r\nline two\r\nline three\r\n' "$name" >"$E2E_WORK/$name"; done

setting() { reg_query_value "$1" | cut -d' ' -f2-; }
caption_of() { printf '[%s] - TAVO2.962 UMO' "$1"; }

# The window and its open popup menus, which are windows of their own.
screenshot_with_menus() {  # name
  local left top right bottom
  read -r left top right bottom <<<"$(driver rect)"
  mkdir -p "$E2E_ARTIFACTS"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" "$E2E_ARTIFACTS/$1.png" 2>/dev/null ||
    fail "no screenshot of the screen"
}

open_with_dialog() {  # file name
  e2e_key ctrl+o
  e2e_wait_for "the Open dialog" "#32770	Открыть" others
  driver file-dialog "$(winpath "$E2E_WORK/$1")" 0
  e2e_wait_for "caption after opening $1" "$(caption_of "$1")" caption
}

e2e_start "$(winpath "$E2E_WORK/a.txt")"
expect_eq "LIST after the first file" "0" "$(setting LIST)"
expect_eq "slot 0" "$(winpath "$E2E_WORK/a.txt")" "$(setting 0F)"
driver select 17 17
open_with_dialog b.htm
expect_eq "caret kept for a.txt" "0x11" "$(setting 0FC)"
open_with_dialog c.txt
expect_eq "LIST after three files" "210" "$(setting LIST)"

# The File menu with the three files; the digit 2 chooses the third, a.txt.
e2e_key alt Down
e2e_wait_popup_menu
screenshot_with_menus recent-files-menu
e2e_key 2
e2e_wait_for "caption after the menu digit" "$(caption_of a.txt)" caption
e2e_wait_for "caret where a.txt was left" "17 17" sel
expect_eq "LIST after reopening" "021" "$(setting LIST)"

# c.txt, deleted since, is now position 1: choosing it opens nothing and empties its slot.
rm "$E2E_WORK/c.txt"
e2e_key alt Down
e2e_wait_popup_menu
e2e_key 1
e2e_until "$E2E_WAIT_S" '[ -z "$(setting 2F)" ]'
expect_eq "slot of the deleted file" "" "$(setting 2F)"
expect_eq "the document stays" "$(caption_of a.txt)" "$(driver caption)"
expect_eq "no message" "" "$(driver others)"
expect_eq "LIST keeps the digit" "021" "$(setting LIST)"
e2e_key alt Down
e2e_wait_popup_menu
screenshot_with_menus recent-files-after-delete
e2e_key Escape Escape

# The code-page menu: the picture column shows the current mode only.
e2e_key alt
for i in 1 2 3 4 5; do xdotool key Right; sleep 0.2; done
xdotool key Down
e2e_wait_popup_menu
screenshot_with_menus code-page-menu
e2e_key Escape Escape

# A new file takes the emptied slot.
open_with_dialog b.htm
printf 'd\r\n' >"$E2E_WORK/d.txt"
open_with_dialog d.txt
expect_eq "the emptied slot is reused" "$(winpath "$E2E_WORK/d.txt")" "$(setting 2F)"
expect_eq "LIST holds each digit once" "210" "$(setting LIST)"

e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
