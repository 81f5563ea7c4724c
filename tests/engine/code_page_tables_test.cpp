// The byte tables checked against the C library's iconv, an independent implementation of the
// same standards, and the replacement entries checked against their lists.
#include "engine/codepages/code_page_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Indexed by page number, so the order must match the CodePage constants: 0 is Windows-1251, 1 is
// 866, 2 is KOI8-R, 3 is ISO 8859-5, 4 is Mac. A name out of place would check a table against the
// wrong standard.
const char* const IconvNames[CodePageCount] = {"CP1251", "CP866", "KOI8-R", "ISO-8859-5", "MAC-CYRILLIC"};

// The bytes converted by iconv, or nothing when iconv rejects them.
std::optional<std::string> Iconv(const char* from, const char* to, const std::string& input) {
  // iconv_open takes the target first and the source second, the reverse of this helper's
  // parameters.
  iconv_t cd = iconv_open(to, from);
  // An unknown page name is recorded as a test failure here, because callers read an empty result
  // as "no counterpart" and would otherwise pass over it.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return std::nullopt;
  }
  std::string in = input;
  // Eight output bytes per input byte leave ample room for the widest use here, four bytes of
  // UTF-32 from one byte. The extra 16 keep the buffer non-empty for empty input.
  std::string out(input.size() * 8 + 16, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  // iconv moves both pointers forward and counts both remainders down, so inLeft and outLeft tell
  // afterwards how far it got.
  size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  // Cuts off the unused tail: one byte turned into UTF-32 has a 24-byte buffer, outLeft is 20, and
  // 4 bytes remain.
  out.resize(out.size() - outLeft);
  return out;
}

// Converts directly from page to page, not by way of 866, which makes it a yardstick for
// ConvertCodePage. Both numbers index IconvNames unchecked, so they must be valid pages.
std::optional<std::string> IconvPages(int from, int to, const std::string& input) {
  return Iconv(IconvNames[from], IconvNames[to], input);
}

