#include "convert/cleanups.h"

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

Bytes StripHtml(BytesView text, bool keepLinks) {
  Bytes decoded(text), scratch;
  for (const HtmlReplacement& item : HtmlReplacementList)
    ReplaceOccurrences(item.Pattern, item.Replacement, true, &decoded, &scratch);

  const BytesView rest(decoded);
  Bytes result;
  result.reserve(rest.size());
  size_t pos = 0;
  for (size_t open; (open = rest.find('<', pos)) != BytesView::npos;) {
    result.append(rest.substr(pos, open - pos));
    size_t close = rest.find('>', open + 1);
    size_t tagEnd = close == BytesView::npos ? rest.size() : close;
    Bytes tag;
    if (keepLinks) tag.assign(rest.substr(open + 1, tagEnd - open - 1));
    if (keepLinks && HrefExtract(&tag))
      result += tag;
    else
      result += ' ';
    pos = close == BytesView::npos ? rest.size() : close + 1;
  }
  result.append(rest.substr(pos));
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
