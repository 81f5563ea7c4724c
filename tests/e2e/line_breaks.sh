#!/usr/bin/env bash
# Line breaks stay whole whatever the keys: on a document with 13 10 breaks, a lone 13 and a lone
# 10, the arrows (with Shift and Ctrl too), Home and End, Up and Down, a click, Delete and
# Backspace at a break, Enter and a paste never leave the caret between a 13 and its 10, and
# nothing typed lands there; the saved file has exactly the bytes the keys made.
. "$(dirname "$0")/lib.sh"

hex() { printf '%b' "$1" | od -An -v -tx1 | tr -d ' \n'; }
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# Whether a position of the text (its bytes in hexadecimal) is strictly inside a break: after
# the 13 of 13 10, or after either 13 of 13 13 10.
inside_break() {  # hex, position
  local h=$1 p=$2
  local before=${h:$((2 * p - 2)):2} at=${h:$((2 * p)):2} next=${h:$((2 * p + 2)):2}
  [ "$p" -gt 0 ] || return 1
  [ "$before" = 0d ] && { [ "$at" = 0a ] || { [ "$at" = 0d ] && [ "$next" = 0a ]; }; }
}

# The selection now must keep both ends outside every break.
expect_outside() {  # what
  local sel bytes start end
  sel=$(driver sel) || fail "$1: no selection"
  bytes=$(driver bytes)
  read -r start end <<<"$sel"
  inside_break "$bytes" "$start" && fail "$1: the selection ($sel) starts inside a break of $bytes"
  inside_break "$bytes" "$end" && fail "$1: the selection ($sel) ends inside a break of $bytes"
  return 0
}

reg_delete_settings
folder="$E2E_WORK/docs"
mkdir -p "$folder"
doc="$folder/breaks.txt"
printf 'abc\r\ndef\rghi\njkl\r\nmno' >"$doc"
e2e_start "$(winpath "$doc")"
e2e_wait_for "the document" "$(hex 'abc\r\ndef\rghi\njkl\r\nmno')" bytes

# End, then Right: past the whole break to the next line's start; a letter goes there.
e2e_key ctrl+Home End Right
e2e_wait_for "Right at the end of a line" '5 5' sel
e2e_wait_for "the status bar on the next line" '   1:2' status 0
e2e_type "X"
e2e_wait_for "X at the start of the second line" "$(hex 'abc\r\nXdef\rghi\njkl\r\nmno')" bytes

# Home, then Left: back over the whole break to the end of the first line.
e2e_key Home Left
e2e_wait_for "Left at the start of a line" '3 3' sel
e2e_type "Y"
e2e_wait_for "Y at the end of the first line" "$(hex 'abcY\r\nXdef\rghi\njkl\r\nmno')" bytes

# Shift+Right takes the break whole, Shift+Left gives it back whole.
e2e_key shift+Right
e2e_wait_for "Shift+Right over a break" '4 6' sel
e2e_key shift+Left
e2e_wait_for "Shift+Left back over it" '4 4' sel
e2e_key shift+Left shift+Left
e2e_wait_for "Shift+Left twice from the break" '2 4' sel
e2e_key shift+Right shift+Right shift+Right
e2e_wait_for "Shift+Right from a selection that ends before a break" '4 6' sel
driver select 4 4 >/dev/null

# Delete before a break takes all of it; Enter makes one again; Backspace after it takes it.
e2e_key Delete
e2e_wait_for "Delete at a break" "$(hex 'abcYXdef\rghi\njkl\r\nmno')" bytes
e2e_key Return
e2e_wait_for "Enter" "$(hex 'abcY\r\nXdef\rghi\njkl\r\nmno')" bytes
e2e_wait_for "the caret after Enter" '6 6' sel
e2e_key BackSpace
e2e_wait_for "Backspace after a break" "$(hex 'abcYXdef\rghi\njkl\r\nmno')" bytes
e2e_wait_for "the caret after Backspace" '4 4' sel

# A lone 13 is a break of one byte: Left and Right pass it in one step.
driver select 9 9 >/dev/null
e2e_key Left
e2e_wait_for "Left over a lone 13" '8 8' sel
e2e_type "Q"
e2e_key Right
e2e_wait_for "Right over a lone 13" '10 10' sel
e2e_type "R"
e2e_wait_for "letters beside a lone 13" "$(hex 'abcYXdefQ\rRghi\njkl\r\nmno')" bytes

# A pasted lone 13 before a lone 10 makes a 13 10 break: the caret stays before it, and what
# is typed next goes there, not between the two.
driver select 9 10 >/dev/null
e2e_key ctrl+c
driver select 14 14 >/dev/null
e2e_key ctrl+v
e2e_wait_for "a 13 pasted before a 10" "$(hex 'abcYXdefQ\rRghi\r\njkl\r\nmno')" bytes
expect_outside "after the paste"
e2e_type "P"
e2e_wait_for "typed after the paste" "$(hex 'abcYXdefQ\rRghiP\r\njkl\r\nmno')" bytes

