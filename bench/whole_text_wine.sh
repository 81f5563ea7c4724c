#!/usr/bin/env bash
# Editing over the whole of a long text in the real editor under Wine: what a user does after
# Ctrl+A. For each size a file of ASCII lines is opened (recent item 0, command 900), then, each
# time from the whole text selected (command 48):
#   delete   Delete (command 6), then Undo (command 4)
#   paste    Paste (command 3) of a 1 KB clipboard text, then Undo
#   type     the letter x typed (WM_CHAR to the text control), then Undo
# Each figure is the time the editor took to handle the message, as the driver's "timed" and
# "timed-char" verbs see it. After each undo the text's length is compared with the file's.
#
#   bench/whole_text_wine.sh [SIZE_MB...]     (default: 1)
#   TAVO_EXE=path/to/tavo2.exe                (default build/win32/tavo2.exe)
#   TAVO_ONE_STEP_UNDO=1                      the control's own one-step undo (setting NO)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TAVO_EXE=$(realpath "${TAVO_EXE:-$ROOT/build/win32/tavo2.exe}")
DRIVER=$(dirname "$TAVO_EXE")/tavo2-driver.exe
export TAVO_WINEPREFIX=${TAVO_WINEPREFIX:-$ROOT/build/wineprefix}-bench
# shellcheck source=../scripts/wine-env.sh
. "$ROOT/scripts/wine-env.sh"
ensure_display || exit 1
ensure_prefix
work=$(mktemp -d "${TMPDIR:-/tmp}/tavo2-bench-whole.XXXXXX")
trap 'stop_display; rm -rf "$work"' EXIT
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1)
key='HKCU\Software\Vorn\Tavo2c'

driver() { wine "$DRIVER" "$@"; }

# The figure, marked when the whole text selected is not as long as the opened one.
checked() {  # figure
  local now
  driver timed 48 >/dev/null 2>&1
  now=$(driver sel 2>/dev/null)
  if [ "$now" = "$opened" ]; then echo "$1"; else echo "$1 (text $now, not $opened)"; fi
}

python3 -c 'import sys; open(sys.argv[1], "wb").write(b"pasted text\r\n" * 80)' "$work/clip.txt"
printf '%-6s %10s %10s %10s %10s %10s %10s\n' size delete undo paste undo type undo
for mb in "${sizes[@]}"; do
  file="$work/ascii-$mb.txt"
  python3 - "$mb" "$file" <<'PY'
import random, sys
random.seed(7)
words = b"the quick brown fox jumps over a lazy dog while plain text goes on".split()
out, size = bytearray(), int(sys.argv[1]) << 20
while len(out) < size:
    out += b" ".join(random.choice(words) for _ in range(10)) + b"\r\n"
out = out[:size - 2] + b"\r\n"
open(sys.argv[2], "wb").write(out)
PY
  wine reg delete "$key" /f >/dev/null 2>&1
  wine reg add "$key" /v LIST /t REG_SZ /d 0 /f >/dev/null 2>&1
  wine reg add "$key" /v 0F /t REG_SZ /d "$(winepath -w "$file")" /f >/dev/null 2>&1
  if [ "${TAVO_ONE_STEP_UNDO:-0}" = 1 ]; then
    wine reg add "$key" /v NO /t REG_DWORD /d 1 /f >/dev/null 2>&1
  fi
  (cd "$work" && exec wine "$TAVO_EXE") >"$work/editor.log" 2>&1 &
  editor=$!
  driver wait 60000 >/dev/null 2>&1 || { echo "the editor did not start" >&2; exit 1; }
  driver timed 900 >/dev/null 2>&1
  driver clip-file 1 "$work/clip.txt" >/dev/null 2>&1
  driver timed 48 >/dev/null 2>&1
  opened=$(driver sel 2>/dev/null)
  # Each figure is printed as soon as it is had.
  cell() { printf ' %10s' "$1"; }
  printf '%-6s' "${mb}MB"
  cell "$(driver timed 6 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  cell "$(driver timed 3 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  cell "$(driver timed-char 120 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  echo
  driver terminate >/dev/null 2>&1
  wait "$editor" 2>/dev/null
done
