// The Unicode reading of the five Cyrillic code pages: for every byte 128-255 the UTF-16
// character it stands for, and the way back. Bytes below 128 are ASCII in all five.
//
// The tables follow the published mappings: Windows-1251 and DOS 866 as the platform defines
// them, KOI8-R as registered for mail, ISO 8859-5, and Mac Cyrillic as the platform's code page
// 10007 reads it (0xA2 cent sign, 0xB6 partial differential, 0xFF currency sign; glibc's
// MS-MAC-CYRILLIC differs at 0xB6, where it reads the later Mac byte ґ).
// Windows-1251 leaves 0x98 unassigned; the platform reads it as U+0098 and so do we, so that
// every byte has a character and comes back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

// The character of `byte` in `codePage` (CodePageAnsi ... CodePageMac). An unknown code page
// reads as Windows-1251.
char16_t ByteToUnicode(uint8_t codePage, uint8_t byte);

// The byte that stands for `character` in `codePage`, or -1 when the code page has none.
int UnicodeToByte(uint8_t codePage, char16_t character);

// The UTF-16 reading of a whole byte text.
std::u16string BytesToUnicode(uint8_t codePage, BytesView bytes);

// Unicode letter case of the Cyrillic and Latin letters these code pages hold: the lower-case
// partner of an upper-case letter (A-Z, U+0410-042F, U+0400-040F, U+0490), else the character.
char16_t CyrillicLatinLower(char16_t character);

// Whether `byte` of `codePage` reads as a letter or a digit in Unicode (the superscript two
// counts as a digit, as the platform's finder counts it).
bool IsLetterOrDigitByte(uint8_t codePage, uint8_t byte);
