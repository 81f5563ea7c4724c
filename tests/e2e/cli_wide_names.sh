#!/usr/bin/env bash
# tavo2-cli.exe in cmd.exe on files whose names the ANSI code page cannot all spell
# («αβγ.txt») or can («Отчёт — май.txt»), in both builds: detect reads them and prints their
# names (UTF-8 into a redirected file, the letters themselves on a console), a conversion
# reads them, --in-place rewrites them and leaves nothing beside them, waits for a file another
# program holds locked, and a missing one is named in its message.
. "$(dirname "$0")/lib.sh"

names=("αβγ.txt" "Отчёт — май.txt" "Ελλάδα и Россия.txt")
text="Съешь же ещё этих мягких французских булок."
upper="СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК."

# Runs tavo2-cli.exe through cmd.exe in the folder of the files; standard output goes through
# cmd's own redirection into out.txt, standard error into err.txt.
cli_in_cmd() {  # build, arguments...
  local exe
  exe=$(winpath "$E2E_ROOT/build/$1/tavo2-cli.exe")
  shift
  (cd "$folder" && wine cmd /c "$exe" "$@" '>' out.txt '2>' err.txt) >>"$E2E_WORK/cmd.log" 2>&1
}

for build in win32 win64; do
  [ -f "$E2E_ROOT/build/$build/tavo2-cli.exe" ] || fail "no build/$build/tavo2-cli.exe (make $build)"
  folder=$E2E_WORK/$build
  mkdir -p "$folder"
  for name in "${names[@]}"; do
    printf '%s\r\n' "$text" | iconv -f UTF-8 -t CP1251 >"$folder/$name"
  done

  # detect: every name read, and printed as it is.
  cli_in_cmd "$build" detect "${names[@]}"
  expected=$(printf '%s\tANSI (1251)\n' "${names[@]}")
  expect_eq "$build: detect's output" "$expected" "$(cat "$folder/out.txt")"
  expect_eq "$build: detect's messages" "" "$(cat "$folder/err.txt")"

  for name in "${names[@]}"; do
    # A conversion to standard output reads the file.
    cli_in_cmd "$build" convert ansi oem "$name"
    expect_eq "$build: «$name» in 866" "$text" "$(iconv -f CP866 -t UTF-8 "$folder/out.txt" | tr -d '\r')"
    # In place: the file rewritten under its name, nothing else left in the folder.
    cli_in_cmd "$build" case upper --in-place "$name"
    expect_eq "$build: messages of the in-place run on «$name»" "" "$(cat "$folder/err.txt")"
    expect_eq "$build: «$name» rewritten" "$upper" "$(iconv -f CP1251 -t UTF-8 "$folder/$name" | tr -d '\r')"
    printf '%s\r\n' "$text" | iconv -f UTF-8 -t CP1251 >"$folder/$name"
  done
  expect_eq "$build: the folder after the runs" "$(printf '%s\n' "${names[@]}" err.txt out.txt | LC_ALL=C sort)" \
    "$(ls -A "$folder" | LC_ALL=C sort)"

  # A file another program holds locked (a whole-file lock, as tavo2-cli on Linux takes it): a
  # run that may wait 1 s gives up and leaves it; one that may wait 30 s rewrites it once the
  # lock is let go, 2 s later.
  name=${names[1]}
  rm -f "$E2E_WORK/locked"
  python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "rb+"); fcntl.lockf(f, fcntl.LOCK_EX); open(sys.argv[2], "w").close(); time.sleep(2)' \
    "$folder/$name" "$E2E_WORK/locked" &
  holder=$!
  e2e_until 20 '[ -e "$E2E_WORK/locked" ]' || fail "$build: the lock was not taken"
  cli_in_cmd "$build" case upper --in-place --wait 1 "$name"
  expect_eq "$build: the message for a locked file" "tavo2-cli: cannot read $name: another program holds it (waited 1 s)" \
    "$(tr -d '\r' <"$folder/err.txt")"
  expect_eq "$build: the locked file" "$text" "$(iconv -f CP1251 -t UTF-8 "$folder/$name" | tr -d '\r')"
  cli_in_cmd "$build" case upper --in-place --wait 30 "$name"
  kill -0 "$holder" 2>/dev/null && fail "$build: the run ended while the lock was still held"
  wait "$holder"
  expect_eq "$build: messages of the run that waited" "" "$(cat "$folder/err.txt")"
  expect_eq "$build: the file once let go" "$upper" "$(iconv -f CP1251 -t UTF-8 "$folder/$name" | tr -d '\r')"

  # A missing file: its name in the message, exit code 1.
  missing="нет такого — ω.txt"
  cli_in_cmd "$build" detect "$missing"
  grep -qF "cannot read $missing:" "$folder/err.txt" || fail "$build: the message does not name «$missing»: «$(cat "$folder/err.txt")»"
  (cd "$folder" && wine "$E2E_ROOT/build/$build/tavo2-cli.exe" detect "$missing" >/dev/null 2>&1)
  expect_eq "$build: exit code for a missing file" 1 "$?"

  # On a console (a terminal here, which Wine's console writes to in UTF-8) the names come in
  # their letters too.
  console=$(cd "$folder" && timeout 60 script -qec "wine cmd /c '$(winpath "$E2E_ROOT/build/$build/tavo2-cli.exe")' detect αβγ.txt" /dev/null)
  case "$console" in *"αβγ.txt"*"ANSI (1251)"*) ;; *) fail "$build: the console shows «$console»" ;; esac
  note "$build: $(printf '%s' "$console" | tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | head -1)"
done

echo "PASS [$E2E_NAME]"
