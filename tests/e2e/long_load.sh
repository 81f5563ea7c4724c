#!/usr/bin/env bash
# A 20 MB document as a user sees it load. Given on the command line, the window comes painted,
# its caption naming the file from the first, about as soon as an empty start's (within a second
# more) and long before the text is in; the status bar's progress bar stands part-way and moves
# on; left alone, the whole file ends up in the text control, byte for byte. Chosen with Ctrl+O
# over a changed short document, the load stopped with Escape leaves that document as it was:
# its text, its caption, its modified flag.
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

# The bar over the status bar, as the driver reads it without asking the busy editor: "shown N%",
# "hidden" or "none". Part-way: shown, more than 0 and less than 100 %; PERCENT is its percent.
progress_part_way() {
  local got
  got=$(driver progress 2>/dev/null) || return 1
  [[ $got =~ ^shown\ ([0-9]+)%$ ]] || return 1
  percent=${BASH_REMATCH[1]}
  [ "$percent" -gt 0 ] && [ "$percent" -lt 100 ]
}
progress_gone() { [[ $(driver progress 2>/dev/null) =~ ^(hidden|none)$ ]]; }

# The long document on the command line. Until a second after an empty start's time, each
# picture of the painted window is kept (the window's part of the screen), to be told later
# whether its caption bar showed the file's name; all through the load the bar is read, and
# its first part-way reading is pictured.
start_watched "[long-load.txt]" "$size" "$(winpath "$big")"
allowed_ms=$((empty_ms + 1000))
shots=() percents=() rect='' painted_ms='' loaded_first='' pictured='' midway=''
deadline=$((START_MS + LOAD_S * 1000))
while [ "$(screen_now_ms)" -lt "$deadline" ] && [ -z "$(watch_time loaded)" ]; do
  [ -z "$rect" ] && [ -n "$(watch_time window)" ] && rect=$(driver rect 2>/dev/null | tr -d '\r')
  if [ -n "$rect" ] && { [ -z "$painted_ms" ] || [ $(($(screen_now_ms) - START_MS)) -le "$allowed_ms" ]; }; then
    # shellcheck disable=SC2086
    if window_painted $rect; then
      at=$(($(screen_now_ms) - START_MS))
      if [ -z "$painted_ms" ]; then
        painted_ms=$at
        [ -z "$(watch_time loaded)" ] || loaded_first=1
      fi
      read -r left top right bottom <<<"$rect"
      convert "$SCREEN_FILE" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$E2E_WORK/shot-$at.png"
      shots+=("$at")
    fi
  fi
  if [ -n "$rect" ] && progress_part_way; then
    percents+=("$percent")
    # Part-way before the picture and after it: the picture shows it part-way. One of the bar
    # well on its way is kept rather than one of its first steps.
    if [ -z "$pictured" ] || { [ -z "$midway" ] && [ "$percent" -ge 25 ] && [ "$percent" -le 75 ]; }; then
      EDITOR_XID=$(driver xid) && shot=$(e2e_screenshot long-load-progress) && was=$percent &&
        progress_part_way && pictured="$shot (between $was and $percent %)" &&
        { [ "$was" -lt 25 ] || [ "$was" -gt 75 ] || midway=1; }
    fi
  fi
  sleep 0.05
done
[ -n "$painted_ms" ] || fail "the window was never painted"
note "the window painted after $painted_ms ms (an empty start: $empty_ms ms)"
[ -z "$loaded_first" ] || fail "the window was painted only once the text was in (after $painted_ms ms)"
[ "$painted_ms" -le "$allowed_ms" ] ||
  fail "the window was painted after $painted_ms ms, more than a second after an empty start's $empty_ms ms"
