#include "engine/codepages/utf8.h"

#include <cstdint>
#include <cstdio>

// One code point from the front of the text; malformed input gives U+FFFD and one byte.
char32_t NextUtf8CodePoint(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const size_t i = *at;
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    *at = i + 1;
    return lead;
  }
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (lead >= 0xF5) length = 0;
  if (length == 0 || i + length > text.size()) {
    *at = i + 1;
    return 0xFFFD;
  }
  char32_t code = lead & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      *at = i + 1;
      return 0xFFFD;
    }
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    *at = i + 1;
    return 0xFFFD;
  }
  *at = i + length;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}


std::string CodePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
  return name;
}
