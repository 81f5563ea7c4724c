# Sourced by the comparison scripts, with WORK set: the generated Windows-1251 text they share.
# The generator of compare_convert.sh: one pseudo-random megabyte of Russian-looking words in
# Windows-1251, lines ending in 13, 10, repeated.
CHUNK=$WORK/chunk.txt
if [ ! -f "$CHUNK" ] || [ "$(stat -c %s "$CHUNK")" -ne 1048576 ]; then
  LC_ALL=C awk 'BEGIN {
    srand(7); n = 0; col = 0
    while (n < 1048576) {
      kind = int(rand() * 20); len = 1 + int(rand() * 10)
      for (i = 0; i < len; i++) {
        if (kind == 0) c = 48 + int(rand() * 10)
        else if (kind == 1) c = 97 + int(rand() * 26)
        else if (i == 0 && rand() < 0.125) c = 192 + int(rand() * 32)
        else if (rand() < 0.025) c = 184
        else c = 224 + int(rand() * 32)
        printf "%c", c
      }
      n += len; col += len
      p = int(rand() * 12)
      if (p == 0) { printf ","; n++; col++ }
      if (p == 1) { printf "."; n++; col++ }
      if (col > 70) { printf "\r\n"; n += 2; col = 0 } else { printf " "; n++; col++ }
    }
  }' | head -c 1048576 >"$CHUNK"
fi
repeat_chunk() {  # file, megabytes
  if [ ! -f "$1" ] || [ "$(stat -c %s "$1")" -ne $(($2 * 1048576)) ]; then
    for _ in $(seq "$2"); do cat "$CHUNK"; done >"$1"
  fi
}
# The best wall time, in seconds, of RUNS runs of a shell command; the preparing command runs
# before each, untimed (removing the last output, copying fresh inputs).
best_of_prepared() {  # preparing command, shell command
  local best="" start end t
  for _ in $(seq "$RUNS"); do
    eval "$1"
    start=$(date +%s%N)
    bash -c "$2"
    end=$(date +%s%N)
    t=$(((end - start) / 1000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}
