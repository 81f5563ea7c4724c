#include "engine/convert/cleanups.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/convert/multi_replace.h"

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

Bytes StripHtmlByPasses(BytesView text, bool keepLinks) {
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

inline uint8_t Folded(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b;
}

// Whether `text` holds `capitals` at `at`, with a-z of the text taken as capitals.
bool FoldedAt(BytesView text, size_t at, BytesView capitals) {
  if (text.size() - at < capitals.size()) return false;
  for (size_t i = 0; i < capitals.size(); ++i)
    if (Folded(text[at + i]) != static_cast<uint8_t>(capitals[i])) return false;
  return true;
}

// The next position of byte c from `from` on (the size when none), found by the library's
// vectorised search.
size_t NextByte(BytesView text, size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? size_t(static_cast<const char*>(hit) - text.data()) : text.size();
}

// The entity decoding of the list at the "&" at `at`, as the passes in list order give it:
// «&QUOT;» and «&NBSP;» alone; «&AMP;» with every «AMP;» right after it (each decoded "&"
// forms the next one), and the "&" so left may still form «&LT;» or «&GT;», which come later in
// the list. Appends the decoded bytes and returns the position after the entity.
size_t DecodeEntityAt(BytesView text, size_t at, Bytes* out) {
  size_t next = at + 1;
  if (FoldedAt(text, next, "QUOT;")) return out->push_back('"'), next + 5;
  if (FoldedAt(text, next, "NBSP;")) return out->push_back(' '), next + 5;
  while (FoldedAt(text, next, "AMP;")) next += 4;
  if (FoldedAt(text, next, "LT;")) return out->push_back('<'), next + 3;
  if (FoldedAt(text, next, "GT;")) return out->push_back('>'), next + 3;
  out->push_back('&');
  return next;
}

bool HoldsFolded(BytesView text, BytesView capitals) {
  for (size_t at = 0; at + capitals.size() <= text.size(); ++at)
    if (FoldedAt(text, at, capitals)) return true;
  return false;
}

// What HrefExtract makes of a tag that holds «HREF», appended to out without a copy of the tag.
void AppendLinkAddress(BytesView tag, Bytes* out) {
  size_t href = 0;
  while (!FoldedAt(tag, href, "HREF")) ++href;
  BytesView address = tag.substr(href + 4);
  if (address.find('"', 1) != BytesView::npos) address.remove_prefix(address.find('"') + 1);
  if (size_t quote = address.find('"', 1); quote != BytesView::npos) address = address.substr(0, quote);
  out->append(address);
  out->push_back(' ');
}

// Text without tags, its entities decoded, appended to out: runs between "&"s go in bulk.
void AppendDecoded(BytesView text, Bytes* out) {
  for (size_t pos = 0; pos < text.size();) {
    size_t amp = NextByte(text, pos, '&');
    out->append(text.substr(pos, amp - pos));
    if (amp == text.size()) break;
    pos = DecodeEntityAt(text, amp, out);
  }
}

}  // namespace

// The same result as the passes in one scan: the positions of the next "<" and "&" are found
// by vectorised search and kept until passed, the text between is copied in bulk. The
// line-break tags never overlap one another, and no replacement of the list forms a tag or an
// entity across the text around it, except the runs of «<BR>» before a line break (all of them
// go) and the chains of «&AMP;» (see DecodeEntityAt). A tag with a "<" inside it (where a
// line-break tag may hide) is rare: the input then goes by the passes.
Bytes StripHtml(BytesView text, bool keepLinks) {
  Bytes out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t pos = 0, nextOpen = NextByte(text, 0, '<'), nextAmp = NextByte(text, 0, '&');
  Bytes tag;
  while (pos < n) {
    if (nextOpen < pos) nextOpen = NextByte(text, pos, '<');
    if (nextAmp < pos) nextAmp = NextByte(text, pos, '&');
    const size_t stop = std::min(nextOpen, nextAmp);
    out.append(text.substr(pos, stop - pos));
    if (stop == n) break;
    if (stop == nextAmp) {
      pos = DecodeEntityAt(text, stop, &out);
      continue;
    }
    if (FoldedAt(text, stop, "<BR>")) {
      size_t end = stop, count = 0;
      for (; FoldedAt(text, end, "<BR>"); end += 4) ++count;
      if (!FoldedAt(text, end, "\r\n"))
        for (size_t i = 0; i < count; ++i) out.append("\r\n");
      pos = end;
      continue;
    }
    if (FoldedAt(text, stop, "<HR>")) {
      out.append("\r\n");
      pos = stop + 4;
      continue;
    }
    const size_t close = NextByte(text, stop + 1, '>');
    const BytesView inside = text.substr(stop + 1, close - stop - 1);
    if (std::memchr(inside.data(), '<', inside.size())) return StripHtmlByPasses(text, keepLinks);
    // An entity decodes to one byte that is no letter, so the decoded tag holds «HREF» exactly
    // when the tag does: only a link's tag is decoded.
    if (keepLinks && HoldsFolded(inside, "HREF")) {
      tag.clear();
      AppendDecoded(inside, &tag);
      AppendLinkAddress(tag, &out);
    } else {
      out += ' ';
    }
    pos = close == n ? n : close + 1;
  }
  return out;
}

namespace {
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// The bytes where something may happen, "=" and "'", are found by vectorised search and the
// runs between them copied in bulk. A backslash is never a digit, so one right before an
// apostrophe is always the last byte of such a run, and is taken back from the output there.
Bytes DecodeEscapes(BytesView text) {
  const size_t n = text.size();
  // Bytes past the end read as the block's terminating zero, which is no digit.
  auto at = [&](size_t i) -> uint8_t { return i < n ? static_cast<uint8_t>(text[i]) : 0; };
  Bytes out;
  out.reserve(n);
  size_t nextEquals = NextByte(text, 0, '='), nextQuote = NextByte(text, 0, '\'');
  for (size_t pos = 0; pos < n;) {
    if (nextEquals < pos) nextEquals = NextByte(text, pos, '=');
    if (nextQuote < pos) nextQuote = NextByte(text, pos, '\'');
    const size_t i = std::min(nextEquals, nextQuote);
    out.append(text.substr(pos, i - pos));
    if (i == n) break;
    if (text[i] == '\'' && i > pos && text[i - 1] == '\\') out.pop_back();
    int high = HexValue(at(i + 1)), low = HexValue(at(i + 2));
    if (high >= 0 && low >= 0) {
      out.push_back(static_cast<char>(high * 16 + low));
      pos = i + 3;
    } else {
      out.push_back(text[i]);
      pos = i + 1;
    }
  }
  return out;
}

Bytes CompleteLineBreaks(BytesView text) {
  Bytes out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t pos = 0; pos < text.size();) {
    const size_t cr = NextByte(text, pos, '\r');
    if (cr == text.size()) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, cr + 1 - pos));
    if (cr + 1 == text.size() || text[cr + 1] != '\n') out.push_back('\n');
    pos = cr + 1;
  }
  return out;
}
