#!/usr/bin/env bash
# Documents named in any script: «Café.txt», «αβγ.txt» (letters Windows-1251 lacks) and
# «Отчёт — май.txt» opened from the command line, through the Open dialog and from the recent
# list after a restart; each edited and saved (bytes checked here), F12 with its .BAK beside it;
# the caption and the File menu show the names; «nul.txt» is refused with a box.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
folder="$E2E_WORK/имена"
mkdir -p "$folder"
names=("Café.txt" "αβγ.txt" "Отчёт — май.txt")
for name in "${names[@]}"; do printf 'line\r\n' >"$folder/$name"; done

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
hex_text() { printf "$1" | od -An -v -tx1 | tr -d ' \n'; }
caption_of() { printf '[%s] - TAVO2.962 UMO' "$1"; }
# Types the letter at the start of the text and saves with Ctrl+S; waits for the bytes.
edit_and_save() {  # file, letter, expected bytes (printf form)
  local file=$1 want
  want=$(hex_text "$3")
  e2e_key ctrl+Home
  e2e_type "$2"
  e2e_key ctrl+s
  e2e_until 20 '[ "$(hex_of "$file")" = "$want" ]' || fail "«$file» after Ctrl+S: expected $want, got $(hex_of "$file")"
}

# The window and its open popup menu, which is a window of its own.
screenshot_with_menus() {  # name
  local left top right bottom
  read -r left top right bottom <<<"$(driver rect)"
  mkdir -p "$E2E_ARTIFACTS"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" "$E2E_ARTIFACTS/$1.png" 2>/dev/null ||
    fail "no screenshot of the screen"
}

# From the command line, each of the three.
for name in "${names[@]}"; do
  e2e_start "$(winpath "$folder/$name")"
  expect_eq "caption of «$name» from the command line" "$(caption_of "$name")" "$(driver caption)"
  edit_and_save "$folder/$name" a 'aline\r\n'
  [ "$name" = "αβγ.txt" ] && e2e_screenshot file-names-caption >/dev/null
  e2e_key Escape
  e2e_wait_exit
  expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
done
expect_eq "no other file in the folder" "$(printf '%s\n' "${names[@]}" | sort)" "$(ls "$folder" | sort)"

# Through the Open dialog, which starts in the folder of the document, then F12.
e2e_start "$(winpath "$folder/${names[0]}")"
for name in "${names[@]}"; do
  e2e_key ctrl+o
  e2e_wait_dialog "Открыть"
  [ "$name" = "${names[0]}" ] && e2e_dialog_screenshot file-names-open-dialog >/dev/null
  # A bare name: it is found only if the dialog starts in the document's folder (the editor's
  # working folder is another).
  driver file-dialog "$name" 0 || fail "the Open dialog could not be answered"
  e2e_wait_for "caption after opening «$name»" "$(caption_of "$name")" caption
  edit_and_save "$folder/$name" b 'baline\r\n'
  e2e_key F12
  e2e_until 20 '[ -f "$folder/$name.BAK" ]' || fail "no «$name.BAK» after F12"
  expect_eq "«$name.BAK»" "$(hex_text 'baline\r\n')" "$(hex_of "$folder/$name.BAK")"
  expect_eq "«$name» after F12" "$(hex_text 'baline\r\n')" "$(hex_of "$folder/$name")"
done
e2e_key Escape
e2e_wait_exit

# The recent list after a restart: the names as they were stored, most recent first.
e2e_start
# Each one chosen moves to the top, so the oldest is always at position 2.
position=2
for name in "${names[@]}"; do
  e2e_key alt Down
  # The popup has no window the driver can wait for; a digit it misses fails the caption below.
  sleep 0.5
  [ "$name" = "${names[0]}" ] && screenshot_with_menus file-names-recent-menu
  e2e_key "$position"
  e2e_wait_for "caption after recent item $position" "$(caption_of "$name")" caption
  edit_and_save "$folder/$name" c 'cbaline\r\n'
done
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"

# A list stored by the current version: its ANSI calls wrote 1251 text. A REGEDIT4 file is read
# in the ANSI code page the same way; the entry opens under its name.
reg_delete_settings
old_entry="$(winpath "$folder/${names[2]}")"
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vorn\\Tavo2c]\r\n"LIST"="0"\r\n'
  printf '"0F"="%s"\r\n"0FC"=dword:00000002\r\n' "${old_entry//\\/\\\\}"
} | iconv -f UTF-8 -t CP1251 >"$E2E_WORK/old-list.reg" || fail "the old list cannot be written in 1251"
wine regedit /s "$(winpath "$E2E_WORK/old-list.reg")" >/dev/null 2>&1 || fail "regedit did not import the old list"
e2e_start
e2e_key alt Down
sleep 0.5
e2e_key 0
e2e_wait_for "caption after the old list's entry" "$(caption_of "${names[2]}")" caption
e2e_wait_for "its caret" "2 2" sel
e2e_key Escape
e2e_wait_exit

# A device name is refused with a box, and nothing is created. The box comes while the editor
# starts, before its window is shown.
(cd "$E2E_WORK" && exec wine "$TAVO_EXE" "$(winpath "$folder")\\nul.txt") >>"$E2E_WORK/editor.log" 2>&1 &
EDITOR_PID=$!
e2e_wait_dialog "TAVO2"
box=$(driver box)
case "$box" in *"nul.txt"*"NUL"*) ;; *) fail "the box about nul.txt says «$box»" ;; esac
note "the box: ${box//$'\n'/ | }"
driver press 1
driver wait "$E2E_WINDOW_WAIT_MS" >/dev/null || fail "no window after the box"
EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
expect_eq "caption after nul.txt" "$UNTITLED_CAPTION" "$(driver caption)"
[ -e "$folder/nul.txt" ] && fail "a file nul.txt was created"
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
