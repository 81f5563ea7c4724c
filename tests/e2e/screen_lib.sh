# shellcheck shell=bash
# What the screen shows of the editor's main window as it starts, for the tests and benchmarks
# that time it (tests/e2e/long_load.sh, bench/load_wine.sh). Sourced, with DRIVER set to the
# driver and SCREEN_FILE to where the last picture of the screen is kept.

# Run by scripts/test.sh like a test, this file only says what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  echo "screen_lib.sh: helpers of the start-up timings; nothing to run on its own"
  exit 0
fi

screen_now_ms() { date +%s%3N; }

# Whether the main window at LEFT TOP RIGHT BOTTOM is painted on the screen: its caption bar, the
# right end of its text area and its status bar are all other than the black a window shows
# before it is painted (the right end: lines of text rarely reach it). The picture stays in
# SCREEN_FILE.
window_painted() {  # left top right bottom
  import -window root "$SCREEN_FILE" 2>/dev/null || return 1
  # Each channel in as many hex digits as the picture has bits: black is zeros only.
  convert "$SCREEN_FILE" -format "%[hex:p{$((($1 + $3) / 2)),$(($2 + 10))}] \
%[hex:p{$(($3 - 40)),$((($2 + $4) / 2))}] %[hex:p{$((($1 + $3) / 2)),$(($4 - 12))}]" info: 2>/dev/null |
    awk '{ exit !($1 !~ /^0+$/ && $2 !~ /^0+$/ && $3 !~ /^0+$/) }'
}

# Starts the driver's watch of an editor about to start: WATCH_FILE gets "window T" once a main
# window with NAME in its caption is visible and "loaded T" once its text control holds LENGTH
# characters (T in wall-clock milliseconds). Returns once the watch runs; WATCH_PID is its
# process.
watch_start() {  # name, length, ceiling in milliseconds
  : >"$WATCH_FILE"
  wine "$DRIVER" watch-load "$1" "$2" "$3" >"$WATCH_FILE" 2>"$WATCH_FILE.err" &
  WATCH_PID=$!
  local deadline=$(($(screen_now_ms) + 60000))
  until grep -q '^watching' "$WATCH_FILE"; do
    if [ "$(screen_now_ms)" -ge "$deadline" ] || ! kill -0 "$WATCH_PID" 2>/dev/null; then
      echo "the driver's watch did not start: $(cat "$WATCH_FILE.err")" >&2
      return 1
    fi
    sleep 0.02
  done
}

# The wall-clock time of an event of the watch ("window" or "loaded"); nothing before it.
watch_time() { awk -v what="$1" '$1 == what { print $2 }' "$WATCH_FILE"; }

# Waits, looking at the screen about every 0.05 s, until the watched window is painted, at most
# the seconds given; prints the wall-clock time it was seen painted. Status 1 when it never was.
wait_painted() {  # seconds
  local deadline=$(($(screen_now_ms) + $1 * 1000)) rect=''
  while [ "$(screen_now_ms)" -lt "$deadline" ]; do
    if [ -z "$rect" ] && [ -n "$(watch_time window)" ]; then
      rect=$(wine "$DRIVER" rect 2>/dev/null | tr -d '\r')
    fi
    # shellcheck disable=SC2086
    if [ -n "$rect" ] && window_painted $rect; then
      screen_now_ms
      return 0
    fi
    sleep 0.05
  done
  return 1
}
