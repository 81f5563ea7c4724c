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
  uintptr_t CurrentKeyboardLayout() override;
  void ActivateKeyboardLayoutHandle(uintptr_t layout) override;
  void CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) override;
  std::string ProgramFilePath() override;
  bool ReadWholeFile(std::string_view path, std::string* bytes) override;
  bool RunConvertDialog(ConvertDialogParams& params) override;
  int ReadStandardInputChar() override;
  void OpenHelpIndex() override;
  void ShowAbout() override;
  void CloseMainWindow() override;
};

// The help page, beside the program file.
inline constexpr const char* HelpFileName = "TAVO2.htm";
