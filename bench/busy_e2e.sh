#!/usr/bin/env bash
# The end-to-end tier several times in a row on a busy machine: the tier and as many CPU-bound
# processes as it has cores share a few cores (by default 2, as on the CI machine). The tests
# wait by the clock, so they must pass however slow the editor becomes.
#   bench/busy_e2e.sh [RUNS] [CORES]      defaults: 3 runs, cores 0,1
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
cores=${2:-0,1}
count=$(awk -F, '{ print NF }' <<<"$cores")
hogs=()
for _ in $(seq 1 "$count"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  hogs+=($!)
done
trap 'kill "${hogs[@]}" 2>/dev/null' EXIT
echo "busy_e2e: $count CPU-bound processes on cores $cores beside the e2e tier"
status=0
for run in $(seq 1 "$runs"); do
  start=$(date +%s)
  if taskset -c "$cores" "$ROOT/scripts/test.sh" e2e >"$ROOT/build/busy_e2e-$run.log" 2>&1; then
    result=passed
  else
    result=FAILED
    status=1
  fi
  echo "run $run: $result in $(($(date +%s) - start)) s ($(grep -c ': passed$' "$ROOT/build/busy_e2e-$run.log") passed; log build/busy_e2e-$run.log)"
  grep ': FAILED$' "$ROOT/build/busy_e2e-$run.log"
done
exit $status
