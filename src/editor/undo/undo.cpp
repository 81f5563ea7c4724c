#include "editor/undo/undo.h"

#include <algorithm>
#include <new>
#include <utility>

#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "editor/view/code_page_mode.h"
#include "platform/edit_control.h"

bool UndoAllocationFailsForTesting = false;

namespace {

constexpr uint32_t SavedBreak = 0x0A0D;  // 13 then 10, as two saved bytes

void ThrowIfAllocationFails() {
  if (UndoAllocationFailsForTesting) throw std::bad_alloc();
}

// The two bytes of [start, start + 2) of the text, the first in bits 0-7, 0 where the text ends.
uint32_t TwoBytesAt(EditControl& edit, int32_t start, int32_t end) {
  Bytes bytes = edit.GetTextRange({start, end});
  uint32_t saved = 0;
  for (size_t i = 0; i < bytes.size() && i < 2; ++i) saved |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return saved;
}

// A copy of the text in a range, into the record.
void SaveRange(EditControl& edit, CharRange range, UndoRecord& record) {
  ThrowIfAllocationFails();
  record.savedText = edit.GetTextRange(range);
  record.hasSavedText = true;
}

// The whole text through the plain-text stream, into a buffer that grows as the stream asks:
// the stream is expected to deliver exactly the text length, but a longer one is never cut off
// or written past the buffer.
uint32_t AppendStreamed(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* text = reinterpret_cast<Bytes*>(cookie);
  if (count > 0) text->append(buffer, size_t(count));
  *done = count > 0 ? count : 0;
  return 0;
}

void SaveWholeText(EditControl& edit, int32_t length, UndoRecord& record) {
  ThrowIfAllocationFails();
  record.savedText.reserve(size_t(length) + 2);
  EditStream stream{reinterpret_cast<uintptr_t>(&record.savedText), 0, AppendStreamed};
  edit.StreamOut(SF_TEXT, stream);
  record.hasSavedText = true;
  record.savedChars = uint32_t(record.savedText.size());
}

// Deletes [from, to) after saving it, as the word deletions do themselves.
bool SaveAndDelete(EditControl& edit, int32_t from, int32_t to, UndoRecord& record) {
  if (to <= from) return false;
  SaveRange(edit, {from, to}, record);
  edit.SetSel(from, to);
  edit.ReplaceSel(false, {});
  record.kind = ReplacedBlock;
  record.rangeStart = record.rangeEnd = from;
  return true;
}

// Builds the record of one snapshot; false when this kind records nothing here.
bool BuildRecord(EditControl& edit, UndoKind kind, int32_t length, UndoRecord& record) {
  const int32_t textLength = edit.GetTextLength();
  const CharRange selection = edit.ExGetSel();
  const int32_t s = selection.cpMin, e = selection.cpMax;
  UndoHistory& store = Editor.UndoStore;

  if (s != e && (kind == TypedChar || kind == TypedBreak || kind == DeletedChar || kind == BackspacedChar ||
                 kind == OverwrittenChar))
    kind = ReplacedBlock;

  record.kind = kind;
  switch (kind) {
    case TypedChar:
    case TypedBreak:
      if (!store.empty() && store.back().kind == kind && store.back().rangeEnd + length == s) {
        store.back().rangeEnd = s;  // the keystroke continues the run
        return false;
      }
      record.rangeStart = record.rangeEnd = s;
      return true;
    case DeletedChar:
      if (s >= textLength) return false;
      record.rangeStart = s;
      record.rangeEnd = s + 2;
      record.savedChars = TwoBytesAt(edit, s, s + 2);
      return true;
    case BackspacedChar:
      if (s < 1) return false;
      record.rangeStart = s == 1 ? 0 : s - 2;
      record.rangeEnd = s;
      record.savedChars = TwoBytesAt(edit, record.rangeStart, s);
      return true;
    case ReplacedBlock:
      record.rangeStart = s;
      record.rangeEnd = s + length;
      if (s != e) SaveRange(edit, {s, e}, record);
      return true;
    case DeletedWordRight:
      if (s >= textLength) return false;
      return SaveAndDelete(edit, s, edit.FindWordBreak(WB_MOVEWORDRIGHT, s), record);
    case DeletedWordLeft:
      if (s < 1) return false;
      return SaveAndDelete(edit, edit.FindWordBreak(WB_MOVEWORDLEFT, s), s, record);
    case WholeText:
      if (!store.empty() && store.back().kind == WholeText) return false;
      record.rangeStart = s;
      record.rangeEnd = e;
      record.codePage = Editor.CodePageMode;
      if (textLength > 0) SaveWholeText(edit, textLength, record);
      return true;
    case OverwrittenChar: {
      record.rangeStart = s;
      record.rangeEnd = s + 1;
      uint32_t byte = s < textLength ? TwoBytesAt(edit, s, s + 1) : 0;
      record.savedChars = byte == '\r' ? 0 : byte;
      return true;
    }
  }
  return false;  // a kind above 8
}

// The saved block back over [start, end), without feeding the control's own undo. Inside its
// window the control takes a block out at about 20 us a byte and puts one in at about 2 us
// (1 MB pasted into the middle of 1 MB: 2 s, its undo 22 s), where a whole text goes in at about
// 0.5 us a character; and on Wine a long text put back there over a short one made each
// whole-text step after it slower than the last. So where a long block goes or comes back and
// is not small beside the text, the text goes in anew as a whole, stoppably: false when Escape
// stopped it, nothing changed.
bool PutBlockBack(EditControl& edit, int32_t start, int32_t end, BytesView saved) {
  const size_t length = size_t(edit.GetTextLength());
  const size_t removed = size_t(std::max(end - start, 0));
  const size_t result = length - std::min(removed, length) + saved.size();
  const bool anew = std::max(removed, saved.size()) >= LongWorkText &&
                    (removed * 40 >= result || saved.size() * 4 >= result);
  if (anew) {
    Bytes text = edit.GetTextRange({0, start});
    text.append(saved.data(), saved.size());
    text += edit.GetTextRange({end, -1});
    // The new text is built beside the old one; where both would not fit, the block goes out
    // inside the control, slowly but whole.
    if (edit.HasRoomFor(text, edit.GetCodePage(), false)) {
      if (!ReplaceWholeTextInMode(text, false, true)) return false;
      // The caret after the block, as the replacement inside the control leaves it.
      const int32_t after = start + int32_t(saved.size());
      edit.SetSel(after, after);
      return true;
    }
  }
  edit.SetSel(start, end);
  edit.ReplaceSel(false, saved);
  return true;
}

// Puts text in at the caret without feeding the control's own undo.
void InsertAt(EditControl& edit, int32_t position, BytesView text) {
  edit.SetSel(position, position);
  edit.ReplaceSel(false, text);
}

}  // namespace

