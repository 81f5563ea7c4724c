#!/usr/bin/env bash
# The character map in OEM mode (its screenshot shows the DOS 866 characters, box drawing
# included); "Вставить в текст" puts the picked OEM byte into the text and the map stays open, "Копировать" puts the
# next one on the clipboard as OEM text, closes the map and inserts it too.
. "$(dirname "$0")/lib.sh"

# Where a byte stands in the map: rows of 32, each but the first after a line break.
map_position() { echo $((($1 - 32) + 2 * (($1 - 32) / 32))); }

reg_delete_settings
e2e_start
e2e_key ctrl+F2
e2e_wait_for "OEM mode" "OEM (866)" status 2
driver command 11 >/dev/null
e2e_wait_dialog " Карта символов для вставки"
expect_eq "the buttons" "Вставить в текст|Копировать|Закрыть" "$(driver item 1)|$(driver item 102)|$(driver item 2)"
note "screenshot: $(e2e_dialog_screenshot char-map-oem)"

at=$(map_position $((0xC9)))
driver item-select 101 "$at" $((at + 1)) >/dev/null
driver press 1 >/dev/null
e2e_wait_for "the corner inserted as its OEM byte" "c9" bytes-cp 866
expect_eq "the map stays open" " Карта символов для вставки" "$(driver others | cut -f2)"

at=$(map_position $((0xCD)))
driver item-select 101 "$at" $((at + 1)) >/dev/null
driver press 102 >/dev/null
e2e_wait_no_dialog
e2e_wait_for "the double line inserted after it" "c9cd" bytes-cp 866
expect_eq "on the clipboard as OEM text" "cd" "$(driver clip-get 7)"
echo "PASS [$E2E_NAME]"
