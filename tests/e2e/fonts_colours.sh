#!/usr/bin/env bash
# The font dialog of each code page with its face picture, a face and a size applied to the OEM
# document, the text and background colours chosen in the colour chooser, the HTML highlighting;
# everything chosen is there again after a restart.
. "$(dirname "$0")/lib.sh"

# A text value of the settings key, spaces and all.
reg_text() {  # name
  wine reg query "$E2E_SETTINGS_KEY" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
}
# Pixels of one colour (RRGGBB) in the text area of a picture of the editor.
pixels_of() {  # picture colour
  convert "$1" -crop 600x60+10+50 +repage -fill black +opaque "#$2" -fill white -opaque "#$2" \
    -format '%[fx:round(mean*w*h)]' info:
}
font_dialog_opens() {  # command, charset, name of the picture
  driver command "$1" >/dev/null
  e2e_wait_dialog " Шрифт"
  expect_eq "character set of the dialog $1" "$2" "$(driver item 102)"
  expect_eq "size of the dialog $1" 10 "$(driver item 103)"
  expect_eq "no face chosen in the dialog $1" "" "$(driver item 101)"
  note "screenshot: $(e2e_dialog_screenshot "$3")"
}

doc="$E2E_WORK/box.txt"
printf '╔════╗ Привет, мир\r\n║ <b>жирный</b> ║\r\n╚════╝\r\n' | iconv -f UTF-8 -t CP866 >"$doc"
reg_delete_settings
e2e_start "$(winpath "$doc")"
e2e_wait_for "the OEM guess" "OEM (866)" status 2

# Each code page's dialog opens on its own character set; Cancel stores nothing.
font_dialog_opens 40 RUSSIAN_CHARSET font-dialog-ansi
# The face list: the empty entry, then each family of the system once (the system names one
# per character set and style), in alphabetical order whatever the case of the letters.
faces=$(driver combo-items 101 | tr -d '\r')
expect_eq "the face list's first entry" "" "$(printf '%s\n' "$faces" | head -n 1)"
[ "$(printf '%s\n' "$faces" | sed 1d | wc -l)" -gt 1 ] || fail "the face list has no font families"
twice=$(printf '%s\n' "$faces" | sed 1d | LC_ALL=C tr 'A-Z' 'a-z' | LC_ALL=C sort | uniq -d | head -n 3)
[ -z "$twice" ] || fail "faces listed more than once: ${twice//$'\n'/, }"
printf '%s\n' "$faces" | sed 1d | LC_ALL=C tr 'A-Z' 'a-z' | LC_ALL=C sort -c 2>/dev/null ||
  fail "the face list is not in alphabetical order: $(printf '%s\n' "$faces" | sed 1d | head -n 5 | tr '\n' '|')"
note "face list: $(($(printf '%s\n' "$faces" | wc -l) - 1)) families"
driver press 2 >/dev/null
e2e_wait_no_dialog
font_dialog_opens 42 DEFAULT_CHARSET font-dialog-koi8
driver press 2 >/dev/null
e2e_wait_no_dialog
reg_query_value FontW >/dev/null && fail "Cancel stored a face"

# The OEM dialog: the second face of the list and size 12, applied.
font_dialog_opens 41 OEM_CHARSET font-dialog-oem
driver combo-select 101 1 >/dev/null

face=$(driver item 101)
[ -n "$face" ] || fail "the face list has no font family"
driver combo-select 103 11 >/dev/null
expect_eq "the size chosen" 12 "$(driver item 103)"
note "face chosen: $face; screenshot: $(e2e_dialog_screenshot font-dialog-oem-chosen)"
driver press 1 >/dev/null
e2e_wait_no_dialog
# The choice is stored after the dialog has closed.
e2e_until "$E2E_WAIT_S" '[ "$(reg_query_value SizeD)" = "REG_DWORD 0xf0" ]' || fail "the size was not stored"
expect_eq "stored face" "$face" "$(reg_text FontD)"
expect_eq "stored character set" "REG_DWORD 0xff" "$(reg_query_value SetD)"
expect_eq "stored effects" "REG_DWORD 0x0" "$(reg_query_value EffD)"
driver select 2 3 >/dev/null
e2e_wait_for "the document's font" "$face|240|0|080000" charformat

# Colours: white text on a dark blue background, each set in the chooser's red, green and blue.
choose_colour() {  # command red green blue
  driver command "$1" >/dev/null
  e2e_until "$E2E_WAIT_S" '[ -n "$(driver others 2>/dev/null)" ]' || fail "no colour chooser for command $1"
  driver item-set 706 "$2" item-set 707 "$3" item-set 708 "$4" >/dev/null
  driver press 1 >/dev/null
  e2e_wait_no_dialog
}
# Waits until a DWORD value is stored as expected.
expect_stored() {  # what name hex
  local name=$2 want=$3
  e2e_until "$E2E_WAIT_S" '[ "$(reg_query_value "$name")" = "REG_DWORD $want" ]' ||
    fail "$1: expected $want, stored: $(reg_query_value "$name")"
}
choose_colour 47 255 255 255
expect_stored "stored text colour" Cl 0xffffff
choose_colour 46 0 0 128
expect_stored "stored background" Bk 0x800000
driver select 0 0 >/dev/null
shot=$(e2e_screenshot colours)
background=$(pixels_of "$shot" 000080)
letters=$(pixels_of "$shot" ffffff)
note "background pixels $background, white letter pixels $letters ($shot)"
[ "$background" -gt 20000 ] || fail "the background is not dark blue"
[ "$letters" -gt 200 ] || fail "the letters are not white"
expect_eq "the text is not changed by colours" "" "$(driver others)"

# The HTML tags: «<b>» and «</b>» in the HTML colour, the other letters black.
driver command 53 >/dev/null
driver select 23 24 >/dev/null
e2e_wait_for "a tag's colour" "$face|240|0|0000ff" charformat
driver select 26 27 >/dev/null
e2e_wait_for "a letter's colour after the highlighting" "$face|240|0|000000" charformat
note "screenshot: $(e2e_screenshot html-highlighted)"

# After a restart: the face, the size and both colours again.
e2e_kill_editor
e2e_start "$(winpath "$doc")"
e2e_wait_for "the OEM guess after the restart" "OEM (866)" status 2
driver select 2 3 >/dev/null
e2e_wait_for "the font after the restart" "$face|240|0|ffffff" charformat
driver select 0 0 >/dev/null
shot=$(e2e_screenshot colours-after-restart)
[ "$(pixels_of "$shot" 000080)" -gt 20000 ] || fail "the background is gone after the restart"
[ "$(pixels_of "$shot" ffffff)" -gt 200 ] || fail "the text colour is gone after the restart"
echo "PASS [$E2E_NAME]"
