#include "editor/convert/frames.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "editor/undo/undo.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/codepages/unicode_text.h"
#include "engine/codepages/utf8.h"
#include "engine/convert/case_layout.h"
#include "engine/convert/cleanups.h"
#include "engine/convert/formatter.h"
#include "engine/convert/multi_replace.h"
#include "engine/convert/rtf_reader.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

enum : uint16_t {
  FirstFormatCommand = 19,
  LastFormatCommand = 22,
  ConvertDialogBlock = 27,
  ToAnsiCommand = 29,
  ToOemCommand = 30,
  ToKoi8Command = 31,
  ForMailCommand = 32,
  TranslitCommand = 33,
  RtfCommand = 34,
  EscapesCommand = 35,
  LineBreaksCommand = 36,
  FirstSelectionCommand = 500,
  RussianUkrainianCommand = 514,
  FirstTwoKeyCommand = 100,
};

constexpr uint32_t StreamSelection = SF_TEXT | SFF_SELECTION;  // 32769

bool IsFormatCommand(uint16_t command) { return command >= FirstFormatCommand && command <= LastFormatCommand; }

uint8_t CurrentMode() { return Editor.CodePageMode < CodePageModeCount ? Editor.CodePageMode : uint8_t(CodePageAnsi); }

// The text ends at its first zero byte when it goes into the control, so a zero that a
// conversion produced (from «=00», or from a table file) would cut off everything after it, and
// the undo record would count bytes the control never got. Zeros are left out instead.
void DropZeroBytes(Bytes& text) {
  if (std::memchr(text.data(), 0, text.size())) std::erase(text, '\0');
}

// Whether the new text of a block goes in as the whole text, stoppably: the block is all of a
// long text. A text put over a part streams into the old one and changes it as it goes.
bool GoesInAsWhole(EditControl& edit, size_t newLength) {
  const CharRange selection = edit.ExGetSel();
  const int32_t length = edit.GetTextLength();
  return selection.cpMin == 0 && selection.cpMax >= length &&
         std::max<size_t>(newLength, size_t(length)) >= LongWorkText;
}

// The block's new text over the selection; false when Escape stopped it, nothing changed.
bool StreamIntoSelection(Bytes& bytes) {
  EditControl& edit = *Editor.EditWindow;
  if (GoesInAsWhole(edit, bytes.size())) return ReplaceWholeTextInMode(bytes, true);
  LongWork work(Editor.ShellServices, bytes.size(), false);
  MemoryStream stream;
  stream.Buffer = bytes.data();
  stream.Count = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
  stream.Work = &work;
  StreamInFromMemory(stream, StreamSelection);
  return true;
}

}  // namespace

size_t TableWorkAllowance = RestartWorkAllowance;

