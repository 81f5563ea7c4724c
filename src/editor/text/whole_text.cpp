#include "editor/text/whole_text.h"

#include <algorithm>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "platform/shell.h"

namespace {

constexpr uint8_t ModernFamily = 48;  // FF_MODERN | DEFAULT_PITCH
constexpr uint32_t NotEnoughMemory = 8;  // the platform's error code for a failed allocation

}  // namespace

CharFormat CodePageCharFormat(uint8_t mode) {
  if (mode >= CodePageModeCount) mode = CodePageAnsi;
  CharFormat format;
  format.Mask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
  format.Effects =
      uint32_t(ReadSettingInt(PerCodePageSetting(EffGroup, mode), Setting::EffDefault)) & (CFE_BOLD | CFE_ITALIC);
  format.Height = ReadSettingInt(PerCodePageSetting(SizeGroup, mode), Setting::SizeWhenApplied);
  format.Offset = 0;
  format.TextColor = ShownTextColor(WindowColor());
  format.CharSet = uint8_t(ReadSettingInt(PerCodePageSetting(SetGroup, mode), SetDefaults[mode]) & 0xFF);
  ReadSettingString(PerCodePageSetting(FontGroup, mode), format.FaceName, sizeof format.FaceName);
  format.PitchAndFamily = format.FaceName[0] == '\0' ? ModernFamily : 0;
  return format;
}

bool ReplaceWholeTextInMode(BytesView bytes, bool undoable, bool roomKnown) {
  EditControl& edit = *Editor.EditWindow;
  // The new text is built in a window beside the old one, which keeps its memory until the new
  // one is whole; a control that runs out part-way may never come back.
  if (!roomKnown && !edit.HasRoomFor(bytes, edit.GetCodePage(), false)) {
    if (Shell* shell = Editor.ShellServices) {
      std::string text = shell->SystemMessageText(NotEnoughMemory);
      if (text.size() > 255) text.resize(255);
      shell->ShowMessage(text, AppName, MB_OK | MB_ICONINFORMATION);
    }
    return false;
  }
  LongWork work(Editor.ShellServices, bytes.size(), true);
  MemoryStream stream;
  stream.Buffer = const_cast<char*>(bytes.data());
  stream.Count = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
  stream.Work = &work;
  const uint8_t mode = edit.GetCodePage();
  if (StreamWholeFromMemory(stream, mode, CodePageCharFormat(mode), undoable) < 0) return false;
  if (!undoable) edit.SetModify(true);
  return true;
}
