# Sourced by the scripts that run Windows programs: a Wine prefix of our own inside build/,
# a Russian locale (ANSI code page 1251, OEM code page 866) and a display.
# TAVO_WINEPREFIX overrides the prefix (parallel test runs must not share one registry).
ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${TAVO_WINEPREFIX:-$ROOT/build/wineprefix}
export WINEARCH=win64
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

TAVO_STARTED_XVFB=
display_alive() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

ensure_display() {
  display_alive && return 0
  local n
  for n in $(seq 91 140); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    TAVO_STARTED_XVFB=$!
    export DISPLAY=:$n
    # Up to 20 s by the clock: a loaded machine starts the server slowly.
    local deadline=$(($(date +%s) + 20))
    while [ "$(date +%s)" -lt "$deadline" ]; do
      display_alive && return 0
      kill -0 "$TAVO_STARTED_XVFB" 2>/dev/null || break
      sleep 0.1
    done
    kill $TAVO_STARTED_XVFB 2>/dev/null; TAVO_STARTED_XVFB=
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_display() {
  [ -n "$TAVO_STARTED_XVFB" ] && kill "$TAVO_STARTED_XVFB" 2>/dev/null
  TAVO_STARTED_XVFB=
}

ensure_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo "wine: creating the prefix $WINEPREFIX (once, about 15 s)" >&2
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
}
