#!/usr/bin/env bash
# Editing over the whole of a long text in the real editor under Wine: what a user does after
# Ctrl+A. For each size a file of ASCII lines is opened (recent item 0, command 900), then, each
# time from the whole text selected (command 48):
#   delete   Delete (command 6), then Undo (command 4)
#   paste    Paste (command 3) of a 1 KB clipboard text, then Undo
#   type     the letter x typed (WM_CHAR to the text control), then Undo
# Each figure is the time the editor took to handle the message, as the driver's "timed" and
# "timed-char" verbs see it. After each undo the text's length is compared with the opened one's.
#
#   bench/whole_text_wine.sh [SIZE_MB...]     (default: 1)
#   TAVO_EXE=path/to/tavo2.exe                (default build/win32/tavo2.exe)
#   TAVO_ONE_STEP_UNDO=1                      the control's own one-step undo (setting NO)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1)

# The figure, marked when the whole text selected is not as long as the opened one.
checked() {  # figure
  local now
  driver timed 48 >/dev/null 2>&1
  now=$(driver sel 2>/dev/null)
  if [ "$now" = "$opened" ]; then echo "$1"; else echo "$1 (text $now, not $opened)"; fi
}

# Each figure is printed as soon as it is had.
cell() { printf ' %10s' "$1"; }
settings=()
[ "${TAVO_ONE_STEP_UNDO:-0}" = 1 ] && settings=(NO=1)

python3 -c 'import sys; open(sys.argv[1], "wb").write(b"pasted text\r\n" * 80)' "$work/clip.txt"
printf '%-6s %10s %10s %10s %10s %10s %10s\n' size delete undo paste undo type undo
for mb in "${sizes[@]}"; do
  file="$work/ascii-$mb.txt"
  make_text ascii "$mb" "$file"
  start_editor "$file" "${settings[@]}"
  driver timed 900 >/dev/null 2>&1
  driver clip-file 1 "$work/clip.txt" >/dev/null 2>&1
  driver timed 48 >/dev/null 2>&1
  opened=$(driver sel 2>/dev/null)
  printf '%-6s' "${mb}MB"
  cell "$(driver timed 6 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  cell "$(driver timed 3 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  cell "$(driver timed-char 120 2>/dev/null || echo failed)"
  cell "$(checked "$(driver timed 4 2>/dev/null || echo failed)")"
  echo
  stop_editor
done
