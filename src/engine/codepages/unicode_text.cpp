#include "engine/codepages/unicode_text.h"

#include <array>
#include <cstring>
#include <memory>

#include "engine/codepages/unicode_tables.h"

namespace {

constexpr int16_t None = -1;

// For every UTF-16 unit, its byte in each page or None: built once, 128 KB a page.
struct ReverseTables {
  std::array<std::unique_ptr<int16_t[]>, CodePageCount> Page;
  ReverseTables() {
    for (int page = 0; page < CodePageCount; ++page) {
      Page[size_t(page)] = std::make_unique<int16_t[]>(0x10000);
      int16_t* table = Page[size_t(page)].get();
      for (size_t c = 0; c < 0x10000; ++c) table[c] = None;
      for (int b = 0; b < 256; ++b) table[ByteToUnicode(uint8_t(page), uint8_t(b))] = int16_t(b);
    }
  }
};

const int16_t* ReverseTable(uint8_t page) {
  static const ReverseTables tables;
  return tables.Page[page < CodePageCount ? size_t(page) : size_t(CodePageAnsi)].get();
}

// A byte's character as UTF-8, at most three bytes.
struct Utf8Of {
  uint8_t Length;
  char Bytes[3];
};
struct ForwardTables {
  std::array<std::array<Utf8Of, 256>, CodePageCount> Utf8;
  std::array<std::array<char16_t, 256>, CodePageCount> Unit;
  ForwardTables() {
    for (int page = 0; page < CodePageCount; ++page)
      for (int b = 0; b < 256; ++b) {
        const char16_t c = ByteToUnicode(uint8_t(page), uint8_t(b));
        Unit[size_t(page)][size_t(b)] = c;
        Utf8Of& u = Utf8[size_t(page)][size_t(b)];
        if (c < 0x80) {
          u = {1, {char(c), 0, 0}};
        } else if (c < 0x800) {
          u = {2, {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F)), 0}};
        } else {
          u = {3, {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))}};
        }
      }
  }
};

const ForwardTables& Forward() {
  static const ForwardTables tables;
  return tables;
}

// Eight bytes at once: whether all are ASCII.
bool AllAscii8(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// The length a lead byte promises and whether the second byte is allowed after it (which rules
// out overlong forms, surrogates and values past U+10FFFF); 0 for a byte no sequence begins with.
size_t SequenceLength(uint8_t lead) {
  return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}
bool SecondAllowed(uint8_t lead, uint8_t second) {
  if ((second & 0xC0) != 0x80) return false;
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

Decoded DecodeUtf8(BytesView in, const int16_t* table, bool last, char* out, size_t* written) {
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  char* w = out;
  size_t i = 0;
  Decoded result;
  while (i < n) {
    if (i + 8 <= n && AllAscii8(p + i)) {
      std::memcpy(w, p + i, 8);
      w += 8;
      i += 8;
      continue;
    }
    const uint8_t lead = p[i];
    if (lead < 0x80) {
      *w++ = char(lead);
      ++i;
      continue;
    }
    const size_t length = SequenceLength(lead);
    bool malformed = length == 0;
    bool cut = false;
    char32_t code = 0;
    if (!malformed) {
      // Each byte there is must be right before a cut sequence may wait for the next piece.
      code = lead & (0x7F >> length);
      for (size_t k = 1; k < length && !malformed; ++k) {
        if (i + k >= n) {
          cut = true;
          break;
        }
        const uint8_t next = p[i + k];
        if (k == 1 ? !SecondAllowed(lead, next) : (next & 0xC0) != 0x80) malformed = true;
        code = code << 6 | (next & 0x3F);
      }
    }
    if (cut && !malformed && !last) break;
    if (cut || malformed) {
      result.Stopped = result.Malformed = true;
      result.Character = 0xFFFD;
      break;
    }
    const int16_t byte = code <= 0xFFFF ? table[code] : None;
    if (byte == None) {
      result.Stopped = true;
      result.Character = code;
      break;
    }
    *w++ = char(byte);
    i += length;
  }
  result.Read = i;
  *written = size_t(w - out);
  return result;
}

Decoded DecodeUtf16(BytesView in, bool little, const int16_t* table, bool last, char* out, size_t* written) {
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  const auto unit = [&](size_t i) -> char32_t { return little ? char32_t(p[i] | p[i + 1] << 8) : char32_t(p[i] << 8 | p[i + 1]); };
  char* w = out;
  size_t i = 0;
  Decoded result;
  while (i < n) {
    if (i + 2 > n) {
      if (!last) break;
      result.Stopped = result.Malformed = true;  // half a unit at the end
      result.Character = 0xFFFD;
      break;
    }
    char32_t code = unit(i);
    size_t length = 2;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 4 > n && !last) break;
      if (i + 4 <= n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        length = 4;
      } else {
        code = 0xFFFD;
        result.Malformed = true;
      }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      code = 0xFFFD;
      result.Malformed = true;
    }
    const int16_t byte = result.Malformed || code > 0xFFFF ? None : table[code];
    if (byte == None) {
      result.Stopped = true;
      result.Character = code;
      break;
    }
    *w++ = char(byte);
    i += length;
  }
  result.Read = i;
  *written = size_t(w - out);
  return result;
}

}  // namespace

int PageByteOf(uint8_t page, char32_t character) {
  return character <= 0xFFFF ? ReverseTable(page)[character] : -1;
}

Decoded DecodeIntoPage(BytesView in, UnicodeForm form, uint8_t page, bool last, Bytes* out) {
  // Never more bytes out than in: one a character.
  const size_t before = out->size();
  out->resize(before + in.size());
  size_t written = 0;
  const int16_t* table = ReverseTable(page);
  const Decoded result = form == UnicodeForm::Utf8
                             ? DecodeUtf8(in, table, last, out->data() + before, &written)
                             : DecodeUtf16(in, form == UnicodeForm::Utf16LE, table, last, out->data() + before, &written);
  out->resize(before + written);
  return result;
}

void EncodeFromPage(BytesView in, uint8_t page, UnicodeForm form, Bytes* out) {
  const ForwardTables& tables = Forward();
  const size_t row = page < CodePageCount ? size_t(page) : size_t(CodePageAnsi);
  const size_t before = out->size();
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  if (form == UnicodeForm::Utf8) {
    out->resize(before + n * 3);
    char* w = out->data() + before;
    const auto& utf8 = tables.Utf8[row];
    for (size_t i = 0; i < n;) {
      if (i + 8 <= n && AllAscii8(p + i)) {
        std::memcpy(w, p + i, 8);
        w += 8;
        i += 8;
        continue;
      }
      const Utf8Of& u = utf8[p[i++]];
      std::memcpy(w, u.Bytes, 3);
      w += u.Length;
    }
    out->resize(size_t(w - out->data()));
    return;
  }
  out->resize(before + n * 2);
  char* w = out->data() + before;
  const auto& units = tables.Unit[row];
  const bool little = form == UnicodeForm::Utf16LE;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = units[p[i]];
    w[little ? 0 : 1] = char(c & 0xFF);
    w[little ? 1 : 0] = char(c >> 8);
    w += 2;
  }
}