// The Unicode character iconv reads for one byte of a page, or nothing.
std::optional<char32_t> IconvCharacter(int page, uint8_t byte) {
  // Naming the byte order in "UTF-32LE" keeps iconv from putting a byte order mark in front, so
  // one character is exactly four bytes.
  auto utf32 = Iconv(IconvNames[page], "UTF-32LE", std::string(1, static_cast<char>(byte)));
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  // The cast to uint8_t comes first because a plain char may be signed, and a byte such as 0x90
  // would otherwise widen with its upper bits set.
  auto u = [&](int i) { return static_cast<char32_t>(static_cast<uint8_t>((*utf32)[i])); };
  // Lowest byte first: 10 04 00 00 gives 0x10 | 0x04 << 8 = 0x0410, the letter А.
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

// Each byte stands at the index equal to its value, so a test can read text[b] as the result for
// byte b.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Both ends are included: ByteRange(0x80, 0xFF) holds 128 values.
std::set<int> ByteRange(int first, int last) {
  std::set<int> bytes;
  for (int b = first; b <= last; ++b) bytes.insert(b);
  return bytes;
}

// Expects two hex digits per byte with one separator between them, hence the step of 3: "B4 C1" is
// read at positions 0 and 3. An empty list gives an empty set.
std::set<int> ParseHexList(const std::string& list) {
  std::set<int> bytes;
  for (size_t pos = 0; pos < list.size(); pos += 3) bytes.insert(std::stoi(list.substr(pos, 2), nullptr, 16));
  return bytes;
}

TEST(CodePages, CharactersAgreeWithIconv) {
  for (int page = 0; page < CodePageCount; ++page) {
    for (int b = 0; b < 256; ++b) {
      std::optional<char32_t> expected = IconvCharacter(page, static_cast<uint8_t>(b));
      char32_t ours = CodePageCharacter(page, static_cast<uint8_t>(b));
      if (ours == NoCharacter) {
        // Only the gaps: 1251 0x98 has no character, ISO's 0x80-0x9F are the C1 controls.
        EXPECT_TRUE(!expected || (page == CodePageIso && *expected == static_cast<char32_t>(b)))
            << IconvNames[page] << " byte " << b;
      } else {
        // ASSERT leaves the test at once, so the empty optional is not dereferenced on the next
        // line.
        ASSERT_TRUE(expected.has_value()) << IconvNames[page] << " byte " << b;
        EXPECT_EQ(static_cast<uint32_t>(ours), static_cast<uint32_t>(*expected)) << IconvNames[page] << " byte " << b;
        // The reverse lookup must return the very byte it started from, so two bytes of one page
        // cannot share a character.
        EXPECT_EQ(CodePageByte(page, ours), b);
      }
    }
  }
}

// Number ties a case to the rows of Replacements. Standard holds full byte values from 0x80 up,
// while Table is indexed from zero, so lookups subtract 0x80.
struct TableCase {
  int Number;
  const ByteTable* Table;
  int From, To;
  std::set<int> Standard;  // the bytes given by the standard
};

// Which bytes of each of the four main tables follow the standard, as the tables are defined.
std::vector<TableCase> MainTables() {
  // These 77 bytes of 866 are the letters and signs Windows-1251 also has. The other 51, mostly
  // box drawing, must appear in the table 0 rows of Replacements, making 128 together.
  std::set<int> oemToAnsi = ByteRange(0x80, 0xAF);
  for (int b : ByteRange(0xE0, 0xF8)) oemToAnsi.insert(b);
  for (int b : {0xFA, 0xFC, 0xFD, 0xFF}) oemToAnsi.insert(b);
  // 0xC0-0xFF are the Russian letters except Ё and ё, which come in the next line with the other
  // characters 866 shares.
  std::set<int> ansiToOem = ByteRange(0xC0, 0xFF);
  for (int b : {0xA0, 0xA1, 0xA2, 0xA4, 0xA8, 0xAA, 0xAF, 0xB0, 0xB7, 0xB8, 0xB9, 0xBA, 0xBF}) ansiToOem.insert(b);
  std::set<int> oemToKoi8 = ByteRange(0x80, 0xFF);
  // KOI8-R lacks the letters Є є Ї ї Ў ў and the signs № and ¤, so these eight get replacements.
  for (int b : {0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xFC, 0xFD}) oemToKoi8.erase(b);
  std::set<int> koi8ToOem = ByteRange(0x80, 0xFF);
  // 866 lacks these eight KOI8-R signs, among them ≤, ≥ and ©.
  for (int b : {0x93, 0x9B, 0x97, 0x98, 0x99, 0x9D, 0x9F, 0xBF}) koi8ToOem.erase(b);
  return {
      {0, &OemToAnsiTable, CodePageOem, CodePageAnsi, oemToAnsi},
      {1, &AnsiToOemTable, CodePageAnsi, CodePageOem, ansiToOem},
      {2, &OemToKoi8Table, CodePageOem, CodePageKoi8, oemToKoi8},
      {3, &Koi8ToOemTable, CodePageKoi8, CodePageOem, koi8ToOem},
  };
}

// One row covers all source bytes that share a result: {3, 0xB3, "93 9B"} says table 3 turns both
// 0x93 and 0x9B into 0xB3. Result is a byte of the target page.
struct ReplacementRow {
  int Table;
  int Result;
  const char* Sources;
};

// The replacement entries, in the shape they are listed in.
const ReplacementRow Replacements[] = {
    {0, 0x2B, "B4 C1 C3 C5 CE D7 D8"},
    {0, 0x2D, "B0 B1 B2 BC BD BE C4 D5 D9 DA DB DC DF"},
    {0, 0x3D, "CD"},
    {0, 0x4C, "C0 C8 D3 D4"},
    {0, 0x54, "C2 CB D1 D2"},
    {0, 0xA6, "B3 B5 B6 B9 BA C6 C7 CA CC CF D0 DD DE FE"},
    {0, 0xAC, "B7 B8 BB BF"},
    {0, 0xE3, "C9 D6"},
    {0, 0x95, "F9"},
    {0, 0x76, "FB"},
    {1, 0x3F, "80 81 83 88 8A 8C 8D 8E 8F 90 98 9A 9C 9D 9E 9F A3 A5 B4 BC BD BE"},
    {1, 0x27, "82 91 92"},
    {1, 0x22, "84 93 94"},
    {1, 0x2D, "96 97 AD"},
    {1, 0x3C, "8B AB"},
    {1, 0x3E, "9B BB"},
    {1, 0x3A, "85"},
    {1, 0x25, "89"},
    {1, 0x54, "99"},
    {1, 0x63, "A9"},
    {1, 0x52, "AE"},
    {1, 0x2B, "B1"},
    {1, 0x49, "B2"},
    {1, 0x69, "B3"},
    {1, 0x07, "95"},
    {1, 0x14, "B6"},
    {1, 0x15, "A7"},
    {1, 0xB3, "A6"},
    {1, 0xBF, "AC"},
    {1, 0xC5, "86"},
    {1, 0xD8, "87"},
    {1, 0xE7, "B5"},
    {2, 0x45, "F2"},
    {2, 0x65, "F3"},
    {2, 0x49, "F4"},
    {2, 0x69, "F5"},
    {2, 0x59, "F6"},
    {2, 0x79, "F7"},
    {2, 0x4E, "FC"},
    {2, 0xBF, "FD"},
    {3, 0xB3, "93 9B"},
    {3, 0xCD, "97"},
    {3, 0x3C, "98"},
    {3, 0x3E, "99"},
    {3, 0xF8, "9D"},
    {3, 0x3A, "9F"},
    {3, 0xFD, "BF"},
};

TEST(ByteTables, StandardEntriesAgreeWithIconv) {
  for (const TableCase& t : MainTables()) {
    for (int b : t.Standard) {
      auto expected = IconvPages(t.From, t.To, std::string(1, static_cast<char>(b)));
      // A byte listed as standard must have a one-byte counterpart. Stopping here also protects
      // the dereference below.
      ASSERT_TRUE(expected && expected->size() == 1) << "table " << t.Number << " byte " << std::hex << b;
      EXPECT_EQ((*t.Table)[b - 0x80], static_cast<uint8_t>((*expected)[0]))
          << "table " << t.Number << " byte " << std::hex << b;
    }
  }
}

TEST(ByteTables, EveryOtherEntryIsAListedReplacement) {
  for (const TableCase& t : MainTables()) {
    // Starts from the standard bytes, so a replacement row that names one of them is reported as a
    // repeat by the insert below.
    std::set<int> covered = t.Standard;
    for (const ReplacementRow& row : Replacements) {
      if (row.Table != t.Number) continue;
      for (int b : ParseHexList(row.Sources)) {
        EXPECT_TRUE(covered.insert(b).second) << "table " << t.Number << " byte " << std::hex << b << " twice";
        EXPECT_EQ((*t.Table)[b - 0x80], row.Result) << "table " << t.Number << " byte " << std::hex << b;
        // A replacement stands where iconv has no counterpart at all.
        EXPECT_FALSE(IconvPages(t.From, t.To, std::string(1, static_cast<char>(b))).has_value())
            << "table " << t.Number << " byte " << std::hex << b << " has a standard counterpart";
      }
    }
    // Equality with the whole upper half shows that no byte is missing from both the standard set
    // and the rows.
    EXPECT_EQ(covered, ByteRange(0x80, 0xFF)) << "table " << t.Number;
  }
}

// Every character the target has goes to it by the standard — the Ukrainian and Belarusian
// letters and the signs such as ° and √ too, which once kept their 866 values and read as other
// letters there («Ў» as «і» in ISO 8859-5); every other byte keeps its value.
TEST(ByteTables, IsoAndMacTablesConvertEveryCharacterTheTargetHas) {
  // Unlike TableCase it carries no set of standard bytes: here iconv decides for each byte whether
  // a counterpart exists.
  struct Case {
    int Number;
    const ByteTable* Table;
    int From, To;
  };
  const Case cases[] = {
      {4, &OemToMacTable, CodePageOem, CodePageMac},
      {5, &MacToOemTable, CodePageMac, CodePageOem},
      {6, &OemToIsoTable, CodePageOem, CodePageIso},
      {7, &IsoToOemTable, CodePageIso, CodePageOem},
  };
  // The Mac bytes for « » – —, which 866 lacks. MacToOemTable holds 0 for them, and ApplyTable
  // puts look-alikes in their place.
  const std::set<int> macZeros = {0xC7, 0xC8, 0xD0, 0xD1};
  for (const Case& t : cases) {
    int converted = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const uint8_t entry = (*t.Table)[b - 0x80];
      const auto expected = IconvPages(t.From, t.To, std::string(1, static_cast<char>(b)));
      if (expected && expected->size() == 1) {
        ++converted;
        EXPECT_EQ(entry, static_cast<uint8_t>((*expected)[0])) << "table " << t.Number << " byte " << std::hex << b;
      } else if (t.Number == 5 && macZeros.count(b)) {
        EXPECT_EQ(entry, 0) << "byte " << std::hex << b;
      } else {
        // Without a counterpart the entry equals its own byte value, so the byte passes through
        // the table unchanged.
        EXPECT_EQ(entry, b) << "table " << t.Number << " byte " << std::hex << b;
      }
    }
    // The 66 letters, №, the no-break space, and the six Ukrainian and Belarusian letters at least.
    EXPECT_GE(converted, 74) << "table " << t.Number;
  }
  // The named ones, through 866 as every conversion goes.
  const struct {
    int From, To;
    const char* Utf8;
  } named[] = {
      {CodePageAnsi, CodePageIso, "ЎўЄєЇї"}, {CodePageIso, CodePageAnsi, "ЎўЄєЇї"}, {CodePageOem, CodePageMac, "ЎўЄєЇї°√"},
      {CodePageMac, CodePageOem, "ЎўЄєЇї°√"}, {CodePageKoi8, CodePageMac, "°√"},     {CodePageMac, CodePageAnsi, "ЎўЄєЇї°"},
  };
  for (const auto& c : named) {
    // Both the input and the expected result are encoded from the same UTF-8 text by iconv, so
    // neither depends on the tables under test.
    const auto source = Iconv("UTF-8", IconvNames[c.From], c.Utf8);
    const auto target = Iconv("UTF-8", IconvNames[c.To], c.Utf8);
    ASSERT_TRUE(source && target) << c.Utf8;
    std::string bytes = *source;
    ConvertCodePage(bytes, c.From, c.To);
    EXPECT_EQ(bytes, *target) << c.From << " -> " << c.To << ": " << c.Utf8;
  }
}

