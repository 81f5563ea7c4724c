#!/usr/bin/env bash
# A document given on the command line, as a user sees it load: `tavo2.exe FILE` for generated
# Windows-1251 text of each size, fresh settings each time. Two figures, from the moment the
# editor is started:
#   window   its main window is visible with a caption naming the file
#   painted  the screen shows that window painted: its caption bar, its text area and its status
#            bar are no longer black (a screenshot every 0.05 s or so: good to about 0.2 s)
#   loaded   its text control holds the whole file (every byte; 13, 10 counts two)
# The driver's watch-load verb, started first, polls the window and the text every 20 ms and
# reads the wall clock, so those figures are good to a few tens of milliseconds. Each build runs RUNS times a size, the
# builds taking turns, so that a change in the machine's load falls on both; the medians are
# printed, with the after build's loaded time as a share of the before one's.
#
#   bench/load_wine.sh [SIZE_MB...]           (default: 1 10 50)
#   TAVO_EXE=path/to/tavo2.exe                the build measured (default build/win32/tavo2.exe)
#   TAVO_BEFORE=path/to/old/tavo2.exe         the build to compare with (optional)
#   RUNS=N                                    runs of each build and size (default 3)
#   SHOTS=folder                              keep the screen seen first painted, a picture a run
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 50)
runs=${RUNS:-3}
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

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "failed"; else print v[int((NR + 1) / 2)] }'; }

# Whether the main window at left top right bottom is painted on the screen: its caption bar,
# the right end of its text area (the generated lines are shorter) and its status bar are all
# other than the black of a window not painted yet.
painted() {  # left top right bottom
  import -window root "$work/screen.ppm" 2>/dev/null || return 1
  convert "$work/screen.ppm" -format "%[hex:p{$((($1 + $3) / 2)),$(($2 + 10))}] \
%[hex:p{$(($3 - 40)),$((($2 + $4) / 2))}] %[hex:p{$((($1 + $3) / 2)),$(($4 - 12))}]" info: 2>/dev/null |
    awk '{ exit !($1 !~ /^0+$/ && $2 !~ /^0+$/ && $3 !~ /^0+$/) }'
}

# One start of one build: "WINDOW PAINTED LOADED" in milliseconds, or nothing when it failed.
measure() {  # build, file
  local build=$1 file=$2 name watch start deadline rect= painted_ms=
  name="[$(basename "$file")]"
  watch="$work/watch.txt"
  wine reg delete "$settings_key" /f >/dev/null 2>&1
  winfile=$(winepath -w "$file")
  : >"$watch"
  wine "$DRIVER" watch-load "$name" "$(stat -c %s "$file")" 600000 >"$watch" 2>"$work/watch.err" &
  local watcher=$!
  deadline=$(($(now_ms) + 60000))
  until grep -q '^watching' "$watch"; do
    [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$watcher" 2>/dev/null || {
      echo "the watcher did not start: $(cat "$work/watch.err")" >&2
      return
    }
    sleep 0.02
  done
  start=$(now_ms)
  (cd "$work" && exec wine "$build" "$winfile") >"$work/editor.log" 2>&1 &
  editor=$!
  # The screen is looked at from the window's first sight on, while the watcher waits for the
  # text and after it, for a window that is painted only once its text is in.
  deadline=$(($(now_ms) + 600000))
  while [ -z "$painted_ms" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    if [ -z "$rect" ] && grep -q '^window' "$watch"; then rect=$(wine "$DRIVER" rect 2>/dev/null | tr -d '\r'); fi
    # shellcheck disable=SC2086
    if [ -n "$rect" ] && painted $rect; then
      painted_ms=$(($(now_ms) - start))
      [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && convert "$work/screen.ppm" "$SHOTS/painted-$(basename "$(dirname "$build")")-$(basename "$file" .txt)-$(now_ms).png"
    fi
    kill -0 "$watcher" 2>/dev/null || grep -q '^window' "$watch" || break
    sleep 0.05
  done
  wait "$watcher" || echo "run failed: $(cat "$work/watch.err")" >&2
  awk -v start="$start" -v painted="$painted_ms" '$1 == "window" { w = $2 - start } $1 == "loaded" { l = $2 - start }
    END { if (w != "" && l != "" && painted != "") print w, painted, l }' "$watch"
  stop_editor
}

printf '%-6s %-24s %10s %10s %10s %8s  %s\n' size build "window" "painted" "loaded" "loaded/" "runs: window/painted/loaded (ms)"
printf '%-6s %-24s %10s %10s %10s %8s\n' "" "" "(ms)" "(ms)" "(ms)" "before"
for mb in "${sizes[@]}"; do
  file="$work/cyrillic-$mb.txt"
  repeat_chunk "$file" "$mb"
  declare -A results=()
  for run in $(seq "$runs"); do
    for build in "${builds[@]}"; do
      results[$build]+="$(measure "$build" "$file")"$'\n'
    done
  done
  before_loaded=
  for build in "${builds[@]}"; do
    figures=()
    for k in 1 2 3; do figures+=("$(awk -v k=$k 'NF == 3 { print $k }' <<<"${results[$build]}" | median)"); done
    loaded=${figures[2]}
    share=-
    if [ -n "$before_loaded" ] && [ "$loaded" != failed ] && [ "$before_loaded" != failed ]; then
      share=$(LC_ALL=C awk -v a="$loaded" -v b="$before_loaded" 'BEGIN { printf "%.1f%%", 100 * a / b }')
    fi
    [ -z "$before_loaded" ] && before_loaded=$loaded
    label=$(basename "$(dirname "$build")")/$(basename "$build")
    printf '%-6s %-24s %10s %10s %10s %8s  %s\n' "${mb}MB" "$label" "${figures[@]}" "$share" \
      "$(awk 'NF == 3 { printf "%s/%s/%s ", $1, $2, $3 }' <<<"${results[$build]}")"
  done
  unset results
  rm -f "$file"
done
