# shellcheck shell=bash disable=SC2034
# Helpers of the end-to-end tests, sourced by every tests/e2e/*.sh test:
#   . "$(dirname "$0")/lib.sh"
# They run the real editor under Wine with the Russian locale on a display of its own (or the
# one already there), press real keys with xdotool, look at the editor with tavo2-driver.exe
# and `wine reg query`, take screenshots, and stop everything they started when the test ends.
#
# Environment:
#   TAVO_EXE             the editor (default build/win32/tavo2.exe)
#   TAVO_DRIVER          the driver (default: tavo2-driver.exe next to the editor)
#   TAVO_E2E_WINEPREFIX  the tests' Wine prefix (default: the run's prefix with "-e2e"
#                        appended, so the tests never touch the settings of `make run`)
#   TAVO_E2E_ARTIFACTS   where screenshots and logs go (default build/e2e-artifacts)
#   TAVO_E2E_KEEP=1      keep the test's scratch folder

# Run by scripts/test.sh like a test, this file only says what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  echo "lib.sh: helpers of the end-to-end tests; nothing to run on its own"
  exit 0
fi

set -u
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_NAME=$(basename "$0" .sh)
TAVO_EXE=${TAVO_EXE:-$E2E_ROOT/build/win32/tavo2.exe}
TAVO_DRIVER=${TAVO_DRIVER:-$(dirname "$TAVO_EXE")/tavo2-driver.exe}
E2E_ARTIFACTS=${TAVO_E2E_ARTIFACTS:-$E2E_ROOT/build/e2e-artifacts}
E2E_SETTINGS_KEY='HKCU\Software\Vorn\Tavo2c'
UNTITLED_CAPTION='[NoName]  -  TAVO2.962 UMO'
# The files of a release, as the archive and the installers give them, in sorted order.
E2E_RELEASE_FILES="README.txt
TAVO2.htm
TAVO2.rtf
all.tbl
largebar.bmp
licences/gcc-runtime.txt
licences/mingw-w64-runtime.txt
mbx.tbl
tavo2-cli.exe
tavo2.exe
toolbar2.bmp"

# How long a step may take before it counts as failed. Wine's first start in a fresh
# wineserver is the slow part; nothing here measures speed.
E2E_WINDOW_WAIT_MS=${E2E_WINDOW_WAIT_MS:-30000}
E2E_EXIT_WAIT_S=${E2E_EXIT_WAIT_S:-30}
# Every wait is by the clock, with ceilings far above what an idle machine needs: a busy
# machine (a parallel build, CI) makes Wine and the editor several times slower.
E2E_WAIT_S=${E2E_WAIT_S:-30}

EDITOR_PID=
EDITOR_XID=
EDITOR_EXIT_CODE=
E2E_WORK=

fail() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  e2e_diagnose
  exit 1
}

note() { echo "[$E2E_NAME] $*"; }

