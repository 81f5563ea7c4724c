/*
 * Prepares what the search dialog exchanges with the document: patterns go into the document's
 * bytes, the caret word comes back for display, and searched texts are kept in a most-recent-first
 * list.
 */
#include "engine/search/search_text.h"

#include "engine/codepages/code_page_tables.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Bytes ParseHexPattern(std::string_view text) {
  Bytes bytes;
  size_t i = 0;
  while (i < text.size() && bytes.size() < HexPatternMaxBytes) {
    unsigned value = 0;
    for (int k = 0; k < 2 && i < text.size(); ++k, ++i) {
      int digit = HexDigitValue(text[i]);
      if (digit >= 0) value = (value << 4) | unsigned(digit);
    }
    // A pair without any hexadecimal digit is zero as well, so "41zz42" yields only 41.
    if (value == 0) break;  // a zero byte ends the pattern
    bytes.push_back(char(value & 0xFF));
  }
  return bytes;
}

Bytes DialogTextToDocument(BytesView typed, uint8_t codePageMode) {
  Bytes bytes(typed);
  // An ANSI document takes the typed bytes as they are; a round trip through 866 would change
  // the characters 866 lacks.
  if (codePageMode == CodePageOem || codePageMode == CodePageKoi8) ConvertCodePage(bytes, CodePageAnsi, codePageMode);
  return bytes;
}

Bytes CaretWordForDialog(BytesView word, uint8_t codePageMode) {
  Bytes kept;
  // The limit counts bytes read, including the ones dropped.
  for (size_t i = 0; i < word.size() && i < SearchFieldMaxChars; ++i)
    if (uint8_t(word[i]) > 0x20) kept.push_back(word[i]);
  if (codePageMode == CodePageOem || codePageMode == CodePageKoi8) ConvertCodePage(kept, codePageMode, CodePageAnsi);
  return kept;
}

void PushSearchHistory(SearchHistoryList& history, std::string_view t) {
  // Stays at the last slot when neither an equal nor an empty entry is found, so the oldest is
  // overwritten.
  size_t k = SearchHistoryCount - 1;
  for (size_t i = 0; i < SearchHistoryCount; ++i) {
    if (history[i].empty() || history[i] == t) {
      k = i;
      break;
    }
  }
  // Runs downward so that each entry is copied before it is overwritten: pushing c onto a, b, c
  // gives c, a, b.
  for (size_t j = k; j > 0; --j) history[j] = history[j - 1];
  history[0] = std::string(t);
}
