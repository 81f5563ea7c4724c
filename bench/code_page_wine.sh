#!/usr/bin/env bash
# Code-page switches and whole-text conversions of a long text in the real editor under Wine,
# against the renewal of the control's window that the word-wrap switch makes. For each size a
# file of Windows-1251 lines is opened (recent item 0, command 900); each figure is the time the
# editor took to handle the command (the driver's "timed" verb), in milliseconds. Each row's
# ratio is to the word-wrap switch in the mode the operation ends in.
#
#   bench/code_page_wine.sh [SIZE_MB...]     (default: 1)
#   TAVO_EXE=path/to/tavo2.exe               (default build/win32/tavo2.exe)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1)

timed() { driver timed "$1" 2>/dev/null || echo failed; }
# Both word-wrap switches (command 25), the mean of the two.
renewal() {
  local on off
  on=$(timed 25)
  off=$(timed 25)
  echo "$on $off"
}
row() {  # name, milliseconds, floor in milliseconds
  printf '  %-34s %8s ms  %5s x\n' "$1" "$2" \
    "$(python3 -c 'import sys
try: print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))
except Exception: print("-")' "$2" "$3")"
}
mean() { python3 -c 'import sys; print("%.0f" % ((float(sys.argv[1]) + float(sys.argv[2])) / 2))' "$@"; }

for mb in "${sizes[@]}"; do
  file="$work/cyrillic-$mb.txt"
  make_text cyrillic "$mb" "$file"
  start_editor "$file"
  driver timed 900 >/dev/null 2>&1
  echo "${mb} MB, $(basename "$TAVO_EXE") in $(dirname "$TAVO_EXE" | xargs basename)"
  read -r a b <<<"$(renewal)"
  printf '  %-34s %8s / %s ms\n' "word wrap on / off, ANSI" "$a" "$b"
  ansi=$(mean "$a" "$b")
  t17=$(timed 17)
  read -r a b <<<"$(renewal)"
  printf '  %-34s %8s / %s ms\n' "word wrap on / off, OEM" "$a" "$b"
  oem=$(mean "$a" "$b")
  t18=$(timed 18)
  read -r a b <<<"$(renewal)"
  printf '  %-34s %8s / %s ms\n' "word wrap on / off, KOI8-R" "$a" "$b"
  koi=$(mean "$a" "$b")
  t16=$(timed 16)
  row "switch ANSI -> OEM (17)" "$t17" "$oem"
  row "switch OEM -> KOI8-R (18)" "$t18" "$koi"
  row "switch KOI8-R -> ANSI (16)" "$t16" "$ansi"
  row "-> OEM, whole text (30)" "$(timed 30)" "$oem"
  row "  its Ctrl+Z (4)" "$(timed 4)" "$ansi"
  row "-> KOI8, whole text (31)" "$(timed 31)" "$koi"
  row "  its Ctrl+Z (4)" "$(timed 4)" "$ansi"
  stop_editor
done
