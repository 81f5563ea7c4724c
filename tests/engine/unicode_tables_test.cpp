// The code-page tables against the system's iconv, an implementation independent of ours.
#include "engine/codepages/unicode_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>

namespace {

// One row feeds the whole parameterized suite: CodePage goes to the functions under test, Iconv to
// the reference.
struct CodePageName {
  uint8_t CodePage;
  const char* Iconv;  // the name iconv knows it by
  // GoogleTest accepts only letters, digits and underscores in a parameter's name, so ISO-8859-5
  // needs the separate spelling Iso8859_5.
  const char* TestName;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CodePageName;
// without it a failure would show the struct as raw bytes.
void PrintTo(const CodePageName& name, std::ostream* os) { *os << name.Iconv; }

// Mac Cyrillic as the platform's code page 10007 reads it: glibc calls that one MS-MAC-CYRILLIC.
constexpr CodePageName Names[] = {
    {CodePageAnsi, "CP1251", "Windows1251"},   {CodePageOem, "CP866", "Dos866"},
    {CodePageKoi8, "KOI8-R", "Koi8R"},         {CodePageIso, "ISO-8859-5", "Iso8859_5"},
    {CodePageMac, "MS-MAC-CYRILLIC", "MacCyrillic"},
};

// One conversion through iconv; nothing when iconv has no answer.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& input) {
  // A fresh descriptor per call keeps conversion state from leaking between characters.
  iconv_t cd = iconv_open(to, from);
  // A converter missing from the system is a test failure, unlike a character without a
  // counterpart, which quietly gives nothing and is judged by the caller.
  if (cd == iconv_t(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return std::nullopt;
  }
  // iconv takes a pointer to non-const characters, so it works on a copy.
  std::string in = input;
  // Ample for the single characters passed here; a longer result would make iconv fail and so give
  // nothing.
  char out[16] = {};
  char* inp = in.data();
  size_t inLeft = in.size();
  char* outp = out;
  size_t outLeft = sizeof out;
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1) || inLeft != 0) return std::nullopt;
  // outLeft is what remains free: one UTF-16 unit leaves 14 of 16, so 2 bytes are returned.
  return std::string(out, sizeof out - outLeft);
}

std::optional<char16_t> IconvByteToUnicode(const char* name, uint8_t byte) {
  auto utf16 = Iconv("UTF-16LE", name, std::string(1, char(byte)));
  // Exactly one UTF-16 unit is accepted, since a byte of these pages stands for one character.
  if (!utf16 || utf16->size() != 2) return std::nullopt;
  // Low byte first: C0 in CP1251 gives 10 04, hence U+0410. The uint8_t casts stop a signed char
  // from filling the upper bits.
  return char16_t(uint8_t((*utf16)[0]) | uint8_t((*utf16)[1]) << 8);
}

std::optional<int> IconvUnicodeToByte(const char* name, char16_t c) {
  // The low byte goes first, to match the UTF-16LE named in the call below.
  std::string utf16 = {char(c & 0xFF), char(c >> 8)};
  auto bytes = Iconv(name, "UTF-16LE", utf16);
  if (!bytes || bytes->size() != 1) return std::nullopt;
  return uint8_t((*bytes)[0]);
}

class UnicodeTables : public testing::TestWithParam<CodePageName> {};

TEST_P(UnicodeTables, EveryHighByteReadsAsIconvReadsIt) {
  const CodePageName& cp = GetParam();
  for (int b = 0x80; b <= 0xFF; ++b) {
    std::optional<char16_t> expected = IconvByteToUnicode(cp.Iconv, uint8_t(b));
    if (cp.CodePage == CodePageAnsi && b == 0x98) {
      // Unassigned in Windows-1251 and so unknown to iconv; the platform reads U+0098.
      EXPECT_FALSE(expected.has_value());
      EXPECT_EQ(ByteToUnicode(cp.CodePage, uint8_t(b)), u'\u0098');
      continue;
    }
    if (cp.CodePage == CodePageMac && b == 0xB6) {
      // glibc reads the later Mac byte ґ here; the platform's code page 10007 keeps ∂.
      EXPECT_EQ(expected, std::optional<char16_t>(u'ґ'));
      EXPECT_EQ(ByteToUnicode(cp.CodePage, uint8_t(b)), u'∂');
      continue;
    }
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(expected.has_value()) << cp.Iconv << " byte " << b;
    EXPECT_EQ(int(ByteToUnicode(cp.CodePage, uint8_t(b))), int(*expected)) << cp.Iconv << " byte " << std::hex << b;
  }
}

TEST_P(UnicodeTables, IconvWritesEachCharacterAsTheByteWeGiveBack) {
  const CodePageName& cp = GetParam();
  for (int b = 0x80; b <= 0xFF; ++b) {
    // The character comes from our own table and is written back by iconv, so a wrong entry in
    // either direction shows up as a different byte.
    char16_t c = ByteToUnicode(cp.CodePage, uint8_t(b));
    std::optional<int> expected = IconvUnicodeToByte(cp.Iconv, c);
    if (!expected) {  // only the two characters the platform and glibc disagree on
      EXPECT_TRUE((cp.CodePage == CodePageAnsi && b == 0x98) || (cp.CodePage == CodePageMac && b == 0xB6))
          << cp.Iconv << " U+" << std::hex << int(c);
      continue;
    }
    EXPECT_EQ(UnicodeToByte(cp.CodePage, c), *expected) << cp.Iconv << " U+" << std::hex << int(c);
  }
}

