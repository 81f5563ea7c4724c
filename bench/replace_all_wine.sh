#!/usr/bin/env bash
# Replace-all in the real editor under Wine, beside the control's renewal of the same text: a
# file of SIZE MB of Russian prose with numbers (the Russian manual pages of manpages-ru in
# Windows-1251, repeated), every «5» replaced by «55» over the entire text without questions.
# The replace is set up once through the Replace dialog; then, timed by the driver: Ctrl+Z of it
# (command 4), the same replace-all again by F3 (command 28), and word wrap on and off (command
# 25 twice: the renewal of the whole text). The counts are checked after each.
#
#   bench/replace_all_wine.sh [SIZE_MB]    (default 10)
#   TAVO_EXE=path/to/tavo2.exe             (default build/win32/tavo2.exe)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
mb=${1:-10}
find /usr/share/man/ru -type f -name '*.gz' | sort | xargs gzip -dc 2>/dev/null | iconv -c -f UTF-8 -t CP1251 >"$work/seed"
file="$work/prose.txt"
: >"$file"
while [ "$(stat -c %s "$file")" -lt $((mb << 20)) ]; do cat "$work/seed" >>"$file"; done
truncate -s $((mb << 20)) "$file"
length=$(stat -c %s "$file")
matches=$(tr -cd 5 <"$file" | wc -c)
start_editor "$file"
open=$(driver timed 900)
# The Replace dialog: «5» by «55», no question, the entire text, "All".
driver command 14 >/dev/null
until driver others 2>/dev/null | grep -q 'Replace'; do sleep 0.2; done
driver item-set 101 5 >/dev/null
driver item-set 109 55 >/dev/null
[ "$(driver checked 111)" = 1 ] && driver press 111 >/dev/null
[ "$(driver checked 104)" = 0 ] && driver press 104 >/dev/null
start=$(date +%s%N)
driver press 6 >/dev/null
until [ -z "$(driver others 2>/dev/null)" ] && [ "$(driver length | tr -d '\r')" = $((length + matches)) ]; do sleep 0.2; done
first=$((($(date +%s%N) - start) / 1000000))
undo=$(driver timed 4)
[ "$(driver length | tr -d '\r')" = "$length" ] || undo="$undo (not the opened length)"
again=$(driver timed 28)
[ "$(driver length | tr -d '\r')" = $((length + matches)) ] || again="$again (not every match)"
wrap=$(driver timed 25)
unwrap=$(driver timed 25)
stop_editor
printf '%s MB of Windows-1251 prose, %s matches of «5», %s\n' "$mb" "$matches" "$(basename "$(dirname "$TAVO_EXE")")"
printf '%-34s %10s\n' "" "ms" "open (900)" "$open" "replace-all from the dialog" "~$first" "its Ctrl+Z (4)" "$undo" \
  "replace-all again by F3 (28)" "$again" "word wrap on (25)" "$wrap" "word wrap off (25)" "$unwrap"
LC_ALL=C awk -v a="${again%% *}" -v w="$unwrap" 'BEGIN { if (w > 0) printf "replace-all / renewal: %.2f\n", a / w }'
