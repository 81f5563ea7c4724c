#!/usr/bin/env bash
# Every test tier: native unit, logic and contract tests; the contract on the real control under
# Wine (32- and 64-bit); the end-to-end tests of the real editor under Wine and Xvfb.
# An argument picks one tier: native, wine or e2e.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
tier=${1:-all}
failed=()

run_tier() {  # name, command...
  local name=$1; shift
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failed+=("$name"); fi
}

if [ "$tier" = all ] || [ "$tier" = native ]; then
  run_tier native bash -c "cd '$ROOT/build/native' && ctest --output-on-failure"
fi

if [ "$tier" != native ]; then
  . "$ROOT/scripts/wine-env.sh"
  ensure_display || exit 1
  trap stop_display EXIT
  ensure_prefix
fi

if [ "$tier" = all ] || [ "$tier" = wine ]; then
  for arch in win32 win64; do
    exe=$ROOT/build/$arch/tavo2-contract.exe
    [ -f "$exe" ] && run_tier "contract-$arch" wine "$exe" --gtest_brief=1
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
