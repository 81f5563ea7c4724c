#!/usr/bin/env bash
# A document given on the command line, as a user sees it load: `tavo2.exe FILE` for generated
# Windows-1251 text of each size, fresh settings each time. Three figures, from the moment the
# editor is started:
#   window   its main window is visible with a caption naming the file
#   painted  the screen shows that window painted: its caption bar, its text area and its status
#            bar are no longer black (a screenshot every 0.05 s or so: good to about 0.2 s)
#   loaded   its text control holds the whole file (every byte; 13, 10 counts two)
# and then, in an editor started empty, the time it takes to open the same file as its first
# recent file (command 900, the driver's "timed" verb):
#   open     the same load with no start-up around it
# The driver's watch-load verb, started first, polls the window and the text every 20 ms and
# reads the wall clock, so those two are good to a few tens of milliseconds (tests/e2e/screen_lib.sh
# has the helpers). Each build runs RUNS times a size, the builds taking turns, so that a change
# in the machine's load falls on both; the medians are printed, with the after build's loaded
# time as a share of the before one's.
#
#   bench/load_wine.sh [SIZE_MB...]           (default: 1 10 50)
#   TAVO_EXE=path/to/tavo2.exe                the build measured (default build/win32/tavo2.exe)
#   TAVO_BEFORE=path/to/old/tavo2.exe         the build to compare with (optional)
#   RUNS=N                                    runs of each build and size (default 3)
#   CEILING_S=N                               how long a start may take before it is given up,
#                                             shown as ">N000" (default 300)
#   SHOTS=folder                              keep the screen seen first painted, a picture a run
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 50)
runs=${RUNS:-3}
# The driver of the build in this tree: an older build may have none with the verbs used here.
DRIVER=${TAVO_DRIVER:-$ROOT/build/win32/tavo2-driver.exe}
builds=()
[ -n "${TAVO_BEFORE:-}" ] && builds+=("$(realpath "$TAVO_BEFORE")")
builds+=("$TAVO_EXE")
WORK=$work
# shellcheck source=generated_text.sh
. "$(dirname "$0")/generated_text.sh"
# Wine draws the frames and captions (there is no window manager), as in the end-to-end tests.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
# One wineserver for all the runs: otherwise each start would pay for booting one.
wineserver -p 30

# shellcheck source=../tests/e2e/screen_lib.sh
. "$ROOT/tests/e2e/screen_lib.sh"
SCREEN_FILE=$work/screen.ppm
WATCH_FILE=$work/watch.txt
ceiling_s=${CEILING_S:-300}
# The median of the figures, one a line; ">N" (the ceiling passed) counts as the longest.
median() {
  awk '{ print (($1 ~ /^>/) ? 1e18 : $1), $1 }' | sort -g -k1,1 |
    awk '{ v[NR] = $2 } END { if (NR == 0) print "failed"; else print v[int((NR + 1) / 2)] }'
}

# One start of one build with the file on its command line: "WINDOW PAINTED LOADED" in
# milliseconds (">N" for a figure not reached within the ceiling), or nothing when it failed.
measure_start() {  # build, file
  local build=$1 file=$2 winfile start painted loaded over
  over=">$((ceiling_s * 1000))"
  wine reg delete "$settings_key" /f >/dev/null 2>&1
  winfile=$(winepath -w "$file")
  watch_start "[$(basename "$file")]" "$(stat -c %s "$file")" $((ceiling_s * 1000)) || return
  start=$(screen_now_ms)
  (cd "$work" && exec wine "$build" "$winfile") >"$work/editor.log" 2>&1 &
  editor=$!
  # A window painted only once its text is in is seen after the watch has ended.
  if painted=$(wait_painted "$ceiling_s"); then
    [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" &&
      convert "$SCREEN_FILE" "$SHOTS/painted-$(basename "$(dirname "$build")")-$(basename "$file" .txt)-$painted.png"
    painted=$((painted - start))
  else
    painted=$over
  fi
  wait "$WATCH_PID"
  loaded=$(watch_time loaded)
  [ -n "$loaded" ] && loaded=$((loaded - start)) || loaded=$over
  [ -n "$(watch_time window)" ] && echo "$(($(watch_time window) - start)) $painted $loaded"
  stop_editor
}

# The same file opened in a running editor, through the first recent file (command 900): the
# time the editor took for the command. Prints nothing when the text is not all there.
measure_open() {  # build, file
  local open
  TAVO_EXE=$1 start_editor "$2"
  open=$(driver timed 900 2>/dev/null)
  [ "$(driver length 2>/dev/null | tr -d '\r')" = "$(stat -c %s "$2")" ] && echo "$open"
  stop_editor
}

# The share of a figure in the before build's, or "-".
share() {  # figure, before's figure
  case "$1$2" in *'>'* | *failed* | '') echo - ;; *) LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f%%", 100 * a / b }' ;; esac
}

printf '%-6s %-24s %9s %9s %9s %8s %9s %8s  %s\n' size build window painted loaded "loaded/" open "open/" \
  "runs: window/painted/loaded/open"
printf '%-6s %-24s %9s %9s %9s %8s %9s %8s\n' "" "" "(ms)" "(ms)" "(ms)" before "(ms)" before
for mb in "${sizes[@]}"; do
  file="$work/cyrillic-$mb.txt"
  repeat_chunk "$file" "$mb"
  declare -A results=()
  for run in $(seq "$runs"); do
    for build in "${builds[@]}"; do
      started=$(measure_start "$build" "$file")
      opened=$(measure_open "$build" "$file")
      results[$build]+="${started:-failed failed failed} ${opened:-failed}"$'\n'
    done
  done
  before=()
  for build in "${builds[@]}"; do
    figures=()
    for k in 1 2 3 4; do figures+=("$(awk -v k=$k 'NF == 4 { print $k }' <<<"${results[$build]}" | median)"); done
    loaded_share=- open_share=-
    if [ ${#before[@]} -gt 0 ]; then
      loaded_share=$(share "${figures[2]}" "${before[2]}")
      open_share=$(share "${figures[3]}" "${before[3]}")
    else
      before=("${figures[@]}")
    fi
    label=$(basename "$(dirname "$build")")/$(basename "$build")
    printf '%-6s %-24s %9s %9s %9s %8s %9s %8s  %s\n' "${mb}MB" "$label" "${figures[@]:0:3}" "$loaded_share" \
      "${figures[3]}" "$open_share" "$(awk 'NF == 4 { printf "%s/%s/%s/%s ", $1, $2, $3, $4 }' <<<"${results[$build]}")"
  done
  unset results
  rm -f "$file"
done
