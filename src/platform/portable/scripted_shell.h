// A Shell for tests: its answers are queued in advance and every call is recorded in order as
// one readable line, such as "MessageBox(TAVO2): text" or "ActivateKeyboardLayout(00000419)".
// To add a service: override it, Record() the call, answer from a public member or queue.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell.h"

class ScriptedShell : public Shell {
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

  // Answers. A message box with no queued answer answers IDOK.
  std::deque<int> MessageBoxAnswers;
  uint32_t LastError = 0;
  std::map<uint32_t, std::string> SystemMessages;  // an unknown code gives "error <code>"
  bool ClipboardText = false;
  // Standard input: the bytes still to be read, then end of input (26), or a read error (-1)
  // once they are used up when StandardInputFails is set.
  std::string StandardInput;
  bool StandardInputFails = false;
  // The active keyboard layout; loading one by name makes it the handle of that name's number
  // (so "00000419" gives 0x419).
  uintptr_t KeyboardLayout = 0x409;
  // The item the last radio mark was put on, 0 before any.
  uint16_t RadioMarkedItem = 0;
  std::string ProgramPath = "C:\\TAVO2\\tavo2.exe";
  std::map<std::string, std::string, std::less<>> Files;  // path -> bytes
  // Answers of the from-to dialog: {source, target} confirmed with "=>"; {-1, -1} or an empty
  // queue closes it without a choice.
  std::deque<std::pair<int, int>> ConvertDialogAnswers;

  // The calls so far, one line each.
  std::vector<std::string> Calls;
  // The lines that begin with prefix, in order.
  std::vector<std::string> CallsStartingWith(std::string_view prefix) const;

 protected:
  void Record(std::string line) { Calls.push_back(std::move(line)); }

 private:
  size_t inputRead_ = 0;
};
