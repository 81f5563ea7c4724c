/*
 * Most methods first add a line to Calls and then answer from public members that a test fills
 * beforehand. The message box and dialog queues lose one entry per answer, while the file and
 * message maps give the same answer each time. Keyboard and menu calls change state that can be
 * read back later. Standard input is consumed through a private index, so StandardInput itself
 * stays intact.
 */
#include "platform/portable/scripted_shell.h"

#include <cstdio>
#include <cstdlib>

#include "ui/convert_dialog.h"

namespace {

// The cast makes the argument match %llx whatever the width of uintptr_t.
std::string Hex(uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

int ScriptedShell::ShowMessage(std::string_view text, std::string_view caption, uint32_t) {
  Record("MessageBox(" + std::string(caption) + "): " + std::string(text));
  // The box is already recorded here, so one without a queued answer still shows in the log.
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
  // The name is read as hexadecimal; one that doesn't begin with a hexadecimal number gives 0. The
  // copy supplies the closing zero that strtoul needs and a string_view may lack.
  KeyboardLayout = std::strtoul(std::string(name).c_str(), nullptr, 16);
}

// Reading the layout is not recorded: it changes nothing.
uintptr_t ScriptedShell::CurrentKeyboardLayout() { return KeyboardLayout; }

void ScriptedShell::ActivateKeyboardLayoutHandle(uintptr_t layout) {
  Record("ActivateKeyboardLayoutHandle(" + Hex(layout) + ")");
  KeyboardLayout = layout;
}

void ScriptedShell::CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) {
  Record("CheckMenuRadioItem(" + std::to_string(first) + "," + std::to_string(last) + "," + std::to_string(checked) +
         ")");
  RadioMarkedItem = checked;
}

// Leaves no line in Calls, as CurrentKeyboardLayout does.
std::string ScriptedShell::ProgramFilePath() { return ProgramPath; }

bool ScriptedShell::ReadWholeFile(std::string_view path, std::string* bytes) {
  Record("ReadWholeFile(" + std::string(path) + ")");
  auto found = Files.find(path);
  // The path must match a key of Files byte for byte, case and slashes included; otherwise bytes
  // is left as it was.
  if (found == Files.end()) return false;
  *bytes = found->second;
  return true;
}

bool ScriptedShell::RunConvertDialog(ConvertDialogParams& params) {
  Record("ConvertDialog(" + std::to_string(params.Source) + "," + std::to_string(params.Target) + ")");
  if (ConvertDialogAnswers.empty()) return false;
  auto [source, target] = ConvertDialogAnswers.front();
  ConvertDialogAnswers.pop_front();
  // The entry is already used up here, so a queued {-1, -1} closes one dialog and the next call
  // takes the following pair. params keeps its values.
  if (source < 0 && target < 0) return false;
  params.Source = source;
  params.Target = target;
  return true;
}

// Reads are not recorded one by one: a text of input would flood the log.
int ScriptedShell::ReadStandardInputChar() {
  // The unsigned cast keeps byte 0xFF at 255, apart from the -1 of a read error.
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

// A line shorter than the prefix simply doesn't match, and an empty prefix returns every line.
std::vector<std::string> ScriptedShell::CallsStartingWith(std::string_view prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : Calls)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) lines.push_back(line);
  return lines;
}
