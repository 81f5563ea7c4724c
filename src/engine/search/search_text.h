// The byte-level helpers of find and replace: hexadecimal patterns, the code-page conversions
// between what the dialog shows (Windows-1251) and the document's bytes, the word offered in the
// combo box, and the history rotation. Pure functions, no platform call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/types.h"

// Longest search pattern and replacement, in bytes (the buffers hold one more for the zero).
inline constexpr size_t SearchPatternMaxBytes = 35;
inline constexpr size_t ReplaceTextMaxBytes = 32;
// ParseHexPattern stops after this many bytes.
inline constexpr size_t HexPatternMaxBytes = 32;
// The dialog's fields and the history entries are read up to this many characters.
inline constexpr size_t SearchFieldMaxChars = 96;
// The word under the caret is cut to this many bytes.
inline constexpr int32_t CaretWordMaxBytes = 32;
inline constexpr size_t SearchHistoryCount = 10;

// Text of a hexadecimal field to bytes, two characters a byte: each hexadecimal digit of a pair
// shifts the byte left by four bits and adds itself, any other character only takes its place in
// the pair; a last lone character makes a byte of its own. At most 32 bytes; the first zero byte
// ends the pattern. "41 42" gives 41, 04, 02.
Bytes ParseHexPattern(std::string_view text);

// A pattern or replacement typed in the dialog (Windows-1251) in the document's code page:
// bytes below 0x80 unchanged, OEM through the Windows-1251-to-866 table, KOI8-R through 866.
Bytes DialogTextToDocument(BytesView typed, uint8_t codePageMode);

// The word under the caret as the combo box shows it: only the bytes above 0x20 of the first 96,
// in Windows-1251 (OEM through the 866 table, KOI8-R through 866 and then to 1251).
Bytes CaretWordForDialog(BytesView word, uint8_t codePageMode);

// The history after text t was searched for: t moves to the top; an equal entry (exact
// comparison) or the first empty one is where the entries above it move down by one; with no
// such place the oldest entry falls out. Entries are in the order "0" to "9".
using SearchHistoryList = std::array<std::string, SearchHistoryCount>;
void PushSearchHistory(SearchHistoryList& history, std::string_view t);
