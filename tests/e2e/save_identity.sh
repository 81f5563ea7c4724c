#!/usr/bin/env bash
# A save keeps the file it saves, as Linux sees it under Wine: a symbolic link stays a link and
# its target gets the text (F12 too), hard links stay one file, a 0600 file stays 0600, an
# ordinary file is still replaced whole; on a full disk (a small tmpfs) a failed save leaves the
# old contents, in place or not, and says so.
. "$(dirname "$0")/lib.sh"

reg_delete_settings
folder="$E2E_WORK/docs"
full="$E2E_WORK/full"
mkdir -p "$folder" "$full"
trap 'code=$?; mountpoint -q "$full" && umount "$full"; (exit $code); e2e_cleanup' EXIT

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
hex_text() { printf "$1" | od -An -v -tx1 | tr -d ' \n'; }
caption_of() { printf '[%s] - TAVO2.962 UMO' "$1"; }
# Opens the file by a drop, answering No to a save question, and types a letter at its start.
open_and_type() {  # path, letter
  local letter=$2
  driver drop 1 "$(winpath "$1")" >/dev/null
  e2e_wait_for "caption with $(basename "$1")" "$(caption_of "$(basename "$1")")" caption
  e2e_key ctrl+Home
  e2e_type "$letter"
  e2e_until 20 '[ "$(driver text | head -c 1)" = "$letter" ]' || fail "the letter $letter did not arrive"
}
saved_as() {  # path, printf text
  local file=$1 want
  want=$(hex_text "$2")
  e2e_until 20 '[ "$(hex_of "$file")" = "$want" ]' || fail "$(basename "$file"): expected $want, got $(hex_of "$file")"
}

printf 'target\r\n' >"$folder/target.txt"
ln -s target.txt "$folder/link.txt"
printf 'hard\r\n' >"$folder/hard1.txt"
ln "$folder/hard1.txt" "$folder/hard2.txt"
printf 'secret\r\n' >"$folder/secret.txt"
chmod 600 "$folder/secret.txt"
printf 'plain\r\n' >"$folder/plain.txt"
chmod 644 "$folder/plain.txt"
inode=$(stat -c %i "$folder/hard1.txt")

e2e_start "$(winpath "$folder/link.txt")"
e2e_type "L"
e2e_key ctrl+s
saved_as "$folder/target.txt" 'Ltarget\r\n'
[ -L "$folder/link.txt" ] || fail "link.txt is no longer a symbolic link"
expect_eq "the link's target" "target.txt" "$(readlink "$folder/link.txt")"
# F12: the old text beside the link, the link still a link.
e2e_type "2"
e2e_key F12
saved_as "$folder/target.txt" 'L2target\r\n'
[ -L "$folder/link.txt" ] || fail "link.txt is no longer a symbolic link after F12"
expect_eq "the backup" "$(hex_text 'Ltarget\r\n')" "$(hex_of "$folder/link.txt.BAK")"

open_and_type "$folder/hard1.txt" H
e2e_key ctrl+s
saved_as "$folder/hard2.txt" 'Hhard\r\n'
expect_eq "names of the hard-linked file" 2 "$(stat -c %h "$folder/hard1.txt")"
expect_eq "the same file" "$inode" "$(stat -c %i "$folder/hard1.txt")"

open_and_type "$folder/secret.txt" S
e2e_key ctrl+s
saved_as "$folder/secret.txt" 'Ssecret\r\n'
expect_eq "mode of the 0600 file" 600 "$(stat -c %a "$folder/secret.txt")"

open_and_type "$folder/plain.txt" P
e2e_key ctrl+s
saved_as "$folder/plain.txt" 'Pplain\r\n'
expect_eq "mode of the ordinary 0644 file" 644 "$(stat -c %a "$folder/plain.txt")"
expect_eq "nothing left in the folder" "hard1.txt hard2.txt link.txt link.txt.BAK plain.txt secret.txt target.txt" \
  "$(LC_ALL=C ls "$folder" | tr '\n' ' ' | sed 's/ $//')"

# The full disk: 64 KB of tmpfs, all but about 6 KB taken.
mount -t tmpfs -o size=64k tmpfs "$full" || fail "a tmpfs cannot be mounted here (run as root)"
printf 'old contents\r\n' >"$full/small.txt"
ln "$full/small.txt" "$full/small2.txt"
printf 'old plain\r\n' >"$full/plain.txt"
head -c 50000 /dev/zero >"$full/filler" 2>/dev/null
python3 -c "print('y' * 98, end='\r\n')" >"$E2E_WORK/line"
for _ in $(seq 1 200); do cat "$E2E_WORK/line"; done >"$E2E_WORK/big.txt"  # 20,000 bytes
note "room left on the tmpfs: $(df --output=avail -B1 "$full" | tail -n 1) bytes"

for name in small.txt plain.txt; do
  driver drop 1 "$(winpath "$full/$name")" >/dev/null
  if [ "$name" = plain.txt ]; then  # the unsaved text of small.txt
    e2e_wait_dialog "TAVO2"
    driver press 7
  fi
  e2e_wait_for "caption with $name" "$(caption_of "$name")" caption
  driver clip-file 1 "$(winpath "$E2E_WORK/big.txt")" >/dev/null
  e2e_key ctrl+v
  e2e_until 20 '[ "$(driver text | wc -c)" -gt 20000 ]' || fail "the paste into $name did not arrive"
  e2e_key ctrl+s
  e2e_wait_dialog "TAVO2"
  note "$name on the full disk: $(driver box | tail -n 1)"
  driver press 1
  e2e_wait_no_dialog
done
saved_as "$full/small.txt" 'old contents\r\n'
saved_as "$full/small2.txt" 'old contents\r\n'
saved_as "$full/plain.txt" 'old plain\r\n'
expect_eq "hard links on the full disk" 2 "$(stat -c %h "$full/small.txt")"
expect_eq "nothing left on the full disk" "filler plain.txt small.txt small2.txt" "$(LC_ALL=C ls "$full" | tr '\n' ' ' | sed 's/ $//')"

# Closing: the text is changed and unsaved; No leaves everything as it is.
driver close
e2e_wait_dialog "TAVO2"
driver press 7
e2e_wait_exit
expect_eq "exit code" 0 "$EDITOR_EXIT_CODE"
echo "PASS [$E2E_NAME]"
