#!/usr/bin/env bash
# A 1 MB Windows-1251 text shown in each mode and back, as a user switches them: Ctrl+F2 (OEM),
# the menu's KOI8 R, Shift+F2 (ANSI). No byte changes on the way: the text saved afterwards is
# the opened file byte for byte, and the selection is where it was. A letter over all of it and
# a long paste into it, each taken back, change no byte either.
. "$(dirname "$0")/lib.sh"

reg_delete_settings

# Russian lines with every byte but 0 and the breaks among them, about 1 MB.
doc="$E2E_WORK/long-1251.txt"
python3 - "$doc" <<'PY'
import sys
words = "съешь же ещё этих мягких французских булок да выпей чаю".split()
every = bytes(b for b in range(1, 256) if b not in (10, 13))
out, i = bytearray(), 0
while len(out) < 1 << 20:
    out += " ".join(words[(i + k) % len(words)] for k in range(9)).encode("cp1251") + b" %d\r\n" % i
    if i % 50 == 0:
        out += every + b"\r\n"
    i += 1
open(sys.argv[1], "wb").write(out)
PY

e2e_start "$(winpath "$doc")"
# shellcheck disable=SC2034 # used in the conditions e2e_until evaluates
size=$(stat -c %s "$doc")
# The editor answers once the text is in (it may be busy reading it for a while).
e2e_until 60 'driver sel >/dev/null 2>&1' || fail "the editor does not answer after opening the file"
expect_eq "mode of the opened file" "ANSI (1251)" "$(driver status 2)"
driver select 500000 500123 >/dev/null
e2e_wait_for "the selection in the middle" "500000 500123" sel

# Each switch of a megabyte took many seconds before; a minute is the ceiling on a busy machine.
# KOI8 R is chosen from the menu (command 18): after Alt+F2 of a long switch the Alt let go
# opens the menu bar under Wine, and the next key would go to it.
for step in "key ctrl+F2|OEM (866)" "command 18|KOI8 R" "key shift+F2|ANSI (1251)"; do
  how=${step%%|*}
  mode=${step#*|}
  if [ "${how%% *}" = key ]; then e2e_key "${how#key }"; else driver command "${how#command }" >/dev/null; fi
  E2E_WAIT_FOR_S=60 e2e_wait_for "mode after $how" "$mode" status 2
  expect_eq "selection after $how" "500000 500123" "$(driver sel)"
done
note "screenshot: $(e2e_screenshot code-page-long)"

# A letter over all of the text and a long paste into its middle, each taken back by Ctrl+Z:
# the text goes in anew as a whole, and the block the change went over is selected again.
driver command 48 >/dev/null
e2e_wait_for "the whole text selected" "0 $size" sel
e2e_type 'ж'
E2E_WAIT_FOR_S=60 e2e_wait_for "a letter over the whole text (the last break stays)" 3 length
e2e_key ctrl+z
E2E_WAIT_FOR_S=60 e2e_wait_for "the text back after the letter" "$size" length
expect_eq "selection after the letter's Ctrl+Z (the old text but the last break)" "0 $((size - 2))" "$(driver sel)"
clip="$E2E_WORK/clip.txt"
python3 -c 'import sys; open(sys.argv[1], "wb").write("вставка в середину\r\n".encode("cp1251") * 16000)' "$clip"
driver clip-file 1 "$clip" >/dev/null
driver select 500000 500010 >/dev/null
e2e_key ctrl+v
E2E_WAIT_FOR_S=60 e2e_wait_for "the long paste in the middle" "$((size - 10 + $(stat -c %s "$clip")))" length
e2e_key ctrl+z
E2E_WAIT_FOR_S=60 e2e_wait_for "the text back after the paste" "$size" length
expect_eq "selection after the paste's Ctrl+Z" "500000 500010" "$(driver sel)"

# Save As to a new name writes the text as it is in the control.
copy="$E2E_WORK/copy.txt"
driver command 26 >/dev/null
e2e_wait_for "the Save As dialog" "#32770	Сохранить как" others
driver file-dialog "$(winpath "$copy")" 0 || fail "the Save As dialog could not be answered"
e2e_until 60 '[ -f "$copy" ] && [ "$(stat -c %s "$copy")" -ge "$size" ]' ||
  fail "the copy was not written in time"
e2e_until 60 'cmp -s "$doc" "$copy"' || fail "the saved bytes are not the opened file's: $(cmp "$doc" "$copy" 2>&1 | head -1)"
echo "PASS [$E2E_NAME]"
