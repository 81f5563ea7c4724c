#include "engine/convert/html_reader.h"

#include <algorithm>
#include <iterator>

#include "engine/codepages/unicode_text.h"
#include "engine/convert/html_entities.h"

namespace {

constexpr size_t None = BytesView::npos;

bool IsLetter(char c) {
  const uint8_t folded = static_cast<uint8_t>(c) | 0x20;
  return folded >= 'a' && folded <= 'z';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }
// The blanks that separate the parts of a tag: tab, line feed, form feed, carriage return, space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool FoldedEquals(BytesView text, BytesView lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<uint8_t>(text[i]) | (IsLetter(text[i]) ? 0x20 : 0)) != static_cast<uint8_t>(lower[i]))
      return false;
  return true;
}

}  // namespace

size_t HtmlReader::Next(Search& search, size_t from, BytesView pattern) {
  // The first occurrence from search.From on is also the first one from any later position up to it.
  if (from >= search.From && from <= search.At) return search.At;
  search.From = from;
  search.At = pattern.size() == 1 ? text_.find(pattern[0], from) : text_.find(pattern, from);
  return search.At;
}

HtmlMarkup HtmlReader::Open() const { return {HtmlMarkupKind::Unknown, 0, {}}; }

// A markup that ends at the first ">" (`close`); with none, its "<" is text.
HtmlMarkup HtmlReader::Ended(HtmlMarkupKind kind, size_t close) const {
  if (close == None) return piece_ ? Open() : HtmlMarkup{HtmlMarkupKind::Text, 0, {}};
  return {kind, close + 1, {}};
}

// The end of a tag's attributes from `from` (right after its name) on, read as a browser reads
// them: a value in quotes follows an "=" (blanks may stand around it) and holds everything up to
// its closing quote; elsewhere the first ">" ends the tag. None when the tag does not end.
size_t HtmlReader::EndOfTag(size_t from) {
  enum { BeforeName, Name, AfterName, BeforeValue, Unquoted } state = BeforeName;
  for (size_t i = from; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == '>') return i + 1;  // outside a quoted value, every ">" ends the tag
    switch (state) {
      case BeforeName:
        if (!IsBlank(c) && c != '/') state = Name;  // even an "=" begins a name here
        break;
      case Name:
        if (IsBlank(c))
          state = AfterName;
        else if (c == '/')
          state = BeforeName;
        else if (c == '=')
          state = BeforeValue;
        break;
      case AfterName:
        if (c == '/')
          state = BeforeName;
        else if (c == '=')
          state = BeforeValue;
        else if (!IsBlank(c))
          state = Name;
        break;
      case BeforeValue:
        if (c == '"' || c == '\'') {
          const size_t quote = Next(c == '"' ? doubleQuote_ : singleQuote_, i + 1, BytesView(&c, 1));
          if (quote == None) return None;
          i = quote;
          state = BeforeName;
        } else if (!IsBlank(c)) {
          state = Unquoted;
        }
        break;
      case Unquoted:
        if (IsBlank(c)) state = BeforeName;
        break;
    }
  }
  return None;
}

HtmlMarkup HtmlReader::Read(size_t open) {
  const size_t n = text_.size();
  if (open + 1 >= n) return piece_ ? Open() : HtmlMarkup{};
  const char next = text_[open + 1];
  const bool endTag = next == '/';
  if (endTag && open + 2 >= n) return piece_ ? Open() : HtmlMarkup{};
  if (IsLetter(next) || (endTag && IsLetter(text_[open + 2]))) {
    const size_t close = Next(close_, open + 1, ">");
    if (close == None) return piece_ ? Open() : HtmlMarkup{};
    const size_t nameStart = open + (endTag ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < close && !IsBlank(text_[nameEnd]) && text_[nameEnd] != '/') ++nameEnd;
    const HtmlMarkupKind kind = endTag ? HtmlMarkupKind::EndTag : HtmlMarkupKind::StartTag;
    const BytesView name = text_.substr(nameStart, nameEnd - nameStart);
    // Without a quote before the first ">", that ">" ends the tag: the common case, found at once.
    if (Next(doubleQuote_, nameStart, "\"") > close && Next(singleQuote_, nameStart, "'") > close)
      return {kind, close + 1, name};
    const size_t end = EndOfTag(nameEnd);
    if (end != None) return {kind, end, name};
    if (piece_) return Open();
    return {kind, close + 1, name};  // a quote that never closes quotes nothing
  }
  if (endTag || next == '?') return Ended(HtmlMarkupKind::Other, Next(close_, open + 1, ">"));
  if (next != '!') return {HtmlMarkupKind::Text, 0, {}};
  const BytesView opening = "<!--";
  if (piece_ && n - open < opening.size() && opening.starts_with(text_.substr(open))) return Open();
  if (!text_.substr(open).starts_with(opening)) return Ended(HtmlMarkupKind::Other, Next(close_, open + 1, ">"));
  const size_t end = Next(commentEnd_, open + 2, "-->");
  if (end != None) return {HtmlMarkupKind::Comment, end + 3, {}};
  if (piece_) return Open();
  return Ended(HtmlMarkupKind::Comment, Next(close_, open + 1, ">"));
}

