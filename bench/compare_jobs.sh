#!/usr/bin/env bash
# Many files at once: tavo2-cli --jobs N against --jobs 1, and for the conversion against a
# `find | xargs -P N` run of iconv, on 1,000 files of 100 KB and on 8 files of 50 MB of the
# generated Windows-1251 text. Each figure is the best of RUNS runs; the speed-up of N jobs is
# the time of one job over the time of N, and wanted at 0.7 x N or more. TMPFS=a folder on a
# tmpfs repeats the small files there, where a flush costs nothing, beside the disk's figures;
# BEFORE=path/to/an/older tavo2-cli adds its in-place rows.
#
#   bench/compare_jobs.sh            (CLI=build/native/tavo2-cli WORK=/tmp/tavo2-bench JOBS="1 2 4 8" RUNS=3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WORK:-${TMPDIR:-/tmp}/tavo2-bench}
RUNS=${RUNS:-3}
JOBS=${JOBS:-1 2 4 8}
CLI=${CLI:-$ROOT/build/native/tavo2-cli}
if [ ! -x "$CLI" ]; then
  (cd "$ROOT" && make -s native >/dev/null)
fi
mkdir -p "$WORK"
source "$ROOT/bench/generated_text.sh"  # CHUNK and repeat_chunk

# The files as made are kept in *-pristine; every timed run works on a fresh copy, since a run in
# place changes them (a conversion repeated turns «» into <>, which strip-html then removes).
SMALL=$WORK/jobs-small
LARGE=$WORK/jobs-large
if [ ! -f "$SMALL-pristine/f999.txt" ]; then
  mkdir -p "$SMALL-pristine"
  for i in $(seq 0 999); do
    (tail -c +$((i * 997 % 900000 + 1)) "$CHUNK" | head -c 102400 >"$SMALL-pristine/f$i.txt") || true
  done
fi
if [ ! -f "$LARGE-pristine/f7.txt" ]; then
  mkdir -p "$LARGE-pristine"
  repeat_chunk "$WORK/text1251-50M.txt" 50
  for i in $(seq 0 7); do cp "$WORK/text1251-50M.txt" "$LARGE-pristine/f$i.txt"; done
fi

best_of() {  # shell command; prints the best wall time in seconds, each run on fresh files
  best_of_prepared 'rm -rf "$dir" && cp -r "$pristine" "$dir"; cat "$dir"/*.txt >/dev/null' "$1"
}
row() {  # name, time, time of one job, jobs
  awk -v name="$1" -v t="$2" -v one="$3" -v n="$4" \
    'BEGIN { s = one / t; printf "  %-52s %8.3f s  speed-up %5.2f = %4.2f x N\n", name, t, s, s / n }'
}

SETS="small large"
[ -n "${TMPFS:-}" ] && mkdir -p "$TMPFS"
[ -n "${TMPFS:-}" ] && SETS="small tmpfs large"
for set in $SETS; do
  case $set in
    small) dir=$SMALL pristine=$SMALL-pristine what="1,000 files of 100 KB" ;;
    tmpfs) dir=$TMPFS/jobs-small pristine=$SMALL-pristine what="1,000 files of 100 KB on $TMPFS (tmpfs)" ;;
    large) dir=$LARGE pristine=$LARGE-pristine what="8 files of 50 MB" ;;
  esac
  echo "$what ($(nproc) processors here, best of $RUNS):"
  for command in "convert ansi oem" "strip-html" "format left --right 80"; do
    for program in "$CLI" ${BEFORE:+"$BEFORE"}; do
      one=""
      label=tavo2-cli
      [ "$program" = "$CLI" ] || label="before:"
      for n in $JOBS; do
        t=$(best_of "'$program' $command --in-place --jobs $n '$dir'/*.txt")
        [ -z "$one" ] && one=$t
        row "$label $command --in-place --jobs $n" "$t" "$one" "$n"
      done
    done
  done
  one=""
  for n in $JOBS; do
    t=$(best_of "'$CLI' convert ansi oem --jobs $n '$dir'/*.txt >'$WORK/jobs-out.txt'")
    [ -z "$one" ] && one=$t
    row "tavo2-cli convert ansi oem --jobs $n >one output" "$t" "$one" "$n"
  done
  for n in $JOBS; do
    t=$(best_of "find '$dir' -name '*.txt' -print0 | xargs -0 -P $n -n 64 sh -c 'for f; do iconv -f cp1251 -t cp866 \"\$f\" >\"\$f.866\"; done' _")
    row "find | xargs -P $n iconv -f cp1251 -t cp866 (beside)" "$t" "$t" 1 | sed 's/speed-up.*//'
  done
  rm -rf "$dir" "$WORK/jobs-out.txt"
done
