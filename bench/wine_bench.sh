# What the benchmarks of the real editor under Wine share; sourced by them, not run. It sets
# ROOT, TAVO_EXE (default build/win32/tavo2.exe), DRIVER and work (a folder removed at the end),
# starts the display and the prefix, and gives driver, make_text, start_editor and stop_editor.
set -u
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TAVO_EXE=$(realpath "${TAVO_EXE:-$ROOT/build/win32/tavo2.exe}")
DRIVER=$(dirname "$TAVO_EXE")/tavo2-driver.exe
export TAVO_WINEPREFIX=${TAVO_WINEPREFIX:-$ROOT/build/wineprefix}-bench
# shellcheck source=../scripts/wine-env.sh
. "$ROOT/scripts/wine-env.sh"
ensure_display || exit 1
ensure_prefix
work=$(mktemp -d "${TMPDIR:-/tmp}/tavo2-bench.XXXXXX")
trap 'stop_display; rm -rf "$work"' EXIT
settings_key='HKCU\Software\Vorn\Tavo2c'

driver() { wine "$DRIVER" "$@"; }

# A file of lines of ten random words, each ending in 13 10: ASCII, Windows-1251 letters
# ("cyrillic") or DOS 866 letters with box drawing ("oem"); or rich text ("rtf") of Windows-1251
# lines, each ending in \par, one in 64 with its letters written as \'xx escapes (each escape
# switches the control between Latin letters and digits: half of the lines escaped made 10 MB
# more than Wine's control could hold).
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
if kind == "rtf":
    out += b"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0\\fs20 "
    n = 0
    while len(out) < size:
        line = b" ".join(random.choice(words) for _ in range(10))
        n += 1
        if n % 64 == 1:
            line = b"".join(b"\\'%02x" % c if c >= 128 else bytes([c]) for c in line)
        out += line + b"\\par\r\n"
    open(path, "wb").write(out + b"}")
    sys.exit()
while len(out) < size:
    out += b" ".join(random.choice(words) for _ in range(10)) + b"\r\n"
open(path, "wb").write(out[:size])
PY
}

# Starts the editor with fresh settings, the file as the first recent file (command 900 opens
# it) and the DWORD settings given as NAME=VALUE; waits for its window.
start_editor() {  # file [NAME=VALUE...]
  local file=$1 setting
  shift
  wine reg delete "$settings_key" /f >/dev/null 2>&1
  wine reg add "$settings_key" /v LIST /t REG_SZ /d 0 /f >/dev/null 2>&1
  wine reg add "$settings_key" /v 0F /t REG_SZ /d "$(winepath -w "$file")" /f >/dev/null 2>&1
  for setting in "$@"; do
    wine reg add "$settings_key" /v "${setting%%=*}" /t REG_DWORD /d "${setting#*=}" /f >/dev/null 2>&1
  done
  (cd "$work" && exec wine "$TAVO_EXE") >"$work/editor.log" 2>&1 &
  editor=$!
  driver wait 60000 >/dev/null 2>&1 || { echo "the editor did not start" >&2; exit 1; }
}

stop_editor() {
  driver terminate >/dev/null 2>&1
  wait "$editor" 2>/dev/null
}
