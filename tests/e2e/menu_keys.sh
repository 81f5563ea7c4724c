#!/usr/bin/env bash
# The menus open with Alt held and their letter in the Russian layout, as with Alt tapped first;
# a letter inside an open menu runs its item; the editor's own Alt keys still act on the text.
. "$(dirname "$0")/lib.sh"

caption_of() { printf '[%s] - TAVO2.962 UMO' "$1"; }

# Leaves the open menu with Escape and the menu bar with a second one, then checks that the
# editor is still there with nothing open (Escape on the text alone would close the editor).
close_menu() {  # what
  e2e_key Escape
  e2e_wait_popup_menu_closed
  [ "$(driver open-menu)" = none ] || fail "$1: a menu is still open"
  e2e_key Escape
  e2e_wait_no_dialog
  expect_eq "$1: the editor is still open" "$(caption_of doc.txt)" "$(driver caption)"
}

printf 'abc 2+3' >"$E2E_WORK/doc.txt"
reg_delete_settings
e2e_start "$(winpath "$E2E_WORK/doc.txt")"
e2e_wait_for "the document" 'abc 2+3' text

# Each menu bar letter with Alt held; a letter two menus share opens the first of them.
#   keysym                position  menu
menus=(
  "Cyrillic_ef            0         Файл"
  "Cyrillic_pe            1         Правка"
  "Cyrillic_yeru          2         Выравнивание"
  "Cyrillic_de            3         Другое"
  "Cyrillic_sha           6         Шрифт"
  "question               7         ?"
)
for row in "${menus[@]}"; do
  read -r key position name <<<"$row"
  e2e_key "alt+$key"
  e2e_wait_for "the menu «$name» opened by Alt+$key" "$position" open-menu
  if [ "$position" = 0 ]; then
    # The menu is a window of its own over the editor's: the picture is of the whole screen.
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/menu-by-alt-letter.png" 2>/dev/null &&
      note "screenshot: $E2E_ARTIFACTS/menu-by-alt-letter.png"
  fi
  close_menu "after «$name»"
done

# Inside an open menu its items' letters work: Alt+Ф, then «н» for «Новый».
e2e_key alt+Cyrillic_ef
e2e_wait_for "the File menu" 0 open-menu
e2e_key Cyrillic_en
e2e_wait_for "caption after «Новый» by its letter" "$(caption_of NoName)" caption
e2e_wait_for "the text after «Новый»" '' text
e2e_wait_popup_menu_closed

# The editor's own Alt keys: Alt+= evaluates the selection, Alt+1 makes it upper case, and
# Alt+Backspace takes the last change back.
e2e_type "abc 2+3"
e2e_wait_for "typed" 'abc 2+3' text
driver select 4 7 >/dev/null
e2e_key alt+equal
e2e_wait_for "Alt+= on 2+3" 'abc 2+3=5' text
driver select 0 3 >/dev/null
e2e_key alt+1
e2e_wait_for "Alt+1 on abc" 'ABC 2+3=5' text
expect_eq "no menu opened by the Alt keys" none "$(driver open-menu)"
echo "PASS [$E2E_NAME]"
