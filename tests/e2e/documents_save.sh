#!/usr/bin/env bash
# Saving: Ctrl+S over the file, Save As with the dialog answered, F12 with the old contents in
# "name.BAK", a read-only file (the question, then still read-only on disk), every byte but zero
# kept, the zero-byte warning, and saves that fail (a file held by another program, a folder
# that refuses new files) leaving the old file as it was.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
folder="$E2E_WORK/docs"
refusing="$E2E_WORK/refusing"
mkdir -p "$folder" "$refusing"
# The folder that refuses new files must be writable again before the scratch folder goes.
trap 'code=$?; chattr -i "$refusing" 2>/dev/null; (exit $code); e2e_cleanup' EXIT

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
caption_of() { printf '[%s] - TAVO2.962 UMO' "$1"; }

doc="$folder/doc.txt"
printf 'first line\r\n' >"$doc"
e2e_start "$(winpath "$doc")"
expect_eq "caption" "$(caption_of doc.txt)" "$(driver caption)"

# Ctrl+S writes the typed text over the file.
e2e_type "new "
e2e_wait_for "typed text" 'new first line\r\n' text
e2e_key ctrl+s
e2e_until "$E2E_WAIT_S" '[ "$(cat "$doc")" = $'\''new first line\r'\'' ]'
expect_eq "file after Ctrl+S" "$(printf 'new first line\r\n' | od -An -v -tx1 | tr -d ' \n')" "$(hex_of "$doc")"
expect_eq "caption after Ctrl+S" "$(caption_of doc.txt)" "$(driver caption)"
expect_eq "no file left beside it" "doc.txt" "$(ls "$folder")"

# Save As: the dialog starts with the document's path; type 2 adds ".txt" to a bare name.
driver command 26
e2e_wait_for "the Save As dialog" "#32770	Сохранить как" others
driver file-dialog "$(winpath "$folder/copy")" 2 || fail "the Save As dialog could not be answered"
e2e_wait_for "caption after Save As" "$(caption_of copy.txt)" caption
expect_eq "the copy" "$(hex_of "$doc")" "$(hex_of "$folder/copy.txt")"

# F12: the previous contents go to copy.txt.BAK, the current text to copy.txt.
e2e_key ctrl+End
e2e_type "more"
e2e_key F12
e2e_until "$E2E_WAIT_S" '[ -f "$folder/copy.txt.BAK" ]'
expect_eq "the backup" "$(hex_of "$doc")" "$(hex_of "$folder/copy.txt.BAK")"
expect_eq "the saved text" "$(printf 'new first line\r\nmore' | od -An -v -tx1 | tr -d ' \n')" "$(hex_of "$folder/copy.txt")"
printf 'older backup' >"$folder/copy.txt.BAK"
e2e_type "!"
e2e_key F12
e2e_until "$E2E_WAIT_S" '[ "$(cat "$folder/copy.txt.BAK")" != '\''older backup'\'' ]'
expect_eq "an older backup is replaced" "$(printf 'new first line\r\nmore' | od -An -v -tx1 | tr -d ' \n')" \
  "$(hex_of "$folder/copy.txt.BAK")"

# A read-only file: the question; No writes nothing, Yes writes and the file stays read-only.
ro="$folder/ro.txt"
printf 'read only\r\n' >"$ro"
chmod a-w "$ro"
driver drop 1 "$(winpath "$ro")" >/dev/null
e2e_wait_for "caption after the drop" "$(caption_of ro.txt)" caption
e2e_type "x"
e2e_key ctrl+s
e2e_wait_for "the read-only question" "TAVO2
$(winpath "$ro" | sed 's/\\/\\\\/g'): READ ONLY!\\rOverwrite?" box
driver press 7
expect_eq "read-only file after No" 'read only' "$(head -c 9 "$ro")"
e2e_key ctrl+s
e2e_wait_for "the read-only question again" "#32770	TAVO2" others
driver press 6
e2e_until "$E2E_WAIT_S" '[ "$(head -c 1 "$ro")" = x ]'
expect_eq "read-only file after Yes" 'xread only' "$(head -c 10 "$ro")"
expect_eq "still read-only on disk" "444" "$(stat -c %a "$ro")"

# Every byte value but zero, lone 13 and lone 10 included, comes back byte for byte.
bytes="$folder/bytes.bin"
python3 -c "import sys; sys.stdout.buffer.write(bytes(range(1, 256)) + b'\rA\nB\r\nC\n\rD')" >"$bytes"
driver drop 1 "$(winpath "$bytes")" >/dev/null
e2e_wait_for "caption with the byte file" "$(caption_of bytes.bin)" caption
e2e_key F12
e2e_until "$E2E_WAIT_S" '[ -f "$bytes.BAK" ]'
expect_eq "every byte saved as it was" "$(hex_of "$bytes.BAK")" "$(hex_of "$bytes")"

