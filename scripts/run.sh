#!/usr/bin/env bash
# Starts the 32-bit editor under Wine with a Russian locale; FILE (first argument) is the document.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/wine-env.sh"
if ! display_alive; then
  ensure_display
  echo "No display found: the editor runs on a fresh Xvfb display $DISPLAY."
  echo "Look at it with:  DISPLAY=$DISPLAY import -window root shot.png"
  trap stop_display EXIT
fi
ensure_prefix
args=()
[ -n "${1:-}" ] && args+=("$(winepath -w "$(realpath -m "$1")" 2>/dev/null || echo "$1")")
wine "$ROOT/build/win32/tavo2.exe" "${args[@]}"