# Word steps, line steps and line ends, with and without Shift: no end inside a break.
driver select 0 0 >/dev/null
for key in ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right \
  ctrl+shift+Left ctrl+shift+Left ctrl+shift+Left ctrl+Left ctrl+Left ctrl+Left ctrl+Left \
  Down End Down Up shift+Down shift+End shift+Up shift+Home Home ctrl+End ctrl+shift+Home; do
  before=$(driver sel)
  e2e_key "$key"
  # The key has been handled once the editor answers again; it may leave the caret in place.
  e2e_until 20 '[ -n "$(driver sel)" ]' || fail "no answer after $key"
  expect_outside "after $key (from $before)"
done

# A click at the far right of the first line: the caret at that line's end, before its break.
driver select 0 0 >/dev/null
e2e_focus
# The text control's top in the main window's client area (a toolbar may stand above it).
text_top=$(driver children | awk -F'\t' '$1 == "RICHEDIT" { split($2, r, " "); print r[2] }')
xdotool mousemove --window "$EDITOR_XID" 400 $((52 + text_top)) click 1
e2e_until 20 '[ "$(driver sel)" != "0 0" ]' || fail "the click did not move the caret"
expect_outside "after a click"
read -r clicked _ <<<"$(driver sel)"
now=$(driver bytes)
e2e_type "C"
expected=${now:0:$((2 * clicked))}43${now:$((2 * clicked))}
e2e_wait_for "a letter after the click" "$expected" bytes

# Saved: exactly the bytes the keys made, every break whole.
e2e_key ctrl+s
e2e_until 20 '[ "$(hex_of "$doc")" = "$expected" ]' ||
  fail "the saved file: expected $expected, got $(hex_of "$doc")"
note "saved: $(hex_of "$doc")"
note "screenshot: $(e2e_screenshot line-breaks)"

# Breaks of every kind side by side. Delete before 13 13 10 takes the lone 13, Backspace after
# it the pair 13 10; Ctrl+Z gives back every byte in its place, and the file saved afterwards
# is the file opened.
odd="$E2E_WORK/odd-breaks.txt"
printf 'ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\r\r\nmn' >"$odd"
driver drop 1 "$(winpath "$odd")" >/dev/null
e2e_wait_for "the file of odd breaks" "$(hex_of "$odd")" bytes
for step in "22|Delete|ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\r\nmn" "25|BackSpace|ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\rmn" \
  "19|Delete|ab\r\ncd\ref\ngh\r\n\r\nij\nkl\r\r\nmn" "19|BackSpace|ab\r\ncd\ref\ngh\r\n\r\nij\rkl\r\r\nmn" \
  "16|BackSpace|ab\r\ncd\ref\ngh\r\nij\n\rkl\r\r\nmn" "7|BackSpace|ab\r\ncdef\ngh\r\n\r\nij\n\rkl\r\r\nmn"; do
  IFS='|' read -r at key after <<<"$step"
  driver select "$at" "$at" >/dev/null
  e2e_key "$key"
  e2e_wait_for "$key at $at" "$(hex "$after")" bytes
  e2e_key ctrl+z
  e2e_wait_for "Ctrl+Z after $key at $at" "$(hex_of "$odd")" bytes
  expect_eq "the caret after Ctrl+Z of $key at $at" "$at $at" "$(driver sel)"
done
# No key takes an end of the selection beyond the text (the control has a hidden break of its
# own after it), and Ctrl+Right and Ctrl+Left go from word start to word start, one way only.
e2e_key ctrl+End
e2e_key Right
e2e_wait_for "Right at the end" "27 27" sel
e2e_key ctrl+a shift+Right
e2e_wait_for "Ctrl+A, Shift+Right" "0 27" sel
driver select 0 0 >/dev/null
for at in 4 7 10 16 20 25 27 27; do
  e2e_key ctrl+Right
  e2e_wait_for "Ctrl+Right to $at" "$at $at" sel
done
for at in 25 20 16 10 7 4 0 0; do
  e2e_key ctrl+Left
  e2e_wait_for "Ctrl+Left to $at" "$at $at" sel
done
cp "$odd" "$E2E_WORK/odd-original.txt"
e2e_type z
e2e_key BackSpace
e2e_key ctrl+s
e2e_until 20 'cmp -s "$odd" "$E2E_WORK/odd-original.txt"' || fail "the saved odd breaks: $(hex_of "$odd")"
echo "PASS [$E2E_NAME]"
