#!/usr/bin/env bash
# Opening a UTF-8 file beside the same text in Windows-1251, in the real editor under Wine: the
# Russian manual pages of manpages-ru (installed by scripts/setup.sh), the characters 1251 lacks
# left out, repeated to SIZE MB of 1251 (the UTF-8 file holds the same letters in about 1.4 times
# the bytes). Each is opened as the first recent file (command 900, the driver's "timed" verb)
# in an editor started empty; the two take turns RUNS times and the medians are printed.
#
#   bench/utf8_open_wine.sh [SIZE_MB]    (default 10)
#   TAVO_EXE=path/to/tavo2.exe           the build measured (default build/win32/tavo2.exe)
#   RUNS=N                               runs of each (default 5)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
mb=${1:-10}
runs=${RUNS:-5}
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -p 30

find /usr/share/man/ru -type f -name '*.gz' | sort | xargs gzip -dc 2>/dev/null | iconv -c -f UTF-8 -t CP1251 >"$work/seed"
: >"$work/ansi.txt"
while [ "$(stat -c %s "$work/ansi.txt")" -lt $((mb << 20)) ]; do cat "$work/seed" >>"$work/ansi.txt"; done
truncate -s $((mb << 20)) "$work/ansi.txt"
iconv -f CP1251 -t UTF-8 "$work/ansi.txt" >"$work/utf8.txt"
length=$(stat -c %s "$work/ansi.txt")

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "failed") }'; }
measure() {  # file: the milliseconds of command 900, when the whole text came in
  local open
  start_editor "$1"
  open=$(driver timed 900 2>/dev/null)
  [ "$(driver length 2>/dev/null | tr -d '\r')" = "$length" ] && [ "$(driver status 2 2>/dev/null)" = "$2" ] &&
    echo "$open"
  stop_editor
}
ansi=() utf8=()
for _ in $(seq "$runs"); do
  ansi+=("$(measure "$work/ansi.txt" 'ANSI (1251)')")
  utf8+=("$(measure "$work/utf8.txt" 'ANSI (1251) · UTF-8')")
done
a=$(printf '%s\n' "${ansi[@]}" | grep . | median)
u=$(printf '%s\n' "${utf8[@]}" | grep . | median)
printf '%s MB of 1251 (%s MB in UTF-8), %s, median of %s runs\n' "$mb" "$(($(stat -c %s "$work/utf8.txt") >> 20))" \
  "$(basename "$(dirname "$TAVO_EXE")")" "$runs"
printf '%-10s %10s  %s\n' file "open (ms)" runs
printf '%-10s %10s  %s\n' 1251 "$a" "${ansi[*]}" UTF-8 "$u" "${utf8[*]}"
LC_ALL=C awk -v a="$a" -v u="$u" 'BEGIN { if (a > 0) printf "UTF-8 / 1251: %.2f\n", u / a }'
