// Case changes and keyboard-layout retyping of Windows-1251 text: byte-for-byte rewrites, so
// the text keeps its length. Pure functions; switching the keyboard layout or the code-page
// mode is the caller's, told by CaseLayoutPreparationFor.
#pragma once

#include <cstddef>

#include "engine/codepages/code_page_tables.h"
#include "engine/types.h"

// The conversion codes of the selection frame that are case or layout rewrites.
enum : int {
  RussianUkrainianSwapCode = 0,
  UpperCaseCode = 1,
  LowerCaseCode = 2,
  SwapCaseCode = 3,
  EnglishToRussianCode = 4,
  RussianToEnglishCode = 5,
  BothWaysCode = 6,
  EnglishToUkrainianCode = 7,
  TitleCaseCode = 9,
  UkrainianIToLatinCode = 15,
};

// True for the codes above.
bool IsCaseLayoutCode(int code);

// The letters of every case command, in matching order: the 33 Russian letters, the 26 Latin
// letters, the Ukrainian і, є, ї, ґ, and the Belarusian ў and Serbian and Macedonian letters
// Windows-1251 holds. No other byte counts as a letter. In DOS 866 and KOI8-R the same letters
// where the page has both cases of one.
inline constexpr auto LowerLetters =
    AnsiBytes("ёйцукенгшщзхъфывапролджэячсмитьбюqwertyuiopasdfghjklzxcvbnmієїґўђѓљњќћџјѕ");
inline constexpr auto UpperLetters =
    AnsiBytes("ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮQWERTYUIOPASDFGHJKLZXCVBNMІЄЇҐЎЂЃЉЊЌЋЏЈЅ");
static_assert(LowerLetters.Size == 73 && UpperLetters.Size == 73);

// Keyboard layouts by the platform's layout names.
inline constexpr const char* RussianKeyboardLayout = "00000419";
inline constexpr const char* EnglishKeyboardLayout = "00000409";
inline constexpr const char* UkrainianKeyboardLayout = "00000422";

// What a code asks of the caller before it rewrites anything, whether or not text is selected.
struct CaseLayoutPreparation {
  const char* KeyboardLayout = nullptr;  // to be loaded and activated, or nullptr
  bool SetsAnsiMode = false;             // CodePageMode becomes ANSI and the status bar says so
};
CaseLayoutPreparation CaseLayoutPreparationFor(int code);

// The from and to strings a code retypes with (through RetypeCharacters, first match wins);
// empty for title case, which depends on the preceding byte, and for any other code.
struct RetypeList {
  BytesView From;
  BytesView To;
};
RetypeList CaseLayoutList(int code);

// The whole-byte map of a code's list, or nullptr for title case and any other code. The case
// codes (upper, lower, swapped) map the letters of `page` (ANSI, OEM or KOI8); the layout codes
// are Windows-1251 whatever the page.
const ByteMap* CaseLayoutByteMap(int code, uint8_t page = CodePageAnsi);

// Title case: a letter after a non-letter (or at the start, when atWordStart) becomes capital,
// every other letter small. Returns whether the byte after the text would start a word, so
// that a text may be rewritten in pieces.
bool TitleCase(char* text, size_t count, bool atWordStart = true, uint8_t page = CodePageAnsi);

// The rewrite of a code; false (text untouched) when the code is not a case or layout code.
bool TransformCaseLayout(int code, char* text, size_t count, uint8_t page = CodePageAnsi);
bool TransformCaseLayout(int code, Bytes& text, uint8_t page = CodePageAnsi);
