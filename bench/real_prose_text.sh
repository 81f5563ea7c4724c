#!/usr/bin/env bash
# Real Russian prose for the editor's memory and speed measurements: the Russian manual pages
# (/usr/share/man/ru, gzip'd UTF-8 roff source, `manpages-ru`) as they are, Latin words, option
# names and requests mixed in with the Cyrillic text, read into Windows-1251 (`iconv -c` drops
# the few characters it has not), lines ending in 13, 10, and the whole repeated up to the size
# asked, cut at the end of a line. Sourced (real_prose_text FILE MEGABYTES) or run:
#
#   bench/real_prose_text.sh FILE [MEGABYTES]   (default 10)
real_prose_text() {  # file, megabytes
  local file=$1 bytes=$(($2 * 1048576)) once=$1.once
  [ -f "$file" ] && [ "$(stat -c %s "$file")" -le "$bytes" ] &&
    [ "$(stat -c %s "$file")" -gt $((bytes - 4096)) ] && return 0
  local pages
  pages=$(find /usr/share/man/ru -name '*.gz' 2>/dev/null | LC_ALL=C sort)
  [ -n "$pages" ] || { echo "real_prose_text: no pages in /usr/share/man/ru (manpages-ru)" >&2; return 1; }
  # shellcheck disable=SC2086 # one name a line, none with blanks
  zcat $pages | iconv -c -f UTF-8 -t CP1251 | LC_ALL=C sed 's/\r$//; s/$/\r/' >"$once"
  # Whole copies, then the part of one more that ends at a line's end within the size.
  local size copies
  size=$(stat -c %s "$once")
  copies=$((bytes / size))
  { for _ in $(seq "$copies"); do cat "$once"; done
    head -c $((bytes - copies * size)) "$once" | LC_ALL=C sed '$ { /\r$/!d }'
  } >"$file"
  rm -f "$once"
}
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  [ $# -ge 1 ] || { echo "usage: $0 FILE [MEGABYTES]" >&2; exit 2; }
  real_prose_text "$1" "${2:-10}"
fi
