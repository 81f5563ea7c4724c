#!/usr/bin/env bash
# The installers as a user runs them (make dist first), in a fresh Wine prefix: an older release
# installed silently is replaced in place by this one, which puts every file of the release into
# the program-files folder, a Start-menu shortcut «TAVO2» and an entry among the installed
# programs with its version; the program started from the shortcut's target opens a document;
# the silent uninstall leaves nothing of it in the program-files folder and keeps the user's
# settings. Then the same for the 32-bit installer, in its own program-files folder.
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$root/build/dist
version=$(sed -n 's/^#define TAVO2_VERSION "\([0-9.]*\)"$/\1/p' "$root/src/engine/version.h")
for file in "$dist/tavo2-win64.msi" "$dist/tavo2-win32.msi" "$dist/tavo2-win64.zip"; do
  [ -f "$file" ] || { echo "FAIL [installer]: no $file (run make dist)"; exit 1; }
done
check=$root/build/installer-check
if [ -d "$check/wineprefix" ]; then WINEPREFIX=$check/wineprefix wineserver -k 2>/dev/null || true; fi
rm -rf "$check"
mkdir -p "$check"
export TAVO_E2E_WINEPREFIX=$check/wineprefix
TAVO_DRIVER=${TAVO_DRIVER:-$root/build/win32/tavo2-driver.exe}
# The program to start is the installed one, known once it is installed.
# shellcheck disable=SC2034  # read by lib.sh
TAVO_EXE=$root/build/win64/tavo2.exe
. "$(dirname "$0")/lib.sh"

command -v wixl >/dev/null || fail "no wixl (scripts/setup.sh installs it)"
[ -n "$version" ] || fail "no version in src/engine/version.h"
expect_eq "the installer's link" "tavo2-$version-win64.msi" "$(readlink "$dist/tavo2-win64.msi")"
expect_eq "the archive's link" "tavo2-$version-win64.zip" "$(readlink "$dist/tavo2-win64.zip")"

# An older release: the same source and files, an older number and its own product code.
older=$(echo "$version" | awk -F. '{ printf "%d.%d.%d", $1, $2 - 1, $3 }')
mkdir "$check/older"
unzip -q "$dist/tavo2-win64.zip" -d "$check/older" || fail "cannot unpack the archive"
older_code=$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')
(cd "$check/older" && wixl -a x64 -D Arch=x64 -D Version="$older" -D ProductCode="$older_code" -D Stage=. \
   -o "$check/tavo2-older.msi" "$root/resources/installer/tavo2.wxs") >"$check/wixl.log" 2>&1 ||
  fail "wixl could not build the older release: $(tail -1 "$check/wixl.log")"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# (Wine keeps a 32-bit program's entry in the 32-bit view of the registry.)
