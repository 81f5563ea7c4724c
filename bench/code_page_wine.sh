#!/usr/bin/env bash
# Whole-text operations on a long text in the real editor under Wine, against the renewal of the
# control's window that the word-wrap switch makes: the code-page switches, the whole-text
# conversions (those that switch the mode and those that keep it, one of each way the editor
# handles them, and RTF -> ANSI of a rich-text document), and what a user does after Ctrl+A (a
# paste, a letter, Delete), each with its undo. For each size a file of Windows-1251 lines is
# opened (recent item 0, command 900); each figure is the time the editor took to handle the
# command and paint its window after it (the driver's "timed-painted" and "timed-char-painted"
# verbs), in milliseconds, with its ratio to the
# word-wrap switch (the mean of on and off) in the mode the operation ends in. After each undo
# the text's length is compared with the opened one's ("!" marks a figure whose undo did not
# give it back). With TAVO_BEFORE an older build runs first and the two are printed side by side.
#
#   bench/code_page_wine.sh [SIZE_MB...]     (default: 1)
#   TAVO_EXE=path/to/tavo2.exe               (default build/win32/tavo2.exe)
#   TAVO_BEFORE=path/to/old/tavo2.exe        the build to compare with (optional)
#   TAVO_ROUNDS=N                            each build measured N times, each row's middle
#                                            figure shown (default 1; single runs vary ±30 %)
#   TAVO_BEFORE_RTF_MB=N                     the older build's RTF rows only up to N MB (default
#                                            1: before the reading aside 1 MB took 202 s)
# shellcheck source=wine_bench.sh
. "$(dirname "$0")/wine_bench.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1)
builds=()
[ -n "${TAVO_BEFORE:-}" ] && builds+=("$(realpath "$TAVO_BEFORE")")
builds+=("$TAVO_EXE")

# Each figure runs until the editor has painted its window after the command (a control may lay
# the text out only when it paints); TAVO_PAINTED=0 stops at the command's return instead.
verb=timed-painted char_verb=timed-char-painted
[ "${TAVO_PAINTED:-1}" = 0 ] && verb=timed char_verb=timed-char
timed() { driver "$verb" "$1" 2>/dev/null || echo failed; }
mean() { python3 -c 'import sys; print("%.0f" % ((float(sys.argv[1]) + float(sys.argv[2])) / 2))' "$@" 2>/dev/null || echo failed; }
ratio() {
  python3 -c 'import sys; print("%.2fx" % (float(sys.argv[1]) / float(sys.argv[2])))' "$@" 2>/dev/null || echo -
}
rows=("word wrap on / off, ANSI"
  "Ctrl+A, paste 1 KB (3)" "  its Ctrl+Z (4)"
  "Ctrl+A, a letter" "  its Ctrl+Z (4)"
  "Ctrl+A, Delete (6)" "  its Ctrl+Z (4)"
  "-> ANSI in ANSI mode (29)" "  its Ctrl+Z (4)"
  "Ctrl+A, upper case (501)" "  word wrap of its result" "  its Ctrl+Z (4)"
  "translit, whole text (33)" "  word wrap of its result" "  its Ctrl+Z (4)"
  "left, whole text (21)" "  word wrap of its result" "  its Ctrl+Z (4)"
  "switch ANSI -> OEM (17)" "word wrap on / off, OEM"
  "switch OEM -> KOI8-R (18)" "word wrap on / off, KOI8-R"
  "-> KOI8 in KOI8 mode (31)" "  its Ctrl+Z (4)"
  "switch KOI8-R -> ANSI (16)"
  "-> OEM, whole text (30)" "  its Ctrl+Z (4)"
  "-> KOI8, whole text (31)" "  its Ctrl+Z (4)"
  "word wrap on / off, RTF text" "RTF -> ANSI (34), to result/RTF" "  word wrap of its result"
  "  its Ctrl+Z (4)")

