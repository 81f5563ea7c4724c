#include "editor/commands/edit_filter.h"

#include <string>

#include "editor/commands/commands.h"
#include "editor/files/document.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "editor/view/status_bar.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/edit_control.h"

namespace {

constexpr uint8_t OemTypedA = 224;  // Windows-1251 "а", which the OEM mode puts in as 160 itself
constexpr char OemA = char(160);
constexpr uint16_t RunBlockCommand = 572;

// Whether a change that puts `inserted` bytes in place of `replaced` ones keeps the text within
// Editor.TextLimit (0: no limit was given). The control refuses what does not fit; an undo step
// taken for it would take back bytes that were never typed.
bool Fits(EditControl& edit, int32_t replaced, int32_t inserted) {
  if (Editor.TextLimit == 0) return true;
  return int64_t(edit.GetTextLength()) - replaced + inserted <= int64_t(Editor.TextLimit);
}

// In overwrite mode a typed character takes the place of the byte after the caret, but never of
// a line break's byte nor of the end of the text: there it is inserted, as undo expects.
bool OverwritableByteAt(EditControl& edit, int32_t position) {
  const std::string next = edit.GetTextRange({position, position + 1});
  return !next.empty() && next[0] != '\r' && next[0] != '\n';
}

void SelectByteToOverwrite(EditControl& edit, CharRange caret) {
  if (caret.cpMin == caret.cpMax && OverwritableByteAt(edit, caret.cpMin)) edit.SetSel(caret.cpMin, caret.cpMin + 1);
}

// The bytes that a typed character replaces: the selection, or in overwrite mode the next byte.
int32_t ReplacedByTyping(EditControl& edit, CharRange selection) {
  if (selection.cpMin != selection.cpMax) return selection.cpMax - selection.cpMin;
  return Editor.OverwriteMode && OverwritableByteAt(edit, selection.cpMin) ? 1 : 0;
}

// The undo step of a typed character. In overwrite mode the step saves the byte after the caret
// (nothing at the end of the text or before a 13); before a line feed of its own nothing is
// overwritten either, and the keystroke is recorded as the insertion it is.
UndoKind TypingSnapshotKind(EditControl& edit, CharRange selection) {
  if (!Editor.OverwriteMode) return TypedChar;
  if (selection.cpMin == selection.cpMax && edit.GetTextRange({selection.cpMin, selection.cpMin + 1}) == "\n")
    return TypedChar;
  return OverwrittenChar;
}

// Backspace or Delete over a selection: the selection goes as one undo step.
void ClearSelectionAsBlock(EditControl& edit) {
  TakeUndoSnapshot(ReplacedBlock, 0);
  edit.Clear();
}

// The length of the line break the selection ends with, or 0: Delete keeps it in the text.
int32_t FinalBreakLength(EditControl& edit, CharRange selection) {
  const std::string tail = edit.GetTextRange({selection.cpMax - 2, selection.cpMax});
  if (tail.size() < 2 || tail[1] != '\n') return 0;
  return tail[0] == '\r' ? 2 : 1;
}

// Delete and Backspace take one byte, or the pair 13 10. The control's own lines count 13 13 10
// as one break and would take all three bytes at once; there the filter deletes itself, the lone
// 13 (Delete before it) or the pair (Backspace after it), so that the undo step, which saves two
// bytes, gives back exactly what went. No selection end may rest inside that break, so the
// break is replaced by what stays of it. True when the filter deleted.
bool DeleteAtTripleBreak(EditControl& edit, int32_t caret, bool forward) {
  const int32_t start = forward ? caret : caret - 3;
  if (start < 0 || edit.GetTextRange({start, start + 3}) != "\r\r\n") return false;
  TakeUndoSnapshot(forward ? DeletedChar : BackspacedChar, 0);
  edit.SetSel(start, start + 3);
  edit.ReplaceSel(!Editor.MultiLevelUndo, forward ? "\r\n" : "\r");
  if (forward) edit.SetSel(caret, caret);
  return true;
}

bool DeleteKeyDown(EditControl& edit) {
  CharRange selection = edit.ExGetSel();
  // The final break stays when the selection starts inside a line; one that starts at a line's
  // beginning goes with its break.
  if (selection.cpMax - selection.cpMin > 2) {
    const int32_t breakLength = FinalBreakLength(edit, selection);
    const int32_t line = edit.ExLineFromChar(selection.cpMin);
    if (breakLength > 0 && edit.LineIndex(line) != selection.cpMin) {
      selection.cpMax -= breakLength;
      edit.ExSetSel(selection);
    }
  }
  if (selection.cpMin != selection.cpMax) {
    ClearSelectionAsBlock(edit);
    return true;
  }
  if (DeleteAtTripleBreak(edit, selection.cpMin, true)) return true;
  TakeUndoSnapshot(DeletedChar, 0);
  return false;
}

}  // namespace

