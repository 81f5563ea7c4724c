// Decoding UTF-8 and UTF-16 into a page's bytes and back, against the system's iconv, whole and
// cut into pieces at every position.
#include "engine/codepages/unicode_text.h"

#include "engine/codepages/unicode_tables.h"
#include "engine/codepages/utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Converts a whole text and fails the test on anything iconv rejects, so callers must pass only
// what the target page can hold.
std::string Iconv(const char* to, const char* from, const std::string& input) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, iconv_t(-1)) << from << " -> " << to;
  // Generous for the conversions used here: from a page to UTF-16 the size doubles, and from UTF-8
  // to a page it never grows. Running out of room would make iconv return an error.
  std::string out(input.size() * 4 + 16, '\0');
  // iconv's signature wants a non-const pointer, though it does not write to the input.
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size(), outLeft = out.size();
  char* w = out.data();
  EXPECT_NE(iconv(cd, &in, &inLeft, &w, &outLeft), size_t(-1));
  iconv_close(cd);
  // Cuts off the unused tail, so that the zero filling does not take part in comparisons.
  out.resize(out.size() - outLeft);
  return out;
}

std::string Prose() {
  // Binary mode keeps line ends as they are stored. A file that cannot be opened gives an empty
  // string, which the size check in the caller catches.
  std::ifstream file(TAVO_SOURCE_DIR "/tests/data/code_page_guess/prose.txt", std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  return whole.str();
}

// Indexed by the page number itself, so the order must follow the values of the CodePage
// constants.
constexpr const char* IconvNames[] = {"CP1251", "CP866", "KOI8-R", "ISO-8859-5"};

TEST(UnicodeText, ProseDecodesAsIconvDoesAndComesBack) {
  const std::string utf8 = Prose();
  ASSERT_GT(utf8.size(), 1000u);
  for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8, CodePageIso}) {
    Bytes bytes;
    const Decoded decoded = DecodeIntoPage(utf8, UnicodeForm::Utf8, page, true, &bytes);
    // The prose has «» and —, which only 1251 holds; each page reads it up to the first it lacks.
    const std::string expected = Iconv(IconvNames[page], "UTF-8", utf8.substr(0, decoded.Read));
    // Only the part that was read is given to iconv. Read must therefore fall between two
    // characters, or iconv would reject the cut sequence.
    EXPECT_EQ(bytes, expected) << int(page);
    Bytes back;
    EncodeFromPage(bytes, page, UnicodeForm::Utf8, &back);
    EXPECT_EQ(back, utf8.substr(0, decoded.Read)) << int(page);
    // Only this page is required to reach the end of the prose; the others may stop at a character
    // they lack.
    if (page == CodePageAnsi) {
      EXPECT_FALSE(decoded.Stopped);
    }
    for (UnicodeForm form : {UnicodeForm::Utf16LE, UnicodeForm::Utf16BE}) {
      Bytes units;
      EncodeFromPage(bytes, page, form, &units);
      // Naming the byte order makes iconv write no byte-order mark, so EncodeFromPage must not
      // write one either.
      EXPECT_EQ(units, Iconv(form == UnicodeForm::Utf16LE ? "UTF-16LE" : "UTF-16BE", IconvNames[page], bytes));
      Bytes again;
      EXPECT_FALSE(DecodeIntoPage(units, form, page, true, &again).Stopped);
      EXPECT_EQ(again, bytes);
    }
  }
}

// Every byte of every page has its character, and the character comes back as that byte.
TEST(UnicodeText, EveryByteOfEveryPageGoesThereAndBack) {
  std::string all;
  // The zero byte is included, so a decoder that took it for the end of the text would fail.
  for (int b = 0; b < 256; ++b) all += char(b);
  for (uint8_t page = 0; page < CodePageCount; ++page)
    for (UnicodeForm form : {UnicodeForm::Utf8, UnicodeForm::Utf16LE, UnicodeForm::Utf16BE}) {
      Bytes encoded, decoded;
      EncodeFromPage(all, page, form, &encoded);
      const Decoded result = DecodeIntoPage(encoded, form, page, true, &decoded);
      EXPECT_FALSE(result.Stopped) << int(page) << " stopped at " << result.Read;
      EXPECT_EQ(decoded, all) << int(page);
    }
}