# Of several rounds' columns, each row's middle cell: the one with the middle ratio (the first
# one of a cell that has two), or for the renewals the middle sum of on and off. A cell that
# failed counts as the slowest.
median_cells() {  # column...
  python3 - "$@" <<'PY'
import re, sys
columns = [c.split("\n") for c in sys.argv[1:]]
def key(cell):
    ratio = re.search(r"([0-9.]+)x", cell)
    if ratio:
        return float(ratio.group(1))
    numbers = [float(n) for n in re.findall(r"[0-9]+", cell)]
    return sum(numbers) if numbers else float("inf")
for cells in zip(*columns):
    print(sorted(cells, key=key)[(len(cells) - 1) // 2])
PY
}

# One build's column: a cell a row, in the order of rows.
measure() {  # file, rich text file, whether to run the rich text (0/1)
  local a b ansi oem koi opened cells=()
  start_editor "$1"
  driver timed 900 >/dev/null 2>&1
  driver clip-file 1 "$work/clip.txt" >/dev/null 2>&1
  driver timed 48 >/dev/null 2>&1
  opened=$(driver sel 2>/dev/null)
  driver select 0 0 >/dev/null 2>&1
  wrap() { a=$(timed 25); b=$(timed 25); }
  # The figure of an undo and its ratio, marked when the text is not the opened one's length;
  # the caret is put back at the start for the next command.
  undone() {  # figure, renewal
    local now mark=""
    driver timed 48 >/dev/null 2>&1
    now=$(driver sel 2>/dev/null)
    [ "$now" = "$opened" ] || mark=" !"
    driver select 0 0 >/dev/null 2>&1
    echo "$1 $(ratio "$1" "$2")$mark"
  }
  # A command (or a letter, "char C") over the whole text selected or with nothing selected,
  # then its undo: two cells. With "result", the command's ratio is to the renewal of the text it
  # made (a third cell, between the two), which may be longer or of other letters.
  pair() {  # renewal, selectAll (0/1), command [result]
    local t
    [ "$2" = 1 ] && driver timed 48 >/dev/null 2>&1
    if [ "${3%% *}" = char ]; then t=$(driver "$char_verb" "${3#char }" 2>/dev/null || echo failed); else t=$(timed "$3"); fi
    if [ "${4:-}" = result ]; then
      wrap
      cells+=("$t $(ratio "$t" "$(mean "$a" "$b")")" "$a / $b")
    else
      cells+=("$t $(ratio "$t" "$1")")
    fi
    b=$(timed 4)
    cells+=("$(undone "$b" "$1")")
  }
  wrap; ansi=$(mean "$a" "$b"); cells+=("$a / $b")
  pair "$ansi" 1 3
  pair "$ansi" 1 "char 120"
  pair "$ansi" 1 6
  pair "$ansi" 0 29
  pair "$ansi" 1 501 result
  pair "$ansi" 0 33 result
  pair "$ansi" 0 21 result
  local t
  t=$(timed 17)
  wrap; oem=$(mean "$a" "$b")
  cells+=("$t $(ratio "$t" "$oem")" "$a / $b")
  t=$(timed 18)
  wrap; koi=$(mean "$a" "$b")
  cells+=("$t $(ratio "$t" "$koi")" "$a / $b")
  driver select 0 0 >/dev/null 2>&1
  pair "$koi" 0 31
  t=$(timed 16)
  cells+=("$t $(ratio "$t" "$ansi")")
  driver select 0 0 >/dev/null 2>&1
  a=$(timed 30); cells+=("$a $(ratio "$a" "$oem")")
  b=$(timed 4); cells+=("$(undone "$b" "$ansi")")
  a=$(timed 31); cells+=("$a $(ratio "$a" "$koi")")
  b=$(timed 4); cells+=("$(undone "$b" "$ansi")")
  stop_editor
  # The rich text opened as a document of its own, its plain text made of it, and back; the
  # command's ratios are to the renewal of the plain text and of the rich text, the undo's to
  # that of the rich text.
  if [ "$3" = 1 ]; then
    start_editor "$2"
    driver timed 900 >/dev/null 2>&1
    driver timed 48 >/dev/null 2>&1
    opened=$(driver sel 2>/dev/null)
    driver select 0 0 >/dev/null 2>&1
    wrap; local source
    source=$(mean "$a" "$b"); cells+=("$a / $b")
    t=$(timed 34)
    wrap; cells+=("$t $(ratio "$t" "$(mean "$a" "$b")") / $(ratio "$t" "$source")" "$a / $b")
    b=$(timed 4); cells+=("$(undone "$b" "$source")")
    stop_editor
  else
    cells+=("not run" "not run" "not run" "not run")
  fi
  printf '%s\n' "${cells[@]}"
}

python3 -c 'import sys; open(sys.argv[1], "wb").write(b"pasted text\r\n" * 80)' "$work/clip.txt"
for mb in "${sizes[@]}"; do
  file="$work/cyrillic-$mb.txt"
  make_text cyrillic "$mb" "$file"
  rtf="$work/rich-$mb.rtf"
  make_text rtf "$mb" "$rtf"
  columns=()
  for build in "${builds[@]}"; do
    TAVO_EXE=$build
    rich=1
    [ "$build" != "${builds[-1]}" ] && [ "$mb" -gt "${TAVO_BEFORE_RTF_MB:-1}" ] && rich=0
    rounds=()
    for ((round = 0; round < ${TAVO_ROUNDS:-1}; round++)); do rounds+=("$(measure "$file" "$rtf" "$rich")"); done
    columns+=("$(median_cells "${rounds[@]}")")
  done
  printf '%s MB, %s, ms (ratio to the renewal)\n%-28s' "$mb" "$(basename "$(dirname "$TAVO_EXE")")" ""
  for build in "${builds[@]}"; do printf ' %22s' "$(basename "$(dirname "$build")")"; done
  echo
  for i in "${!rows[@]}"; do
    printf '%-28s' "${rows[$i]}"
    for column in "${columns[@]}"; do printf ' %22s' "$(sed -n "$((i + 1))p" <<<"$column")"; done
    echo
  done
done
