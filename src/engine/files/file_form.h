// The form of a file's bytes, besides the code page of its letters: the code page's own bytes,
// UTF-8 with or without its mark, or UTF-16 with its mark.
#pragma once

#include <cstdint>

#include "engine/codepages/unicode_text.h"
#include "engine/types.h"

enum class FileForm : uint8_t { CodePage, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// The form by the file's first bytes as they are on disk (zero bytes kept; the first
// CodePageSampleSize of them decide): a byte-order mark says UTF-8 or UTF-16; without one,
// UTF-8 when the sample is valid UTF-8 with at least one sequence of several bytes (one cut by
// the end of the sample counts as valid). Everything else, pure ASCII among it, is the code
// page's own bytes.
FileForm DetectFileForm(BytesView start);

// The Unicode form of a UTF file form (UTF-8 for the code page's own bytes, which have none).
UnicodeForm UnicodeFormOf(FileForm form);

// "UTF-8", "UTF-8 (BOM)", "UTF-16LE", "UTF-16BE"; empty for the code page's own bytes.
const char* FileFormName(FileForm form);

// A UTF-8 or UTF-16 file read as the bytes of one document code page: Windows-1251 when it holds
// every character, else DOS 866, else KOI8-R. Exact when WriteFileForm gives back the file's very
// bytes (its mark, its line breaks); otherwise the first character that stands in the way and
// its line: a malformed sequence (U+FFFD), or a character none of the three pages has.
struct FormReading {
  bool Exact = false;
  uint8_t Page = CodePageAnsi;
  Bytes Text;
  char32_t Problem = 0;
  size_t ProblemLine = 0;  // from 1
};
FormReading ReadFileForm(BytesView file, FileForm form);

// The text, bytes of page, as a file of the form (its mark first where the form has one).
Bytes WriteFileForm(BytesView text, uint8_t page, FileForm form);