// A piece that ends in the middle of a sequence leaves it for the next piece: every cut gives
// the same bytes as the whole.
TEST(UnicodeText, PiecesCutAnywhereReadAsTheWhole) {
  const std::string utf8 = "Цена: 5 € — «ок»\r\nёЁ";
  Bytes whole;
  ASSERT_FALSE(DecodeIntoPage(utf8, UnicodeForm::Utf8, CodePageAnsi, true, &whole).Stopped);
  Bytes utf16;
  EncodeFromPage(whole, CodePageAnsi, UnicodeForm::Utf16LE, &utf16);
  for (const auto& [form, text] : {std::pair{UnicodeForm::Utf8, utf8}, std::pair{UnicodeForm::Utf16LE, utf16}})
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      Bytes out;
      // With false for the last piece, an unfinished sequence is left unread instead of being
      // reported as an error.
      const Decoded first = DecodeIntoPage(std::string_view(text).substr(0, cut), form, CodePageAnsi, false, &out);
      ASSERT_FALSE(first.Stopped) << cut;
      // A UTF-8 sequence has at most four bytes, so a cut one leaves up to three. In UTF-16 only
      // half a unit can remain, because this text has no surrogate pairs.
      ASSERT_LE(cut - first.Read, form == UnicodeForm::Utf8 ? 3u : 1u) << cut;
      // Continues at first.Read, not at the cut, so the bytes left over are handed in again.
      // Cutting after the first byte of "Ц" gives Read 0, and the second call gets both bytes. The
      // output is appended to, which lets the two calls build one result.
      const Decoded rest = DecodeIntoPage(std::string_view(text).substr(first.Read), form, CodePageAnsi, true, &out);
      EXPECT_FALSE(rest.Stopped) << cut;
      EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

// The wide registers take 16 or 32 bytes at a time: texts of every length and alignment, with the
// characters they leave to the narrow path (Ґ, «, €, a cut or wrong sequence) at every place,
// against a decoding one character at a time.
TEST(UnicodeText, TheWideRegistersReadAsOneCharacterAtATime) {
  // The order matters to the choice below: 0 to 6 are two-byte letters, 7 to 9 ASCII, and 10 to 14
  // the rarer characters, some of which a page may lack.
  const char* pieces[] = {"а", "я", "Ж", "Я", "ё", "Ё", "і", "a", " ", "\r\n", "«", "€", "Ґ", "—", "😀"};
  for (int width : {32, 16, 8}) {
  UnicodeRegisterWidth = width;
  // Reset for each width, so all widths read the same texts and a failing round can be repeated.
  uint32_t seed = 12345;
  // The upper half is used because the low bits of such a generator repeat after short periods.
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 3000; ++round) {
    // A run of 0 to 39 single bytes shifts what follows to varying offsets within a register.
    std::string text(size_t(next() % 40), 'x');
    const size_t count = 20 + next() % 120;
    for (size_t k = 0; k < count; ++k) {
      // Mostly letters of the block and spaces, now and then something else.
      const uint32_t pick = next() % 100;
      // About 80 in 100 picks are letters, 15 ASCII and 5 rare. A pick of 97 gives 10 + 97 % 5 =
      // 12, which is "Ґ".
      text += pieces[pick < 80 ? pick % 7 : pick < 95 ? 7 + pick % 3 : 10 + pick % 5];
    }
    // Every third round gets a stray byte, a continuation in odd rounds and a lead byte in even
    // ones. The place is always before the end and may split a character, so the error can fall
    // anywhere in a register.
    if (round % 3 == 0) text.insert(text.size() * (next() % 100) / 100, round % 2 ? "\x80" : "\xD0");
    for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
      // One character at a time.
      Bytes expected;
      // Stays at the full length when nothing stops the reading, which is the value Read must then
      // have.
      size_t stop = text.size();
      for (size_t at = 0; at < text.size();) {
        const size_t from = at;
        const char32_t c = NextUtf8CodePoint(text, &at);
        // No piece contains U+FFFD, so here it can only mean a malformed sequence. Both that and a
        // character the page lacks end the reference at the start of the character.
        const int byte = c == 0xFFFD ? -1 : PageByteOf(page, c);
        if (byte < 0) {
          stop = from;
          break;
        }
        expected += char(byte);
      }
      Bytes out;
      const Decoded decoded = DecodeIntoPage(text, UnicodeForm::Utf8, page, true, &out);
      ASSERT_EQ(decoded.Read, stop) << "round " << round << ", page " << int(page) << " " << ::testing::PrintToString(text.substr(0, 48));
      ASSERT_EQ(decoded.Stopped, stop < text.size()) << "round " << round;
      ASSERT_EQ(out, expected) << "round " << round << ", page " << int(page) << ", width " << width;
      // And back, from every place the bytes may start.
      for (size_t from = 0; from < 3 && from < expected.size(); ++from) {
        Bytes utf8, reference;
        EncodeFromPage(BytesView(expected).substr(from), page, UnicodeForm::Utf8, &utf8);
        for (char b : BytesView(expected).substr(from)) AppendUtf8(reference, ByteToUnicode(page, uint8_t(b)));
        ASSERT_EQ(utf8, reference) << "round " << round << ", page " << int(page) << ", width " << width;
      }
    }
  }
  }
  // The width is shared state that outlives this test, so it is set back to 32 for those that
  // follow.
  UnicodeRegisterWidth = 32;
}

