// The byte editor (command 43): shows and changes single bytes of any file at a hexadecimal
// address. Every action opens the file for itself and closes it again, so the dialog always
// shows what is on disk and never holds the file. No undo, no backup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The chosen file, at most 260 characters; emptied each time the command starts.
extern std::string ByteEditPath;
inline constexpr size_t ByteEditPathMaxChars = 260;
inline constexpr size_t ByteEditTitleMaxChars = 245;
inline constexpr const char* ByteErrorText = "ERROR";
inline constexpr const char* ByteEditQuestion = "Are you sure?";

// Dialog resource 2.
inline constexpr int ByteEditDialogResource = 2;

// At most the first eight characters count, each a hexadecimal digit, the most significant
// first; characters after the eighth are ignored. An empty text is valid and gives 0.
struct HexNumber {
  uint32_t Value = 0;
  bool Valid = true;
};
HexNumber ParseHexNumber(std::string_view text);

// What the dialog shows after an action: the value field's new text, if any, and the state of
// "Применить".
struct ByteDialogUpdate {
  enum class Button : uint8_t { Keep, Enable, Disable };
  bool SetValue = false;
  std::string Value;
  Button Apply = Button::Keep;
  friend bool operator==(const ByteDialogUpdate&, const ByteDialogUpdate&) = default;
};

// Whenever the address field gets the focus or changes: the byte at the address as two
// upper-case hexadecimal digits and "Применить" enabled, or "ERROR" and the button disabled.
ByteDialogUpdate ShowByteAtAddress(std::string_view addressText);
// "Применить": after "Are you sure?" (owned by the dialog), the low 8 bits of the value are
// written at the address. A value that is invalid or equal to the byte on disk writes nothing
// and disables the button; a file that cannot be opened for writing, or an address it does not
// have, shows "ERROR".
ByteDialogUpdate ApplyByteChange(std::string_view addressText, std::string_view valueText, void* dialog);

// "Change byte: " and the file's title.
std::string ByteEditCaption(std::string_view title);

// Command 43: the file chosen in the editor's own open dialog, then the byte dialog on it.
void EditFileBytes(uint16_t command);
// The Win32 dialog (app/win32/byte_edit_dialog_win32.cpp), owned by `owner`; Win32Shell runs it.
void RunByteEditDialogBox(void* owner, std::string_view caption);