size_t HtmlReader::RawTextEnd(size_t from, BytesView name) {
  const size_t n = text_.size();
  // An element without its end tag has none from any later position either.
  size_t& none = FoldedEquals(name, "script") ? noScriptEnd_ : noStyleEnd_;
  if (from >= none) return n;
  for (size_t at = from;; at += 2) {
    at = Next(endTagOpen_, at, "</");
    if (at == None) break;
    const size_t after = at + 2 + name.size();
    if (after >= n) break;  // in a piece the bytes after it decide; whole, there is no end tag
    if (FoldedEquals(text_.substr(at + 2, name.size()), name) &&
        (IsBlank(text_[after]) || text_[after] == '/' || text_[after] == '>'))
      return at;
  }
  none = from;
  return n;
}

namespace {

// The characters that the numbers 128-159 of a reference stand for, as browsers read them
// (those bytes of Windows-1252); 0 where the number stands for itself.
constexpr char32_t Windows1252Controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t NoCharacterOfNumber = 0xFFFD;

char32_t CharacterOfNumber(uint32_t number) {
  if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return NoCharacterOfNumber;
  if (number >= 0x80 && number <= 0x9F && Windows1252Controls[number - 0x80]) return Windows1252Controls[number - 0x80];
  return number;
}

// Names compared byte by byte: they are short, and a call of the library's comparison costs more
// than the comparison.
bool NameBefore(BytesView a, BytesView b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
  return a.size() < b.size();
}

// The entities whose name begins with each byte, as [first, last) positions in the table.
struct EntityStarts {
  uint16_t First[256] = {}, Last[256] = {};
  EntityStarts() {
    for (size_t i = std::size(HtmlEntities); i-- > 0;) {
      const uint8_t c = static_cast<uint8_t>(HtmlEntities[i].Name[0]);
      if (Last[c] == 0) Last[c] = uint16_t(i + 1);
      First[c] = uint16_t(i);
    }
  }
};

const HtmlEntity* FindEntity(BytesView name) {
  static const EntityStarts starts;
  const uint8_t c = static_cast<uint8_t>(name[0]);
  const HtmlEntity* begin = HtmlEntities + starts.First[c];
  const HtmlEntity* end = HtmlEntities + starts.Last[c];
  const HtmlEntity* found =
      std::lower_bound(begin, end, name, [](const HtmlEntity& e, BytesView n) { return NameBefore(e.Name, n); });
  return found != end && found->Name == name ? found : nullptr;
}

// The bytes of an entity's characters in `page`, appended; false (nothing appended) when the page
// lacks one of them.
bool AppendEntity(const HtmlEntity& entity, uint8_t page, Bytes* out) {
  const int first = PageByteOf(page, entity.First);
  const int second = entity.Second ? PageByteOf(page, entity.Second) : 0;
  if (first < 0 || second < 0) return false;
  out->push_back(static_cast<char>(first));
  if (entity.Second) out->push_back(static_cast<char>(second));
  return true;
}

int DigitValue(char c, bool hexadecimal) {
  if (IsDigit(c)) return c - '0';
  const char folded = static_cast<char>(c | 0x20);
  if (hexadecimal && folded >= 'a' && folded <= 'f') return folded - 'a' + 10;
  return -1;
}

}  // namespace

size_t DecodeHtmlReference(BytesView text, size_t at, uint8_t page, bool inAttribute, Bytes* out) {
  const size_t n = text.size();
  size_t i = at + 1;
  if (i < n && text[i] == '#') {
    ++i;
    const bool hexadecimal = i < n && (text[i] | 0x20) == 'x';
    if (hexadecimal) ++i;
    const size_t digits = i;
    uint32_t number = 0;
    for (int digit; i < n && (digit = DigitValue(text[i], hexadecimal)) >= 0; ++i)
      number = std::min<uint32_t>(number * (hexadecimal ? 16 : 10) + uint32_t(digit), 0x110000);
    if (i == digits) return at;
    if (i < n && text[i] == ';') ++i;
    const int byte = PageByteOf(page, CharacterOfNumber(number));
    if (byte < 0) return at;
    out->push_back(static_cast<char>(byte));
    return i;
  }
  size_t run = i;
  while (run < n && run - i < HtmlEntityLongestName && IsLetterOrDigit(text[run])) ++run;
  if (run < n && text[run] == ';')
    if (const HtmlEntity* entity = FindEntity(text.substr(i, run + 1 - i)))
      return AppendEntity(*entity, page, out) ? run + 1 : at;
  // The old names that stand without a semicolon, the longest one first.
  for (size_t length = std::min(run - i, HtmlEntityLongestBareName); length > 0; --length) {
    const HtmlEntity* entity = FindEntity(text.substr(i, length));
    if (!entity) continue;
    const size_t after = i + length;
    if (inAttribute && after < n && (IsLetterOrDigit(text[after]) || text[after] == '=')) return at;
    return AppendEntity(*entity, page, out) ? after : at;
  }
  return at;
}
