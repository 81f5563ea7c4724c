#!/usr/bin/env bash
# A 20 MB document as a user sees it load. Given on the command line, the window comes painted,
# its caption naming the file, about as soon as an empty start's (within a second more) and long
# before the text is in; the status bar's progress bar stands part-way and moves on; left alone,
# the whole file ends up in the text control, byte for byte. Chosen with Ctrl+O over a changed
# short document, the load stopped with Escape leaves that document as it was: its text, its
# caption, its modified flag.
. "$(dirname "$0")/lib.sh"
# shellcheck source=screen_lib.sh
. "$(dirname "$0")/screen_lib.sh"
DRIVER=$TAVO_DRIVER
SCREEN_FILE=$E2E_WORK/screen.ppm
WATCH_FILE=$E2E_WORK/watch.txt
WATCH_PID=
# The watch ends with the test, whatever the test's end.
trap 'code=$?; [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null; (exit $code); e2e_cleanup' EXIT

reg_delete_settings
WORK=$E2E_WORK
# shellcheck source=../../bench/generated_text.sh
. "$E2E_ROOT/bench/generated_text.sh"
big=$E2E_WORK/long-load.txt
repeat_chunk "$big" 20
size=$(stat -c %s "$big")
short=$E2E_WORK/short.txt
printf 'Короткий текст\r\n' | iconv -f UTF-8 -t CP1251 >"$short"
# The load of 20 MB takes 10 to 20 s on an idle machine; a busy one is several times slower.
LOAD_S=300

# Starts the editor with the arguments under the driver's watch of a window with the name in
# its caption (and of the text's length); EDITOR_PID is the editor, the start time in START_MS.
start_watched() {  # name, length, arguments...
  local name=$1 length=$2
  shift 2
  watch_start "$name" "$length" $((LOAD_S * 1000)) || fail "the driver's watch did not start"
  START_MS=$(screen_now_ms)
  (cd "$E2E_WORK" && exec wine "$TAVO_EXE" "$@") >>"$E2E_WORK/editor.log" 2>&1 &
  EDITOR_PID=$!
}

# How long an empty start takes here and now, to the window painted: the yardstick for the
# start with the long document.
start_watched "[NoName]" 0
painted=$(wait_painted 60) || fail "the empty editor's window was never painted"
empty_ms=$((painted - START_MS))
wait "$WATCH_PID"
note "an empty start: its window painted after $empty_ms ms"
EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
driver close >/dev/null
e2e_wait_exit

# The long document on the command line.
start_watched "[long-load.txt]" "$size" "$(winpath "$big")"
allowed_ms=$((empty_ms + 1000))
painted=$(wait_painted "$LOAD_S") || fail "the window was never painted"
painted_ms=$((painted - START_MS))
loaded_then=$(watch_time loaded)
mkdir -p "$E2E_ARTIFACTS"
convert "$SCREEN_FILE" "$E2E_ARTIFACTS/long-load-window.png"
note "the window painted after $painted_ms ms (an empty start: $empty_ms ms): $E2E_ARTIFACTS/long-load-window.png"
[ -z "$loaded_then" ] || fail "the window was painted only once the text was in (after $painted_ms ms)"
[ "$painted_ms" -le "$allowed_ms" ] ||
  fail "the window was painted after $painted_ms ms, more than a second after an empty start's $empty_ms ms"
expect_eq "the caption while the text loads" "[long-load.txt] - TAVO2.962 UMO" "$(driver caption)"
EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
e2e_focus
xdotool key shift

# Part-way, the bar shows how far the load is, and moves on.
progress_part_way() {
  local got
  got=$(driver progress 2>/dev/null) || return 1
  [ "$got" != none ] || return 1
  read -r position low high <<<"$got"
  [ "$position" -gt "$low" ] && [ "$position" -lt "$high" ]
}
e2e_until "$LOAD_S" progress_part_way ||
  fail "no progress bar part-way during the load (last seen: «$(driver progress 2>&1)»; text: $(driver length 2>&1) of $size)"
first=$position
note "during the load: $(e2e_screenshot long-load-progress) (progress $position of $low..$high)"
e2e_until "$LOAD_S" 'progress_part_way && [ "$position" -gt "$first" ] || [ -n "$(watch_time loaded)" ]'
[ -z "$(watch_time loaded)" ] || [ "$position" -gt "$first" ] ||
  fail "the progress bar stood at $first until the end of the load"

# Left alone, the whole file comes in, and then the bar goes.
e2e_until "$LOAD_S" '[ -n "$(watch_time loaded)" ]' ||
  fail "the text was not loaded after $LOAD_S s: $(driver length 2>&1) of $size"
note "the text loaded after $(($(watch_time loaded) - START_MS)) ms"
wait "$WATCH_PID"
e2e_wait_for "the progress bar after the load" none progress
driver text-file 1251 "$(winpath "$E2E_WORK/shown.txt")" || fail "the text could not be read"
cmp -s "$big" "$E2E_WORK/shown.txt" || fail "the loaded text differs from the file: $(cmp "$big" "$E2E_WORK/shown.txt" 2>&1)"
expect_eq "the modified flag after the load" 0 "$(driver modified)"
note "loaded: $(e2e_screenshot long-load-loaded)"

# A short document, changed by a letter, then Ctrl+O of the long one, and Escape during its load.
e2e_key ctrl+o
driver file-dialog "$(winpath "$short")" 0 || fail "the Open dialog could not be answered"
e2e_wait_for "the caption of the short document" "[short.txt] - TAVO2.962 UMO" caption
e2e_key ctrl+End
e2e_type 'ж'
before=$(printf 'Короткий текст\r\nж' | iconv -f UTF-8 -t CP1251 | od -An -v -tx1 | tr -d ' \n')
e2e_wait_for "the short document with its letter" "$before" bytes-cp 1251
expect_eq "the modified flag of the changed document" 1 "$(driver modified)"
e2e_key ctrl+o
e2e_wait_dialog TAVO2
driver press 7
driver file-dialog "$(winpath "$big")" 0 || fail "the Open dialog could not be answered"
e2e_until "$LOAD_S" progress_part_way ||
  fail "no progress bar during the second load (last seen: «$(driver progress 2>&1)»)"
e2e_key Escape
note "Escape pressed at $position of $low..$high"
e2e_until "$LOAD_S" '[ "$(driver progress 2>/dev/null)" = none ]' || fail "the progress bar stays after Escape"
e2e_wait_no_dialog
note "after Escape: $(e2e_screenshot long-load-stopped)"
expect_eq "the caption after the stopped load" "[short.txt] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "the text after the stopped load" "$before" "$(driver bytes-cp 1251)"
expect_eq "the modified flag after the stopped load" 1 "$(driver modified)"
# The document is still the one being edited: a letter more goes in after the other.
e2e_type 'ы'
e2e_wait_for "a letter typed after the stopped load" "${before}$(printf 'ы' | iconv -f UTF-8 -t CP1251 | od -An -tx1 | tr -d ' \n')" bytes-cp 1251

driver close >/dev/null
e2e_wait_dialog TAVO2
driver press 7
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
