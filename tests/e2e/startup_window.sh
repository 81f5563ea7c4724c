#!/usr/bin/env bash
# Started with no document, the editor shows its main window of class "TAVO2" with the
# untitled caption and the eight popups of its menu bar.
. "$(dirname "$0")/lib.sh"

expect_eq "ANSI and OEM code pages under the Russian locale" "1251 866" "$(driver acp)"
reg_delete_settings
e2e_start

expect_eq "caption" "$UNTITLED_CAPTION" "$(driver caption)"
expected_popups=$(printf '%s\n' "&Файл" "&Правка" "В&ыравнивание" "&Другое" "&Поиск" "Ко&дировки" "&Шрифт" "&?")
expect_eq "popups of the menu bar" "$expected_popups" "$(driver menus)"
expect_eq "text of a new document" "" "$(driver text)"
expect_eq "windows besides the main one" "" "$(driver others)"

# The picture must show more than a blank rectangle: frame, caption, menu bar.
shot=$(e2e_screenshot startup-window) || exit 1
colours=$(convert "$shot" -format %k info:)
[ "$colours" -ge 3 ] || fail "the screenshot $shot has only $colours colours"
note "screenshot: $shot ($colours colours)"
echo "PASS [$E2E_NAME]"