TEST(ByteTables, NumbersAndPairMap) {
  // The position in this array is the table number. The comparison is of addresses, so an equal
  // copy of a table would not pass.
  const ByteTable* byNumber[] = {&OemToAnsiTable, &AnsiToOemTable, &OemToKoi8Table, &Koi8ToOemTable,
                                 &OemToMacTable,  &MacToOemTable,  &OemToIsoTable,  &IsoToOemTable};
  for (int n = 0; n < ByteTableCount; ++n) EXPECT_EQ(ByteTableByNumber(n), byNumber[n]);
  // The numbers just outside the range, -1 and 8, must give a null pointer, which callers have to
  // expect.
  EXPECT_EQ(ByteTableByNumber(-1), nullptr);
  EXPECT_EQ(ByteTableByNumber(8), nullptr);
  EXPECT_EQ(ByteTableByNumber(9), nullptr);
  // Each page's pair leads into 866 from it and out of 866 to it.
  const int into[] = {1, -1, 3, 7, 5};
  // Indexed by page. The -1 at index 1 is 866 itself, which needs no table in either direction.
  const int outOf[] = {0, -1, 2, 6, 4};
  for (int page = 0; page < CodePageCount; ++page) {
    EXPECT_EQ(IntoOemTable[page], into[page]);
    EXPECT_EQ(OutOfOemTable[page], outOf[page]);
  }
}

