#!/usr/bin/env bash
# Alt+= in the editor: a typed expression, selected with the keys, is tidied in place and "="
# and its value follow it; a failing expression only loses its spaces, and so does a line the
# reading stops in (its "=" is no part of an expression); a decimal comma reads as such; the
# Cyrillic text around the expression keeps its bytes.
. "$(dirname "$0")/lib.sh"

# Back to the end of the text for the next line. A click into the text first: under Wine the
# release of Alt after Alt+= may leave the menu bar active, and the click closes it.
to_end_of_text() {
  xdotool mousemove --window "$EDITOR_XID" 400 300 click 1 || fail "xdotool could not click"
  e2e_key ctrl+End
}

reg_delete_settings
e2e_start

e2e_type "Итого 12.5 * 4 + .5"
e2e_wait_for "typed text" 'Итого 12.5 * 4 + .5' text
# The expression alone, selected from the end of the line back over its 13 characters.
e2e_key $(printf 'shift+Left %.0s' $(seq 1 13)) alt+equal
e2e_wait_for "text after Alt+=" 'Итого 12.5*4+0.5=50.5' text
expect_eq "bytes after Alt+=" "c8f2eee3ee2031322e352a342b302e353d35302e35" "$(driver bytes)"

# A failing expression is tidied and gets no value.
to_end_of_text
e2e_key Return
e2e_type "1 / (2 - 2)"
e2e_wait_for "second line typed" 'Итого 12.5*4+0.5=50.5\r\n1 / (2 - 2)' text
e2e_key shift+Home alt+equal
e2e_wait_for "text after Alt+= on a division by zero" 'Итого 12.5*4+0.5=50.5\r\n1/(2-2)' text

# The whole of a line that ends in "=": the reading stops there, and the value follows it.
to_end_of_text
e2e_key Return
e2e_type "2 + 3 = "
e2e_key shift+Home alt+equal
e2e_wait_for "text after Alt+= on 2+3=" 'Итого 12.5*4+0.5=50.5\r\n1/(2-2)\r\n2+3==5' text

# A decimal comma between digits.
to_end_of_text
e2e_key Return
e2e_type "3,5 + 1"
e2e_key shift+Home alt+equal
e2e_wait_for "text after Alt+= on 3,5+1" 'Итого 12.5*4+0.5=50.5\r\n1/(2-2)\r\n2+3==5\r\n3,5+1=4.5' text

note "screenshot: $(e2e_screenshot evaluate-selection)"
echo "PASS [$E2E_NAME]"
