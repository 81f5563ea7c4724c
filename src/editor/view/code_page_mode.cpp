#include "editor/view/code_page_mode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t FirstModeCommand = 16;  // 16 ANSI, 17 OEM, 18 KOI8-R
constexpr uint16_t LargerCommand = 49;
constexpr uint16_t SmallerCommand = 50;
constexpr int32_t SizeStep = 20;  // one point, in twips
constexpr int32_t LargestSize = 520;
constexpr int32_t SmallestSize = 80;

uint8_t CurrentMode() { return Editor.CodePageMode < CodePageModeCount ? Editor.CodePageMode : uint8_t(CodePageAnsi); }

}  // namespace

namespace {


void ReportNoMemory() { ReportSystemError(NotEnoughMemory); }

// With a text, the whole text is replaced by it as it is shown in the mode (one undo step of
// the control's, the document modified); without, the same bytes are shown in the mode. A long
// text goes in as a whole, after its bytes were all taken in: Escape can stop that with nothing
// changed, and the mode then goes back to the control's. False when it was stopped.
bool ShowCodePage(const BytesView* replacement) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return true;
  const uint8_t mode = CurrentMode();
  const bool modified = edit->GetModify();
  const CharFormat format = CodePageCharFormat(mode);
  Shell* shell = Editor.ShellServices;
  const uintptr_t layout = shell ? shell->CurrentKeyboardLayout() : 0;
  Bytes bytes;
  BytesView text;
  if (replacement) {
    text = *replacement;
  } else {
    bytes = edit->GetTextRange({0, -1});
    text = bytes;
  }
  // A long text is built in a window beside the one that holds it (so that Escape can leave it
  // as it was): both hold it for a while. Where there is no memory for both, it is switched in
  // its own window, as a short one is (without progress or Escape: the window that goes frees
  // its memory first); where not even for that, the control would fail part-way and take the
  // program down with it.
  bool beside = text.size() >= LongWorkText;
  if (beside && !edit->HasRoomFor(text, mode, false)) {
    beside = false;
    if (!edit->HasRoomFor(text, mode, true)) {
      Editor.CodePageMode = edit->GetCodePage();
      ReportNoMemory();
      return false;
    }
  }
  if (!beside) {
    if (replacement)
      edit->ReplaceShownInCodePage(mode, format, text);
    else
      // The control re-reads the same bytes in the mode's code page (no byte changes) and
      // shows them in the mode's format; the whole text is left selected.
      edit->ShowInCodePage(mode, format);
  } else {
    LongWork work(shell, text.size(), true);
    MemoryStream stream;
    stream.Buffer = const_cast<char*>(text.data());
    stream.Count = int32_t(std::min<size_t>(text.size(), INT32_MAX));
    stream.Work = &work;
    const bool stopped = StreamWholeFromMemory(stream, mode, format, replacement != nullptr) < 0;
    if (shell) shell->ActivateKeyboardLayoutHandle(layout);
    if (stopped) {
      Editor.CodePageMode = edit->GetCodePage();
      return false;
    }
    if (!replacement) edit->SetSel(0, -1);
  }
  // A format that names a character set may have switched the keyboard layout.
  if (shell) shell->ActivateKeyboardLayoutHandle(layout);
  if (!replacement) {
    edit->EmptyUndoBuffer();
    // A change of font never makes the document modified.
    edit->SetModify(modified);
  }
  ShowCodePageMark();
  return true;
}

}  // namespace

void ShowCodePageMark() {
  if (Shell* shell = Editor.ShellServices)
    shell->CheckMenuRadioItem(FirstModeCommand, FirstModeCommand + 2, uint16_t(FirstModeCommand + CurrentMode()));
  ShowCodePageInStatus();
}

bool ApplyCodePageFormat() { return ShowCodePage(nullptr); }

bool ApplyCodePageReplacingText(BytesView text) { return ShowCodePage(&text); }

bool ApplyCodePage() {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return true;
  edit->SetRedraw(false);
  const int32_t top = edit->GetFirstVisibleLine();
  const CharRange selection = edit->ExGetSel();
  const bool applied = ApplyCodePageFormat();
  edit->ExSetSel(selection);
  // Selecting the whole text and back moves the view; it goes back to the line it showed, in
  // whichever direction it moved (as far as the text still reaches).
  const int32_t now = edit->GetFirstVisibleLine();
  if (now != top) edit->LineScroll(top - now);
  edit->SetRedraw(true);
  edit->InvalidateAll();
  return applied;
}

void CodePageModeCommand(uint16_t command) {
  const int mode = int(command) - FirstModeCommand;
  if (mode < 0 || mode >= CodePageModeCount) return;
  Editor.CodePageMode = uint8_t(mode);
  ApplyCodePage();
}

void FontSizeCommand(uint16_t command) {
  const char* name = PerCodePageSetting(SizeGroup, CurrentMode());
  const int32_t height = ReadSettingInt(name, Setting::SizeInDialogs);
  if (command == LargerCommand) {
    if (height >= LargestSize) return;
    WriteSettingInt(name, height + SizeStep);
  } else if (command == SmallerCommand) {
    if (height <= SmallestSize) return;
    WriteSettingInt(name, height - SizeStep);
  } else {
    return;
  }
  // Stopped by Escape, the text keeps its size, and so does the setting.
  if (!ApplyCodePage()) WriteSettingInt(name, height);
}
