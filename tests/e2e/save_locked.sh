#!/usr/bin/env bash
# The editor's save and tavo2-cli --in-place on one file: while the command line rewrites the
# file (held in the middle of its run), F2 asks to try again and writes nothing; once the run
# is over, the file has changed on disk, and F2 asks before writing over it.
. "$(dirname "$0")/lib.sh"

CLI=${TAVO_CLI:-$E2E_ROOT/build/native/tavo2-cli}
[ -x "$CLI" ] || fail "no tavo2-cli at $CLI (make native)"
command -v flock >/dev/null || fail "flock (util-linux) is needed for this test"
reg_delete_settings
WORK=$E2E_WORK
# shellcheck source=../../bench/generated_text.sh
. "$E2E_ROOT/bench/generated_text.sh"
doc=$E2E_WORK/shared.txt
repeat_chunk "$doc" 4
size=$(stat -c %s "$doc")

e2e_start "$(winpath "$doc")"
e2e_until 120 '[ "$(driver length 2>/dev/null)" = "$size" ]' || fail "the document did not load"
driver select 0 0 >/dev/null
e2e_type "Z"
E2E_WAIT_FOR_S=30 e2e_wait_for "the typed letter" "$((size + 1))" length

# The command line's run, held once it has the file locked.
"$CLI" case upper --in-place "$doc" 2>"$E2E_WORK/cli.err" &
cli=$!
deadline=$(($(date +%s) + 30))
until ! flock -n "$doc" true 2>/dev/null || [ "$(date +%s)" -gt "$deadline" ]; do :; done
kill -STOP "$cli"
flock -n "$doc" true 2>/dev/null && fail "the run was not seen holding the file"

e2e_key F2
e2e_wait_dialog TAVO2
said=$(driver box)
note "while the run holds it: ${said//$'\n'/ | }"
case "$said" in *"переписывает другая программа"*) ;; *) fail "the box does not say the file is held: «$said»" ;; esac
driver press 2
e2e_wait_no_dialog
kill -CONT "$cli"
wait "$cli" || fail "the run failed: $(cat "$E2E_WORK/cli.err")"
[ "$(head -c 1 "$doc")" = "Z" ] && fail "the editor wrote while the run held the file"

# The run changed the file on disk: the next save asks first; «Нет» keeps the run's result.
upper=$(md5sum <"$doc")
e2e_key F2
e2e_wait_dialog TAVO2
said=$(driver box)
case "$said" in *"изменён на диске"*) ;; *) fail "no question about the changed file: «$said»" ;; esac
driver press 7
e2e_wait_no_dialog
expect_eq "the run's result after «Нет»" "$upper" "$(md5sum <"$doc")"

driver close >/dev/null
e2e_wait_dialog TAVO2
driver press 7
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
