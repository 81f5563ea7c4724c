#!/usr/bin/env bash
# Counting the pages of a 1 MB text and printing it to the PDF queue, in the real editor under
# Wine, on a CUPS scheduler of the benchmark's own (the one of the printing tests). Times are by
# the wall clock, from the command to what a user sees; a driver call costs about 0.1-0.3 s of
# them (one Wine process start), which the figures include.
#   bench/print_wine.sh [MEGABYTES]   (default 1)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MB=${1:-1}
# The helpers of the printing tests wait and fail through these two.
fail() { echo "print_wine: $*" >&2; exit 1; }
e2e_until() {
  local deadline=$(($(date +%s%N) / 1000000 + $1 * 1000))
  while :; do
    eval "$2" && return 0
    [ $(($(date +%s%N) / 1000000)) -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
. "$ROOT/tests/e2e/print_lib.sh"
print_system_start
export TAVO_WINEPREFIX=$TAVO_E2E_WINEPREFIX
. "$ROOT/bench/wine_bench.sh"
trap 'stop_editor; print_system_stop; stop_display; rm -rf "$work"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
doc=${PRINT_MARK}_bench.txt
make_text cyrillic "$MB" "$work/$doc"
wine reg delete "$settings_key" /f >/dev/null 2>&1
(cd "$work" && exec wine "$TAVO_EXE" "$doc") >"$work/editor.log" 2>&1 &
editor=$!
driver wait 60000 >/dev/null 2>&1 || fail "the editor did not start"
e2e_until 120 '[ "$(driver caption 2>/dev/null)" = "[$doc] - TAVO2.962 UMO" ]' || fail "the document did not open"

for run in 1 2 3; do
  t0=$(now_ms)
  driver command 23 >/dev/null
  e2e_until 300 'driver others 2>/dev/null | cut -f2 | grep -q "Page(s)\|EnumPage"' || fail "no count question"
  t1=$(now_ms)
  caption=$(driver others | cut -f2)
  driver press 7 >/dev/null
  e2e_until 20 '[ -z "$(driver others 2>/dev/null)" ]' || fail "the question stays"
  echo "count $MB MB, run $run: $((t1 - t0)) ms to «$caption»"
done

for run in 1 2; do
  driver command 15 >/dev/null
  e2e_until 20 'driver others 2>/dev/null | cut -f2 | grep -qx "Печать"' || fail "no print dialog"
  t0=$(now_ms)
  driver press 1 >/dev/null
  # The editor answers again once the print loop has ended (it runs on the window's thread).
  e2e_until 300 '[ -z "$(driver others 2>/dev/null)" ] && driver timed 0 >/dev/null 2>&1' || fail "the editor stays busy"
  t1=$(now_ms)
  pdf=$(print_wait_pdf "${PRINT_MARK}_bench" "bench-$run" 600)
  t2=$(now_ms)
  echo "print $MB MB, run $run: editor busy $((t1 - t0)) ms, PDF of $(pdf_pages "$pdf") pages written $((t2 - t0)) ms after OK ($(du -k "$pdf" | cut -f1) KB)"
done