void TakeUndoSnapshot(UndoKind kind, int32_t length) {
  if (!Editor.MultiLevelUndo || !Editor.EditWindow) return;
  UndoRecord record;
  try {
    if (!BuildRecord(*Editor.EditWindow, kind, length, record)) return;
    Editor.UndoStore.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    ReportLastError();
  }
}

void UndoLastChange() {
  EditControl* edit = Editor.EditWindow;
  UndoHistory& store = Editor.UndoStore;
  if (!edit || store.empty()) return;
  UndoRecord& r = store.back();
  switch (r.kind) {
    case TypedChar:
    case TypedBreak: {
      const int32_t k = r.kind == TypedChar ? 1 : 2;
      if (r.rangeEnd >= r.rangeStart) {
        edit->SetSel(r.rangeEnd, r.rangeEnd + k);
        edit->ReplaceSel(false, {});
        r.rangeEnd -= k;
      }
      if (r.rangeEnd >= r.rangeStart) return;  // the run still has keystrokes
      break;
    }
    case DeletedChar: {
      const char first = char(r.savedChars & 0xFF);
      InsertAt(*edit, r.rangeStart, r.savedChars == SavedBreak ? BytesView("\r\n") : BytesView(&first, 1));
      edit->SetSel(r.rangeStart, r.rangeStart);
      break;
    }
    case BackspacedChar:
      if (r.savedChars == SavedBreak) {
        InsertAt(*edit, r.rangeEnd - 2, "\r\n");
      } else {
        // The byte that stood right before the caret: the second saved one, or the first when
        // the record was taken at position 1.
        const char before = char(r.rangeEnd - r.rangeStart == 1 ? r.savedChars & 0xFF : (r.savedChars >> 8) & 0xFF);
        InsertAt(*edit, r.rangeEnd - 1, BytesView(&before, 1));
      }
      break;
    case ReplacedBlock: {
      const BytesView saved = r.hasSavedText ? BytesView(r.savedText) : BytesView();
      // Stopped, the step stays to be undone.
      if (!PutBlockBack(*edit, r.rangeStart, r.rangeEnd, saved)) return;
      // The old block comes back selected, as it was before the change.
      if (r.hasSavedText) edit->SetSel(r.rangeStart, r.rangeStart + int32_t(r.savedText.size()));
      break;
    }
    case WholeText: {
      if (r.codePage != Editor.CodePageMode) {
        // The old text goes in already shown in its mode, in one pass: as the whole stream-in,
        // nothing to undo and the caret first (the view follows the selection from the top).
        edit->SetRedraw(false);
        Editor.CodePageMode = r.codePage;
        // Escape stops a long one before anything changed: the step stays to be undone.
        if (!ApplyCodePageReplacingText(BytesView(r.savedText.data(), r.hasSavedText ? r.savedChars : 0))) {
          edit->SetRedraw(true);
          edit->InvalidateAll();
          return;
        }
        edit->EmptyUndoBuffer();
        edit->SetSel(0, 0);
        edit->SetSel(r.rangeStart, r.rangeEnd);
        edit->SetRedraw(true);
        edit->InvalidateAll();
        break;
      }
      const BytesView saved(r.savedText.data(), r.hasSavedText ? r.savedChars : 0);
      if (std::max<size_t>(saved.size(), size_t(edit->GetTextLength())) < LongWorkText) {
        MemoryStream stream;
        stream.Buffer = const_cast<char*>(saved.data());
        stream.Count = int32_t(saved.size());
        StreamInFromMemory(stream, SF_TEXT);
      } else if (!ReplaceWholeTextInMode(saved, false)) {
        return;  // stopped: the step stays to be undone
      }
      edit->SetSel(r.rangeStart, r.rangeEnd);
      break;
    }
    case OverwrittenChar: {
      const char saved = char(r.savedChars & 0xFF);
      edit->SetSel(r.rangeStart, r.rangeEnd);
      edit->ReplaceSel(false, r.savedChars ? BytesView(&saved, 1) : BytesView());
      break;
    }
    default:  // never stored; dropped so that it cannot block the records below it
      break;
  }
  store.pop_back();
}

void ClearUndoStore() { UndoHistory().swap(Editor.UndoStore); }

void UndoCommand(uint16_t) {
  if (!Editor.EditWindow) return;
  if (Editor.MultiLevelUndo)
    UndoLastChange();
  else
    Editor.EditWindow->Undo();
}

void ReplaceSelectionAsOneStep(BytesView text) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  const CharRange selection = edit->ExGetSel();
  if (text.empty() && selection.cpMin == selection.cpMax) return;
  const int32_t lengthBefore = edit->GetTextLength();
  const size_t records = Editor.UndoStore.size();
  TakeUndoSnapshot(ReplacedBlock, int32_t(std::min<size_t>(text.size(), INT32_MAX)));
  edit->ReplaceSel(!Editor.MultiLevelUndo, text);
  // The control takes the text up to its first zero and within its limit: the record covers
  // what went in, so that undoing it removes no byte that was there before.
  if (Editor.UndoStore.size() > records) {
    UndoRecord& record = Editor.UndoStore.back();
    record.rangeEnd = record.rangeStart + (edit->GetTextLength() - lengthBefore) + (selection.cpMax - selection.cpMin);
  }
}
