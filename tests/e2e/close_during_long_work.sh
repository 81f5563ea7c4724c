#!/usr/bin/env bash
# Closing the window while a whole-text conversion of a long, changed document runs: the close
# waits for the work and then asks the save question as always. «Нет» then closes without
# writing; «Да» writes the converted text. The window is closed by a posted WM_CLOSE and, the
# second time, by Alt+F4.
# The text is 10 MB: twice that, the 32-bit control runs out of its address space during the
# conversion itself.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/screen_lib.sh"

reg_delete_settings
WORK=$E2E_WORK
# shellcheck source=../../bench/generated_text.sh
. "$E2E_ROOT/bench/generated_text.sh"
big=$E2E_WORK/close-long.txt
repeat_chunk "$big" 10
size=$(stat -c %s "$big")
cp "$big" "$E2E_WORK/original.txt"
LONG_S=300

progress_shown() { [[ $(driver progress 2>/dev/null) =~ ^shown ]]; }

# Opens the document, types «EDIT» at its start (modified), selects all and starts a whole-text
# command; returns once its progress bar is seen.
start_long_work() {  # command
  e2e_start "$(winpath "$big")"
  e2e_until "$LONG_S" 'driver sel >/dev/null 2>&1 && [ "$(driver length 2>/dev/null)" = "$size" ]' ||
    fail "the document did not load in $LONG_S s"
  driver select 0 0 >/dev/null
  e2e_type EDIT
  E2E_WAIT_FOR_S=30 e2e_wait_for "the typed word" "$((size + 4))" length
  driver command 48 >/dev/null
  e2e_wait_for "the whole text selected" "0 $((size + 4))" sel
  driver command "$1" >/dev/null
  e2e_until 60 progress_shown || fail "no progress bar after command $1"
}

# ---- a posted WM_CLOSE during «ПРОПИСНЫМИ», answered «Нет» ---------------------------------
start_long_work 501
driver close >/dev/null
# The close is held: the editor still runs while the work goes on, and then asks.
E2E_WAIT_S=$LONG_S e2e_wait_dialog TAVO2
note "the question after the work: $(e2e_screenshot close-long-question)"
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor exited without the save question"
driver press 7
e2e_wait_exit
expect_eq "exit code after «Нет»" 0 "$EDITOR_EXIT_CODE"
cmp -s "$big" "$E2E_WORK/original.txt" || fail "«Нет» changed the file on disk"

# ---- Alt+F4 during «ПРОПИСНЫМИ» again, answered «Да» ----------------------------------------
# (Translit, which makes the text longer, is refused for memory on this text by the 32-bit
# build's estimate: the old and the new text would not both fit.)
start_long_work 501
e2e_key alt+F4
E2E_WAIT_S=$LONG_S e2e_wait_dialog TAVO2
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor exited without the save question"
driver press 6
e2e_wait_exit
expect_eq "exit code after «Да»" 0 "$EDITOR_EXIT_CODE"
head -c 4 "$big" | grep -q '^EDIT$' || fail "the saved text does not start with the typed word: $(head -c 16 "$big" | od -c | head -2)"
if cmp -s "$big" "$E2E_WORK/original.txt"; then fail "«Да» did not write the document"; fi
echo "PASS [$E2E_NAME]"
