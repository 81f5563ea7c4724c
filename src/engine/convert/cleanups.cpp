#include "engine/convert/cleanups.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/convert/html_reader.h"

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

inline uint8_t Folded(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b;
}

// Whether `text` holds `capitals` at `at`, with a-z of the text taken as capitals.
bool FoldedAt(BytesView text, size_t at, BytesView capitals) {
  if (at > text.size() || text.size() - at < capitals.size()) return false;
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

// The next of two bytes from a position on, for a scan that only moves forward: each is found
// by NextByte and kept until the scan has passed it, so every occurrence is searched for once.
class NextOfTwo {
 public:
  NextOfTwo(BytesView text, char a, char b)
      : text_(text), a_(a), b_(b), nextA_(NextByte(text, 0, a)), nextB_(NextByte(text, 0, b)) {}
  // The first position at or after pos holding either byte; the size when none does.
  size_t From(size_t pos) {
    if (nextA_ < pos) nextA_ = NextByte(text_, pos, a_);
    if (nextB_ < pos) nextB_ = NextByte(text_, pos, b_);
    return std::min(nextA_, nextB_);
  }

 private:
  BytesView text_;
  char a_, b_;
  size_t nextA_, nextB_;
};

bool HoldsFolded(BytesView text, BytesView capitals) {
  for (size_t at = 0; at + capitals.size() <= text.size(); ++at)
    if (FoldedAt(text, at, capitals)) return true;
  return false;
}

// The entity of the list at the "&" at `at`, decoded once: what it stands for is appended, and
// the position after it returned; without one the "&" is appended as it is.
size_t DecodeListEntityAt(BytesView text, size_t at, Bytes* out) {
  const uint8_t first = at + 1 < text.size() ? Folded(text[at + 1]) : 0;
  if (first == 'Q' || first == 'N' || first == 'A' || first == 'L' || first == 'G')  // the list's, at a glance
    for (const HtmlReplacement& item : HtmlReplacementList)
      if (item.Pattern[0] == '&' && FoldedAt(text, at, item.Pattern)) {
        out->append(item.Replacement);
        return at + item.Pattern.size();
      }
  out->push_back('&');
  return at + 1;
}

// Text without tags, the list's entities decoded, appended to out: runs between "&"s go in bulk.
void AppendDecoded(BytesView text, Bytes* out) {
  for (size_t pos = 0; pos < text.size();) {
    size_t amp = NextByte(text, pos, '&');
    out->append(text.substr(pos, amp - pos));
    if (amp == text.size()) break;
    pos = DecodeListEntityAt(text, amp, out);
  }
}

// The same with every character reference of HTML that `page` can hold.
void AppendReferences(BytesView text, uint8_t page, bool inAttribute, Bytes* out) {
  for (size_t pos = 0; pos < text.size();) {
    size_t amp = NextByte(text, pos, '&');
    out->append(text.substr(pos, amp - pos));
    if (amp == text.size()) break;
    pos = DecodeHtmlReference(text, amp, page, inAttribute, out);
    if (pos == amp) out->push_back('&'), ++pos;
  }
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

// The bytes of a markup between its "<" and its last byte, the ">".
BytesView Inside(BytesView text, size_t open, const HtmlMarkup& markup) {
  return text.substr(open + 1, markup.End - open - 2);
}

bool NameIs(BytesView name, BytesView lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (static_cast<uint8_t>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] | 0x20 : name[i]) !=
        static_cast<uint8_t>(lower[i]))
      return false;
  return true;
}

// The elements whose text a browser does not show.
bool IsRawTextElement(const HtmlMarkup& markup) {
  return markup.Kind == HtmlMarkupKind::StartTag && (NameIs(markup.Name, "script") || NameIs(markup.Name, "style"));
}

// The tags a browser shows as a line break: <br> (and </br>, which it reads the same) and <hr>.
bool IsLineBreakTag(const HtmlMarkup& markup) {
  return (markup.Kind != HtmlMarkupKind::EndTag && NameIs(markup.Name, "hr")) || NameIs(markup.Name, "br");
}

// The tags of words and parts of words (bold, a link, a font, ...): a browser sets their text
// in the line with what is around it, so they leave nothing between the letters.
bool IsWordTag(BytesView name) {
  static constexpr BytesView names[] = {
      "a",  "abbr", "acronym", "b",    "bdi",    "bdo",    "big",  "blink", "cite", "code", "data", "del", "dfn",
      "em", "font", "i",       "ins",  "kbd",    "label",  "mark", "nobr",  "q",    "rp",   "rt",   "rtc", "ruby",
      "s",  "samp", "small",   "span", "strike", "strong", "sub",  "sup",   "time", "tt",   "u",    "var", "wbr",
  };
  if (name.size() > 7) return false;
  for (BytesView candidate : names)
    if (NameIs(name, candidate)) return true;
  return false;
}

}  // namespace

