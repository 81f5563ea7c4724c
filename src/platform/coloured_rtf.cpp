#include "platform/coloured_rtf.h"

#include <cstdint>
#include <cstdio>

namespace {

void AppendColour(std::string& out, ColorRef color) {
  char entry[48];
  std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", unsigned(color & 0xFF), unsigned((color >> 8) & 0xFF),
                unsigned((color >> 16) & 0xFF));
  out += entry;
}

// Plain ASCII letters stand as they are; the three characters of the syntax are escaped, and
// every other character, breaks and tabs included, goes as its code unit.
void AppendCharacter(std::string& out, char16_t c) {
  if (c == u'\\' || c == u'{' || c == u'}') {
    out += '\\';
    out += char(c);
  } else if (c >= 0x20 && c < 0x7F) {
    out += char(c);
  } else {
    out += "\\u";
    out += std::to_string(int(int16_t(c)));  // the reader takes a signed 16-bit number
    out += '?';
  }
}

}  // namespace

std::string ColouredRtf(std::u16string_view text, const std::vector<CharRange>& ranges, ColorRef restColor,
                        ColorRef rangeColor) {
  std::string out;
  out.reserve(text.size() + text.size() / 4 + ranges.size() * 10 + 256);
  // Rich text cannot name every font the control holds (a height of 0, a family without a face).
  out += "{\\rtf1\\ansi\\uc1{\\colortbl;";
  AppendColour(out, restColor);
  AppendColour(out, rangeColor);
  out += "}";
  out += "\\cf1 ";
  size_t at = 0;
  auto copy = [&](size_t end) {
    for (; at < end && at < text.size(); ++at) AppendCharacter(out, text[at]);
  };
  for (const CharRange& range : ranges) {
    if (range.cpMin < 0 || size_t(range.cpMin) < at || range.cpMax <= range.cpMin) continue;
    copy(size_t(range.cpMin));
    out += "\\cf2 ";
    copy(size_t(range.cpMax));
    out += "\\cf1 ";
  }
  copy(text.size());
  out += '}';
  return out;
}
