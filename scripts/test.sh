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

if [ "$tier" = all ] || [ "$tier" = e2e ]; then
  for t in "$ROOT"/tests/e2e/*.sh; do
    [ -f "$t" ] || continue
    [ "$(basename "$t")" = lib.sh ] && continue
    run_tier "e2e-$(basename "$t" .sh)" bash "$t"
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tiers passed"
