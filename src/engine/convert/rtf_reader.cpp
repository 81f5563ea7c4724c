/*
 * Turns RTF into plain Windows-1251 text in a single forward pass. RtfToPlainText checks the
 * signature, then an RtfReader walks the bytes with one cursor, handing backslash sequences to
 * ControlSequence, which reads a symbol or a word with its number and passes it on. A stack of
 * group states decides whether text is written, and a counter shared by the handlers swallows the
 * fallback that follows a Unicode escape. Bytes in the source are copied as they stand; only
 * characters known by code point go through the reverse lookup.
 */
#include "engine/convert/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/codepages/code_page_tables.h"

namespace {

// Windows-1251 bytes of the characters up to U+21FF (0: none); the page has nothing beyond.
constexpr char32_t AnsiLookupLimit = 0x2200;
// Built by inverting the code page table on the first call and kept for later ones, so a lookup is
// one array read instead of a search of 128 entries.
const std::array<uint8_t, AnsiLookupLimit>& AnsiLookup() {
  static const std::array<uint8_t, AnsiLookupLimit> lookup = [] {
    std::array<uint8_t, AnsiLookupLimit> table{};
    for (int c = 1; c < 0x80; ++c) table[c] = static_cast<uint8_t>(c);
    for (int i = 0; i < 128; ++i) {
      char32_t c = UpperHalves[CodePageAnsi][i];
      if (c != NoCharacter && c < AnsiLookupLimit) table[c] = static_cast<uint8_t>(0x80 + i);
    }
    return table;
  }();
  return lookup;
}

// Returns -1 for a character the page lacks. Zero marks an empty slot in the table, so U+0000
// itself also counts as absent.
int AnsiByteOf(char32_t c) {
  if (c == 0 || c >= AnsiLookupLimit) return -1;
  uint8_t b = AnsiLookup()[c];
  return b ? b : -1;
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Destinations whose text is not part of the document's plain text.
constexpr std::string_view SkippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info",    "pict",      "header",    "headerl",
    "headerr", "headerf",  "footer",     "footerl", "footerr",   "footerf",   "footnote",
    "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "objdata",
    "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "pntxta",
    "pntxtb",  "generator", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend"};

// Control words that stand for one character.
struct CharacterWord {
  std::string_view Word;
  char32_t Character;
};
constexpr CharacterWord CharacterWords[] = {
    {"par", '\n'},      {"line", '\n'},     {"sect", '\n'},      {"page", '\n'},     {"row", '\n'},
    {"tab", '\t'},      {"cell", '\t'},     {"nestcell", '\t'},  {"emdash", 0x2014}, {"endash", 0x2013},
    {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"emspace", ' '}, {"enspace", ' '},   {"qmspace", ' '}};

// Opening a brace copies the enclosing state and closing it drops the copy, so a setting reaches
// nested groups but ends with its own group.
struct GroupState {
  bool Skip = false;
  bool Hidden = false;
  int UnicodeSkip = 1;  // \ucN: fallback characters after each \uN
};

class RtfReader {
 public:
  // Only the view is kept, so the caller's bytes must outlive the reader.
  explicit RtfReader(BytesView rtf) : text_(rtf) {}

  void Read(Bytes* out) {
    out_ = out;
    while (pos_ < text_.size()) {
      uint8_t c = Byte(pos_++);
      if (c == '{') {
        // A fallback never runs across a group boundary; without this reset, a short fallback
        // would eat text after the brace.
        fallback_ = 0;
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
      } else if (c == '}') {
        fallback_ = 0;
        if (groups_.empty()) return;  // a stray closing brace ends the document
        groups_.pop_back();
        if (groups_.empty()) return;  // the outermost group is closed
      } else if (c == '\\') {
        ControlSequence();
      } else if (c == '\r' || c == '\n' || c == 0) {
        // Source line ends carry no meaning in RTF; zero bytes are not text.
      } else {
        Character(c);
      }
    }
  }

 private:
  uint8_t Byte(size_t i) const { return static_cast<uint8_t>(text_[i]); }
  GroupState& Group() {
    if (groups_.empty()) groups_.emplace_back();  // text before the first brace
    return groups_.back();
  }

  // Skip is never cleared within a group, while Hidden can be switched off again by \v0 or \plain.
  bool Emitting() { return !Group().Skip && !Group().Hidden; }

  // A fallback character after \uN is consumed here rather than written.
  bool TakeFallback() {
    if (fallback_ <= 0) return false;
    --fallback_;
    return true;
  }

  void Character(uint8_t byte) {
    // The fallback is taken first, even where nothing is written, so that the count stays in step
    // inside skipped or hidden text.
    if (TakeFallback() || !Emitting() || byte == 0) return;  // \'00 is no text either
    out_->push_back(static_cast<char>(byte));
  }

  void UnicodeCharacter(char32_t c) {
    if (TakeFallback() || !Emitting()) return;
    if (c == '\n') {
      out_->append("\r\n");
      return;
    }
    int b = AnsiByteOf(c);
    out_->push_back(static_cast<char>(b < 0 ? '?' : b));
  }

  // Entered with the cursor just past the backslash. A non-letter is a one-byte symbol; otherwise
  // the longest run of letters is the word, followed by an optional signed number.
  void ControlSequence() {
    if (pos_ >= text_.size()) return;
    uint8_t c = Byte(pos_);
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    size_t start = pos_;
    while (pos_ < text_.size() && IsLetter(Byte(pos_))) ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    bool hasNumber = false, negative = false;
    long long number = 0;
    // A minus belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    if (pos_ < text_.size() && Byte(pos_) == '-' && pos_ + 1 < text_.size() && Byte(pos_ + 1) >= '0' &&
        Byte(pos_ + 1) <= '9') {
      negative = true;
      ++pos_;
    }
    while (pos_ < text_.size() && Byte(pos_) >= '0' && Byte(pos_) <= '9') {
      hasNumber = true;
      // Further digits are still consumed once the value reaches 1000000000, but no longer added,
      // so a long run of digits cannot overflow the number.
      if (number < 1000000000LL) number = number * 10 + (Byte(pos_) - '0');
      ++pos_;
    }
    // One space after a control word is its delimiter and not text; a second space is written.
    if (pos_ < text_.size() && Byte(pos_) == ' ') ++pos_;
    if (negative) number = -number;
    ControlWord(word, hasNumber, number);
  }

  void ControlSymbol(uint8_t c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Character(c);
        return;
      case '\'': {
        // Both digits are looked at before the cursor moves, so a non-hex byte stays in the input
        // to be read normally. For \'c6 the result is 12 * 16 + 6 = 198, written without
        // conversion.
        int high = pos_ < text_.size() ? HexDigit(Byte(pos_)) : -1;
        int low = pos_ + 1 < text_.size() ? HexDigit(Byte(pos_ + 1)) : -1;
        if (high < 0) return;
        ++pos_;
        if (low < 0) return;  // an incomplete escape is dropped with its one digit
        ++pos_;
        Character(static_cast<uint8_t>(high * 16 + low));
        return;
      }
      case '*':
        // The whole group is dropped, whichever destination word follows.
        Group().Skip = true;
        return;
      case '~':
        UnicodeCharacter(0x00A0);
        return;
      case '_':
        UnicodeCharacter('-');
        return;
      case '\r':
      case '\n':
        UnicodeCharacter('\n');
        return;
      case '\t':
        UnicodeCharacter('\t');
        return;
      default:  // \- (optional hyphen), \| \: and unknown symbols
        TakeFallback();
        return;
    }
  }

