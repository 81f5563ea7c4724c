#include "editor/commands/edit_host.h"

#include <memory>
#include <new>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "editor/view/code_page_mode.h"
#include "editor/view/status_bar.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

EditWindowHooks EditWindowLifecycle;

namespace {

constexpr uint16_t WordWrapItem = 25;

// The style, its setting and the menu check move together.
void SetWordWrap(uint32_t style) {
  Editor.WordWrap = style;
  if (Shell* shell = Editor.ShellServices) shell->CheckMenuItem(WordWrapItem, style == WordWrapAtEdge);
  WriteSettingInt(Setting::WW.Name, int32_t(style));
}

bool CreateAndPlace() {
  if (!EditWindowLifecycle.Create || !EditWindowLifecycle.Create() || !Editor.EditWindow) return false;
  if (EditWindowLifecycle.LayOut) EditWindowLifecycle.LayOut();
  return true;
}

}  // namespace

void ConfigureEditWindow(ColorRef systemWindowColor) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  edit->ExLimitText(Editor.TextLimit);
  edit->SetBkgndColor(ShownBackgroundColor(systemWindowColor));
  ApplyCodePage();
  Editor.OverwriteMode = false;
  ShowInsertModeInStatus();
  Editor.ShownSelection.cpMin = -1;
  ShowCaretPositionInStatus();
}

void ToggleWordWrap() {
  EditControl* edit = Editor.EditWindow;
  if (!edit || !EditWindowLifecycle.Create || !EditWindowLifecycle.Destroy) return;
  const int32_t length = edit->GetTextLength();
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(length) + 2]());
  if (!buffer) return;
  const CharRange selection = edit->ExGetSel();
  const bool modified = edit->GetModify();
  // Long work over both the text read out and the text put in, in pieces, so that the bar moves
  // while the new control lays it out. It cannot be stopped: the old control goes in between.
  LongWork work(Editor.ShellServices, 2 * uint64_t(length), false);
  MemoryStream stream;
  stream.Buffer = buffer.get();
  stream.Work = &work;
  StreamOutToMemory(stream);
  // Without word wrap a long line may hold a tab the control never places.
  if (Editor.WordWrap == WordWrapAtEdge &&
      !LinesCanBeLaidOut(BytesView(buffer.get(), size_t(stream.Count)), edit->GetCodePage(), false,
                         "Перенос слов не выключен"))
    return;

  EditWindowLifecycle.Destroy();
  Editor.EditWindow = nullptr;
  const uint32_t oldStyle = Editor.WordWrap;
  SetWordWrap(oldStyle == WordWrapAtEdge ? WordWrapNone : WordWrapAtEdge);
  if (!CreateAndPlace()) {
    SetWordWrap(oldStyle);
    if (!CreateAndPlace()) return;
  }
  edit = Editor.EditWindow;
  stream.WorkDoneBefore = uint64_t(stream.Count);
  const uint8_t mode = edit->GetCodePage();
  if (StreamWholeFromMemory(stream, mode, CodePageCharFormat(mode), false) < 0) {
    // The new style has no room for the text (the user has been told): the old one had.
    EditWindowLifecycle.Destroy();
    Editor.EditWindow = nullptr;
    SetWordWrap(oldStyle);
    if (!CreateAndPlace()) return;
    edit = Editor.EditWindow;
    stream.Work = nullptr;
    StreamInFromMemory(stream, SF_TEXT);
  }
  edit->ExSetSel(selection);
  edit->SetModify(modified);
  Editor.ShownSelection.cpMin = -1;
  ShowCaretPositionInStatus();
}

void WordWrapCommand(uint16_t) { ToggleWordWrap(); }
