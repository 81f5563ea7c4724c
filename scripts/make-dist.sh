#!/usr/bin/env bash
# Builds the release archives build/dist/tavo2-win32.zip and tavo2-win64.zip from the built
# folders build/win32 and build/win64: the program, its bitmaps, the default tables, the help in
# both forms, the Russian README in Windows-1251 and the licences of the runtime linked into the
# program. Nothing else goes in. Usage: scripts/make-dist.sh [win32|win64]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/build/dist
mkdir -p "$dist"

# Text for Notepad: CR LF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }

for build in "${@:-win32 win64}"; do
  for b in $build; do
    folder=$root/build/$b
    case $b in
      win32) runtime=mingw-w64-i686-dev ;;
      win64) runtime=mingw-w64-x86-64-dev ;;
      *) echo "make-dist: unknown build $b" >&2; exit 2 ;;
    esac
    for file in tavo2.exe toolbar2.bmp largebar.bmp mbx.tbl all.tbl TAVO2.rtf TAVO2.htm; do
      [ -f "$folder/$file" ] || { echo "make-dist: $folder/$file is missing (build $b first)" >&2; exit 1; }
    done
    stage=$(mktemp -d "$dist/.stage-$b.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    cp "$folder"/{tavo2.exe,toolbar2.bmp,largebar.bmp,mbx.tbl,all.tbl,TAVO2.rtf,TAVO2.htm} "$stage/"
    crlf "$root/docs/dist/README.txt" | iconv -f UTF-8 -t CP1251 >"$stage/README.txt"
    mkdir "$stage/licences"
    crlf "/usr/share/doc/$runtime/copyright" >"$stage/licences/mingw-w64-runtime.txt"
    crlf /usr/share/doc/gcc-mingw-w64-base/copyright >"$stage/licences/gcc-runtime.txt"
    archive=$dist/tavo2-$b.zip
    rm -f "$archive"
    # Fixed times and order, so that the same build gives the same archive.
    find "$stage" -exec touch -d '2000-01-01 00:00:00' {} +
    (cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -9 "$archive" -@)
    rm -rf "$stage"
    trap - EXIT
    echo "$archive: $(stat -c %s "$archive") bytes"
  done
done