  void ControlWord(std::string_view word, bool hasNumber, long long number) {
    if (word == "bin") {
      // Raw binary data of the given length, whatever it contains.
      size_t length = hasNumber && number > 0 ? static_cast<size_t>(number) : 0;
      // The length is clamped to what remains, keeping the cursor within the text. The bytes must
      // be jumped over unparsed, since they may contain braces or backslashes; the whole block
      // counts as one fallback character.
      pos_ += std::min(length, text_.size() - pos_);
      TakeFallback();
      return;
    }
    if (word == "u" && hasNumber) {
      // Codes above 32767 are commonly written as signed 16-bit numbers, so -4064 becomes 61472.
      long long code = number < 0 ? number + 65536 : number;
      char32_t c = code >= 0 && code <= 0x10FFFF ? static_cast<char32_t>(code) : NoCharacter;
      if (TakeFallback()) return;
      int b = AnsiByteOf(c);
      if (b >= 0 || Group().UnicodeSkip == 0) {
        if (Emitting()) out_->push_back(static_cast<char>(b < 0 ? '?' : b));
        fallback_ = Group().UnicodeSkip;
      }
      // A character Windows-1251 lacks is left to its fallback, which is read as text.
      return;
    }
    if (word == "uc") {
      // A missing, zero or negative number means no fallback; the cap keeps the value within an
      // int.
      Group().UnicodeSkip = hasNumber && number > 0 ? static_cast<int>(std::min(number, 1000000LL)) : 0;
      return;
    }
    if (word == "v") {
      // A bare \v hides text just as \v1 does; only \v0 shows it again.
      Group().Hidden = !hasNumber || number != 0;
      return;
    }
    if (word == "plain") {
      Group().Hidden = false;
      return;
    }
    for (std::string_view skipped : SkippedDestinations) {
      if (word == skipped) {
        Group().Skip = true;
        return;
      }
    }
    for (const CharacterWord& item : CharacterWords) {
      if (word == item.Word) {
        // Goes through UnicodeCharacter so that line breaks become CR LF and dashes or quotes get
        // their Windows-1251 byte.
        UnicodeCharacter(item.Character);
        return;
      }
    }
    TakeFallback();  // formatting words carry no text
  }

  BytesView text_;
  size_t pos_ = 0;
  std::vector<GroupState> groups_;
  int fallback_ = 0;
  Bytes* out_ = nullptr;
};

}  // namespace

// The match is case-sensitive and must start at the first byte; text shorter than five bytes
// simply fails it.
bool IsRtfText(BytesView text) { return text.substr(0, 5) == "{\\rtf"; }

// On false, *plain is left untouched. The text is built in a local buffer and swapped in at the
// end, so *plain changes only once reading is complete.
bool RtfToPlainText(BytesView rtf, Bytes* plain) {
  if (!IsRtfText(rtf)) return false;
  Bytes out;
  RtfReader(rtf).Read(&out);
  plain->swap(out);
  return true;
}