namespace {

// The pair list of the table commands: the extension table (or «mbx.tbl») and «all.tbl» in the
// program's folder; a file that cannot be read is skipped. Pairs beyond the limit are not used,
// and the user is told once how many were left out.
PairList LoadTablesFor(int code) {
  PairList pairs;
  Shell* shell = Editor.ShellServices;
  if (!shell) return pairs;
  const bool defaultName = code == ToTranslitCode || code == FromTranslitCode;
  PairTableNames names = PairTableFileNames(shell->ProgramFilePath(), Editor.DocumentPath, defaultName);
  size_t ignored = 0;
  bool found[2] = {false, false};
  int index = 0;
  for (const std::string& name : {names.ExtensionTable, names.CommonTable}) {
    Bytes file;
    found[index] = shell->ReadWholeFile(name, &file);
    if (found[index++]) ParsePairTable(file, &pairs, &ignored);
  }
  if (ignored > 0) shell->ShowMessage(PairLimitMessage(ignored), AppName, MB_OK | MB_ICONINFORMATION);
  // Without a pair the command would change nothing and say nothing: tell where tables are looked for.
  if (pairs.empty())
    shell->ShowUnicodeMessage(NoTableMessage(names, found[0], found[1]), AppName, MB_OK | MB_ICONINFORMATION);
  return pairs;
}

// The table commands: a table whose rule does not finish leaves the text as it was, and says so.
void ApplyTables(const PairList& pairs, bool reverse, Bytes* text) {
  PairsOutcome outcome = ApplyPairs(pairs, reverse, text, TableWorkAllowance);
  if (!outcome.Finished && Editor.ShellServices)
    Editor.ShellServices->ShowMessage(UnfinishedPairsMessage(pairs, outcome, reverse), AppName,
                                      MB_OK | MB_ICONINFORMATION);
}

// A selection that starts inside a line grows to whole lines: its start back to the line's first
// byte, its end forward to the end of its own line (before the break). One that starts at a
// line's first byte stays as it is.
CharRange WidenToLines(EditControl& edit, CharRange selection) {
  const int32_t lineStart = edit.LineIndex(edit.ExLineFromChar(selection.cpMin));
  if (selection.cpMin == lineStart) return selection;
  const int32_t endLineStart = edit.LineIndex(edit.ExLineFromChar(selection.cpMax));
  const int32_t endLineEnd = endLineStart + edit.LineLength(endLineStart);
  return {lineStart, std::max(selection.cpMax, endLineEnd)};
}

// RTF to plain text: the control's own reader where it has one; otherwise, or when it read
// nothing, the editor's reader. Either way the plain characters then go in as plain text, so that
// nothing of the rich formatting stays, shown in the mode's format: once, as the stream of them
// and the mode applied afterwards would leave it (nothing to undo, the caret first).
void ReplaceRtfWithPlainText(EditControl& edit, Bytes& rtf) {
  Bytes plain;
  if (std::optional<Bytes> read = edit.PlainTextOfRtf(rtf)) {
    plain = std::move(*read);
  } else {
    RtfToPlainText(rtf, &plain);
  }
  rtf = Bytes();  // the source is in the undo record, or nowhere
  DropZeroBytes(plain);
  ApplyCodePageReplacingText(plain);
  edit.EmptyUndoBuffer();
  edit.SetSel(0, 0);
}

// The from-to dialog's conversion with UTF-8 on one side, into *out: the block's bytes read as
// UTF-8 into the page secondStep (firstTable FromUtf8Table), or the bytes of the page firstTable
// as UTF-8. A block that is not UTF-8, or holds a character the page lacks, is said so in a box
// naming its line and stays as it was (false).
bool ConvertBlockUtf8(EditControl& edit, BytesView bytes, int firstTable, int secondStep, int32_t blockStart,
                      Bytes* out) {
  if (firstTable != FromUtf8Table) {
    EncodeFromPage(bytes, uint8_t(firstTable), UnicodeForm::Utf8, out);
    return true;
  }
  const uint8_t page = uint8_t(secondStep);
  const Decoded decoded = DecodeIntoPage(bytes, UnicodeForm::Utf8, page, true, out);
  if (!decoded.Stopped) return true;
  const int32_t line = edit.ExLineFromChar(blockStart + int32_t(decoded.Read)) + 1;
  std::string what;
  if (decoded.Malformed) {
    what = "байты, которые не читаются как UTF-8";
  } else {
    std::string shown;
    AppendUtf8(shown, decoded.Character);
    what = "символ «" + shown + "» (" + CodePointName(decoded.Character) + "), которого нет в кодировке " +
           CodePageDisplayNames[page];
  }
  if (Shell* shell = Editor.ShellServices)
    shell->ShowUnicodeMessage("Блок не переведён из UTF-8: в строке " + std::to_string(line) + " " + what + ".",
                              AppName, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The transformation of a block command on the block's bytes, with the block selected: takes the
// undo snapshot, streams the result in and sets the selection. False when the command changed
// nothing (not a block command, or command 34 on text that is not RTF).
bool TransformSelectedBlock(EditControl& edit, uint16_t command, int firstTable, int secondStep, bool whole,
                            CharRange start, CharRange block) {
  Bytes bytes = edit.GetSelText();
  const int32_t n = int32_t(bytes.size());
  Bytes out;
  if (command == ConvertDialogBlock && (firstTable == FromUtf8Table || secondStep == IntoUtf8Step)) {
    if (!ConvertBlockUtf8(edit, bytes, firstTable, secondStep, block.cpMin, &out)) return false;
    bytes = Bytes();
    const size_t records = Editor.UndoStore.size();
    TakeUndoSnapshot(ReplacedBlock, int32_t(std::min<size_t>(out.size(), INT32_MAX)));
    if (!StreamIntoSelection(out)) {
      Editor.UndoStore.resize(records);
      return false;
    }
    edit.ExSetSel(whole ? start : CharRange{block.cpMin, block.cpMin + int32_t(out.size())});
    return true;
  }
  switch (command) {
    case ConvertDialogBlock:
    case ToAnsiCommand:
    case ToOemCommand:
    case ToKoi8Command:
    case ForMailCommand:
      ConvertBlockBytes(bytes.data(), bytes.size(), firstTable, secondStep);
      DropZeroBytes(bytes);
      if (whole && command != ConvertDialogBlock) {
        const size_t records = Editor.UndoStore.size();
        TakeUndoSnapshot(WholeText, n);
        // The record was taken with the whole text selected; Undo puts back the caret the
        // user had.
        if (Editor.UndoStore.size() > records) {
          Editor.UndoStore.back().rangeStart = start.cpMin;
          Editor.UndoStore.back().rangeEnd = start.cpMax;
        }
        Editor.CodePageMode = command == ForMailCommand ? uint8_t(CodePageOem) : uint8_t(command - ToAnsiCommand);
        // The converted text goes in already shown in the new mode: the old one is not shown
        // in it first.
        if (!ApplyCodePageReplacingText(bytes)) {
          Editor.UndoStore.resize(records);
          return false;
        }
      } else {
        const size_t records = Editor.UndoStore.size();
        TakeUndoSnapshot(ReplacedBlock, int32_t(bytes.size()));
        if (!StreamIntoSelection(bytes)) {
          Editor.UndoStore.resize(records);
          return false;
        }
      }
      edit.ExSetSel(start);
      return true;
    case RtfCommand:
      if (!IsRtfText(bytes)) return false;
      {
        // The plain text is in before the mode's format goes over it: too late to stop.
        LongWork unstoppable(Editor.ShellServices, bytes.size(), false);
        TakeUndoSnapshot(WholeText, 0);
        ReplaceRtfWithPlainText(edit, bytes);
      }
      return true;
    case TranslitCommand:
      out = TransliterateBlock(bytes, CurrentMode());
      break;
    case EscapesCommand:
      out = DecodeEscapes(bytes);
      break;
    case LineBreaksCommand:
      out = CompleteLineBreaks(bytes);
      break;
    default:
      if (!IsFormatCommand(command)) return false;
      out = FormatParagraphs(FormatCommand(command), bytes, ReadFormatSettings());
      break;
  }
  bytes = Bytes();  // the old block is no longer needed while the new one goes in
  DropZeroBytes(out);
  const int32_t length = int32_t(std::min<size_t>(out.size(), INT32_MAX));
  const size_t records = Editor.UndoStore.size();
  TakeUndoSnapshot(ReplacedBlock, length);
  if (!StreamIntoSelection(out)) {
    Editor.UndoStore.resize(records);
    return false;
  }
  if (IsFormatCommand(command)) {
    // The caret goes to the start of the block; for the whole text, back where it was.
    const int32_t caret = whole ? start.cpMin : block.cpMin;
    edit.SetSel(caret, caret);
  } else {
    edit.SetSel(start.cpMin, start.cpMin + length);
  }
  return true;
}

}  // namespace

void TransformSelection(int code) {
  Editor.UntrackedChanges = true;
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  Shell* shell = Editor.ShellServices;

  PairList pairs;
  if (IsCaseLayoutCode(code)) {
    const CaseLayoutPreparation preparation = CaseLayoutPreparationFor(code);
    if (preparation.KeyboardLayout && shell) shell->ActivateKeyboardLayout(preparation.KeyboardLayout);
    if (preparation.SetsAnsiMode) {
      // Only the mode and the status bar: the font and the menu mark stay as they were.
      Editor.CodePageMode = CodePageAnsi;
      ShowCodePageInStatus();
    }
  } else if (code == MultiReplaceCode || code == ReverseMultiReplaceCode || code == ToTranslitCode ||
             code == FromTranslitCode) {
    pairs = LoadTablesFor(code);
  }
  if ((code == MultiReplaceCode || code == ReverseMultiReplaceCode) && SelectionLength() == 0) edit->SetSel(0, -1);

  Bytes text = GetSelectedText();
  switch (code) {
    case Koi8RetypeCode:
      RetypeKoi8Letters(text.data(), text.size());
      break;
    case MultiReplaceCode:
    case ToTranslitCode:
      ApplyTables(pairs, false, &text);
      break;
    case ReverseMultiReplaceCode:
    case FromTranslitCode:
      ApplyTables(pairs, true, &text);
      break;
    case StripHtmlCode:
    case StripHtmlKeepLinksCode:
      text = StripHtml(text, code == StripHtmlKeepLinksCode);
      break;
    case HtmlVisibleTextCode:
      text = HtmlVisibleText(text, CurrentMode(), false);
      break;
    default:
      // The case commands change the letters of the mode's page; the layout ones are Windows-1251.
      TransformCaseLayout(code, text, CurrentMode());  // leaves the text alone for code 14 and unknown codes
      break;
  }
  DropZeroBytes(text);
  // One step of undo: a command run on the wrong selection must not destroy text for good.
  if (!GoesInAsWhole(*edit, text.size())) {
    ReplaceSelectionAsOneStep(text);
    return;
  }
  // All of a long text: as ReplaceSelectionAsOneStep, but stoppable until the new text is whole.
  const size_t records = Editor.UndoStore.size();
  TakeUndoSnapshot(ReplacedBlock, int32_t(std::min<size_t>(text.size(), INT32_MAX)));
  if (!ReplaceWholeTextInMode(text, true)) {
    Editor.UndoStore.resize(records);
    return;
  }
  // The multi-level history holds the step; the control's own one goes, as a replacement that
  // cannot be undone by the control forgets it.
  if (Editor.MultiLevelUndo) edit->EmptyUndoBuffer();
  if (Editor.UndoStore.size() > records) {
    UndoRecord& record = Editor.UndoStore.back();
    record.rangeEnd = record.rangeStart + edit->GetTextLength();
  }
}

void TransformBlock(uint16_t command, int firstTable, int secondStep) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  edit->SetRedraw(false);
  const CharRange start = edit->ExGetSel();
  const int32_t top = edit->GetFirstVisibleLine();
  const bool whole = start.cpMin == start.cpMax;

  CharRange block = start;
  if (whole || command == RtfCommand) {
    block = {0, edit->GetTextLength()};
    edit->ExSetSel(block);
  } else if (IsFormatCommand(command)) {
    block = WidenToLines(*edit, start);
    edit->ExSetSel(block);
  }

  if (block.cpMax > block.cpMin) {
    bool changed = false;
    bool failed = false;
    try {
      changed = TransformSelectedBlock(*edit, command, firstTable, secondStep, whole, start, block);
    } catch (const std::bad_alloc&) {
      failed = true;  // the text and the mode stay as they were, the block still selected
    }
    // A command that found nothing to do leaves the selection as the user had it.
    if (!changed && !failed) edit->ExSetSel(start);
  }

  // The view stays still: back to the line it showed first, as far as the text reaches.
  const int32_t now = edit->GetFirstVisibleLine();
  if (now != top) edit->LineScroll(top - now);
  edit->SetRedraw(true);
  edit->InvalidateAll();
}

void SelectionConversionCommand(uint16_t command) {
  TransformSelection(command == RussianUkrainianCommand ? RussianUkrainianSwapCode
                                                        : int(command) - FirstSelectionCommand);
}

void BlockConversionCommand(uint16_t command) {
  const uint8_t mode = CurrentMode();
  switch (command) {
    case ToAnsiCommand:
    case ToOemCommand:
    case ToKoi8Command:
      TransformBlock(command, IntoOemTable[mode], OutOfOemTable[command - ToAnsiCommand]);
      break;
    case ForMailCommand:
      TransformBlock(command, IntoOemTable[mode], FidoStep);
      break;
    default:
      TransformBlock(command, NoTable, NoTable);
      break;
  }
}

void TwoKeyCodePageCommand(uint16_t command) {
  const int k = int(command) - FirstTwoKeyCommand;
  if (k < 0 || k >= CodePageModeCount) return;
  const int pending = Editor.PendingCodePage;
  if (pending < 0 || pending >= CodePageModeCount) {
    Editor.PendingCodePage = k;
    return;
  }
  Editor.PendingCodePage = -1;
  if (k == pending) {
    Editor.CodePageMode = uint8_t(k);
    ApplyCodePage();
  } else {
    TransformBlock(uint16_t(ToAnsiCommand + k), IntoOemTable[pending], OutOfOemTable[k]);
  }
}

void ForgetPendingCodePage() { Editor.PendingCodePage = -1; }

FormatSettings ReadFormatSettings() {
  FormatSettings settings;
  settings.IgnoreBreaks = ReadSettingInt(Setting::IGInFormatter) != 0;
  settings.FirstIndent = ReadSettingInt(Setting::FI);
  settings.LeftIndent = ReadSettingInt(Setting::LI);
  settings.RightMargin = ReadSettingInt(Setting::RI);
  return settings;
}
