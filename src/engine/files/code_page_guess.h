// The guess of a loaded text's Cyrillic code page from byte counts over its beginning and, where
// they say ANSI, from its Russian letter pairs. Pure: the editor runs it on the first bytes of the
// text control, tavo2-cli on the first bytes of a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types.h"

// Only this many bytes of the beginning decide.
constexpr size_t CodePageSampleSize = 4092;

// Letters that are frequent in Windows-1251 and rare elsewhere: Щ Ъ т у ы ь ю я.
inline constexpr uint8_t AnsiMarkerBytes[8] = {0xD9, 0xDA, 0xF2, 0xF3, 0xFB, 0xFC, 0xFE, 0xFF};
// DOS 866 letters А Е И О У а е и к and the box drawing ░ ▒ ▓ ┤ ║ ┐.
inline constexpr uint8_t OemMarkerBytes[15] = {0x80, 0x85, 0x88, 0x8E, 0x93, 0xA0, 0xA5, 0xA8,
                                               0xAA, 0xB0, 0xB1, 0xB2, 0xB4, 0xBA, 0xBF};

struct CodePageCounts {
  uint32_t Ansi = 0, Oem = 0, Koi8 = 0;
};

// The three counts over the first CodePageSampleSize bytes of text. The KOI8-R count is of a
// byte below "a" followed by a capital and then a small KOI8-R letter; bytes past the sample
// read as 0. A0 counts for OEM only beside another DOS 866 letter: elsewhere it is the
// no-break space of Windows-1251.
CodePageCounts CountCodePageMarkers(BytesView text);

// The counts decide first: OEM when it beats ANSI; otherwise KOI8-R when that beats ANSI
// (ties go to ANSI). Where they say ANSI, the sample is read in each of the three code pages
// and KOI8-R or OEM is taken when that reading is clearly more Russian than the Windows-1251 one:
// by its letter pairs, or, in a short text (fewer than 32 bytes from 80 up), by its letter pairs,
// the letters its words begin and end with, their case and what it makes of the other bytes.
uint8_t DetectCodePage(BytesView text);

// The counts' decision alone (DetectCodePage without the letter pairs).
uint8_t DetectCodePageByMarkers(BytesView text);

// How Russian the first CodePageSampleSize bytes of text look when read in page (ANSI, OEM or
// KOI8-R; 0 for any other page): the sum of RussianLetterPairs over every two Russian letters
// that follow each other.
int32_t RussianPairScore(BytesView text, uint8_t page);