TEST(ApplyTable, ConvertsOnlyHighBytesThroughTheTable) {
  const std::string all = AllBytes();
  for (int n = 0; n < ByteTableCount; ++n) {
    // Two rounds of all byte values make 512 bytes; the cast to uint8_t below brings positions
    // 256-511 back to the values 0-255.
    std::string text = all + all;
    ApplyTable(text, n);
    for (int b = 0; b < 512; ++b) {
      uint8_t source = static_cast<uint8_t>(b);
      uint8_t got = static_cast<uint8_t>(text[b]);
      if (source < 0x80) {
        EXPECT_EQ(got, source) << "table " << n;
      } else if (n != MacToOemNumber || (*ByteTableByNumber(n))[source - 0x80] != 0) {
        // Zero entries of the Mac table are left out of this check, since ApplyTable does not
        // write them as they stand; the look-alike test below covers them.
        EXPECT_EQ(got, (*ByteTableByNumber(n))[source - 0x80]) << "table " << n << " byte " << b;
      }
    }
  }
}

TEST(ApplyByteMap, AgreesWithOneLookupPerByteAtEveryLengthAndOffset) {
  // Long inputs take the vectorised path, short ones and the tails the plain loop.
  std::vector<ByteMap> maps;
  for (int n = 0; n < ByteTableCount; ++n) maps.push_back(TableByteMap(n));
  maps.push_back(IdentityByteMap());
  // The sparse map differs from identity in three bytes, two of them below 0x80, so a path that
  // handles only high bytes would fail.
  ByteMap reversed, sparse = IdentityByteMap();
  for (int b = 0; b < 256; ++b) reversed[b] = static_cast<uint8_t>(255 - b);
  sparse[0x00] = 0x41;
  sparse[0x7F] = 0xFF;
  sparse[0x8D] = 'H';
  maps.push_back(reversed);
  maps.push_back(sparse);
  // A fixed seed gives the same input on every run, so a failure can be repeated.
  uint32_t seed = 1;
  std::string input(5000, '\0');
  for (char& c : input) {
    // Unsigned arithmetic wraps modulo 2^32 by definition. The byte is taken from bit 16 up
    // because the lowest bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  for (const ByteMap& map : maps) {
    for (size_t offset : {0, 1, 7}) {
      // The lengths sit on and beside 32 and 256, where block handling tends to go wrong. The
      // longest, 4993, with offset 7 ends exactly at the 5000 bytes of input.
      for (size_t length : {0, 1, 31, 32, 33, 255, 256, 257, 1000, 4096, 4993}) {
        std::string text = input.substr(offset, length);
        std::string expected = text;
        for (char& c : expected) c = static_cast<char>(map[static_cast<uint8_t>(c)]);
        ApplyByteMap(text.data(), text.size(), map);
        ASSERT_EQ(text, expected) << "offset " << offset << " length " << length;
      }
    }
  }
}