bool IsTypingCharacter(uint32_t ch) { return ch == 9 || (ch >= 32 && ch <= 126) || (ch >= 128 && ch <= 255); }

uint8_t TypedByteInMode(uint8_t mode, uint8_t ch) {
  if (ch < 128 || (mode != CodePageOem && mode != CodePageKoi8)) return ch;
  uint8_t byte = AnsiToOemTable[ch - 128];
  if (mode == CodePageKoi8 && byte >= 128) byte = OemToKoi8Table[byte - 128];
  return byte;
}

bool FilterKeyDown(EditKey key, bool ctrlHeld) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return false;
  switch (key) {
    case EditKey::Backspace:
      if (ctrlHeld) {
        if (!Editor.MultiLevelUndo) return false;
        TakeUndoSnapshot(DeletedWordLeft, 0);  // the snapshot deletes the word itself
        return true;
      }
      if (edit->SelectionType() != 0) {
        ClearSelectionAsBlock(*edit);
        return true;
      }
      if (DeleteAtTripleBreak(*edit, edit->ExGetSel().cpMin, false)) return true;
      TakeUndoSnapshot(BackspacedChar, 0);
      return false;
    case EditKey::Enter: {
      const CharRange selection = edit->ExGetSel();
      if (!Fits(*edit, selection.cpMax - selection.cpMin, 2)) return true;
      TakeUndoSnapshot(TypedBreak, 2);
      return false;
    }
    case EditKey::Control:
      if (Editor.PendingCodePage >= 0) Editor.PendingCodePage = -1;
      return false;
    case EditKey::Insert:
      if (ctrlHeld) return false;
      Editor.OverwriteMode = !Editor.OverwriteMode;
      ShowInsertModeInStatus();
      return false;
    case EditKey::Delete:
      if (ctrlHeld) {
        if (!Editor.MultiLevelUndo) return false;
        TakeUndoSnapshot(DeletedWordRight, 0);
        return true;
      }
      return DeleteKeyDown(*edit);
    case EditKey::Other:
      break;
  }
  return false;
}

TypedCharOutcome FilterTypedChar(uint32_t ch) {
  EditControl* edit = Editor.EditWindow;
  if (!edit || !IsTypingCharacter(ch)) return {false, uint8_t(ch)};
  const uint8_t mode = Editor.CodePageMode;
  CharRange selection = edit->ExGetSel();

  // A selection that ends with a line break loses the break from the selection: the character
  // replaces the line's text and the break stays.
  bool shrunk = false;
  if (selection.cpMax - selection.cpMin >= 3 && edit->GetTextRange({selection.cpMax - 2, selection.cpMax}) == "\r\n") {
    selection.cpMax -= 2;
    edit->ExSetSel(selection);
    shrunk = true;
  }

  if (!Fits(*edit, ReplacedByTyping(*edit, selection), 1)) return {true, 0};

  if (!shrunk && mode == CodePageOem && ch == OemTypedA && selection.cpMin == selection.cpMax) {
    TakeUndoSnapshot(TypingSnapshotKind(*edit, selection), 1);
    if (Editor.OverwriteMode) SelectByteToOverwrite(*edit, selection);
    edit->ReplaceSel(false, std::string_view(&OemA, 1));
    return {true, 0};
  }

  TakeUndoSnapshot(TypingSnapshotKind(*edit, selection), 1);
  const uint8_t byte = TypedByteInMode(mode, uint8_t(ch));
  // The control types a character itself only when it would store the same byte: it reads a
  // character through the ANSI code page, and it has no overwrite mode of its own here. Every
  // other byte goes in through the contract, which shows it in the document's code page.
  if (!Editor.OverwriteMode && (mode == CodePageAnsi || byte < 128)) return {false, byte};
  if (Editor.OverwriteMode) SelectByteToOverwrite(*edit, edit->ExGetSel());
  const char text = char(byte);
  edit->ReplaceSel(true, std::string_view(&text, 1));
  return {true, 0};
}

void CaretMayHaveMoved() { ShowCaretPositionInStatus(); }

void InputLanguageChanged() { ShowKeyboardLayoutInStatus(); }

bool FilesDropped(std::string_view firstName) {
  if (firstName.empty()) return false;
  const std::string path(firstName);  // the drop is released before the question is asked
  if (AskSaveChanges()) OpenDocument(path);
  return true;
}

void HotKeyPressed(uint32_t modifiers, uint32_t key) {
  if (modifiers == HotKeyControl && key == HotKeySpace) RunCommand(RunBlockCommand);
}

void DroppedDataAccepted() { TakeUndoSnapshot(WholeText, 0); }
