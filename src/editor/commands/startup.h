// The platform-free decisions of start-up and shutdown: the command line, the text limit,
// whether the window placement is kept, and the placement record stored as "DEF".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* InitialCaption = "[NoName]  -  TAVO2.962 UMO";

struct ParsedCommandLine {
  bool Print = false;    // "/p" or "/P": print once the document is open
  std::string Document;  // empty when none is named
};

// The whole command line: the program's own name (possibly quoted), then optionally the print
// switch, then the document name up to the first double quote or the end; spaces belong to it.
ParsedCommandLine ParseCommandLine(std::string_view line);

// (total physical memory / 2) | 0xFFFFF, kept within the signed 32-bit positions of the text.
uint32_t ComputeTextLimit(uint64_t totalPhysicalMemory);

constexpr int SW_SHOWNORMAL_ = 1;
constexpr int SW_SHOWDEFAULT_ = 10;
// The placement is restored and saved only for a normal or default start.
bool DecidePlacementTracked(bool restorePlacement, int showCommand);
// A stored show command to start with: a maximised window starts maximised, every other one
// (minimised, hidden, or a number that means nothing) normal, so the window never opens out of
// sight.
int StartShowCommand(int storedShowCommand);

// The 44-byte little-endian record of the window placement.
struct WindowPlacementRecord {
  int32_t Length = 44;
  int32_t Flags = 0;
  int32_t ShowCommand = 1;
  int32_t MinX = 0, MinY = 0;
  int32_t MaxX = 0, MaxY = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
std::string EncodePlacement(const WindowPlacementRecord& record);
bool DecodePlacement(std::string_view bytes, WindowPlacementRecord* record);

// The stored placement "DEF" as start-up may apply it: a record of 44 bytes that says so, whose
// points lie within the coordinates of a screen and whose normal rectangle has a width and a
// height; its show command as StartShowCommand makes it and only the flags the platform knows.
// False when there is no such record: the window then opens at the default place.
bool ReadStoredPlacement(WindowPlacementRecord* record);

// Reads the settings that start-up keeps in the editor state: "WW", "NO" (and with it
// UntrackedChanges), "BIG", "AU".
void ReadStartupSettings();

// Without its text control the editor cannot be used: a box captioned "TAVO2" says so, with the
// platform's reason when it gives one, and the editor ends with NoEditWindowExitCode.
constexpr int NoEditWindowExitCode = 255;
void ReportNoEditWindow();
