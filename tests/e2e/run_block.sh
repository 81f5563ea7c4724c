#!/usr/bin/env bash
# F8 on a document in a folder whose name has blanks and Cyrillic letters: a real Block_.bat
# upper-cases the block file with tavo2-cli and the selection comes back changed, the batch gets
# the extension, the word block, the drive and the quoted folder, a file already named
# block.txt is still there afterwards, F8 with nothing selected runs the whole text, and a batch
# that deletes the block file is reported in a TAVO2 box with the text left as it was.
. "$(dirname "$0")/lib.sh"

cli="$(dirname "$TAVO_EXE")/tavo2-cli.exe"
[ -f "$cli" ] || fail "no tavo2-cli.exe beside the editor"
folder="$E2E_WORK/Мои документы/Проект 1"
mkdir -p "$folder"
document="$folder/отчёт.txt"
printf 'keep\r\nabc\r\ndef\r\nkeep' >"$document"
printf 'the user'"'"'s own block.txt' >"$folder/block.txt"
write_batch() {  # the batch's command lines, joined with CR LF
  printf '@echo off\r\n%s\r\n' "$1" >"$folder/Block_.bat"
}
write_batch "echo %1^|%2^|%3^|%4> args.txt"$'\r\n'"\"$(winpath "$cli")\" case upper --in-place %2%1"

reg_delete_settings
e2e_start "$(winpath "$document")"
e2e_wait_for "the document" 'keep\r\nabc\r\ndef\r\nkeep' text

# The middle two lines with their breaks, through the batch.
driver select 6 16 >/dev/null
e2e_key F8
e2e_wait_for "the block upper-cased, its final break dropped" 'keep\r\nABC\r\nDEFkeep' text
[ -f "$folder/args.txt" ] || fail "the batch did not run (no args.txt)"
args=$(tr -d '\r\n' <"$folder/args.txt" | iconv -f CP866 -t UTF-8 2>/dev/null)
windows_folder=$(winpath "$folder")
expected_args=".txt|block|${windows_folder:0:2}|\"${windows_folder:2}\\\""
if [ "$args" != "$expected_args" ]; then
  args=$(tr -d '\r\n' <"$folder/args.txt" | iconv -f CP1251 -t UTF-8 2>/dev/null)
fi
expect_eq "the batch's arguments %1 to %4" "$expected_args" "$args"
expect_eq "the earlier block.txt" "the user's own block.txt" "$(cat "$folder/block.txt")"
expect_eq "nothing kept aside is left" "" "$(cd "$folder" && ls block.txt.kept* 2>/dev/null)"

# Nothing selected: the whole text goes through the batch.
driver select 3 3 >/dev/null
e2e_key F8
e2e_wait_for "the whole text upper-cased" 'KEEP\r\nABC\r\nDEFKEEP' text

# A batch that deletes the block file: a TAVO2 box, the text stays, the editor goes on.
write_batch "del %2%1"
driver select 0 4 >/dev/null
e2e_key F8
e2e_wait_dialog "TAVO2"
box=$(driver box)
note "box: ${box//$'\n'/ | }"
case "$box" in
  *"block.txt"*) ;;
  *) fail "the box does not name the block file: $box" ;;
esac
note "screenshot: $(e2e_dialog_screenshot run-block-error)"
driver press 1 >/dev/null
e2e_wait_no_dialog
e2e_wait_for "the text after the failed run" 'KEEP\r\nABC\r\nDEFKEEP' text
expect_eq "the earlier block.txt after the failure" "the user's own block.txt" "$(cat "$folder/block.txt")"
e2e_key End
e2e_type "!"
e2e_wait_for "the editor still takes keys" 'KEEP!\r\nABC\r\nDEFKEEP' text
echo "PASS [$E2E_NAME]"
