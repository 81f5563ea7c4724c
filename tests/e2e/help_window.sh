#!/usr/bin/env bash
# F1 opens the editor's own help window at its start, with the sections listed at the left; a
# click on a section brings its heading to the top of the text; Escape closes the window and
# the editor goes on; F1 again opens at the start.
. "$(dirname "$0")/lib.sh"

help_line() { driver help 2>/dev/null | sed -n "$1p"; }
screenshot_root() {  # name
  mkdir -p "$E2E_ARTIFACTS"
  import -window root "$E2E_ARTIFACTS/$1.png" 2>/dev/null || fail "no screenshot"
  printf '%s\n' "$E2E_ARTIFACTS/$1.png"
}

# The sections as the help's source lists them: the start, then each «## » heading numbered.
HELP_SOURCE="$(dirname "$0")/../../docs/help/help.md"
sections=$(($(grep -c '^## ' "$HELP_SOURCE") + 1))
calculator=$(grep '^## ' "$HELP_SOURCE" | grep -n 'Калькулятор' | cut -d: -f1)
after_calculator=$(grep '^## ' "$HELP_SOURCE" | sed -n "$((calculator + 1))p" | sed 's/^## //')

reg_delete_settings
e2e_start
e2e_key F1
e2e_until 20 'driver help >/dev/null 2>&1' || fail "F1 opened no help window ($(driver others 2>/dev/null))"
expect_eq "the caption" "TAVO2 — справка" "$(help_line 1)"
e2e_until 20 '[ "$(help_line 3)" = "TAVO2 — справка" ]' || true
expect_eq "the list at the start" "$sections 0 Начало" "$(help_line 2)"
expect_eq "the text at its start" "TAVO2 — справка" "$(help_line 3)"
note "screenshot: $(screenshot_root help-start)"

# A click on «N. Калькулятор», line N + 1 of the list.
read -r left top _ _ height <<<"$(help_line 4)"
xdotool mousemove $((left + 40)) $((top + 2 + calculator * height + height / 2)) click 1 || fail "xdotool could not click"
e2e_until 20 '[ "$(help_line 3)" = "$calculator. Калькулятор" ]' ||
  fail "after the click the text shows «$(help_line 3)», the list «$(help_line 2)»"
expect_eq "the list after the click" "$sections $calculator $calculator. Калькулятор" "$(help_line 2)"
note "screenshot: $(screenshot_root help-calculator)"

# Another section by the keyboard, then Escape in the list closes the window.
xdotool key --delay 60 Down || fail "xdotool could not press Down"
e2e_until 20 '[ "$(help_line 3)" = "$((calculator + 1)). $after_calculator" ]' || fail "Down shows «$(help_line 3)»"
xdotool key --delay 60 Escape || fail "xdotool could not press Escape"
e2e_until 20 '! driver help >/dev/null 2>&1' || fail "Escape left the help window open"
expect_eq "the editor is still there" "$UNTITLED_CAPTION" "$(driver caption)"

e2e_key F1
e2e_until 20 'driver help >/dev/null 2>&1' || fail "the second F1 opened no help window"
e2e_until 20 '[ "$(help_line 2)" = "$sections 0 Начало" ]' || fail "the second F1 opened at «$(help_line 2)»"
expect_eq "the text at its start again" "TAVO2 — справка" "$(help_line 3)"

echo "PASS [$E2E_NAME]"
