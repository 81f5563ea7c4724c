// Shared types of the editor: byte texts, positions, code pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A document text: bytes in the document's code page, never Unicode. Breaks are 13, 10.
using Bytes = std::string;
using BytesView = std::string_view;

// Code pages. Only Ansi, Oem and Koi8 can be the document's mode.
enum : uint8_t {
  CodePageAnsi = 0,  // Windows-1251
  CodePageOem = 1,   // DOS 866
  CodePageKoi8 = 2,  // KOI8-R
  CodePageIso = 3,   // ISO 8859-5
  CodePageMac = 4,   // Mac Cyrillic
};
constexpr int CodePageCount = 5;
constexpr int CodePageModeCount = 3;

// Display names, also the first five entries of the per-code-page settings table.
inline constexpr const char* CodePageDisplayNames[CodePageCount] = {"ANSI (1251)", "OEM (866)", "KOI8 R",
                                                                    "ISO", "MAC"};
// The platform's code page number for each code page.
inline constexpr unsigned PlatformCodePages[CodePageCount] = {1251, 866, 20866, 28595, 10007};
// Character set given to the font of each mode: Russian, OEM, default.
inline constexpr uint8_t DefaultCharsets[CodePageModeCount] = {204, 255, 1};

// A selection or range (CHARRANGE): byte positions, start <= end; an end of -1 means the end of the text.
struct CharRange {
  int32_t cpMin = 0;
  int32_t cpMax = 0;
  friend bool operator==(const CharRange&, const CharRange&) = default;
};

// Colour reference 00BBGGRR.
using ColorRef = uint32_t;