# Milliseconds of the wall clock.
e2e_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Evaluates the shell condition every 0.1 s until it holds or the seconds have passed (by the
# clock, whatever the machine's load); status 1 when it never held. The condition is a string,
# so that "$(...)" in it is read afresh each time: e2e_until 20 '[ -s "$out" ]'
e2e_until() {  # seconds, condition
  local deadline=$(($(e2e_now_ms) + $1 * 1000))
  while :; do
    eval "$2" && return 0
    [ "$(e2e_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# What a failure report needs: the editor's console output and a picture of the screen.
e2e_diagnose() {
  [ -n "${DISPLAY:-}" ] || return 0
  mkdir -p "$E2E_ARTIFACTS"
  local shot="$E2E_ARTIFACTS/$E2E_NAME-failure.png"
  import -window root "$shot" 2>/dev/null && echo "  screen at failure: $shot" >&2
  if [ -n "$E2E_WORK" ] && [ -s "$E2E_WORK/editor.log" ]; then
    echo "  editor output (last lines):" >&2
    tail -n 20 "$E2E_WORK/editor.log" | sed 's/^/    /' >&2
  fi
}

expect_eq() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected «$2», got «$3»"
}

# --- Wine, display, prefix -------------------------------------------------------------------

e2e_setup() {
  [ -f "$TAVO_EXE" ] || fail "no editor at $TAVO_EXE (build it first: make build)"
  [ -f "$TAVO_DRIVER" ] || fail "no driver at $TAVO_DRIVER (it is built with the editor)"
  TAVO_WINEPREFIX=${TAVO_E2E_WINEPREFIX:-${TAVO_WINEPREFIX:-$E2E_ROOT/build/wineprefix}-e2e}
  export TAVO_WINEPREFIX
  # shellcheck source=../../scripts/wine-env.sh
  . "$E2E_ROOT/scripts/wine-env.sh"
  ensure_display || fail "no display and Xvfb could not be started"
  ensure_prefix
  e2e_let_wine_draw_frames
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavo2-e2e-$E2E_NAME.XXXXXX")
  trap e2e_cleanup EXIT
  # A window left open by an earlier run would answer in place of the one started here.
  driver gone 5000 >/dev/null 2>&1 || fail "an editor window is already open in $WINEPREFIX; close it first"
}

# Without a window manager the frame and the caption would not be drawn at all; with Wine
# drawing them, a screenshot shows the window as a user sees it, and the window's X
# rectangle is its whole Win32 rectangle.
e2e_let_wine_draw_frames() {
  grep -q '^"Decorated"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && return 0
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 ||
    fail "cannot set the X11 driver's Decorated option"
}

e2e_cleanup() {
  local code=$?
  e2e_kill_editor
  if [ -n "$E2E_WORK" ] && [ -z "${TAVO_E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
  stop_display
  exit $code
}

# Stops the editor this test started, if it still runs: its Windows process through its
# window (a starter such as start.exe may stand between), then the process started here.
e2e_kill_editor() {
  [ -n "$EDITOR_PID" ] || return 0
  if kill -0 "$EDITOR_PID" 2>/dev/null; then
    driver terminate >/dev/null 2>&1
    kill "$EDITOR_PID" 2>/dev/null
    e2e_until 5 '! kill -0 "$EDITOR_PID" 2>/dev/null'
    kill -9 "$EDITOR_PID" 2>/dev/null
  fi
  wait "$EDITOR_PID" 2>/dev/null
  EDITOR_PID=
  EDITOR_XID=
  # The next start must find no window of this one.
  driver gone 5000 >/dev/null 2>&1 || true
}

# tavo2-driver.exe with its verbs; its output, one item a line, on standard output.
driver() { wine "$TAVO_DRIVER" "$@"; }

# A Windows path of a Linux one (the file need not exist).
winpath() { winepath -w "$1" 2>/dev/null; }

# The open box says why a file cannot be had: the system's reason in Russian first, then the
# file's name. Fails otherwise; the box stays open.
e2e_expect_file_box() {  # Linux path, what happened (for the messages)
  local said
  said=$(driver box)
  note "$2: ${said//$'\n'/ | }"
  case "$said" in *"$(e2e_escaped "$(winpath "$1")")"*) ;; *) fail "the box $2 does not name the file: «$said»" ;; esac
  printf '%s\n' "$said" | sed -n 2p | grep -q '[А-Яа-я]' || fail "no reason in Russian $2: «$said»"
}

# A text as the driver prints it: a backslash doubled, CR and LF as \r and \n.
e2e_escaped() {
  local text=${1//\\/\\\\}
  text=${text//$'\r'/\\r}
  printf '%s' "${text//$'\n'/\\n}"
}

# --- the editor ------------------------------------------------------------------------------

# Starts the editor with the given arguments and waits for its window; EDITOR_PID is the
# process, EDITOR_XID its X window. Fails when the window does not come.
e2e_start() {
  e2e_launch wine "$TAVO_EXE" "$@"
}

# The same, started the way a shortcut asks for a maximized or minimized window (the show
# command in the start-up information): e2e_start_shown max|min ARGS...
# EDITOR_PID is then start.exe, which waits for the editor and ends with its exit code.
e2e_start_shown() {
  local show=$1
  shift
  e2e_launch wine start /wait "/$show" "$(winpath "$TAVO_EXE")" "$@"
}

e2e_launch() {
  [ -z "$EDITOR_PID" ] || fail "an editor started by this test still runs"
  EDITOR_EXIT_CODE=
  (cd "$E2E_WORK" && exec "$@") >>"$E2E_WORK/editor.log" 2>&1 &
  EDITOR_PID=$!
  if ! driver wait "$E2E_WINDOW_WAIT_MS" >/dev/null 2>"$E2E_WORK/driver.err"; then
    if ! kill -0 "$EDITOR_PID" 2>/dev/null; then
      wait "$EDITOR_PID"
      local code=$?
      EDITOR_PID=
      fail "the editor ended with code $code before its window appeared"
    fi
    local others
    others=$(driver others 2>/dev/null)
    fail "no visible window of class TAVO2 after $E2E_WINDOW_WAIT_MS ms${others:+; open instead: $others}"
  fi
  EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
  e2e_focus
  # The very first key after start may be lost while the keyboard mapping settles; Shift
  # alone changes nothing in the editor.
  xdotool key shift
}

# Gives the editor's window the keyboard focus (there is no window manager to do it).
e2e_focus() {
  [ -n "$EDITOR_XID" ] || fail "e2e_focus: no editor window"
  timeout 5 xdotool windowfocus --sync "$EDITOR_XID" || fail "the editor's window cannot take the keyboard focus"
}

# Real key presses into the editor's window, in xdotool's names: e2e_key ctrl+alt+3 Return
e2e_key() {
  e2e_focus
  xdotool key --delay 60 "$@" || fail "xdotool could not press: $*"
}

# Types text as key presses. Cyrillic letters need a keyboard mapping of their own for each
# key, which Wine picks up only when the keys do not come too fast.
e2e_type() {
  e2e_focus
  xdotool type --delay 100 -- "$1" || fail "xdotool could not type: $1"
}

# Waits until the editor's process has ended (at most E2E_EXIT_WAIT_S seconds) and puts its
# exit code into EDITOR_EXIT_CODE. Fails when it is still running.
e2e_wait_exit() {
  [ -n "$EDITOR_PID" ] || fail "e2e_wait_exit: no editor was started"
  e2e_until "$E2E_EXIT_WAIT_S" '! kill -0 "$EDITOR_PID" 2>/dev/null'
  if kill -0 "$EDITOR_PID" 2>/dev/null; then
    local others
    others=$(driver others 2>/dev/null)
    fail "the editor still runs ${E2E_EXIT_WAIT_S} s after it was asked to close${others:+; open: $others}"
  fi
  wait "$EDITOR_PID"
  EDITOR_EXIT_CODE=$?
  EDITOR_PID=
  EDITOR_XID=
}

# Closes a modified document's editor, answering No to the save question; it must exit with 0.
e2e_close_without_saving() {
  driver close >/dev/null
  e2e_wait_dialog TAVO2
  driver press 7
  e2e_wait_exit
  expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
}

# Repeats a driver query until its output is the expected one: keys and posted commands are
# handled by the editor in its own time. Fails with what it saw last.
e2e_wait_for() {  # what, expected, driver verbs...
  local what=$1 expected=$2 got='' deadline
  shift 2
  deadline=$(($(e2e_now_ms) + ${E2E_WAIT_FOR_S:-$E2E_WAIT_S} * 1000))
  while :; do
    # A busy editor may not answer the driver in time: that is asked again until the deadline.
    got=$(driver "$@" 2>&1) || got="(no answer from the driver: ${got//$'\n'/ })"
    [ "$got" = "$expected" ] && return 0
    [ "$(e2e_now_ms)" -ge "$deadline" ] && break
    sleep 0.1
  done
  fail "$what: expected «$expected», got «$got» after ${E2E_WAIT_FOR_S:-$E2E_WAIT_S} s"
}

# A picture of the editor's window, saved as $E2E_ARTIFACTS/NAME.png; prints its path.
e2e_screenshot() {  # name
  [ -n "$EDITOR_XID" ] || fail "e2e_screenshot: no editor window"
  mkdir -p "$E2E_ARTIFACTS"
  local file="$E2E_ARTIFACTS/$1.png"
  import -window "$EDITOR_XID" "$file" 2>/dev/null || fail "no screenshot of the editor's window"
  printf '%s\n' "$file"
}

# --- the editor's dialogs --------------------------------------------------------------------

# Waits until a dialog or message box of the editor with this caption is open.
e2e_wait_dialog() {  # caption
  local open='' caption=$1
  e2e_until "$E2E_WAIT_S" 'open=$(driver others 2>/dev/null | cut -f2); printf "%s\n" "$open" | grep -qxF -- "$caption"' &&
    return 0
  fail "no window «$1» of the editor; open: ${open//$'\n'/; }"
}

# Waits until no window of the editor with this caption is open.
e2e_wait_dialog_closed() {  # caption
  local caption=$1
  e2e_until "$E2E_WAIT_S" '! driver others 2>/dev/null | cut -f2 | grep -qxF -- "$caption"' && return 0
  fail "the window «$1» of the editor is still open"
}

# Waits until the editor has no dialog or message box open any more.
e2e_wait_no_dialog() {
  e2e_until "$E2E_WAIT_S" '[ -z "$(driver others 2>/dev/null)" ]' && return 0
  fail "a window of the editor is still open: $(driver others 2>/dev/null | cut -f2 | tr '\n' ';')"
}

# Waits until a popup menu (a window of class #32768) of the editor is open, or closed.
e2e_wait_popup_menu() {
  e2e_until "$E2E_WAIT_S" '[ -n "$(driver others 2>/dev/null | awk -F"\t" "\$1 == \"#32768\"")" ]' ||
    fail "no popup menu is open; open: $(driver others 2>/dev/null | tr '\n' ';')"
}
e2e_wait_popup_menu_closed() {
  e2e_until "$E2E_WAIT_S" '[ -z "$(driver others 2>/dev/null | awk -F"\t" "\$1 == \"#32768\"")" ]' ||
    fail "a popup menu is still open"
}

# Keys and typing go to the open dialog (its own X window) rather than to the main window.
e2e_dialog_focus() {
  local xid
  xid=$(driver dialog-xid) || fail "the editor has no open dialog"
  timeout 5 xdotool windowfocus --sync "$xid" || fail "the dialog cannot take the keyboard focus"
}
e2e_dialog_key() {
  e2e_dialog_focus
  xdotool key --delay 60 "$@" || fail "xdotool could not press: $*"
}
e2e_dialog_type() {
  e2e_dialog_focus
  xdotool type --delay 100 -- "$1" || fail "xdotool could not type: $1"
}

# A picture of the open dialog, saved as $E2E_ARTIFACTS/NAME.png; prints its path.
e2e_dialog_screenshot() {  # name
  local xid file="$E2E_ARTIFACTS/$1.png"
  mkdir -p "$E2E_ARTIFACTS"
  xid=$(driver dialog-xid) || fail "the editor has no open dialog"
  import -window "$xid" "$file" 2>/dev/null || fail "no screenshot of the dialog"
  printf '%s\n' "$file"
}

# --- the registry ----------------------------------------------------------------------------

# The settings key as a user who never ran the editor has it: absent.
reg_delete_settings() {
  wine reg delete "$E2E_SETTINGS_KEY" /f >/dev/null 2>&1
  reg_key_exists && fail "the settings key could not be deleted"
  return 0
}

reg_key_exists() { wine reg query "$E2E_SETTINGS_KEY" >/dev/null 2>&1; }

reg_set_dword() {  # name, value
  wine reg add "$E2E_SETTINGS_KEY" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1 ||
    fail "cannot write the setting $1"
}

# "TYPE DATA" of a value of the settings key as `wine reg query` shows it (REG_BINARY data in
# hexadecimal); nothing and status 1 when the key or the value is absent.
reg_query_value() {  # name
  local out
  out=$(wine reg query "$E2E_SETTINGS_KEY" /v "$1" 2>/dev/null | tr -d '\r') || return 1
  printf '%s\n' "$out" | awk -v name="$1" '$1 == name { print $2, $3; found = 1 } END { exit !found }'
}

e2e_setup