# Zero bytes: the warning comes with the file, before anything can be saved.
zeros="$folder/zeros.bin"
printf 'ab\0cd\0e' >"$zeros"
driver drop 1 "$(winpath "$zeros")" >/dev/null
e2e_wait_for "the zero-byte warning" "TAVO2
$(winpath "$zeros" | sed 's/\\/\\\\/g'): нулевых байтов: 2.\\rВ тексте их быть не может, они пропущены;\\rперед записью поверх этого файла редактор спросит ещё раз." box
e2e_dialog_screenshot documents-zero-bytes >/dev/null
driver press 1
expect_eq "the text without its zeros" 'abcde' "$(driver text)"
expect_eq "the file itself" "6162006364006" "$(hex_of "$zeros" | cut -c1-13)"
# Changed and saved over, it asks first; Enter takes the default, a new name, and the file
# keeps its zeros.
e2e_type x
e2e_wait_for "the letter typed" 'xabcde' text
e2e_key ctrl+s
e2e_wait_for "the question before the save over the file" "TAVO2
$(winpath "$zeros" | sed 's/\\/\\\\/g'):\\rв этом файле есть нулевые байты (2), которых нет в тексте.\\rЗаписать текст поверх файла без них?\\r«Нет» — сохранить под новым именем, а файл оставить как есть." box
e2e_dialog_screenshot documents-zero-bytes-save >/dev/null
e2e_dialog_key Return
e2e_wait_for "the Save As dialog after the default answer" "#32770	Сохранить как" others
copy="$folder/zeros-copy.bin"
driver file-dialog "$(winpath "$copy")" 0 || fail "the Save As dialog could not be answered"
e2e_until "$E2E_WAIT_S" '[ -f "$copy" ]' || fail "the copy was not written"
expect_eq "the copy: the text" "786162636465" "$(hex_of "$copy")"
expect_eq "the file still holds its zeros" "61620063640065" "$(hex_of "$zeros")"

# A file held open by another program: the platform's message, and the file stays.
held="$folder/held.txt"
printf 'kept\r\n' >"$held"
driver drop 1 "$(winpath "$held")" >/dev/null
e2e_wait_for "caption with the held file" "$(caption_of held.txt)" caption
e2e_type "lost? "
driver hold "$(winpath "$held")" 30000 >"$E2E_WORK/hold.out" &
holder=$!
e2e_until "$E2E_WAIT_S" '[ -s "$E2E_WORK/hold.out" ]'
e2e_key ctrl+s
e2e_wait_for "the message about the held file" "#32770	TAVO2" others
note "held file: $(driver box | tail -n 1)"
driver press 1
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
expect_eq "the held file" 'kept' "$(head -c 4 "$held")"
expect_eq "no file left beside it" "" "$(cd "$folder" && ls | grep -i '\.tmp$')"
expect_eq "the text is still there" 'lost? kept\r\n' "$(driver text)"

# A folder that takes no new file, the file in it writable: the file is written where it is
# (its old contents copied to the folder of temporary files first), nothing is left beside it.
inside="$refusing/inside.txt"
printf 'inside\r\n' >"$inside"
driver drop 1 "$(winpath "$inside")" >/dev/null
e2e_wait_for "the save question for the unsaved text" "TAVO2
Save changes to $(winpath "$held" | sed 's/\\/\\\\/g')?" box
driver press 7
e2e_wait_for "caption with the file in the refusing folder" "$(caption_of inside.txt)" caption
e2e_type "more "
chattr +i "$refusing" || fail "chattr +i is needed for this test"
e2e_key ctrl+s
e2e_until 20 '[ "$(head -c 11 "$inside")" = "more inside" ]' || fail "the file in the refusing folder was not saved"
expect_eq "no message" "" "$(driver others)"
expect_eq "nothing beside it" "inside.txt" "$(ls "$refusing")"
# Closing asks to save; Yes with a failing save (the file held by another program) keeps the
# window open.
e2e_type "x"
driver hold "$(winpath "$inside")" 8000 >"$E2E_WORK/hold2.out" &
holder=$!
e2e_until 20 '[ -s "$E2E_WORK/hold2.out" ]' || fail "the file could not be held"
driver close
e2e_wait_for "the save question" "#32770	TAVO2" others
driver press 6
e2e_wait_for "the message about the failed save" "#32770	TAVO2" others
driver press 1
e2e_wait_no_dialog
expect_eq "the window is still open" "$(caption_of inside.txt)" "$(driver caption)"
# The holder lets the file go by itself (ending the Wine launcher would not end the holder).
wait "$holder" 2>/dev/null
chattr -i "$refusing"
e2e_key ctrl+s
e2e_until "$E2E_WAIT_S" '[ "$(head -c 12 "$inside")" = "more xinside" ]' || fail "not saved once the file was let go"

# The file changed from Linux while it is open: F2 asks, naming it; «Нет» keeps the other
# program's bytes, «Да» writes.
sleep 0.1  # a later time stamp than the editor's own save, whatever the file system's clock
printf 'changed elsewhere\r\n' >"$inside"
e2e_type "y"
e2e_key F2
e2e_wait_dialog TAVO2
said=$(driver box)
note "changed on disk: ${said//$'\n'/ | }"
case "$said" in *"$(e2e_escaped "$(winpath "$inside")")"*"изменён на диске"*) ;; *) fail "the question does not name the file: «$said»" ;; esac
driver press 7
e2e_wait_no_dialog
expect_eq "the other program's text after «Нет»" "changed elsewhere" "$(head -n 1 "$inside" | tr -d '\r')"
e2e_key F2
e2e_wait_dialog TAVO2
driver press 6
e2e_wait_no_dialog
e2e_until "$E2E_WAIT_S" '[ "$(head -c 13 "$inside")" = "more xyinside" ]' || fail "«Да» did not write: $(head -c 20 "$inside")"

e2e_key Escape
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