TEST_P(UnicodeTables, ReverseLookupIsTheExactInverse) {
  const CodePageName& cp = GetParam();
  int mapped = 0;
  // An int counter is needed: a 16-bit one would wrap from FFFF to 0 and never leave the loop.
  for (int c = 0; c <= 0xFFFF; ++c) {
    int b = UnicodeToByte(cp.CodePage, char16_t(c));
    // A negative result means that the page lacks the character.
    if (b < 0) continue;
    ++mapped;
    ASSERT_LE(b, 0xFF);
    EXPECT_EQ(int(ByteToUnicode(cp.CodePage, uint8_t(b))), c) << cp.Iconv << " U+" << std::hex << c;
  }
  // Each hit read back as its own character above, so no two characters share a byte; 256 hits
  // therefore cover all byte values, including the two on which iconv differs.
  EXPECT_EQ(mapped, 256);  // every byte value has exactly one character
}

TEST_P(UnicodeTables, BytesBelow128AreAscii) {
  const CodePageName& cp = GetParam();
  for (int b = 0; b < 0x80; ++b) {
    EXPECT_EQ(int(ByteToUnicode(cp.CodePage, uint8_t(b))), b);
    EXPECT_EQ(UnicodeToByte(cp.CodePage, char16_t(b)), b);
  }
}

TEST_P(UnicodeTables, WholeTextReadingMatchesByteByByte) {
  const CodePageName& cp = GetParam();
  std::string all;
  // Starts at 1, so the zero byte is not part of this comparison.
  for (int b = 1; b <= 0xFF; ++b) all += char(b);
  std::u16string text = BytesToUnicode(cp.CodePage, all);
  ASSERT_EQ(text.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(text[i], ByteToUnicode(cp.CodePage, uint8_t(all[i])));
}

// The lambda supplies the last part of the test's name, so a single page can be picked with a
// filter ending in /Koi8R.
INSTANTIATE_TEST_SUITE_P(AllCodePages, UnicodeTables, testing::ValuesIn(Names),
                         [](const testing::TestParamInfo<CodePageName>& info) { return info.param.TestName; });

// '@' and '[' are the neighbours of A and Z and catch a range that is one too wide. À and Ѣ have
// lower-case forms in Unicode, yet must come back unchanged.
TEST(UnicodeLetters, LowerCaseFoldsLatinAndCyrillicOnly) {
  struct Case {
    char16_t In, Out;
  } cases[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'@', u'@'}, {u'[', u'['},
      {u'А', u'а'}, {u'Я', u'я'}, {u'я', u'я'}, {u'Ё', u'ё'}, {u'Ѐ', u'ѐ'},
      {u'Џ', u'џ'}, {u'Ґ', u'ґ'}, {u'ґ', u'ґ'}, {u'Ѣ', u'Ѣ'}, {u'\u00C0', u'\u00C0'},
  };
  for (const Case& c : cases) EXPECT_EQ(int(CyrillicLatinLower(c.In)), int(c.Out)) << int(c.In);
}

// The answer depends on the page as well as the byte: C4 is a line-drawing character in 866 but
// counts as a word byte on the Mac page. A superscript two counts as a digit, while the underscore
// does not belong to a word.
TEST(UnicodeLetters, LettersAndDigitsOfEachCodePage) {
  struct Case {
    uint8_t CodePage, Byte;
    bool Word;
  } cases[] = {
      {CodePageAnsi, 'a', true},  {CodePageAnsi, 'Z', true},  {CodePageAnsi, '7', true},
      {CodePageAnsi, '_', false}, {CodePageAnsi, ' ', false}, {CodePageAnsi, 0xC0, true},   // А
      {CodePageAnsi, 0xB8, true},  {CodePageAnsi, 0xB9, false}, {CodePageAnsi, 0x97, false},  // ё № —
      {CodePageAnsi, 0xB5, true},  {CodePageOem, 0x80, true},   {CodePageOem, 0xB0, false},  // µ А ░
      {CodePageOem, 0xC4, false},  {CodePageOem, 0xF1, true},   {CodePageKoi8, 0xC1, true},  // ─ ё а
      {CodePageKoi8, 0x80, false}, {CodePageKoi8, 0xA3, true},  {CodePageKoi8, 0x9A, false}, // ─ ё nbsp
      {CodePageKoi8, 0x9D, true},  {CodePageKoi8, 0x9C, false}, {CodePageMac, 0xC4, true},   // ² ° ƒ
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLetterOrDigitByte(c.CodePage, c.Byte), c.Word) << int(c.CodePage) << " " << int(c.Byte);
}

}  // namespace
