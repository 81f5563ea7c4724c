// Text between the bytes of a code page and UTF-8 or UTF-16, a piece at a time, at the speed of
// a copy for the ASCII that most text is made of.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types.h"

enum class UnicodeForm : uint8_t { Utf8, Utf16LE, Utf16BE };

// How far a decoding went. Stopped: at Read stands a character the page lacks (Character) or a
// malformed sequence (Malformed; Character is then U+FFFD); nothing of it was written.
struct Decoded {
  size_t Read = 0;
  bool Stopped = false;
  bool Malformed = false;
  char32_t Character = 0;
};

// The characters of `in` (no byte-order mark) as bytes of `page`, appended to *out. A sequence
// cut by the end of `in` is left unread when more is to come (!last) and is malformed otherwise.
// UTF-8 is the standard's: overlong forms, surrogates and values past U+10FFFF are malformed.
Decoded DecodeIntoPage(BytesView in, UnicodeForm form, uint8_t page, bool last, Bytes* out);

// The bytes of `page` as characters of the form (no mark), appended to *out. Every byte of every
// page has its character, so this cannot fail.
void EncodeFromPage(BytesView in, uint8_t page, UnicodeForm form, Bytes* out);

// The widest registers the conversions may use, in bytes: 32, 16, or 8 for none; the processor
// may have fewer. Tests narrow it to reach each way.
extern int UnicodeRegisterWidth;

// How many line feeds (byte 10, in every page and in UTF-8) the text holds.
size_t CountLineFeeds(BytesView text);

// The byte that stands for `character` in `page`, or -1; a table look-up.
int PageByteOf(uint8_t page, char32_t character);
