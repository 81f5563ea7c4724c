#!/usr/bin/env bash
# The HTML tag highlighting (command 53) of a generated page in the real editor under Wine,
# against opening the same page (command 900, its first recent file). Each figure is the time
# the editor took to handle the command, as the driver's "timed" verb sees it.
#
#   bench/html_highlight_wine.sh [SIZE_KB...]      (default: 1024)
#   TAVO_EXE=path/to/tavo2.exe                     (default build/win32/tavo2.exe)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1024)

# A page of paragraphs with links and inline tags: about one tag every 35 bytes.
make_page() {  # kilobytes, file
  python3 - "$1" "$2" <<'PY'
import random, sys
kb, path = int(sys.argv[1]), sys.argv[2]
random.seed(3)
words = "the quick brown fox jumps over a lazy dog while plain text goes on".split()
out = bytearray(b"<html><head><title>page</title></head><body>\r\n")
while len(out) < kb * 1024:
    out += b"<p>" + " ".join(random.choice(words) for _ in range(3)).encode()
    out += b' <a href="x.htm">' + random.choice(words).encode() + b"</a> "
    out += b"<b>" + random.choice(words).encode() + b"</b></p>\r\n"
open(path, "wb").write(bytes(out[: kb * 1024]))
print(bytes(out[: kb * 1024]).count(b">"))
PY
}

printf '%-8s %8s %10s %12s %10s\n' size tags open highlight again
for kb in "${sizes[@]}"; do
  file="$work/page-$kb.htm"
  tags=$(make_page "$kb" "$file")
  start_editor "$file"
  open_ms=$(driver timed 900 2>/dev/null)
  first=$(driver timed 53 2>/dev/null)
  second=$(driver timed 53 2>/dev/null)
  printf '%-8s %8s %10s %12s %10s\n' "${kb}KB" "$tags" "$open_ms" "$first" "$second"
  stop_editor
done
