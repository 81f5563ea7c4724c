// The services a flow asks of the desktop. The Win32 implementation talks to the platform;
// ScriptedShell (tests) answers from a queue filled in advance and records every call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Message box styles and answers, as the platform numbers them (windows.h, where it is
// included, defines the same names as macros with the same values).
#ifndef MB_OK
constexpr uint32_t MB_OK = 0x0;
#endif
#ifndef MB_OKCANCEL
constexpr uint32_t MB_OKCANCEL = 0x1;
#endif
#ifndef MB_YESNOCANCEL
constexpr uint32_t MB_YESNOCANCEL = 0x3;
#endif
#ifndef MB_YESNO
constexpr uint32_t MB_YESNO = 0x4;
#endif
#ifndef MB_ICONSTOP
constexpr uint32_t MB_ICONSTOP = 0x10;
#endif
#ifndef MB_ICONQUESTION
constexpr uint32_t MB_ICONQUESTION = 0x20;
#endif
#ifndef MB_ICONEXCLAMATION
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
#endif
#ifndef MB_ICONINFORMATION
constexpr uint32_t MB_ICONINFORMATION = 0x40;
#endif
#ifndef IDOK
constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
constexpr int IDCANCEL = 2;
#endif
#ifndef IDYES
constexpr int IDYES = 6;
#endif
#ifndef IDNO
constexpr int IDNO = 7;
#endif

struct ConvertDialogParams;  // ui/convert_dialog.h

class Shell {
 public:
  virtual ~Shell() = default;

  // A message box owned by the main window; returns the answer (IDOK, IDYES, ...).
  virtual int ShowMessage(std::string_view text, std::string_view caption, uint32_t style) = 0;
  // The platform's last error code and its message text (at most 255 characters).
  virtual uint32_t LastErrorCode() = 0;
  virtual std::string SystemMessageText(uint32_t code) = 0;

  // Clipboard.
  virtual bool ClipboardHasText() = 0;

  // Keyboard layouts: load and activate a layout by its eight-digit name ("00000419").
  virtual void ActivateKeyboardLayout(std::string_view name) = 0;
  // The thread's active layout as an opaque handle, and activating one again by that handle:
  // a format change that names a character set may switch the layout, and the user's is kept.
  virtual uintptr_t CurrentKeyboardLayout() = 0;
  virtual void ActivateKeyboardLayoutHandle(uintptr_t layout) = 0;

  // The radio mark of the main menu among the items first to last (by command number), on one.
  virtual void CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) = 0;

  // The program file's full path; the bytes of a whole file (false when it cannot be read).
  virtual std::string ProgramFilePath() = 0;
  virtual bool ReadWholeFile(std::string_view path, std::string* bytes) = 0;

  // The from-to conversion dialog (dialog resource 8), owned by the main window: true when the
  // user confirmed with "=>", params then holding the chosen pages.
  virtual bool RunConvertDialog(ConvertDialogParams& params) = 0;

  // Standard input, one byte at a time: the byte, 26 at the end of the input, -1 on an error.
  virtual int ReadStandardInputChar() = 0;

  // Help viewer at the index of the help file, and the About box.
  virtual void OpenHelpIndex() = 0;
  virtual void ShowAbout() = 0;

  // Asks the main window to close (the closing asks to save first).
  virtual void CloseMainWindow() = 0;
};
