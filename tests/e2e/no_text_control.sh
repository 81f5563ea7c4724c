#!/usr/bin/env bash
# When the text control cannot be made at start-up (here: a rich-text library that loads but
# registers no control class), the editor says so in a box captioned "TAVO2" and ends with a
# non-zero exit code instead of running without a text area.
. "$(dirname "$0")/lib.sh"

fake="$(dirname "$TAVO_EXE")/no-richedit/riched32.dll"
[ -f "$fake" ] || fail "no stand-in library at $fake (it is built with the editor)"
app="$E2E_WORK/app"
mkdir -p "$app"
cp "$TAVO_EXE" "$fake" "$app/"

reg_delete_settings
# The library beside the program is taken before Wine's own.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;riched32=n"
(cd "$E2E_WORK" && exec wine "$app/tavo2.exe") >>"$E2E_WORK/editor.log" 2>&1 &
EDITOR_PID=$!

e2e_until 30 'driver others 2>/dev/null | grep -q "TAVO2" || ! kill -0 "$EDITOR_PID" 2>/dev/null'
box=$(driver others 2>/dev/null | grep 'TAVO2' | head -n 1)
[ -n "$box" ] || fail "no message box captioned TAVO2 appeared (windows: $(driver others 2>/dev/null))"
case "$box" in
  "#32770"$'\t'"TAVO2"*) ;;
  *) fail "the report is not a message box captioned TAVO2: «$box»" ;;
esac
said=$(driver box)
note "box: ${said//$'\n'/ | }"
expect_eq "caption of the box" TAVO2 "$(printf '%s\n' "$said" | head -n 1)"
case "$(printf '%s\n' "$said" | sed -n 2p)" in
  "Не удалось создать окно для текста."*) ;;
  *) fail "the box does not say that the text control could not be made: «$said»" ;;
esac
# The main window is not shown behind the box.
[ -z "$(xdotool search --onlyvisible --name '^\[NoName\]' 2>/dev/null)" ] || fail "the main window is shown with the box"

mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/no-text-control.png" 2>/dev/null || true
xid=$(xdotool search --name '^TAVO2$' | head -n 1)
[ -n "$xid" ] || fail "the message box has no X window"
timeout 5 xdotool windowfocus --sync "$xid" || fail "the message box cannot take the focus"
xdotool key Return
e2e_wait_exit
expect_eq "exit code without a text control" 255 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