TEST(UnicodeText, WhereTheDecodingStops) {
  // Read counts bytes, not characters: "аб α" stops at 5, which is 2 + 2 + 1. Stopping on a
  // well-formed character the page lacks reports that character, while a malformed sequence
  // reports U+FFFD. Inputs with zero bytes give their length, since a literal would end at the
  // first zero.
  const struct {
    const char* name;
    std::string in;
    UnicodeForm form;
    bool last;
    size_t read;
    bool stopped, malformed;
    char32_t character;
  } cases[] = {
      {"a Greek letter", "аб α", UnicodeForm::Utf8, true, 5, true, false, U'α'},
      {"an emoji", "a😀", UnicodeForm::Utf8, true, 1, true, false, U'😀'},
      {"an overlong slash", "a\xC0\xAF", UnicodeForm::Utf8, true, 1, true, true, U'\uFFFD'},
      {"an overlong three-byte form", "a\xE0\x80\xAF", UnicodeForm::Utf8, true, 1, true, true, U'\uFFFD'},
      {"a surrogate", "a\xED\xA0\x80", UnicodeForm::Utf8, true, 1, true, true, U'\uFFFD'},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80", UnicodeForm::Utf8, true, 1, true, true, U'\uFFFD'},
      {"a lone continuation byte", "ab\x80", UnicodeForm::Utf8, true, 2, true, true, U'\uFFFD'},
      {"a cut sequence at the very end", "ab\xD0", UnicodeForm::Utf8, true, 2, true, true, U'\uFFFD'},
      {"a cut sequence with more to come", "ab\xD0", UnicodeForm::Utf8, false, 2, false, false, 0},
      {"a wrong byte is wrong even with more to come", "ab\xD0q", UnicodeForm::Utf8, false, 2, true, true, U'\uFFFD'},
      {"a lone low surrogate", std::string("a\0\x00\xDC", 4), UnicodeForm::Utf16LE, true, 2, true, true, U'\uFFFD'},
      {"half a unit at the end", std::string("a\0b", 3), UnicodeForm::Utf16LE, true, 2, true, true, U'\uFFFD'},
      {"half a unit with more to come", std::string("a\0b", 3), UnicodeForm::Utf16LE, false, 2, false, false, 0},
      {"a high surrogate with more to come", std::string("\0a\xD8\x3D", 4), UnicodeForm::Utf16BE, false, 2, false, false, 0},
  };
  for (const auto& c : cases) {
    Bytes out;
    const Decoded d = DecodeIntoPage(c.in, c.form, CodePageAnsi, c.last, &out);
    EXPECT_EQ(d.Read, c.read) << c.name;
    EXPECT_EQ(d.Stopped, c.stopped) << c.name;
    EXPECT_EQ(d.Malformed, c.malformed) << c.name;
    // Character is compared only after a stop; the 0 in the other rows is a filler.
    if (c.stopped) {
      EXPECT_EQ(uint32_t(d.Character), uint32_t(c.character)) << c.name;
    }
  }
  // "€" is in 1251 and not in 866.
  Bytes out;
  EXPECT_FALSE(DecodeIntoPage("€", UnicodeForm::Utf8, CodePageAnsi, true, &out).Stopped);
  EXPECT_EQ(out, "\x88");
  // The same three bytes stop here because of the page, not because of their form.
  EXPECT_TRUE(DecodeIntoPage("€", UnicodeForm::Utf8, CodePageOem, true, &out).Stopped);
}

}  // namespace
