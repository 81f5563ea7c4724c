#!/usr/bin/env bash
# Code-page switches and whole-text conversions of a long text in the real editor under Wine,
# against the renewal of the control's window that the word-wrap switch makes. For each size a
# file of Windows-1251 lines is opened (recent item 0, command 900); each figure is the time the
# editor took to handle the command (the driver's "timed" verb), in milliseconds, with its ratio
# to the word-wrap switch (the mean of on and off) in the mode the operation ends in. With
# TAVO_BEFORE an older build runs first and the two are printed side by side.
#
#   bench/code_page_wine.sh [SIZE_MB...]     (default: 1)
#   TAVO_EXE=path/to/tavo2.exe               (default build/win32/tavo2.exe)
#   TAVO_BEFORE=path/to/old/tavo2.exe        the build to compare with (optional)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1)
builds=()
[ -n "${TAVO_BEFORE:-}" ] && builds+=("$(realpath "$TAVO_BEFORE")")
builds+=("$TAVO_EXE")

timed() { driver timed "$1" 2>/dev/null || echo failed; }
mean() { python3 -c 'import sys; print("%.0f" % ((float(sys.argv[1]) + float(sys.argv[2])) / 2))' "$@" 2>/dev/null || echo failed; }
ratio() {
  python3 -c 'import sys; print("%.2fx" % (float(sys.argv[1]) / float(sys.argv[2])))' "$@" 2>/dev/null || echo -
}
rows=("word wrap on / off, ANSI" "word wrap on / off, OEM" "word wrap on / off, KOI8-R"
  "switch ANSI -> OEM (17)" "switch OEM -> KOI8-R (18)" "switch KOI8-R -> ANSI (16)"
  "-> OEM, whole text (30)" "  its Ctrl+Z (4)" "-> KOI8, whole text (31)" "  its Ctrl+Z (4) " )

# One build's column: a cell a row, in the order of rows.
measure() {  # file
  local a b ansi oem koi cells=()
  start_editor "$1"
  driver timed 900 >/dev/null 2>&1
  wrap() { a=$(timed 25); b=$(timed 25); }
  wrap; ansi=$(mean "$a" "$b"); cells+=("$a / $b")
  local t17 t18 t16
  t17=$(timed 17)
  wrap; oem=$(mean "$a" "$b"); cells+=("$a / $b")
  t18=$(timed 18)
  wrap; koi=$(mean "$a" "$b"); cells+=("$a / $b")
  t16=$(timed 16)
  cells+=("$t17 $(ratio "$t17" "$oem")" "$t18 $(ratio "$t18" "$koi")" "$t16 $(ratio "$t16" "$ansi")")
  a=$(timed 30); cells+=("$a $(ratio "$a" "$oem")")
  a=$(timed 4); cells+=("$a $(ratio "$a" "$ansi")")
  a=$(timed 31); cells+=("$a $(ratio "$a" "$koi")")
  a=$(timed 4); cells+=("$a $(ratio "$a" "$ansi")")
  stop_editor
  printf '%s\n' "${cells[@]}"
}

for mb in "${sizes[@]}"; do
  file="$work/cyrillic-$mb.txt"
  make_text cyrillic "$mb" "$file"
  columns=()
  for build in "${builds[@]}"; do
    TAVO_EXE=$build
    columns+=("$(measure "$file")")
  done
  printf '%s MB, ms (ratio to the renewal)\n%-28s' "$mb" ""
  for build in "${builds[@]}"; do printf ' %22s' "$(basename "$(dirname "$build")")"; done
  echo
  for i in "${!rows[@]}"; do
    printf '%-28s' "${rows[$i]}"
    for column in "${columns[@]}"; do printf ' %22s' "$(sed -n "$((i + 1))p" <<<"$column")"; done
    echo
  done
done
