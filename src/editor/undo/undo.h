// The editor's multi-level undo: every editing path records, just before it changes the text,
// what is needed to take the change back (Editor.UndoStore, newest record at the back). With
// MultiLevelUndo off nothing is recorded and Undo is the text control's own one-step undo.
#pragma once

#include <cstdint>

#include "editor/state/undo_record.h"
#include "engine/types.h"

// Records what undoes the change the caller is about to make. `length` is the number of
// characters the coming change puts in place of the selection (typed characters, breaks and
// replaced blocks use it). Over a non-empty selection a typed, deleted or overwritten character
// is recorded as a replaced block. Typed characters and breaks at consecutive positions extend
// the newest record instead of adding one, so typing does not allocate per keystroke. A
// whole-text record never follows another one: the second bulk change in a row is undone
// together with the first. DeletedWordRight and DeletedWordLeft delete the word themselves
// (and stand in the store as ReplacedBlock). A failed allocation is shown by ReportLastError
// and records nothing; a word deletion then does not happen either.
void TakeUndoSnapshot(UndoKind kind, int32_t length);

// Replaces the selection as one step the user can take back: a ReplacedBlock record of the old
// selection in the multi-level history, or the control's own one-step undo without it. A
// replacement that changes nothing (no text over no selection) records nothing.
void ReplaceSelectionAsOneStep(BytesView text);

// Takes back the newest record: one keystroke of a typed run, the latest first; any other
// record as a whole. Does nothing on an empty store. Its own replacements do not feed the
// control's one-step undo.
void UndoLastChange();

// Frees every record and its saved text.
void ClearUndoStore();

// Command 4 (Ctrl+Z, Alt+Backspace): UndoLastChange with MultiLevelUndo, otherwise the control's
// own undo.
void UndoCommand(uint16_t command);

// For tests: while set, every allocation of saved text fails as if memory had run out.
extern bool UndoAllocationFailsForTesting;
