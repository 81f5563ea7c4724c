#!/usr/bin/env bash
# The window placement "DEF": stored at exit as 44 bytes of REG_BINARY when "AU" is 1 and the
# settings key exists, and restored at the next start; never stored otherwise, and neither
# applied nor stored when the starter asks for a maximized window.
. "$(dirname "$0")/lib.sh"

# Moves and resizes the running editor's window as a user would drag it, and prints the
# window rectangle the editor then has.
move_window() {  # x, y, width, height
  xdotool windowmove "$EDITOR_XID" "$1" "$2" windowsize "$EDITOR_XID" "$3" "$4" ||
    fail "xdotool could not move the window"
  e2e_wait_for "rectangle after the move" "$1 $2 $(($1 + $3)) $(($2 + $4))" rect
}

# "left top right bottom" of the normal position in a 44-byte placement record given in hex:
# length, flags, show command, minimized and maximized positions (4 bytes each field), then
# the normal rectangle.
placement_rect() {
  local hex=$1 out='' i
  for i in 0 1 2 3; do
    local word=${hex:$((56 + 8 * i)):8}
    local le=${word:6:2}${word:4:2}${word:2:2}${word:0:2}
    out+="$(( (0x$le ^ 0x80000000) - 0x80000000 )) "
  done
  printf '%s\n' "${out% }"
}

# 1. "AU" 1 with the key present: the placement is stored and restored.
reg_delete_settings
reg_set_dword AU 1
e2e_start
move_window 130 90 520 410
moved=$(driver rect)
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"

stored=$(reg_query_value DEF) || fail "no value DEF after closing with AU 1 and the key present"
read -r type data <<<"$stored"
expect_eq "type of DEF" REG_BINARY "$type"
expect_eq "size of DEF in bytes" 44 $((${#data} / 2))
expect_eq "length field of the record" 2C000000 "${data:0:8}"
expect_eq "normal rectangle in the record" "$moved" "$(placement_rect "$data")"

e2e_start
expect_eq "rectangle after the restart" "$moved" "$(driver rect)"
expect_eq "show state after the restart" normal "$(driver state)"
e2e_key Escape
e2e_wait_exit

# 2. The key absent: nothing is stored and the key is not created.
reg_delete_settings
e2e_start
move_window 60 70 480 360
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
reg_key_exists && fail "closing created the settings key: $(wine reg query "$E2E_SETTINGS_KEY" 2>&1 | tr -d '\r')"

# 3. "AU" 0: the stored placement is neither applied nor overwritten.
reg_set_dword AU 0
wine reg add "$E2E_SETTINGS_KEY" /v DEF /t REG_BINARY /d "$data" /f >/dev/null 2>&1 || fail "cannot write DEF"
e2e_start
[ "$(driver rect)" != "$moved" ] || fail "with AU 0 the stored placement was applied"
move_window 200 150 400 300
e2e_key Escape
e2e_wait_exit
expect_eq "DEF after closing with AU 0" "REG_BINARY $data" "$(reg_query_value DEF)"

# 4. "AU" 1, but started maximized: the stored placement is ignored and kept as it was.
reg_set_dword AU 1
e2e_start_shown max
e2e_wait_for "show state when started maximized" maximized state
e2e_key Escape
e2e_wait_exit
expect_eq "exit code when started maximized" 0 "$EDITOR_EXIT_CODE"
expect_eq "DEF after a maximized start" "REG_BINARY $data" "$(reg_query_value DEF)"
echo "PASS [$E2E_NAME]"