# The installed programs' entry of a product code: "NAME=VALUE" lines of its values, or nothing.
entry() {
  local view
  for view in 64 32; do
    wine reg query "$uninstall_key\\{$1}" /reg:$view 2>/dev/null | tr -d '\r' |
      awk '/^    [^ ]/ && NF >= 3 { v = $3; for (i = 4; i <= NF; i++) v = v " " $i; print $1 "=" v }'
  done
}
# The product code that make-dist.sh gives this release's build.
code_of() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, "tavo2:" + sys.argv[1] + ":" + sys.argv[2])).upper())' "$version" "$1"; }
msiexec() {  # what, arguments...
  local what=$1 code
  shift
  wine msiexec "$@" /qn >>"$E2E_WORK/msiexec.log" 2>&1
  code=$?
  [ "$code" = 0 ] || fail "msiexec $what ended with $code"
}
# The file a shortcut starts: the local path of its link information, as a Linux path.
shortcut_target() {
  python3 - "$1" <<'EOF' | tr -d '\r' | xargs -0 -I{} winepath -u {} 2>/dev/null
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 0x4C
if struct.unpack_from("<I", data, 0x14)[0] & 1:  # a list of item ids first
    at += 2 + struct.unpack_from("<H", data, at)[0]
base = at + struct.unpack_from("<I", data, at + 16)[0]
sys.stdout.write(data[base:data.index(b"\0", base)].decode("cp1251"))
EOF
}
# The Start menu's programs: Wine keeps the shortcuts for all users in the user's own menu.
start_menu() { find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs' -type d | head -1; }
programs=$WINEPREFIX/drive_c/Program\ Files
expected=$E2E_RELEASE_FILES

msiexec "of the older release" /i "$(winpath "$check/tavo2-older.msi")"
expect_eq "the older release's version" "$older" "$(entry "$older_code" | sed -n 's/^DisplayVersion=//p')"
[ -f "$programs/TAVO2/tavo2.exe" ] || fail "the older release put no tavo2.exe into $programs/TAVO2"

code=$(code_of win64)
msiexec "of this release" /i "$(winpath "$dist/tavo2-win64.msi")"
[ -z "$(entry "$older_code")" ] || fail "the older release is still among the installed programs"
installed=$(entry "$code")
note "installed programs: $(printf '%s' "$installed" | grep -E '^(DisplayName|DisplayVersion|UninstallString)=' | tr '\n' ';')"
expect_eq "the entry's name" "TAVO2" "$(printf '%s\n' "$installed" | sed -n 's/^DisplayName=//p')"
expect_eq "the entry's version" "$version" "$(printf '%s\n' "$installed" | sed -n 's/^DisplayVersion=//p')"
printf '%s\n' "$installed" | grep -qix "UninstallString=MsiExec.exe /X{$code}" || fail "no uninstaller in the entry: «$installed»"
expect_eq "the installed files" "$expected" "$(cd "$programs/TAVO2" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
for file in tavo2.exe tavo2-cli.exe mbx.tbl all.tbl toolbar2.bmp; do
  cmp -s "$programs/TAVO2/$file" "$check/older/$file" || fail "the installed $file is not the release's"
done
expect_eq "the installed tavo2-cli" "tavo2-cli $version" "$(wine "$programs/TAVO2/tavo2-cli.exe" --version | tr -d '\r')"

shortcut=$(start_menu)/TAVO2.lnk
[ -f "$shortcut" ] || fail "no Start-menu shortcut TAVO2 in $(start_menu): $(ls "$(start_menu)" | tr '\n' ' ')"
target=$(realpath "$(shortcut_target "$shortcut")")
expect_eq "the shortcut's target" "$programs/TAVO2/tavo2.exe" "$target"

# A setting of the user's (a toolbar of New, Open, -> OEM), which the uninstall must leave.
wine reg add "$E2E_SETTINGS_KEY" /v TBS /t REG_BINARY /d 07000000080000001e000000 /f >/dev/null 2>&1 ||
  fail "cannot store a setting"
TAVO_EXE=$target
sentence="Съешь же ещё этих мягких французских булок!"
printf '%s' "$sentence" | iconv -f UTF-8 -t CP1251 >"$E2E_WORK/letter.txt"
e2e_start "$(winpath "$E2E_WORK/letter.txt")"
expect_eq "the window" "[letter.txt] - TAVO2.962 UMO" "$(driver caption)"
e2e_wait_for "the document" "$sentence" text
note "window: $(e2e_screenshot installed-window)"
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"

msiexec "/x of this release" /x "$(winpath "$dist/tavo2-win64.msi")"
[ ! -e "$programs/TAVO2" ] || fail "left in $programs/TAVO2: $(cd "$programs/TAVO2" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
[ -z "$(entry "$code")" ] || fail "the uninstalled release is still among the installed programs"
expect_eq "the settings after the uninstall" "REG_BINARY 07000000080000001E000000" "$(reg_query_value TBS)"

# The 32-bit installer: into the 32-bit program-files folder, and out of it again.
programs32=$WINEPREFIX/drive_c/Program\ Files\ \(x86\)
code32=$(code_of win32)
msiexec "of the 32-bit release" /i "$(winpath "$dist/tavo2-win32.msi")"
expect_eq "the 32-bit installed files" "$expected" "$(cd "$programs32/TAVO2" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
cmp -s "$programs32/TAVO2/tavo2-cli.exe" "$root/build/win32/tavo2-cli.exe" || fail "the installed 32-bit tavo2-cli is not the build's"
expect_eq "the 32-bit entry's version" "$version" "$(entry "$code32" | sed -n 's/^DisplayVersion=//p')"
expect_eq "the 32-bit shortcut's target" "$programs32/TAVO2/tavo2.exe" "$(realpath "$(shortcut_target "$shortcut")")"
msiexec "/x of the 32-bit release" /x "$(winpath "$dist/tavo2-win32.msi")"
[ ! -e "$programs32/TAVO2" ] || fail "left in $programs32/TAVO2: $(cd "$programs32/TAVO2" && find . | tr '\n' ' ')"
[ -z "$(entry "$code32")" ] || fail "the uninstalled 32-bit release is still among the installed programs"

echo "PASS [$E2E_NAME]"
