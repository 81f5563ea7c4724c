#!/usr/bin/env bash
# Open and save of large documents in the real editor under Wine. For each size and kind of
# text (ASCII, Windows-1251, DOS 866 with box drawing: the editor starts in ANSI mode, so the
# last one switches the mode on opening) the file is made the first recent file, the editor
# starts empty, and then:
#   open     the recent item 0 (command 900) loads the file into the empty control, one stream
#   save     F12 (command 729) writes it back, one stream into a new file put in place
#   reopen   command 900 again: the loaded text is replaced by the file
#   new      New (command 7): the loaded text goes
# Each figure is the time the editor took to handle the command, as the driver's "timed" verb
# sees it; the saved file is compared with the original, which F12 kept as the backup.
#
#   bench/documents_wine.sh [SIZE_MB...]      (default: 1 10)
#   TAVO_EXE=path/to/tavo2.exe                (default build/win32/tavo2.exe)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10)

printf '%-6s %-9s %12s %12s %12s %12s\n' size text "open (ms)" "save (ms)" "reopen (ms)" "new (ms)"
for mb in "${sizes[@]}"; do
  for kind in ascii cyrillic oem; do
    file="$work/$kind-$mb.txt"
    make_text "$kind" "$mb" "$file"
    start_editor "$file"
    open=$(driver timed 900 2>/dev/null) || open="failed, editor $(driver caption >/dev/null 2>&1 && echo running || echo ended)"
    save=$(driver timed 729 2>/dev/null) || save=failed
    [ -f "$file.BAK" ] && ! cmp -s "$file" "$file.BAK" && save="$save (saved file differs)"
    reopen=$(driver timed 900 2>/dev/null) || reopen=failed
    new=$(driver timed 7 2>/dev/null) || new=failed
    printf '%-6s %-9s %12s %12s %12s %12s\n' "${mb}MB" "$kind" "$open" "$save" "$reopen" "$new"
    stop_editor
    rm -f "$file" "$file.BAK"
  done
done
