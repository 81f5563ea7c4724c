#!/usr/bin/env bash
# How long the editor takes to open a text of one line, with word wrap and without: real
# Russian prose (bench/real_prose_text.sh) with its line breaks and tabs turned into spaces, cut
# to each size, opened as the first recent file (command 900) in an editor with fresh settings.
# The figure is the time until the open command returns, the text laid out (">N" when it did not
# within the ceiling; the editor is then ended), and the editor's address space afterwards.
#
#   bench/long_line_wine.sh [SIZE_KB...]      (default: 256 512 768 1024 1280)
#   TAVO_EXE=path/to/tavo2.exe                the build (default build/win32/tavo2.exe)
#   CEILING_S=N                               how long an open may take (default 120)
#   TABS=1                                    keep a tab every 1,000 characters instead
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
# shellcheck source=real_prose_text.sh
. "$(dirname "$0")/real_prose_text.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(256 512 768 1024 1280)
ceiling_s=${CEILING_S:-120}
largest=$(printf '%s\n' "${sizes[@]}" | sort -n | tail -n 1)
real_prose_text "$work/prose.txt" $((largest / 1024 + 2))
if [ "${TABS:-}" = 1 ]; then
  tr '\r\n\t' '   ' <"$work/prose.txt" | fold -b -w 999 | tr '\n' '\t' >"$work/line.txt"
else
  tr '\r\n\t' '   ' <"$work/prose.txt" >"$work/line.txt"
fi
printf '%-8s %-10s %14s %14s\n' size wrap "open (ms)" "address (MB)"
for kb in "${sizes[@]}"; do
  head -c $((kb * 1024)) "$work/line.txt" >"$work/one-$kb.txt"
  for wrap in 0 1048704; do
    start_editor "$work/one-$kb.txt" WW=$wrap
    took=$(timeout "$ceiling_s" wine "$DRIVER" timed 900 2>/dev/null | tr -d '\r')
    space=
    if [ -n "$took" ]; then
      space=$(wine "$DRIVER" address-space 2>/dev/null | tr -d '\r' | awk '{ printf "%d", $1 / 1024 }')
    else
      took=">$((ceiling_s * 1000))"
    fi
    printf '%-8s %-10s %14s %14s\n' "${kb}K" "$([ $wrap = 0 ] && echo on || echo off)" "$took" "${space:--}"
    wineserver -k 2>/dev/null
    sleep 1
  done
done