[ -n "$(watch_time loaded)" ] || fail "the text was not loaded after $LOAD_S s: $(driver length 2>&1) of $size"
wait "$WATCH_PID"
note "the text loaded after $(($(watch_time loaded) - START_MS)) ms; the bar read part-way at: ${percents[*]:-nothing} %"
[ ${#percents[@]} -gt 0 ] || fail "the progress bar was never seen part-way during the load"
[ -n "$pictured" ] || fail "the progress bar did not stay part-way for a picture (read at ${percents[*]} %)"
note "during the load: $pictured"
sorted=$(printf '%s\n' "${percents[@]}" | sort -n | tr '\n' ' ')
[ "$sorted" = "$(printf '%s\n' "${percents[@]}" | tr '\n' ' ')" ] || fail "the progress bar went back: ${percents[*]} %"

# Left alone, the whole file is in the text control, and the bar goes.
EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
e2e_focus
xdotool key shift
e2e_until "$E2E_WAIT_S" progress_gone || fail "the progress bar is still shown after the load: $(driver progress 2>&1)"
expect_eq "the caption after the load" "[long-load.txt] - TAVO2.962 UMO" "$(driver caption)"
shown=$(driver bytes | tr -d '\r\n' | md5sum | cut -d' ' -f1)
expect_eq "the loaded text's bytes (md5 of their hex)" "$(od -An -v -tx1 "$big" | tr -d ' \n' | md5sum | cut -d' ' -f1)" "$shown"
expect_eq "the modified flag after the load" 0 "$(driver modified)"
loaded_shot=$(e2e_screenshot long-load-loaded)
note "loaded: $loaded_shot"

# The caption bar as it shows the file's name now, against the pictures from the start.
caption_bar() { convert "$1" -crop "$(((right - left) / 2))x16+24+3" +repage "$2"; }
caption_bar "$loaded_shot" "$E2E_WORK/caption-named.png"
caption_ms=''
for at in "${shots[@]}"; do
  caption_bar "$E2E_WORK/shot-$at.png" "$E2E_WORK/caption-$at.png"
  if [ "$(compare -metric AE "$E2E_WORK/caption-named.png" "$E2E_WORK/caption-$at.png" null: 2>&1)" = 0 ]; then
    caption_ms=$at
    break
  fi
done
cp "$E2E_WORK/shot-${caption_ms:-${shots[0]}}.png" "$E2E_ARTIFACTS/long-load-window.png"
# The caption names the file from the window's first painting on.
[ "$caption_ms" = "$painted_ms" ] ||
  fail "the window was first painted (at $painted_ms ms) with a caption not naming the file; named at ${caption_ms:-none of} ${shots[*]} ms: $E2E_ARTIFACTS/long-load-window.png"
note "the caption bar named the file after $caption_ms ms: $E2E_ARTIFACTS/long-load-window.png"

# A short document, changed by a letter, then Ctrl+O of the long one, and Escape during its load.
e2e_key ctrl+o
driver file-dialog "$(winpath "$short")" 0 || fail "the Open dialog could not be answered"
e2e_wait_for "the caption of the short document" "[short.txt] - TAVO2.962 UMO" caption
e2e_key ctrl+End
e2e_type 'z'
before=$(printf 'Короткий текст\r\nz' | iconv -f UTF-8 -t CP1251 | od -An -v -tx1 | tr -d ' \n')
e2e_wait_for "the short document with its letter" "$before" bytes-cp 1251
expect_eq "the modified flag of the changed document" 1 "$(driver modified)"
e2e_key ctrl+o
e2e_wait_dialog TAVO2
driver press 7
driver file-dialog "$(winpath "$big")" 0 || fail "the Open dialog could not be answered"
e2e_until "$LOAD_S" progress_part_way ||
  fail "no progress bar during the second load (last seen: «$(driver progress 2>&1)»)"
e2e_key Escape
note "Escape pressed at $percent % or later"
e2e_until "$LOAD_S" progress_gone || fail "the progress bar stays after Escape: $(driver progress 2>&1)"
e2e_wait_no_dialog
note "after Escape: $(e2e_screenshot long-load-stopped)"
expect_eq "the caption after the stopped load" "[short.txt] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "the text after the stopped load" "$before" "$(driver bytes-cp 1251)"
expect_eq "the modified flag after the stopped load" 1 "$(driver modified)"
# The document is still the one being edited: a letter more goes in after the other.
e2e_type 'q'
e2e_wait_for "a letter typed after the stopped load" "${before}71" bytes-cp 1251

e2e_close_without_saving
echo "PASS [$E2E_NAME]"
