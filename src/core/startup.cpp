#include "core/startup.h"

#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "core/state.h"

// For "C:\t.exe" /p "b c.txt" with its quotes, i stops on the quote closing the program name, the
// skip passes it, the switch sets Print, and Document becomes b c.txt.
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
  auto skipQuotesAndSpaces = [&] {
    while (i < line.size() && (line[i] == '"' || line[i] == ' ')) ++i;
  };
  skipQuotesAndSpaces();
  if (i + 1 < line.size() && line[i] == '/' && (line[i + 1] == 'p' || line[i + 1] == 'P')) {
    parsed.Print = true;
    // Whatever follows the letter up to the next space is dropped with the switch.
    size_t space = line.find(' ', i);
    i = space == std::string_view::npos ? line.size() : space;
    skipQuotesAndSpaces();
  }
  size_t quote = line.find('"', i);
  parsed.Document = std::string(line.substr(i, (quote == std::string_view::npos ? line.size() : quote) - i));
  return parsed;
}

uint32_t ComputeTextLimit(uint64_t totalPhysicalMemory) {
  // The cap keeps the sign bit clear; setting the low 20 bits afterwards cannot pass it. 3 MiB
  // gives 0x180000, then 0x1FFFFF; 0 still gives 0xFFFFF.
  uint64_t half = std::min<uint64_t>(totalPhysicalMemory / 2, 0x7FFFFFFF);
  return uint32_t(half | 0xFFFFF);
}

bool DecidePlacementTracked(bool restorePlacement, int showCommand) {
  return restorePlacement && (showCommand == SW_SHOWDEFAULT_ || showCommand == SW_SHOWNORMAL_);
}

int StartShowCommand(int storedShowCommand) {
  switch (storedShowCommand) {
    case 2:   // minimised
    case 6:   // minimise
    case 7:   // minimised, not active
    case 11:  // forced minimise
      return SW_SHOWNORMAL_;
    default:
      return storedShowCommand;
  }
}

static void PutInt(std::string& out, int32_t value) {
  uint32_t v = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char(v >> shift & 0xFF));
}

static int32_t GetInt(std::string_view bytes, size_t offset) {
  uint32_t v = 0;
  // Without the uint8_t step a byte of 0x80 or more could sign-extend and overwrite the higher
  // bytes.
  for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(bytes[offset + k])) << (8 * k);
  return int32_t(v);
}

std::string EncodePlacement(const WindowPlacementRecord& r) {
  std::string out;
  // This order is the stored layout and must match the fields array in DecodePlacement: 11 values
  // of 4 bytes make 44.
  for (int32_t v : {r.Length, r.Flags, r.ShowCommand, r.MinX, r.MinY, r.MaxX, r.MaxY, r.Left, r.Top, r.Right,
                    r.Bottom})
    PutInt(out, v);
  return out;
}

bool DecodePlacement(std::string_view bytes, WindowPlacementRecord* r) {
  // GetInt checks no bounds; this test keeps its last read, bytes 40 to 43, inside the data.
  if (bytes.size() != WindowPlacementSize) return false;
  int32_t* fields[] = {&r->Length, &r->Flags, &r->ShowCommand, &r->MinX,  &r->MinY,  &r->MaxX,
                       &r->MaxY,   &r->Left,  &r->Top,         &r->Right, &r->Bottom};
  for (size_t k = 0; k < 11; ++k) *fields[k] = GetInt(bytes, 4 * k);
  return true;
}

void ReadStartupSettings() {
  Editor.WordWrap = uint32_t(ReadSettingInt(Setting::WW));
  Editor.MultiLevelUndo = ReadSettingInt(Setting::NO) == 0;
  // With one-step undo, DocumentChanged then relies on the control's modified flag alone.
  Editor.UntrackedChanges = !Editor.MultiLevelUndo;
  Editor.BigButtons = ReadSettingInt(Setting::BIG) != 0;
  Editor.RestorePlacement = ReadSettingInt(Setting::AU) != 0;
}
