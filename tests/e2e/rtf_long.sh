#!/usr/bin/env bash
# A long rich-text document made plain text ("RTF -> ANSI", command 34, on the whole text) and
# back with Ctrl+Z: the plain text is the characters of the rich text in Windows-1251, every
# \par a line break, the caret at the start; the undo gives back the rich text byte for byte.
. "$(dirname "$0")/lib.sh"

reg_delete_settings

# About 300 KB of rich text: Russian lines written as \'xx escapes and ASCII lines, each ending
# in \par, and the plain text they stand for.
doc="$E2E_WORK/long.rtf"
plain="$E2E_WORK/long-plain.txt"
python3 - "$doc" "$plain" <<'PY'
import sys
words = "съешь же ещё этих мягких французских булок да выпей чаю".split()
rtf = bytearray(b"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0\\fs20 ")
text, i = bytearray(), 0
while len(rtf) < 300_000:
    if i % 3 == 0:
        line = b"plain line %d with braces written \\{ \\} and a \\\\ backslash" % i
        shown = b"plain line %d with braces written { } and a \\ backslash" % i
    else:
        shown = " ".join(words[(i + k) % len(words)] for k in range(9)).encode("cp1251") + b" %d" % i
        line = b"".join(b"\\'%02x" % c if c >= 128 else bytes([c]) for c in shown)
    rtf += line + b"\\par\r\n"
    text += shown + b"\r\n"
    i += 1
rtf += b"end}"
text += b"end"
open(sys.argv[1], "wb").write(rtf)
open(sys.argv[2], "wb").write(text)
PY

sum_of() { md5sum | cut -d' ' -f1; }
# Waits until the text, written in Windows-1251, has the bytes of the file.
# shellcheck disable=SC2034,SC2016 # read in the condition e2e_until evaluates
wait_for_file_bytes() {  # what, file
  local want got
  want=$(od -An -v -tx1 "$2" | tr -d ' \n' | sum_of)
  e2e_until 90 'got=$(driver bytes-cp 1251 | tr -d "\r\n" | sum_of); [ "$got" = "$want" ]' && return 0
  fail "$1: the text's bytes are not those of $(basename "$2")"
}

e2e_start "$(winpath "$doc")"
e2e_until 60 'driver sel >/dev/null 2>&1' || fail "the editor does not answer after opening the file"
expect_eq "mode of the opened file" "ANSI (1251)" "$(driver status 2)"
wait_for_file_bytes "the opened rich text" "$doc"
expect_eq "the caret after opening" "0 0" "$(driver sel)"

driver command 34 >/dev/null
wait_for_file_bytes "the plain text of the rich text" "$plain"
expect_eq "the caret after RTF -> ANSI" "0 0" "$(driver sel)"
expect_eq "mode after RTF -> ANSI" "ANSI (1251)" "$(driver status 2)"
note "screenshot: $(e2e_screenshot rtf-long-plain)"

e2e_key ctrl+z
wait_for_file_bytes "the rich text after Ctrl+Z" "$doc"
echo "PASS [$E2E_NAME]"
