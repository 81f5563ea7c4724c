// The Shell on the platform. Message boxes and the About box are owned by Editor.MainWindow.
#pragma once

#include "platform/shell.h"

class Win32Shell : public Shell {
 public:
  int ShowMessage(std::string_view text, std::string_view caption, uint32_t style) override;
  uint32_t LastErrorCode() override;
  std::string SystemMessageText(uint32_t code) override;
  bool ClipboardHasText() override;
  void ActivateKeyboardLayout(std::string_view name) override;
  int ReadStandardInputChar() override;
  void OpenHelpIndex() override;
  void ShowAbout() override;
  void CloseMainWindow() override;
};

// The help page, beside the program file.
inline constexpr const char* HelpFileName = "TAVO2.htm";
