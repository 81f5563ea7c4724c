#include "editor/commands/clipboard.h"

#include <algorithm>
#include <new>
#include <string>

#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/codepages/unicode_text.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

uint32_t ClipboardFormatOfMode(uint8_t mode) { return mode == CodePageAnsi ? CF_TEXT : CF_OEMTEXT; }

bool CopyToClipboard() {
  EditControl* edit = Editor.EditWindow;
  Shell* shell = Editor.ShellServices;
  if (!edit || !shell || SelectionLength() == 0) return false;
  try {
    Bytes text = GetSelectedText();
    if (Editor.CodePageMode == CodePageKoi8) ApplyTable(text, Koi8ToOemNumber);
    return shell->PutClipboardText(ClipboardFormatOfMode(Editor.CodePageMode), text);
  } catch (const std::bad_alloc&) {
    return false;  // no block for the text: nothing is handed over
  }
}

namespace {

// How many characters of UTF-16LE text the page has no byte for.
size_t CharactersThePageLacks(BytesView utf16, uint8_t page) {
  size_t lacking = 0;
  Bytes scratch;
  while (!utf16.empty()) {
    scratch.clear();
    const Decoded decoded = DecodeIntoPage(utf16, UnicodeForm::Utf16LE, page, true, &scratch);
    utf16.remove_prefix(decoded.Read);
    if (!decoded.Stopped) break;
    ++lacking;
    // The character in the way: a pair of surrogates, or one unit.
    utf16.remove_prefix(std::min<size_t>(utf16.size(), decoded.Character > 0xFFFF ? 4 : 2));
  }
  return lacking;
}

// A paste whose characters the document's page lacks would silently turn them into «?» (or into
// letters that only look alike): the user is told how many first and may cancel it.
bool MayPasteWhatThePageLacks(Shell& shell) {
  Bytes unicode;
  if (!shell.GetClipboardText(CF_UNICODETEXT, &unicode)) return true;
  // A KOI8-R text takes the clipboard's OEM text: what 866 lacks is lost on the way.
  const size_t lacking = CharactersThePageLacks(unicode, Editor.CodePageMode == CodePageAnsi ? CodePageAnsi : CodePageOem);
  if (lacking == 0) return true;
  const uint8_t mode = Editor.CodePageMode < CodePageModeCount ? Editor.CodePageMode : uint8_t(CodePageAnsi);
  const std::string question = "Символов из буфера обмена, которых нет в кодировке " + std::string(CodePageNames[mode]) +
                               ": " + std::to_string(lacking) +
                               ".\rОни будут вставлены как «?» или как похожие буквы. Вставить текст?";
  return shell.ShowUnicodeMessage(question, AppName, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

}  // namespace

void PasteFromClipboard() {
  EditControl* edit = Editor.EditWindow;
  Shell* shell = Editor.ShellServices;
  if (!edit || !shell || !shell->ClipboardHasText()) return;
  try {
    Bytes text;
    if (!shell->GetClipboardText(ClipboardFormatOfMode(Editor.CodePageMode), &text)) return;
    text.resize(text.find('\0') == Bytes::npos ? text.size() : text.find('\0'));
    if (!MayPasteWhatThePageLacks(*shell)) return;
    // The control cuts a paste that would grow the text beyond its limit; the undo step covers
    // what actually goes in, so that undoing it takes back no byte that was there before.
    const CharRange selection = edit->ExGetSel();
    int64_t room = int64_t(edit->GetTextLength()) - (selection.cpMax - selection.cpMin);
    room = Editor.TextLimit ? int64_t(Editor.TextLimit) - room : int64_t(text.size());
    if (room < int64_t(text.size())) text.resize(size_t(room > 0 ? room : 0));
    if (Editor.CodePageMode == CodePageKoi8) ApplyTable(text, OemToKoi8Number);
    TakeUndoSnapshot(ReplacedBlock, int32_t(text.size()));
    MemoryStream stream;
    stream.Buffer = text.data();
    stream.Count = int32_t(text.size());
    StreamInFromMemory(stream, SF_TEXT | SFF_SELECTION);
  } catch (const std::bad_alloc&) {
    // No copy of the clipboard's text could be had: nothing is inserted.
  }
}

void DeleteSelection() {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  TakeUndoSnapshot(ReplacedBlock, 0);
  edit->Clear();
}

void CutToClipboard() {
  if (CopyToClipboard()) DeleteSelection();
}

void CutCommand(uint16_t) { CutToClipboard(); }
void CopyCommand(uint16_t) { CopyToClipboard(); }
void PasteCommand(uint16_t) { PasteFromClipboard(); }
void DeleteCommand(uint16_t) { DeleteSelection(); }
