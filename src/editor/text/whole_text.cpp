/*
 * Replaces the control's whole text in one stoppable step, after checking that its lines can be
 * laid out and that there is room for it. The checks come first and tell the user themselves, so a
 * caller that gets false has only to give up. The character format is rebuilt from the stored
 * settings at each replacement, so a changed font or colour takes effect with the next one.
 */
#include "editor/text/whole_text.h"

#include <algorithm>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "platform/shell.h"

namespace {

constexpr uint8_t ModernFamily = 48;  // FF_MODERN | DEFAULT_PITCH

// 52428800 as «52 428 800», the groups apart by a no-break space.
std::string Grouped(uint64_t number) {
  std::string digits = std::to_string(number), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is left: 52428800 gets one before
    // its third digit (6 left) and its sixth (3 left). The test of i keeps 428800 from starting
    // with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += "\xC2\xA0";
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

CharFormat CodePageCharFormat(uint8_t mode) {
  // The mode indexes SetDefaults and the setting names below, so an unknown one must be replaced
  // before either is used.
  if (mode >= CodePageModeCount) mode = CodePageAnsi;
  CharFormat format;
  // Bold and italic stay in the mask even when Effects lacks them: that is what turns them off in
  // the control.
  format.Mask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
  format.Effects =
      uint32_t(ReadSettingInt(PerCodePageSetting(EffGroup, mode), Setting::EffDefault)) & (CFE_BOLD | CFE_ITALIC);
  format.Height = ReadSettingInt(PerCodePageSetting(SizeGroup, mode), Setting::SizeWhenApplied);
  format.Offset = 0;
  format.TextColor = ShownTextColor(WindowColor());
  format.CharSet = uint8_t(ReadSettingInt(PerCodePageSetting(SetGroup, mode), SetDefaults[mode]) & 0xFF);
  ReadSettingString(PerCodePageSetting(FontGroup, mode), format.FaceName, sizeof format.FaceName);
  // Depends on the read just above, which leaves an empty name when the setting is missing or too
  // long for FaceName.
  format.PitchAndFamily = format.FaceName[0] == '\0' ? ModernFamily : 0;
  return format;
}

std::string LineBeyondMessage(const LineBeyond& beyond, bool wrapHelps, std::string_view leftUndone) {
  const std::string line = std::to_string(beyond.Line);
  const uint64_t n = beyond.Characters;
  // Russian number agreement: 1, 21 and 101 take the singular, 11 and 111 do not; 2 to 4 and 22
  // take the "few" form, 12 to 14 do not. The tab message needs no "few" form, as its preposition
  // puts 2 to 4 in the same form as 5.
  const bool one = n % 10 == 1 && n % 100 != 11;
  const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
  std::string text = std::string(leftUndone);
  if (beyond.Tab)
    text += ": в строке " + line + " знак табуляции стоит после " + Grouped(n) + (one ? " символа" : " символов") +
            ", а так далеко от начала строки окно правки без переноса слов его не расставит (зависнет).";
  else
    text += ": строка " + line + " длиной " + Grouped(n) + (one ? " символ" : few ? " символа" : " символов") +
            " слишком длинна: окно правки раскладывало бы её по экрану минуты, не отвечая.";
  text += wrapHelps ? " С переносом слов строка покажется: включите «Перенос слов» (Ctrl+W) и повторите."
                    : " Разбейте её на строки покороче.";
  return text;
}

bool LinesCanBeLaidOut(BytesView text, uint8_t mode, bool wrapped, std::string_view leftUndone) {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return true;
  const LineBeyond beyond = edit->LineBeyondLayout(text, mode, wrapped);
  if (beyond.Line == 0) return true;
  // Advice to turn word wrap on is for a user who has it off.
  const bool wrapHelps =
      !wrapped && Editor.WordWrap != WordWrapAtEdge && edit->LineBeyondLayout(text, mode, true).Line == 0;
  // Without a shell the refusal still stands, only unannounced.
  if (Shell* shell = Editor.ShellServices)
    shell->ShowUnicodeMessage(LineBeyondMessage(beyond, wrapHelps, leftUndone), AppName, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool LinesCanBeLaidOut(BytesView text, uint8_t mode, std::string_view leftUndone) {
  return LinesCanBeLaidOut(text, mode, Editor.WordWrap == WordWrapAtEdge, leftUndone);
}

bool ReplaceWholeTextInMode(BytesView bytes, bool undoable, bool roomKnown, std::string_view leftUndone) {
  EditControl& edit = *Editor.EditWindow;
  if (!LinesCanBeLaidOut(bytes, edit.GetCodePage(), leftUndone)) return false;
  // The new text is built in a window beside the old one, which keeps its memory until the new
  // one is whole; a control that runs out part-way may never come back.
  if (!roomKnown && !edit.HasRoomFor(bytes, edit.GetCodePage(), false)) {
    // Both refusals come before the LongWork is made, so time spent in their boxes does not count
    // towards showing the progress bar.
    ReportSystemError(NotEnoughMemory);
    return false;
  }
  LongWork work(Editor.ShellServices, bytes.size(), true);
  MemoryStream stream;
  // The cast is sound because streaming in only reads from Buffer.
  stream.Buffer = const_cast<char*>(bytes.data());
  stream.Count = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
  stream.Work = &work;
  const uint8_t mode = edit.GetCodePage();
  // A negative result leaves the old text in place, and any message was already shown, so nothing
  // is reported again.
  if (StreamWholeFromMemory(stream, mode, CodePageCharFormat(mode), undoable) < 0) return false;
  // DocumentChanged starts from this flag and would otherwise miss the replacement.
  if (!undoable) edit.SetModify(true);
  return true;
}
