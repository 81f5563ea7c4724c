#include "convert/cleanups.h"

#include <cstdint>

#include "convert/multi_replace.h"

bool HrefExtract(Bytes* tag) {
  Bytes upper(*tag);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  size_t href = upper.find("HREF");
  if (href == Bytes::npos) return false;
  Bytes address = tag->substr(href + 4);
  if (address.find('"', 1) != Bytes::npos) address.erase(0, address.find('"') + 1);
  if (size_t quote = address.find('"', 1); quote != Bytes::npos) address.resize(quote);
  address += ' ';
  tag->swap(address);
  return true;
}

namespace {

// The items of the list that are tags themselves (the line breaks) go before the tags are
// removed; the entities are decoded afterwards, in the text only, so that a decoded "<" is text.
bool IsTagItem(const HtmlReplacement& item) { return !item.Pattern.empty() && item.Pattern[0] == '<'; }

// Every replacement of the list shortens the text, so the restart rule always ends here and no
// bound of work applies.
constexpr size_t NoWorkBound = SIZE_MAX;

void DecodeEntities(Bytes* text, Bytes* scratch) {
  if (text->find('&') == Bytes::npos) return;  // every entity of the list starts with one
  for (const HtmlReplacement& item : HtmlReplacementList)
    if (!IsTagItem(item)) ReplaceOccurrences(item.Pattern, item.Replacement, true, text, scratch, NoWorkBound);
}

}  // namespace

Bytes StripHtml(BytesView text, bool keepLinks) {
  Bytes marked(text), scratch;
  for (const HtmlReplacement& item : HtmlReplacementList)
    if (IsTagItem(item)) ReplaceOccurrences(item.Pattern, item.Replacement, true, &marked, &scratch, NoWorkBound);

  const BytesView rest(marked);
  Bytes result, piece;
  result.reserve(rest.size());
  // A tag leaves a blank (or an address and a blank), and no entity holds a blank: decoding the
  // text between the tags piece by piece is decoding the text without its tags. Without links
  // that is the whole result at once; with links each piece, so that an address, decoded with its
  // tag, is not decoded twice.
  auto appendText = [&](BytesView bytes) {
    if (!keepLinks || bytes.find('&') == BytesView::npos) {
      result.append(bytes);
      return;
    }
    piece.assign(bytes);
    DecodeEntities(&piece, &scratch);
    result += piece;
  };
  size_t pos = 0;
  for (size_t open; (open = rest.find('<', pos)) != BytesView::npos;) {
    appendText(rest.substr(pos, open - pos));
    size_t close = rest.find('>', open + 1);
    size_t tagEnd = close == BytesView::npos ? rest.size() : close;
    Bytes tag;
    if (keepLinks) {
      tag.assign(rest.substr(open + 1, tagEnd - open - 1));
      DecodeEntities(&tag, &scratch);  // an address keeps its «&amp;» decoded, once
    }
    if (keepLinks && HrefExtract(&tag))
      result += tag;
    else
      result += ' ';
    pos = close == BytesView::npos ? rest.size() : close + 1;
  }
  appendText(rest.substr(pos));
  if (!keepLinks) DecodeEntities(&result, &scratch);
  return result;
}

namespace {
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

Bytes DecodeEscapes(BytesView text) {
  const size_t n = text.size();
  // Bytes past the end read as the block's terminating zero, which is no digit.
  auto at = [&](size_t i) -> uint8_t { return i < n ? static_cast<uint8_t>(text[i]) : 0; };
  Bytes out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    if (at(i) == '\\' && at(i + 1) == '\'') ++i;
    uint8_t c = at(i);
    int high = HexValue(at(i + 1)), low = HexValue(at(i + 2));
    if ((c == '=' || c == '\'') && high >= 0 && low >= 0) {
      out.push_back(static_cast<char>(high * 16 + low));
      i += 3;
    } else {
      out.push_back(static_cast<char>(c));
      i += 1;
    }
  }
  return out;
}

Bytes CompleteLineBreaks(BytesView text) {
  Bytes out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out.push_back('\n');
  }
  return out;
}
