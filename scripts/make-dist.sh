#!/usr/bin/env bash
# Builds the release archives and installers of each build from the built folders build/win32
# and build/win64: the program, the command line tavo2-cli.exe, its bitmaps, the default tables,
# the help in both forms, the Russian README in Windows-1251 and the licences of the runtime
# linked into the program. Nothing else goes in. The files are named by the release, whose
# number is written in src/engine/version.h alone: build/dist/tavo2-VERSION-win32.zip and
# tavo2-VERSION-win32.msi (made by wixl from resources/installer/tavo2.wxs), with the links
# tavo2-win32.zip and tavo2-win32.msi to the latest; the same for win64.
# Usage: scripts/make-dist.sh [win32|win64]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/build/dist
mkdir -p "$dist"
version=$(sed -n 's/^#define TAVO2_VERSION "\([0-9.]*\)"$/\1/p' "$root/src/engine/version.h")
[ -n "$version" ] || { echo "make-dist: no TAVO2_VERSION in src/engine/version.h" >&2; exit 1; }
command -v wixl >/dev/null || { echo "make-dist: wixl is missing (scripts/setup.sh installs it)" >&2; exit 1; }

# Text for Notepad: CR LF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }

for build in "${@:-win32 win64}"; do
  for b in $build; do
    folder=$root/build/$b
    case $b in
      win32) runtime=mingw-w64-i686-dev arch=x86 ;;
      win64) runtime=mingw-w64-x86-64-dev arch=x64 ;;
      *) echo "make-dist: unknown build $b" >&2; exit 2 ;;
    esac
    for file in tavo2.exe tavo2-cli.exe toolbar2.bmp largebar.bmp mbx.tbl all.tbl TAVO2.rtf TAVO2.htm; do
      [ -f "$folder/$file" ] || { echo "make-dist: $folder/$file is missing (build $b first)" >&2; exit 1; }
    done
    stage=$(mktemp -d "$dist/.stage-$b.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    cp "$folder"/{tavo2.exe,tavo2-cli.exe,toolbar2.bmp,largebar.bmp,mbx.tbl,all.tbl,TAVO2.rtf,TAVO2.htm} "$stage/"
    crlf "$root/docs/dist/README.txt" | iconv -f UTF-8 -t CP1251 >"$stage/README.txt"
    mkdir "$stage/licences"
    crlf "/usr/share/doc/$runtime/copyright" >"$stage/licences/mingw-w64-runtime.txt"
    crlf /usr/share/doc/gcc-mingw-w64-base/copyright >"$stage/licences/gcc-runtime.txt"
    archive=$dist/tavo2-$version-$b.zip
    rm -f "$archive"
    # Fixed times and order, so that the same build gives the same archive.
    find "$stage" -exec touch -d '2000-01-01 00:00:00' {} +
    (cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -9 "$archive" -@)
    # The installer: a product code of its own for each release and build (the same build of
    # the same release gives the same one), one upgrade code for all, written in the source.
    product=$(python3 -c 'import sys, uuid; print(uuid.uuid5(uuid.NAMESPACE_URL, "tavo2:" + sys.argv[1] + ":" + sys.argv[2]))' \
              "$version" "$b")
    installer=$dist/tavo2-$version-$b.msi
    rm -f "$installer"
    # wixl takes the files by names relative to the folder it runs in.
    (cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D ProductCode="$product" -D Stage=. \
       -o "$installer" "$root/resources/installer/tavo2.wxs")
    rm -rf "$stage"
    trap - EXIT
    ln -sfn "$(basename "$archive")" "$dist/tavo2-$b.zip"
    ln -sfn "$(basename "$installer")" "$dist/tavo2-$b.msi"
    echo "$archive: $(stat -c %s "$archive") bytes"
    echo "$installer: $(stat -c %s "$installer") bytes"
  done
done
