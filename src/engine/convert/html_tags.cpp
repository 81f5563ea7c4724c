/*
 * Pairs brackets in one forward pass, ignoring quotes, so a ">" inside an attribute value ends the
 * range.
 */
#include "engine/convert/html_tags.h"

std::vector<CharRange> HtmlTagRanges(std::string_view text) {
  std::vector<CharRange> ranges;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != '<') continue;
    size_t start = i;
    while (++i < n) {
      if (text[i] == '>') {
        ranges.push_back({int32_t(start), int32_t(i + 1)});
        break;
      }
      // In "a<b<i>" start moves from 1 to 3, giving [3, 6).
      if (text[i] == '<') start = i;
    }
  }
  return ranges;
}