// The same rules written out as passes over the text: first the text is cut into markups (as
// the reader finds them) and the text between them; then the line-break tags of the list are
// given their line breaks, a «<BR>» before a 13, 10 (or before another «<BR>» that goes) none,
// as the list's first item applied again and again leaves them; then every other markup becomes
// a blank or its address, and the entities of each stretch of text are decoded once.
Bytes StripHtmlByPasses(BytesView text, bool keepLinks) {
  struct Piece {
    BytesView Bytes;
    bool Markup;
  };
  std::vector<Piece> pieces;
  HtmlReader reader(text, false);
  size_t textStart = 0;
  for (size_t at = 0; (at = text.find('<', at)) != BytesView::npos;) {
    const HtmlMarkup markup = reader.Read(at);
    if (markup.Kind == HtmlMarkupKind::Text) {
      ++at;
      continue;
    }
    pieces.push_back({text.substr(textStart, at - textStart), false});
    pieces.push_back({text.substr(at, markup.End - at), true});
    at = textStart = markup.End;
  }
  pieces.push_back({text.substr(textStart), false});

  auto folded = [](BytesView bytes) {
    Bytes upper(bytes);
    for (char& c : upper) c = static_cast<char>(Folded(c));
    return upper;
  };
  std::vector<Bytes> substitutes(pieces.size());
  std::vector<bool> breakGoes(pieces.size(), false);
  // Markups and text alternate, so the markup after markup i is i + 2, the text between i + 1.
  for (size_t i = pieces.size(); i-- > 0;) {
    if (!pieces[i].Markup) continue;
    const Bytes upper = folded(pieces[i].Bytes);
    if (upper == "<BR>") {
      const BytesView after = pieces[i + 1].Bytes;
      breakGoes[i] = after.starts_with("\r\n") || (after.empty() && i + 2 < pieces.size() && breakGoes[i + 2]);
      if (!breakGoes[i]) substitutes[i] = "\r\n";
    } else if (upper == "<HR>") {
      substitutes[i] = "\r\n";
    } else if (keepLinks) {
      Bytes tag(pieces[i].Bytes.substr(1, pieces[i].Bytes.size() - 2));
      Bytes decoded;
      AppendDecoded(tag, &decoded);
      substitutes[i] = HrefExtract(&decoded) ? decoded : " ";
    } else {
      substitutes[i] = " ";
    }
  }
  Bytes result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].Markup) {
      result += substitutes[i];
      continue;
    }
    // The list's entities, each decoded once, found in a copy in capitals.
    const BytesView bytes = pieces[i].Bytes;
    const Bytes upper = folded(bytes);
    for (size_t at = 0; at < bytes.size();) {
      bool decoded = false;
      for (const HtmlReplacement& item : HtmlReplacementList)
        if (item.Pattern[0] == '&' && upper.compare(at, item.Pattern.size(), item.Pattern) == 0) {
          result += item.Replacement;
          at += item.Pattern.size();
          decoded = true;
          break;
        }
      if (!decoded) result += bytes[at++];
    }
  }
  return result;
}

