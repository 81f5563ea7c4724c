#include "editor/tools/byte_edit.h"

#include <cstdio>

#include "editor/state/state.h"
#include "engine/files/path_names.h"
#include "platform/shell.h"

std::string ByteEditPath;

namespace {

ByteDialogUpdate ShowError(ByteDialogUpdate::Button apply) { return {true, ByteErrorText, apply}; }

std::string TwoHexDigits(int byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", unsigned(byte) & 0xFF);
  return text;
}

}  // namespace

HexNumber ParseHexNumber(std::string_view text) {
  HexNumber number;
  for (size_t i = 0; i < text.size() && i < 8; ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return {0, false};
    number.Value = (number.Value << 4) | uint32_t(digit);
  }
  return number;
}

ByteDialogUpdate ShowByteAtAddress(std::string_view addressText) {
  Shell* shell = Editor.ShellServices;
  HexNumber address = ParseHexNumber(addressText);
  FileByte found;
  if (!shell || !shell->ReadFileByte(ByteEditPath, address.Valid ? address.Value : 0, false, &found) ||
      !address.Valid || found.Byte < 0)
    return ShowError(ByteDialogUpdate::Button::Disable);
  return {true, TwoHexDigits(found.Byte), ByteDialogUpdate::Button::Enable};
}

ByteDialogUpdate ApplyByteChange(std::string_view addressText, std::string_view valueText, void* dialog) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return {};
  HexNumber address = ParseHexNumber(addressText);
  FileByte found;
  if (!shell->ReadFileByte(ByteEditPath, address.Valid ? address.Value : 0, true, &found) || !address.Valid ||
      found.Byte < 0)
    return ShowError(ByteDialogUpdate::Button::Keep);
  HexNumber value = ParseHexNumber(valueText);
  if (!value.Valid || int(value.Value & 0xFF) == found.Byte) return {false, {}, ByteDialogUpdate::Button::Disable};
  if (shell->ShowMessageOver(dialog, ByteEditQuestion, AppName, MB_YESNO | MB_ICONQUESTION) == IDYES)
    shell->WriteFileByte(ByteEditPath, address.Value, uint8_t(value.Value & 0xFF));
  return {};
}

std::string ByteEditCaption(std::string_view title) {
  // The title is UTF-8: cut by characters, never inside one.
  return "Change byte: " + FirstCharacters(title, ByteEditTitleMaxChars);
}

void EditFileBytes(uint16_t) {
  Shell* shell = Editor.ShellServices;
  ByteEditPath.clear();
  if (!shell) return;
  std::string path;
  if (!shell->ChooseByteEditFile(&path)) return;
  // The dialog holds at most ByteEditPathMaxChars characters; the UTF-8 path may have more bytes.
  ByteEditPath = path;
  shell->RunByteEditDialog(ByteEditPath, ByteEditCaption(shell->FileTitleOf(ByteEditPath, ByteEditTitleMaxChars)));
}
