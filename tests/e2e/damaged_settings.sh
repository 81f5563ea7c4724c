#!/usr/bin/env bash
# Every value of the settings key damaged at once (wrong types, wrong sizes, the extremes of 32
# bits, texts far longer than their buffers, a placement out of every screen): the editor still
# opens with its text control and status bar on the screen, takes a typed line, formats and
# saves it byte for byte, switches word wrap from the value in use, and closes with exit code 0,
# leaving the values it did not write as they were.
. "$(dirname "$0")/lib.sh"

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# A REG_SZ of N times the letter, as a .reg line.
long_text() {  # name, letter, count
  printf '"%s"="%s"\r\n' "$1" "$(head -c "$3" /dev/zero | tr '\0' "$2")"
}

# A 44-byte placement whose normal rectangle lies far outside the 1280 x 1024 screen.
off_screen_placement() {
  local hex='' v
  for v in 44 0 1 -1 -1 -1 -1 30000 30000 30600 30400; do
    v=$(printf '%08x' $((v & 0xFFFFFFFF)))
    hex+="${v:6:2},${v:4:2},${v:2:2},${v:0:2},"
  done
  printf '%s' "${hex%,}"
}

reg_delete_settings
reg="$E2E_WORK/damaged.reg"
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vorn\\Tavo2c]\r\n'
  printf '"WW"=dword:ffffffff\r\n'
  printf '"NO"="0"\r\n'
  printf '"ST"=hex:01,00\r\n'
  printf '"TL"=hex(b):01,00,00,00,00,00,00,00\r\n'
  printf '"BIG"="1"\r\n'
  printf '"AU"=dword:80000000\r\n'
  printf '"DEF"=hex:%s\r\n' "$(off_screen_placement)"
  printf '"TBS"=hex:ff,ff,ff,ff,00,00,00,80,7f,ff\r\n'
  printf '"Cl"=dword:ffffffff\r\n'
  printf '"Bk"=dword:7fffffff\r\n'
  printf '"HTML"=dword:80000000\r\n'
  printf '"SizeW"=dword:7fffffff\r\n'
  printf '"SizeD"=dword:80000000\r\n'
  printf '"SizeK"=dword:ffffffff\r\n'
  printf '"EffW"=dword:ffffffff\r\n'
  printf '"EffD"="3"\r\n'
  printf '"EffK"=hex:03\r\n'
  printf '"SetW"=dword:ffffffff\r\n'
  printf '"SetD"=dword:80000000\r\n'
  printf '"SetK"=dword:7fffffff\r\n'
  long_text FontW W 400
  printf '"FontD"=dword:00000001\r\n'
  printf '"FontK"=hex:41,42,43\r\n'
  printf '"IG"=hex:01\r\n'
  printf '"FI"=dword:7fffffff\r\n'
  printf '"LI"=dword:80000000\r\n'
  printf '"RI"=dword:ffffffff\r\n'
  printf '"CP1"=dword:7fffffff\r\n'
  printf '"CP2"=dword:ffffffff\r\n'
  printf '"LIST"="9z9z9z9z9z9z9z9z"\r\n'
  for d in 0 1 2 3 4 5 6 7 8 9; do
    long_text "${d}F" 'C' 65536
    printf '"%sFC"=dword:%s\r\n' "$d" "$([ $((d % 2)) = 0 ] && echo 80000000 || echo 7fffffff)"
    long_text "$d" 'q' 65536
  done
} >"$reg"
wine reg import "$(winpath "$reg")" >/dev/null 2>&1 || fail "the damaged key could not be imported"
expect_eq "WW as imported" "REG_DWORD 0xffffffff" "$(reg_query_value WW)"
[ "$(wine reg query "$E2E_SETTINGS_KEY" /v 5 2>/dev/null | tr -d '\r' | awk '$1 == "5" { print length($3) }')" = 65536 ] ||
  fail "the 64 KB find history value was not imported"

doc="$E2E_WORK/doc.txt"
: >"$doc"
e2e_start "$(winpath "$doc")"

# The window is on the screen, with its text control and its status bar.
read -r left top right bottom <<<"$(driver rect)"
note "window rectangle: $left $top $right $bottom"
[ "$left" -lt 1280 ] && [ "$top" -lt 1024 ] && [ "$right" -gt 0 ] && [ "$bottom" -gt 0 ] ||
  fail "the window is off the screen: $left $top $right $bottom"
e2e_wait_for "an empty text control" '' text
e2e_wait_for "code page in the status bar" 'ANSI (1251)' status 2

e2e_type "hello damaged world"
e2e_wait_for "typed line" 'hello damaged world' text
# Flush left with the damaged indents and margin: they read as the editor's own values.
e2e_key ctrl+l
e2e_wait_for "formatted line" 'hello damaged world\r\n' text
e2e_screenshot damaged-settings >/dev/null
e2e_key ctrl+s
expected=$(printf 'hello damaged world\r\n' | od -An -v -tx1 | tr -d ' \n')
e2e_until 20 '[ "$(hex_of "$doc")" = "$expected" ]' || true
expect_eq "saved bytes" "$expected" "$(hex_of "$doc")"

# The word-wrap switch starts from the value in use (no wrapping) and stores the other one.
e2e_key ctrl+w
e2e_until 20 '[ "$(reg_query_value WW)" = "REG_DWORD 0x0" ]' || true
expect_eq "WW after Ctrl+W" "REG_DWORD 0x0" "$(reg_query_value WW)"
e2e_wait_for "text after the switch" 'hello damaged world\r\n' text

e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
# Reading is not repairing: what the editor did not write is as it was.
expect_eq "RI after the run" "REG_DWORD 0xffffffff" "$(reg_query_value RI)"
expect_eq "SizeW after the run" "REG_DWORD 0x7fffffff" "$(reg_query_value SizeW)"
expect_eq "NO after the run" "REG_SZ 0" "$(reg_query_value NO)"
echo "PASS [$E2E_NAME]"
