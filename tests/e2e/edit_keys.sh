#!/usr/bin/env bash
# Keys in the text as a user presses them: a selected line with its break, overtyped, keeps the
# break; Delete over a selection that ends with a break keeps the break; the status bar follows
# the caret ("%4u:%u") and the insert mode; Ctrl+W re-creates the control with the text and the
# caret kept and stores "WW"; a right click opens the Edit menu and leaves the caret alone; the
# text control sits between the top and the status bar.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
e2e_start

e2e_type "первая строка"
e2e_key Return
e2e_type "вторая"
e2e_key Return
e2e_type "третья"
e2e_wait_for "three typed lines" 'первая строка\r\nвторая\r\nтретья' text

# The caret's place after moving: column 4 of line 2, right-aligned in four characters.
e2e_key Up Home Right Right Right
e2e_wait_for "caret after moving" '18 18' sel
e2e_wait_for "caret position in the status bar" '   4:2' status 0

# The second line selected with its break (Shift+Down from its start), overtyped with one letter.
e2e_key Home shift+Down
e2e_wait_for "second line with its break selected" '15 23' sel
e2e_type "Ж"
e2e_wait_for "line replaced, break kept" 'первая строка\r\nЖ\r\nтретья' text
e2e_key ctrl+z
e2e_wait_for "undo puts the line back" 'первая строка\r\nвторая\r\nтретья' text

# From the middle of the first line through the second line's break: Delete keeps that break.
driver select 3 23 >/dev/null
e2e_key Delete
e2e_wait_for "Delete keeps the final break" 'пер\r\nтретья' text
e2e_key ctrl+z
e2e_wait_for "undo of Delete" 'первая строка\r\nвторая\r\nтретья' text
# The same selection from the start of a line takes its break along.
driver select 15 23 >/dev/null
e2e_key Delete
e2e_wait_for "Delete of whole lines" 'первая строка\r\nтретья' text
e2e_key ctrl+z

# Insert switches to overwriting, shown in the status bar; a break is never overwritten.
driver select 18 18 >/dev/null
e2e_key Insert
e2e_wait_for "overwrite mode shown" 'Overwrite' status 3
e2e_type "ОЙ!!"
e2e_wait_for "overtyped to the end of the line" 'первая строка\r\nвтоОЙ!!\r\nтретья' text
e2e_key Insert
e2e_wait_for "insert mode shown" 'Insert' status 3
e2e_key ctrl+z ctrl+z ctrl+z ctrl+z
e2e_wait_for "overwriting undone" 'первая строка\r\nвторая\r\nтретья' text

# Ctrl+Backspace and Ctrl+Delete take a word each, and Ctrl+Z brings them back.
driver select 23 23 >/dev/null
e2e_key ctrl+BackSpace
e2e_wait_for "word left of the caret deleted" 'первая строка\r\nтретья' text
e2e_key ctrl+Delete
e2e_wait_for "word right of the caret deleted" 'первая строка\r\n' text
e2e_key ctrl+z ctrl+z
e2e_wait_for "both words back" 'первая строка\r\nвторая\r\nтретья' text

# Ctrl+W: a new control with the same text and caret; "WW" becomes 0 (wrap at the edge).
driver select 28 28 >/dev/null
e2e_key ctrl+w
e2e_wait_for "text after Ctrl+W" 'первая строка\r\nвторая\r\nтретья' text
e2e_wait_for "caret after Ctrl+W" '28 28' sel
expect_eq "setting WW after Ctrl+W" "REG_DWORD 0x0" "$(reg_query_value WW)"
e2e_key ctrl+w
e2e_wait_for "caret after the second Ctrl+W" '28 28' sel
expect_eq "setting WW after the second Ctrl+W" "REG_DWORD 0x100080" "$(reg_query_value WW)"
e2e_type "ъ"
e2e_wait_for "typing goes on in the new control" 'первая строка\r\nвторая\r\nтретьъя' text

# The layout: the text control under the toolbar and above the status bar, all as wide as the
# window's client area.
children=$(driver children)
edit_rect=$(printf '%s\n' "$children" | awk -F'\t' '$1 == "RICHEDIT" { print $2 }')
bar_rect=$(printf '%s\n' "$children" | awk -F'\t' '$1 == "msctls_statusbar32" { print $2 }')
tool_rect=$(printf '%s\n' "$children" | awk -F'\t' '$1 == "ToolbarWindow32" { print $2 }')
read -r el et er eb <<<"$edit_rect"
read -r bl bt br bb <<<"$bar_rect"
read -r tl tt tr tb <<<"$tool_rect"
if [ -z "$eb" ] || [ -z "$bb" ] || [ -z "$tb" ]; then fail "children: $children"; fi
expect_eq "toolbar at the top left" "0 0" "$tl $tt"
expect_eq "text control right under the toolbar" "0 $tb" "$el $et"
expect_eq "toolbar and text control equally wide" "$er" "$((tr - tl))"
expect_eq "status bar right under the text control" "$eb" "$bt"
expect_eq "text control and status bar equally wide" "$er" "$((br - bl))"

# A right click in the text opens the Edit menu; the caret stays where it was.
driver select 5 5 >/dev/null
e2e_focus
read -r width height < <(xdotool getwindowgeometry --shell "$EDITOR_XID" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 }')
xdotool mousemove --window "$EDITOR_XID" $((width / 2)) $((height / 2)) click 3
menu=''
e2e_until "$E2E_WAIT_S" 'menu=$(driver others | awk -F"\t" "\$1 == \"#32768\""); [ -n "$menu" ]'
[ -n "$menu" ] || fail "no popup menu after the right click; open: $(driver others)"
# The menu is a window of its own over the editor's: the picture is of the whole screen.
mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/edit-menu.png" 2>/dev/null && note "screenshot: $E2E_ARTIFACTS/edit-menu.png"
e2e_wait_for "caret while the menu is open" '5 5' sel
xdotool key Escape
e2e_until "$E2E_WAIT_S" '[ -z "$(driver others | awk -F"\t" "\$1 == \"#32768\"")" ]' ||
  fail "the popup menu did not close after Escape"
e2e_wait_for "caret after the menu closed" '5 5' sel
e2e_wait_for "the text after the menu" 'первая строка\r\nвторая\r\nтретьъя' text

# Without the status bar ("ST" 0) the text control takes its height, and the keys that show
# something in the bar work as before.
e2e_kill_editor
reg_set_dword ST 0
e2e_start
e2e_type "без строки"
e2e_key Insert Home
e2e_type "Б"
e2e_key Insert
e2e_wait_for "typing without the status bar" 'Без строки' text
children=$(driver children)
expect_eq "children without the status bar" "RICHEDIT	0 $tb $er $bb"$'\n'"ToolbarWindow32	0 0 $er $tb" "$children"
echo "PASS [$E2E_NAME]"