// One scan: the positions of the next "<" and "&" are found by vectorised search and kept until
// passed, the text between is copied in bulk; the reader finds where each markup ends.
Bytes StripHtml(BytesView text, bool keepLinks) {
  Bytes out;
  out.reserve(text.size());
  const size_t n = text.size();
  HtmlReader reader(text, false);
  NextOfTwo stops(text, '<', '&');
  size_t pos = 0;
  Bytes tag;
  while (pos < n) {
    const size_t stop = stops.From(pos);
    out.append(text.substr(pos, stop - pos));
    if (stop == n) break;
    if (text[stop] == '&') {
      pos = DecodeListEntityAt(text, stop, &out);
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
    const HtmlMarkup markup = reader.Read(stop);
    if (markup.Kind == HtmlMarkupKind::Text) {
      out += '<';
      pos = stop + 1;
      continue;
    }
    const BytesView inside = Inside(text, stop, markup);
    // An entity decodes to one byte that is no letter, so the decoded tag holds «HREF» exactly
    // when the tag does: only a link's tag is decoded.
    if (keepLinks && HoldsFolded(inside, "HREF")) {
      tag.clear();
      AppendDecoded(inside, &tag);
      AppendLinkAddress(tag, &out);
    } else {
      out += ' ';
    }
    pos = markup.End;
  }
  return out;
}

Bytes HtmlVisibleText(BytesView text, uint8_t page, bool keepLinks) {
  Bytes out;
  out.reserve(text.size());
  const size_t n = text.size();
  HtmlReader reader(text, false);
  NextOfTwo stops(text, '<', '&');
  size_t pos = 0;
  Bytes tag;
  while (pos < n) {
    const size_t stop = stops.From(pos);
    out.append(text.substr(pos, stop - pos));
    if (stop == n) break;
    if (text[stop] == '&') {
      pos = DecodeHtmlReference(text, stop, page, false, &out);
      if (pos == stop) out += '&', ++pos;
      continue;
    }
    const HtmlMarkup markup = reader.Read(stop);
    if (markup.Kind == HtmlMarkupKind::Text) {
      out += '<';
      pos = stop + 1;
      continue;
    }
    pos = markup.End;
    if (markup.Kind == HtmlMarkupKind::Comment || markup.Kind == HtmlMarkupKind::Other) continue;
    if (IsRawTextElement(markup)) {
      const size_t end = reader.RawTextEnd(pos, NameIs(markup.Name, "script") ? "script" : "style");
      const HtmlMarkup endTag = end < n ? reader.Read(end) : HtmlMarkup{};
      if (endTag.Kind == HtmlMarkupKind::EndTag) {
        pos = endTag.End;
        continue;
      }
      // Without its end tag only the start tag goes: what follows it is shown.
    }
    if (IsLineBreakTag(markup)) {
      // A line break of the text right after the tag is the break it stands for.
      const BytesView after = text.substr(pos);
      if (!after.starts_with("\r\n") && !after.starts_with("\n")) out.append("\r\n");
      continue;
    }
    const BytesView inside = Inside(text, stop, markup);
    if (keepLinks && HoldsFolded(inside, "HREF")) {
      tag.clear();
      AppendReferences(inside, page, true, &tag);
      AppendLinkAddress(tag, &out);
    } else if (!IsWordTag(markup.Name)) {
      out += ' ';
    }
  }
  return out;
}

// A piece may end where the reading of the pieces before it is complete: after a line feed of
// the text, or right after a markup, when no markup is left open before it. Not right after a
// line-break tag, which looks at the bytes after it for its own line break; not before the end
// tag of a script or style element whose start tag is in the piece.
size_t HtmlPieceEnd(BytesView pending, bool visibleText) {
  HtmlReader reader(pending, true);
  const size_t n = pending.size();
  // safe: the end of the last markup a piece may end after; textFrom: from there on up to where
  // the reading stops, the bytes are text (a line-break tag may stand before it).
  size_t safe = 0, textFrom = 0, pos = 0, open;
  for (; (open = NextByte(pending, pos, '<')) < n;) {
    if (!visibleText && (FoldedAt(pending, open, "<BR>") || FoldedAt(pending, open, "<HR>"))) {
      pos = open + 4;
      if (Folded(pending[open + 1]) == 'H') safe = pos;
      textFrom = pos;
      continue;
    }
    const HtmlMarkup markup = reader.Read(open);
    if (markup.Kind == HtmlMarkupKind::Unknown) break;
    if (markup.Kind == HtmlMarkupKind::Text) {
      pos = open + 1;
      continue;
    }
    pos = markup.End;
    if (visibleText && IsRawTextElement(markup)) {
      const size_t end = reader.RawTextEnd(pos, NameIs(markup.Name, "script") ? "script" : "style");
      if (end == n) break;  // its end tag may be still to come
      const HtmlMarkup endTag = reader.Read(end);
      if (endTag.Kind == HtmlMarkupKind::Unknown) break;
      if (endTag.Kind == HtmlMarkupKind::EndTag) pos = endTag.End;
    }
    if (!visibleText || !IsLineBreakTag(markup)) safe = pos;
    textFrom = pos;
  }
  // The last line feed of the text, when it comes after that markup.
  const size_t feed = pending.substr(textFrom, open - textFrom).rfind('\n');
  return feed != BytesView::npos ? textFrom + feed + 1 : safe;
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
// apostrophe is always the last byte of such a run, and is taken back from the output there
// when the apostrophe begins an escape.
Bytes DecodeEscapes(BytesView text) {
  const size_t n = text.size();
  // Bytes past the end read as the block's terminating zero, which is no digit.
  auto at = [&](size_t i) -> uint8_t { return i < n ? static_cast<uint8_t>(text[i]) : 0; };
  Bytes out;
  out.reserve(n);
  NextOfTwo escapes(text, '=', '\'');
  for (size_t pos = 0; pos < n;) {
    const size_t i = escapes.From(pos);
    out.append(text.substr(pos, i - pos));
    if (i == n) break;
    int high = HexValue(at(i + 1)), low = HexValue(at(i + 2));
    if (high >= 0 && low >= 0) {
      if (text[i] == '\'' && i > pos && text[i - 1] == '\\') out.pop_back();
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