TEST(ApplyTable, MacPunctuationWithoutCounterpartGetsLookAlikesNotZeros) {
  // The first four bytes have zero entries in the table. The last, 0x80, is А in both pages and
  // must come out unchanged.
  std::string text = "\xC7\xC8\xD0\xD1\x80";
  ApplyTable(text, MacToOemNumber);
  EXPECT_EQ(text, std::string("<>--\x80"));
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(ApplyTable, NumbersOutsideTheTablesChangeNothing) {
  for (int n : {-1, 8, 9, 100}) {
    std::string text = AllBytes();
    ApplyTable(text, n);
    EXPECT_EQ(text, AllBytes()) << n;
  }
}

std::string AnsiRussianLetters() {
  return std::string(AnsiBytes("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя").View());
}

TEST(ConvertCodePage, RussianLettersAgreeWithIconvBetweenTheThreeModes) {
  for (int from = 0; from < CodePageCount; ++from) {
    // The letters are first brought into the source page by iconv, so a wrong table cannot spoil
    // the input as well as the result.
    auto letters = IconvPages(CodePageAnsi, from, AnsiRussianLetters());
    ASSERT_TRUE(letters);
    // Includes from equal to to, where the Russian letters must survive the trip into 866 and
    // back.
    for (int to = 0; to < CodePageCount; ++to) {
      std::string text = *letters;
      ConvertCodePage(text, from, to);
      EXPECT_EQ(text, IconvPages(from, to, *letters).value()) << from << " to " << to;
    }
  }
}

TEST(ConvertCodePage, AnsiToAnsiIsARoundTripThrough866) {
  std::string text = std::string(AnsiBytes("…«і—€ ")) + AnsiRussianLetters();
  // The signs are lost on the way into 866: 0x85 becomes ':', 0xAB '<', 0xB3 'i', 0x97 '-' and
  // 0x88 '?'. The way back leaves these ASCII bytes alone, while the letters return to their own
  // values.
  ConvertCodePage(text, CodePageAnsi, CodePageAnsi);
  EXPECT_EQ(text, ":<i-? " + AnsiRussianLetters());
}

TEST(ConvertCodePage, AnsiToKoi8LosesWhatKoi8Lacks) {
  std::string text(AnsiBytes("Є№Ж"));
  // Є goes 0xAA to 0xF2 in 866, then to 'E'; № goes 0xB9 to 0xFC, then to 'N'. The loss happens in
  // the second table, since 866 has both.
  ConvertCodePage(text, CodePageAnsi, CodePageKoi8);
  EXPECT_EQ(text, "EN" + IconvPages(CodePageAnsi, CodePageKoi8, std::string(AnsiBytes("Ж"))).value());
}

TEST(ConvertCodePage, OemToOemChangesNothingAndBadPagesAreIgnored) {
  std::string text = AllBytes();
  ConvertCodePage(text, CodePageOem, CodePageOem);
  EXPECT_EQ(text, AllBytes());
  // -1 and 5 lie just outside the valid pages 0-4; one bad page is enough to leave the text
  // untouched.
  for (auto [from, to] : {std::pair{-1, 0}, {0, 5}, {5, 5}}) {
    ConvertCodePage(text, from, to);
    EXPECT_EQ(text, AllBytes());
  }
}

TEST(ConvertCodePage, KoiToAnsiKeepsBoxDrawingAsLookAlikes) {
  // KOI8-R box drawing survives into 866 and becomes ASCII look-alikes in Windows-1251.
  std::string text = "\x80\x81\xA0\xBE";  // ─ │ ═ ╬
  // Traced through 866: 0x80 to 0xC4 to '-', 0x81 to 0xB3 to 0xA6, 0xA0 to 0xCD to '=', 0xBE to
  // 0xCE to '+'.
  ConvertCodePage(text, CodePageKoi8, CodePageAnsi);
  EXPECT_EQ(text, std::string("-\xA6=+"));
}

TEST(ConvertBlockBytes, FirstTableThenTableOrFido) {
  const std::string ansi(AnsiBytes("Нет, привет! Рано."));
  struct Case {
    int First, Second;
    std::string Expected;
  };
  const std::string oem = IconvPages(CodePageAnsi, CodePageOem, ansi).value();
  std::string fido = oem;
  // Builds the expected text from the 866 bytes, where 0x8D is Н and 0xE0 is р. The Fido step
  // therefore belongs after the conversion into 866.
  for (char& c : fido) {
    if (static_cast<uint8_t>(c) == 0x8D) c = 'H';
    if (static_cast<uint8_t>(c) == 0xE0) c = 'p';
  }
  const Case cases[] = {
      {AnsiToOemNumber, NoTable, oem},
      {AnsiToOemNumber, FidoStep, fido},
      {AnsiToOemNumber, OemToKoi8Number, IconvPages(CodePageAnsi, CodePageKoi8, ansi).value()},
      {NoTable, NoTable, ansi},
      {AnsiToOemNumber, 8, oem},  // not a table and not Fido: no second step
  };
  for (const Case& c : cases) {
    std::string text = ansi;
    ConvertBlockBytes(text.data(), text.size(), c.First, c.Second);
    EXPECT_EQ(text, c.Expected) << c.First << ", " << c.Second;
  }
  // Only Н and р change: Latin H and p, and the other letters of 866 stay.
  EXPECT_NE(fido, oem);
  // The literal has Latin H and p in the first two words, but the capital Р of the last word stays
  // Cyrillic, because only the small letter is replaced.
  EXPECT_EQ(std::string(OemBytes("Hет, пpивет! Рано.")), fido);
}

TEST(FidoSubstitution, ChangesExactlyTwoBytes) {
  std::string text = AllBytes();
  FidoSubstitution(text);
  for (int b = 0; b < 256; ++b) {
    int expected = b == 0x8D ? 'H' : b == 0xE0 ? 'p' : b;
    EXPECT_EQ(static_cast<uint8_t>(text[b]), expected) << b;
  }
}

TEST(RetypeCharacters, FirstMatchWinsAndEachByteIsLookedUpOnce) {
  struct Case {
    std::string Text, From, To, Expected;
  };
  // In the first case a becomes b and b becomes c; looking results up again would give "ccc". The
  // last case passes explicit lengths because a string built from a plain literal would end at the
  // zero byte.
  const Case cases[] = {
      {"abc", "ab", "bc", "bcc"},  // replaced bytes are not looked up again
      {"aaa", "aa", "xy", "xxx"},  // the first occurrence decides
      {"hello", "", "", "hello"},  // empty lists change nothing
      {"", "a", "b", ""},          // empty text
      {"abc", "abc", "x", "xbc"},  // the longer list's extra bytes are ignored
      {std::string("\0\xFF", 2), std::string("\0", 1), "\xFF", "\xFF\xFF"},  // every byte value counts
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    RetypeCharacters(text, c.From, c.To);
    EXPECT_EQ(text, c.Expected) << c.Text;
  }
}

TEST(Koi8Retyping, LettersBecomeTheirWindows1251Letters) {
  // One pair for each byte 0xC0-0xFF, the block where KOI8-R keeps the Russian letters other than
  // Ё and ё.
  ASSERT_EQ(Koi8RetypeFrom.size(), 64u);
  ASSERT_EQ(Koi8RetypeTo.size(), 64u);
  std::string text = AllBytes();
  RetypeKoi8Letters(text.data(), text.size());
  for (int b = 0; b < 256; ++b) {
    if (b >= 0xC0) {
      // For example, KOI8-R 0xC1 is а, which must become 0xE0.
      auto expected = IconvPages(CodePageKoi8, CodePageAnsi, std::string(1, static_cast<char>(b)));
      ASSERT_TRUE(expected);
      EXPECT_EQ(text[b], (*expected)[0]) << std::hex << b;
    } else {
      EXPECT_EQ(static_cast<uint8_t>(text[b]), b) << std::hex << b;  // Ё, ё and all else stay
    }
  }
  std::string koi = IconvPages(CodePageAnsi, CodePageKoi8, std::string(AnsiBytes("Привет, Ёж"))).value();
  RetypeKoi8Letters(koi.data(), koi.size());
  // Ё is 0xB3 in KOI8-R, outside the retyped block, so it keeps that value while the letters
  // around it change.
  EXPECT_EQ(koi, std::string(AnsiBytes("Привет, ")) + "\xB3" + std::string(AnsiBytes("ж")));
}

TEST(ReadableBytes, EncodeAsIconvDoes) {
  // constexpr makes the compiler do the encoding. Each literal includes signs the other page
  // lacks, « » — here and ░▒▓ in the next, so mixing up the two pages would show.
  constexpr auto ansi = AnsiBytes("Съешь же ещё этих мягких булок — «№ 5»");
  constexpr auto oem = OemBytes("Съешь же ещё этих ░▒▓ булок № 5");
  EXPECT_EQ(std::string(ansi.View()), Iconv("UTF-8", "CP1251", "Съешь же ещё этих мягких булок — «№ 5»").value());
  EXPECT_EQ(std::string(oem.View()), Iconv("UTF-8", "CP866", "Съешь же ещё этих ░▒▓ булок № 5").value());
}

}  // namespace
