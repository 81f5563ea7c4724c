/*
 * Turns raw start-up input into values the editor can use: the command line, the memory size, the
 * stored window placement and a few settings. The parsing and encoding functions work from their
 * arguments alone, while ReadStartupSettings fills Editor. ReadStoredPlacement chains
 * DecodePlacement, its own range checks and StartShowCommand, so a caller gets either a checked
 * record or false.
 */
#include "editor/commands/startup.h"

#include <algorithm>
#include <cstring>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/shell.h"

// The index i only moves forward and never passes line.size(), so the final substr is valid even
// when nothing is left. For `"C:\a b\t.exe" /p "x y.txt"` it yields Print true and Document `x
// y.txt`.
ParsedCommandLine ParseCommandLine(std::string_view line) {
  ParsedCommandLine parsed;
  size_t i = 0;
  // The program's own name: quoted up to the next quote, otherwise up to the first space.
  if (!line.empty() && line[0] == '"') {
    size_t close = line.find('"', 1);
    i = close == std::string_view::npos ? line.size() : close;
  } else {
    size_t space = line.find(' ');
    i = space == std::string_view::npos ? line.size() : space;
  }
  // Steps over the program name's closing quote, where i was left, and also the document's opening
  // quote; the later search for a quote therefore finds the closing one.
  auto skipQuotesAndSpaces = [&] {
    while (i < line.size() && (line[i] == '"' || line[i] == ' ')) ++i;
  };
  skipQuotesAndSpaces();
  // Only the first letter after the slash is tested, so "/print" counts too; the rest of the word
  // is skipped up to the next space.
  if (i + 1 < line.size() && line[i] == '/' && (line[i + 1] == 'p' || line[i + 1] == 'P')) {
    parsed.Print = true;
    size_t space = line.find(' ', i);
    i = space == std::string_view::npos ? line.size() : space;
    skipQuotesAndSpaces();
  }
  size_t quote = line.find('"', i);
  parsed.Document = std::string(line.substr(i, (quote == std::string_view::npos ? line.size() : quote) - i));
  return parsed;
}

uint32_t ComputeTextLimit(uint64_t totalPhysicalMemory) {
  uint64_t half = std::min<uint64_t>(totalPhysicalMemory / 2, 0x7FFFFFFF);
  // Setting the low 20 bits gives a floor of 1048575 and cannot exceed the cap, whose bits are all
  // set there. 1 GiB gives 0x20000000 | 0xFFFFF = 537919487.
  return uint32_t(half | 0xFFFFF);
}

bool DecidePlacementTracked(bool restorePlacement, int showCommand) {
  return restorePlacement && (showCommand == SW_SHOWDEFAULT_ || showCommand == SW_SHOWNORMAL_);
}

int StartShowCommand(int storedShowCommand) {
  constexpr int Maximized = 3;
  return storedShowCommand == Maximized ? Maximized : SW_SHOWNORMAL_;
}

static void PutInt(std::string& out, int32_t value) {
  uint32_t v = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char(v >> shift & 0xFF));
}

static int32_t GetInt(std::string_view bytes, size_t offset) {
  uint32_t v = 0;
  // The uint8_t cast stops a byte such as 0xFF from being sign-extended over the higher bytes. The
  // caller guarantees four bytes at offset.
  for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(bytes[offset + k])) << (8 * k);
  return int32_t(v);
}

std::string EncodePlacement(const WindowPlacementRecord& r) {
  std::string out;
  for (int32_t v : {r.Length, r.Flags, r.ShowCommand, r.MinX, r.MinY, r.MaxX, r.MaxY, r.Left, r.Top, r.Right,
                    r.Bottom})
    PutInt(out, v);
  return out;
}

bool DecodePlacement(std::string_view bytes, WindowPlacementRecord* r) {
  if (bytes.size() != WindowPlacementSize) return false;
  // The order must match the list in EncodePlacement, as the position alone identifies a field.
  int32_t* fields[] = {&r->Length, &r->Flags, &r->ShowCommand, &r->MinX,  &r->MinY,  &r->MaxX,
                       &r->MaxY,   &r->Left,  &r->Top,         &r->Right, &r->Bottom};
  for (size_t k = 0; k < 11; ++k) *fields[k] = GetInt(bytes, 4 * k);
  return true;
}

// *record is assigned only after every check has passed, so on false the caller's values are
// untouched.
bool ReadStoredPlacement(WindowPlacementRecord* record) {
  std::string bytes;
  WindowPlacementRecord stored;
  if (!ReadWindowPlacement(&bytes) || !DecodePlacement(bytes, &stored)) return false;
  if (stored.Length != int32_t(WindowPlacementSize)) return false;
  // Window coordinates beyond 16 bits are nothing a screen shows.
  auto onScreenScale = [](int32_t v) { return v >= -32768 && v <= 32767; };
  for (int32_t v :
       {stored.MinX, stored.MinY, stored.MaxX, stored.MaxY, stored.Left, stored.Top, stored.Right, stored.Bottom})
    if (!onScreenScale(v)) return false;
  if (stored.Right <= stored.Left || stored.Bottom <= stored.Top) return false;
  constexpr int32_t KnownFlags = 1 | 2 | 4;  // set minimised position, restore to maximised, asynchronous
  stored.Flags &= KnownFlags;
  stored.ShowCommand = StartShowCommand(stored.ShowCommand);
  *record = stored;
  return true;
}

void ReadStartupSettings() {
  Editor.WordWrap = uint32_t(ReadSettingInt(Setting::WW));
  Editor.MultiLevelUndo = ReadSettingInt(Setting::NO) == 0;
  // Depends on the line above: "NO" is inverted, so 0 gives multi-level undo and no untracked
  // changes.
  Editor.UntrackedChanges = !Editor.MultiLevelUndo;
  Editor.BigButtons = ReadSettingInt(Setting::BIG) != 0;
  Editor.RestorePlacement = ReadSettingInt(Setting::AU) != 0;
}

void ReportNoEditWindow() {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  static constexpr auto Cannot = AnsiBytes("Не удалось создать окно для текста.");
  std::string text(Cannot.View());
  // Read before anything else can change it.
  if (const uint32_t code = shell->LastErrorCode()) {
    std::string reason = shell->SystemMessageText(code);
    // System messages usually end in a line break, which would leave a blank line in the box.
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
      reason.pop_back();
    if (!reason.empty()) text += "\r\n" + reason;
  }
  shell->ShowMessage(text, AppName, MB_OK | MB_ICONSTOP);
}
