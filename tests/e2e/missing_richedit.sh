#!/usr/bin/env bash
# Without the rich-text library the editor says why in a box captioned "TAVO2" and ends with
# exit code 255.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;riched32=d"
(cd "$E2E_WORK" && exec wine "$TAVO_EXE") >>"$E2E_WORK/editor.log" 2>&1 &
EDITOR_PID=$!

box=
e2e_until 60 'box=$(driver others 2>/dev/null | grep TAVO2 | head -n 1); [ -n "$box" ] || ! kill -0 "$EDITOR_PID" 2>/dev/null'
[ -n "$box" ] || fail "no message box captioned TAVO2 appeared (windows: $(driver others 2>/dev/null))"
note "box: $box"
case "$box" in
  "#32770"$'\t'"TAVO2"*) ;;
  *) fail "the report is not a message box captioned TAVO2: «$box»" ;;
esac

xid=$(xdotool search --name '^TAVO2$' | head -n 1)
[ -n "$xid" ] || fail "the message box has no X window"
timeout 5 xdotool windowfocus --sync "$xid" || fail "the message box cannot take the focus"
xdotool key Return
e2e_wait_exit
expect_eq "exit code without riched32.dll" 255 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
