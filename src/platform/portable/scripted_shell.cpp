#include "platform/portable/scripted_shell.h"

int ScriptedShell::ShowMessage(std::string_view text, std::string_view caption, uint32_t) {
  Record("MessageBox(" + std::string(caption) + "): " + std::string(text));
  if (MessageBoxAnswers.empty()) return IDOK;
  int answer = MessageBoxAnswers.front();
  MessageBoxAnswers.pop_front();
  return answer;
}

uint32_t ScriptedShell::LastErrorCode() {
  Record("LastErrorCode");
  return LastError;
}

std::string ScriptedShell::SystemMessageText(uint32_t code) {
  Record("SystemMessageText(" + std::to_string(code) + ")");
  auto found = SystemMessages.find(code);
  return found != SystemMessages.end() ? found->second : "error " + std::to_string(code);
}

bool ScriptedShell::ClipboardHasText() {
  Record("ClipboardHasText");
  return ClipboardText;
}

void ScriptedShell::ActivateKeyboardLayout(std::string_view name) {
  Record("ActivateKeyboardLayout(" + std::string(name) + ")");
}

// Reads are not recorded one by one: a text of input would flood the log.
int ScriptedShell::ReadStandardInputChar() {
  if (inputRead_ < StandardInput.size()) return static_cast<unsigned char>(StandardInput[inputRead_++]);
  if (StandardInputFails) {
    Record("ReadStandardInputChar: error");
    return -1;
  }
  Record("ReadStandardInputChar: end");
  return 26;
}

void ScriptedShell::OpenHelpIndex() { Record("OpenHelpIndex"); }
void ScriptedShell::ShowAbout() { Record("ShowAbout"); }
void ScriptedShell::CloseMainWindow() { Record("CloseMainWindow"); }

std::vector<std::string> ScriptedShell::CallsStartingWith(std::string_view prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : Calls)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) lines.push_back(line);
  return lines;
}
