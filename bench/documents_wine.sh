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
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TAVO_EXE=$(realpath "${TAVO_EXE:-$ROOT/build/win32/tavo2.exe}")
DRIVER=$(dirname "$TAVO_EXE")/tavo2-driver.exe
export TAVO_WINEPREFIX=${TAVO_WINEPREFIX:-$ROOT/build/wineprefix}-bench
# shellcheck source=../scripts/wine-env.sh
. "$ROOT/scripts/wine-env.sh"
ensure_display || exit 1
ensure_prefix
work=$(mktemp -d "${TMPDIR:-/tmp}/tavo2-bench-documents.XXXXXX")
trap 'stop_display; rm -rf "$work"' EXIT
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10)
key='HKCU\Software\Vorn\Tavo2c'

driver() { wine "$DRIVER" "$@"; }

make_text() {  # kind, megabytes, file
  python3 - "$1" "$2" "$3" <<'PY'
import random, sys
kind, mb, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(7)
cyrillic = "съешь же ещё этих мягких французских булок да выпей чаю ║ ░ ┤ ═"
if kind == "ascii":
    words = b"the quick brown fox jumps over a lazy dog while plain text goes on".split()
elif kind == "oem":
    words = [w.encode("cp866") for w in cyrillic.split()]
else:
    words = [w.encode("cp1251") for w in cyrillic.split()[:-4]]
out, size = bytearray(), mb << 20
while len(out) < size:
    out += b" ".join(random.choice(words) for _ in range(10)) + b"\r\n"
open(path, "wb").write(out[:size])
PY
}

printf '%-6s %-9s %12s %12s %12s %12s\n' size text "open (ms)" "save (ms)" "reopen (ms)" "new (ms)"
for mb in "${sizes[@]}"; do
  for kind in ascii cyrillic oem; do
    file="$work/$kind-$mb.txt"
    make_text "$kind" "$mb" "$file"
    wine reg delete "$key" /f >/dev/null 2>&1
    wine reg add "$key" /v LIST /t REG_SZ /d 0 /f >/dev/null 2>&1
    wine reg add "$key" /v 0F /t REG_SZ /d "$(winepath -w "$file")" /f >/dev/null 2>&1
    (cd "$work" && exec wine "$TAVO_EXE") >"$work/editor.log" 2>&1 &
    editor=$!
    driver wait 60000 >/dev/null 2>&1 || { echo "the editor did not start" >&2; exit 1; }
    open=$(driver timed 900 2>/dev/null) || open="failed, editor $(driver caption >/dev/null 2>&1 && echo running || echo ended)"
    save=$(driver timed 729 2>/dev/null) || save=failed
    [ -f "$file.BAK" ] && ! cmp -s "$file" "$file.BAK" && save="$save (saved file differs)"
    reopen=$(driver timed 900 2>/dev/null) || reopen=failed
    new=$(driver timed 7 2>/dev/null) || new=failed
    printf '%-6s %-9s %12s %12s %12s %12s\n' "${mb}MB" "$kind" "$open" "$save" "$reopen" "$new"
    driver terminate >/dev/null 2>&1
    wait "$editor" 2>/dev/null
    rm -f "$file" "$file.BAK"
  done
done
