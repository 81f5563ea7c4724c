#!/usr/bin/env bash
# Every test tier: native unit, logic and contract tests (the sanitized build in
# build/native-test); the contract on the real control under Wine (32- and 64-bit); the
# end-to-end tests of the real editor under Wine and Xvfb.
# First the layers' include rules (scripts/check-layers.py). An argument picks one tier: layers,
# native, fuzz, wine or e2e.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
tier=${1:-all}
failed=()

run_tier() {  # name, command...
  local name=$1 started=$SECONDS; shift
  echo "== $name"
  if "$@"; then
    echo "== $name: passed ($((SECONDS - started)) s)"
  else
    echo "== $name: FAILED ($((SECONDS - started)) s)"
    failed+=("$name")
  fi
}

if [ "$tier" = all ] || [ "$tier" = layers ]; then
  run_tier layers bash -c "set -o pipefail; python3 '$ROOT/tests/layers/check_layers_test.py' 2>&1 | tail -1 &&
                          python3 '$ROOT/scripts/check-layers.py'"
fi

if [ "$tier" = all ] || [ "$tier" = native ]; then
  run_tier native bash -c "cd '$ROOT/build/native-test' && ctest --output-on-failure"
fi

# libFuzzer targets (clang), a short run each; the corpus grows in the build folder between runs.
if [ "$tier" = all ] || [ "$tier" = fuzz ]; then
  fuzz_dir=${TAVO_FUZZ_BUILD:-$ROOT/build/fuzz}
  fuzz_seconds=${TAVO_FUZZ_SECONDS:-20}
  run_fuzz() {
    local targets=() target log code ok=0
    for src in "$ROOT"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
    { [ -f "$fuzz_dir/build.ninja" ] || cmake --preset fuzz -B "$fuzz_dir" >/dev/null; } &&
      cmake --build "$fuzz_dir" -j "$(nproc)" --target "${targets[@]}" >/dev/null || return 1
    for src in "$ROOT"/tests/fuzz/*.cpp; do
      target=$(basename "$src" .cpp)
      log=$fuzz_dir/$target.log
      mkdir -p "$fuzz_dir/corpus/$target"
      (cd "$fuzz_dir" && "./$target" -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 \
         "corpus/$target" >"$log" 2>&1)
      code=$?
      echo "-- $target: $(grep -E '^Done' "$log" || echo "exit $code")"
      [ "$code" = 0 ] || { grep -E 'ERROR|SUMMARY|artifact' "$log"; ok=1; }
    done
    return $ok
  }
  run_tier fuzz run_fuzz
fi

if [ "$tier" != native ] && [ "$tier" != fuzz ] && [ "$tier" != layers ]; then
  . "$ROOT/scripts/wine-env.sh"
  ensure_display || exit 1
  trap stop_display EXIT
  ensure_prefix
fi

# Wine may fail to start a program at all in a prefix it has just made ("ShellExecuteEx"
# failed, seen once for the 64-bit contract): such a start is tried once more; a test that ran
# and failed is not.
run_contract() {  # exe
  local log code
  log=$(mktemp)
  wine "$1" --gtest_brief=1 2>&1 | tee "$log"
  code=${PIPESTATUS[0]}
  if [ "$code" != 0 ] && ! grep -q '\[==========\]' "$log" && grep -qa ShellExecuteEx "$log"; then
    echo "-- the program did not start; once more"
    wine "$1" --gtest_brief=1
    code=$?
  fi
  rm -f "$log"
  return "$code"
}

if [ "$tier" = all ] || [ "$tier" = wine ]; then
  for arch in win32 win64; do
    exe=$ROOT/build/$arch/tavo2-contract.exe
    [ -f "$exe" ] && run_tier "contract-$arch" run_contract "$exe"
  done
fi

# The end-to-end tests run in lanes side by side (TAVO_E2E_LANES, default 2: they wait on Wine
# more than they compute), each lane with a display and a Wine prefix of its own; a lane takes
# the next test from one queue, the longest known first. The printing tests share a print system
# and its prefix, so the first lane runs them all. Each test's output is shown when it ends.
run_e2e_lanes() {
  local lanes=${TAVO_E2E_LANES:-2} queue=() printing=() t name lane
  local slow=" print_long installer replace_all_long code_page_prose long_load close_during_long_work documents_large code_page_long "
  for t in "$ROOT"/tests/e2e/*.sh; do
    name=$(basename "$t" .sh)
    case $name in lib | print_lib | screen_lib) continue ;; esac
    if grep -q 'print_lib.sh' "$t"; then printing+=("$t")
    elif [[ $slow == *" $name "* ]]; then queue=("$t" "${queue[@]}")
    else queue+=("$t"); fi
  done
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/tavo2-lanes.XXXXXX")
  printf '%s\n' "${queue[@]}" >"$work/queue"
  echo 0 >"$work/taken"
  # The next test of the queue, or nothing once it is empty.
  next_test() {
    local n
    {
      flock 9
      n=$(cat "$work/taken")
      echo $((n + 1)) >"$work/taken"
    } 9>"$work/lock"
    sed -n "$((n + 1))p" "$work/queue"
  }
  run_one() {  # lane, test
    local name started=$SECONDS code
    name=$(basename "$2" .sh)
    bash "$2" >"$work/$name.log" 2>&1
    code=$?
    {
      flock 9
      echo "== e2e-$name (lane $1)"
      cat "$work/$name.log"
      if [ $code = 0 ]; then echo "== e2e-$name: passed ($((SECONDS - started)) s)"
      else echo "== e2e-$name: FAILED ($((SECONDS - started)) s)"; echo "e2e-$name" >>"$work/failed"; fi
    } 9>"$work/print-lock"
  }
  # The displays are started one after the other: two servers started at once could both find
  # the same number free, and the lanes would then share one (and each other's keys).
  local displays=() servers=() first=$DISPLAY
  for lane in $(seq 0 $((lanes - 1))); do
    if [ "$lane" = 0 ] && [ -n "$first" ]; then
      displays+=("$first")
      continue
    fi
    unset DISPLAY
    TAVO_STARTED_XVFB=
    ensure_display || { echo "lane $lane: no display" >&2; failed+=("e2e-lane$lane"); return; }
    displays+=("$DISPLAY")
    servers+=("$TAVO_STARTED_XVFB")
  done
  export DISPLAY=$first
  local pids=()
  for lane in $(seq 0 $((lanes - 1))); do
    (
      export DISPLAY=${displays[$lane]}
      [ "$lane" = 0 ] || export TAVO_E2E_WINEPREFIX=${TAVO_WINEPREFIX:-$ROOT/build/wineprefix}-e2e-lane$lane
      if [ "$lane" = 0 ]; then for t in "${printing[@]}"; do run_one "$lane" "$t"; done; fi
      while t=$(next_test) && [ -n "$t" ]; do run_one "$lane" "$t"; done
    ) &
    pids+=($!)
  done
  # The lanes only: the display servers are children of this shell too.
  wait "${pids[@]}"
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null; done
  if [ -s "$work/failed" ]; then
    while read -r name; do failed+=("$name"); done <"$work/failed"
  fi
  rm -rf "$work"
}

if [ "$tier" = all ] || [ "$tier" = e2e ]; then
  run_e2e_lanes
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tiers passed"
