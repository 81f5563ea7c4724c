#!/usr/bin/env bash
# The release archive as a user gets it (make dist first): it holds exactly the files it should
# (the command line tavo2-cli.exe among them, the build's own),
# its README is Windows-1251; unpacked into a fresh folder and started in a fresh Wine prefix,
# the program shows its window, the toolbar pictures from its bitmaps, transliterates a Russian
# sentence with Alt+T and back with Ctrl+T from its own mbx.tbl, and opens its help on F1.
root=$(cd "$(dirname "$0")/../.." && pwd)
archive=${TAVO_DIST_ARCHIVE:-$root/build/dist/tavo2-win32.zip}
if [ ! -f "$archive" ]; then
  echo "FAIL [dist_archive]: no $archive (run make dist)"
  exit 1
fi
check=$root/build/dist-check
if [ -d "$check/wineprefix" ]; then WINEPREFIX=$check/wineprefix wineserver -k 2>/dev/null || true; fi
rm -rf "$check"
mkdir -p "$check/program"
unzip -q "$archive" -d "$check/program" || { echo "FAIL [dist_archive]: cannot unpack $archive"; exit 1; }
export TAVO_E2E_WINEPREFIX=$check/wineprefix
TAVO_DRIVER=${TAVO_DRIVER:-$root/build/win32/tavo2-driver.exe}
# shellcheck disable=SC2034  # read by lib.sh
TAVO_EXE=$check/program/tavo2.exe
. "$(dirname "$0")/lib.sh"

expected=$E2E_RELEASE_FILES
expect_eq "the archive's files" "$expected" "$(cd "$check/program" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
note "archive: $(stat -L -c %s "$archive") bytes"
case $(basename "$(readlink -f "$archive")") in
  *-win64.zip) cli_build=$root/build/win64 ;;
  *) cli_build=$root/build/win32 ;;
esac
cmp -s "$check/program/tavo2-cli.exe" "$cli_build/tavo2-cli.exe" || fail "the archive's tavo2-cli.exe is not $cli_build's"
readme=$check/program/README.txt
! iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "the README is UTF-8, not Windows-1251"
iconv -f CP1251 -t UTF-8 "$readme" | grep -qF 'HKEY_CURRENT_USER\Software\Vorn\Tavo2c' || fail "the README does not say where the settings live"
iconv -f CP1251 -t UTF-8 "$readme" | grep -qF 'reg delete HKCU\Software\Vorn\Tavo2c /f' || fail "the README does not say how to remove them"

# A toolbar with "-> OEM", whose picture (a green O) is in toolbar2.bmp: New, Open, -> OEM.
wine reg add "$E2E_SETTINGS_KEY" /v TBS /t REG_BINARY /d 07000000080000001e000000 /f >/dev/null 2>&1 ||
  fail "cannot store a layout"
sentence="Съешь же ещё этих мягких французских булок, Цветаева!"
latin="S\`\`esh\` zhe eshhyo e\`tix myagkix franczuzskix bulok, Czvetaeva!"
printf '%s' "$sentence" | iconv -f UTF-8 -t CP1251 >"$check/letter"
e2e_start "$(winpath "$check/letter")"
expect_eq "the window" "[letter] - TAVO2.962 UMO" "$(driver caption)"
expect_eq "the stored buttons" "7 8 30" "$(driver toolbar | cut -f1 | tr '\n' ' ' | sed 's/ $//')"
rect=$(driver toolbar | awk -F'\t' '$1 == 30 { print $3; exit }')
# shellcheck disable=SC2086  # the four numbers of the rectangle
set -- $rect
shot=$(e2e_screenshot dist-window)
mkdir -p "$E2E_ARTIFACTS"
full="$E2E_ARTIFACTS/dist-root.png"
import -window root "$full" 2>/dev/null || fail "no screenshot"
green=$(convert "$full" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -fill black +opaque '#00C000' \
  -fill white -opaque '#00C000' -format '%[fx:round(mean*w*h)]' info:)
note "window: $shot; green pixels of the -> OEM button: $green"
[ "$green" -ge 10 ] || fail "the -> OEM button shows no picture from toolbar2.bmp ($green green pixels)"

e2e_wait_for "the letter" "$sentence" text
e2e_key ctrl+a alt+t
e2e_wait_for "Alt+T with mbx.tbl" "$latin" text
e2e_key ctrl+a ctrl+t
e2e_wait_for "Ctrl+T with mbx.tbl" "$sentence" text

e2e_key F1
e2e_until 20 'driver help >/dev/null 2>&1' || fail "F1 opened no help window"
sections=$(($(grep -c '^## ' "$(dirname "$0")/../../docs/help/help.md") + 1))
e2e_until 20 '[ "$(driver help | sed -n 2p)" = "$sections 0 Начало" ]' || fail "the help opened at «$(driver help | sed -n 2p)»"
note "help: $(import -window root "$E2E_ARTIFACTS/dist-help.png" 2>/dev/null && echo "$E2E_ARTIFACTS/dist-help.png")"

echo "PASS [$E2E_NAME]"
