#!/usr/bin/env bash
# How the file-form guess of `tavo2-cli detect` does on real Russian text: the Russian manual
# pages of manpages-ru (installed by scripts/setup.sh), each as it is in UTF-8 and converted to
# Windows-1251, DOS 866 and KOI8-R (characters a page lacks left out). Counts the files of each
# form taken for UTF-8; a code-page file must never be, a UTF-8 one always when its first 4,092
# bytes hold a letter beyond ASCII.
# Run by hand: bash bench/utf8_guess.sh [tavo2-cli]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/native/tavo2-cli}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/utf8" "$WORK/cp1251" "$WORK/cp866" "$WORK/koi8-r"
n=0
while IFS= read -r page; do
  n=$((n + 1))
  name=$(printf '%04d' "$n")
  if [[ $page == *.gz ]]; then gzip -dc "$page"; else cat "$page"; fi >"$WORK/utf8/$name" 2>/dev/null || continue
  for cp in cp1251 cp866 koi8-r; do iconv -c -f UTF-8 -t "$cp" "$WORK/utf8/$name" >"$WORK/$cp/$name" 2>/dev/null || true; done
done < <(find /usr/share/man/ru -type f | sort)
printf '%-8s %6s %10s %20s\n' form files "as UTF-8" "with Cyrillic first"
for form in utf8 cp1251 cp866 koi8-r; do
  files=$(find "$WORK/$form" -type f | wc -l)
  cyrillic=0
  for f in "$WORK/$form"/*; do head -c 4092 "$f" | LC_ALL=C grep -q '[^[:print:][:space:]]' && cyrillic=$((cyrillic + 1)); done
  utf8=$(cd "$WORK/$form" && "$CLI" detect ./* | grep -c -P '\tUTF-8' || true)
  printf '%-8s %6s %10s %20s\n' "$form" "$files" "$utf8" "$cyrillic"
done
