#!/usr/bin/env bash
# A save of a hard-linked file is written into the file itself, through a journal beside it.
# The editor ended in the middle of that write (its process terminated): the next open of the
# file puts the old text back from the journal and says so, and nothing of the journal stays.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
WORK=$E2E_WORK
# shellcheck source=../../bench/generated_text.sh
. "$E2E_ROOT/bench/generated_text.sh"
doc=$E2E_WORK/linked.txt
repeat_chunk "$doc" 20
ln "$doc" "$E2E_WORK/twin.txt"
cp "$doc" "$E2E_WORK/original.txt"
size=$(stat -c %s "$doc")
journal="$doc.tavo2-journal"
LONG_S=300

e2e_start "$(winpath "$doc")"
e2e_until "$LONG_S" '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the document did not load in $LONG_S s"
driver select 0 0 >/dev/null
e2e_type "X"
E2E_WAIT_FOR_S=30 e2e_wait_for "the typed letter" "$((size + 1))" length

# Stopped the moment its journal is complete (the write into the file follows at once), then
# ended: the process of Wine that runs this editor on this document.
journal_complete() { [ "$(tail -c 10 "$journal" 2>/dev/null | od -An -c | tr -d ' ')" = 'complete\r\n' ]; }
unix_pid=$(pgrep -f "tavo2.exe.*linked.txt" | head -n 1)
[ -n "$unix_pid" ] || fail "the editor's process is not to be found"
e2e_key ctrl+s
deadline=$(($(date +%s) + 120))
seen=
until journal_complete || [ "$(date +%s)" -gt "$deadline" ]; do [ -e "$journal" ] && seen=1; done
kill -STOP "$unix_pid"
journal_complete || fail "the save never wrote a complete journal${seen:+ (one was seen)}"
if cmp -s "$doc" "$E2E_WORK/original.txt"; then
  note "stopped before the first byte of the file changed"
else
  note "stopped in the middle of the write into the file"
fi
kill -KILL "$unix_pid"
e2e_until 30 '! kill -0 "$EDITOR_PID" 2>/dev/null' || fail "the editor's process did not end"
wait "$EDITOR_PID" 2>/dev/null
EDITOR_PID=
EDITOR_XID=
driver gone 5000 >/dev/null 2>&1
[ -f "$journal" ] || fail "no journal after the interrupted save"

# The next open: the message, the old text, no journal.
(cd "$E2E_WORK" && exec wine "$TAVO_EXE" "$(winpath "$doc")") >>"$E2E_WORK/editor.log" 2>&1 &
EDITOR_PID=$!
E2E_WAIT_S=$LONG_S e2e_wait_dialog TAVO2
said=$(driver box)
note "on opening: ${said//$'\n'/ | }"
case "$said" in *"прервалась"*"восстановлен"*) ;; *) fail "the box does not say the old text is back: «$said»" ;; esac
driver press 1
driver wait "$E2E_WINDOW_WAIT_MS" >/dev/null || fail "no window after the box"
EDITOR_XID=$(driver xid) || fail "the editor's window has no X window"
e2e_until "$LONG_S" '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the old text did not load"
cmp -s "$doc" "$E2E_WORK/original.txt" || fail "the file on disk is not its old text"
cmp -s "$E2E_WORK/twin.txt" "$E2E_WORK/original.txt" || fail "the other name of the file is not the old text"
[ "$(stat -c %h "$doc")" = 2 ] || fail "the file lost its second name"
[ -e "$journal" ] && fail "the journal is still there"
e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
