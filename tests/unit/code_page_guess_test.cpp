// The code-page guess over the beginning of a text: the three counts and the decision.
#include <gtest/gtest.h>

#include <string>

#include "convert/code_page_tables.h"
#include "files/code_page_guess.h"

namespace {

// The explicit conversion copies by the view's length, so a zero byte would not cut the text
// short, and each table row owns its bytes.
std::string Bytes(BytesView view) { return std::string(view); }

TEST(CodePageGuess, RealTextsOfEachPage) {
  // Being constexpr, the samples are converted during compilation, so the readable text stays in
  // the source while the detector gets single-byte page codes.
  constexpr auto ansiText = AnsiBytes("Съешь же ещё этих мягких французских булок, да выпей чаю.");
  constexpr auto oemText = OemBytes(
      "╔══════════╗\r\n║ Отчёт    ║\r\n╟──────────╢\r\n║ ░▒▓ итог ║\r\n╚══════════╝\r\n"
      "┌────┐\r\n│ Да │\r\n└────┘\r\n");
  constexpr auto koi8Text =
      EncodeInCodePage(CodePageKoi8, "Привет, Мир! Вот Текст На Русском Языке, Где Слова С Большой Буквы.");
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      {"empty", "", CodePageAnsi},
      {"plain ASCII", "Hello, world!\r\nNothing to see here.\r\n", CodePageAnsi},
      {"Windows-1251 prose", Bytes(ansiText), CodePageAnsi},
      {"DOS 866 box drawing", Bytes(oemText), CodePageOem},
      {"KOI8-R capitalised words", Bytes(koi8Text), CodePageKoi8},
  };
  // The name identifies the failing row, and EXPECT lets the remaining rows run after a failure.
  for (const Case& c : cases) EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.name;
}

TEST(CodePageGuess, CountsEachMarkerOnce) {
  // Every ANSI marker, every OEM marker, and three KOI8-R triples (space, capital, small).
  std::string text(reinterpret_cast<const char*>(AnsiMarkerBytes), sizeof AnsiMarkerBytes);
  // sizeof gives the marker count only while the tables are byte arrays; on a pointer it would
  // give the pointer's size.
  text.append(reinterpret_cast<const char*>(OemMarkerBytes), sizeof OemMarkerBytes);
  text += " \xF0\xD2 \xE0\xC0 \xFF\xDF";
  CodePageCounts counts = CountCodePageMarkers(text);
  // The counts are independent: FF adds to the ANSI count and also serves as the capital in a
  // KOI8-R triple.
  EXPECT_EQ(counts.Ansi, 8u + 1u) << "the 8 markers, and the FF of the last triple";
  EXPECT_EQ(counts.Oem, 15u);
  EXPECT_EQ(counts.Koi8, 3u);
}

// Rows sit on both sides of each limit: the byte before may be 60 but not 61, the capital starts
// at E0, and the small letter spans C0 to DF. In the overlapping row only the second space starts
// a triple, so a scan must advance one byte after a miss.
TEST(CodePageGuess, TripleBoundaries) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t koi8;
  } cases[] = {
      {"digit before", "1\xE0\xC0", 1},
      {"carriage return before", "\r\xE0\xC0", 1},
      {"byte 60 before", "\x60\xE0\xC0", 1},
      {"letter a before does not count", "a\xE0\xC0", 0},
      {"capital below E0", " \xDF\xC0", 0},
      {"small above DF", " \xE0\xE0", 0},
      {"small below C0", " \xE0\xBF", 0},
      {"small at DF, capital at FF", " \xFF\xDF", 1},
      {"overlapping starts", "  \xE0\xC0\xC0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountCodePageMarkers(c.text).Koi8, c.koi8) << c.name;
}

// Another page must strictly exceed the ANSI count, and OEM is tested before KOI8-R. With counts
// of ANSI 0, OEM 2 and KOI8-R 5, OEM therefore wins despite the larger KOI8-R count.
TEST(CodePageGuess, DecisionOrder) {
  auto repeat = [](const char* bytes, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += bytes;
    return s;
  };
  const char* ansi = "\xFF";       // я in Windows-1251
  const char* oem = "\xB0";        // ░ in DOS 866
  // The leading space belongs to the triple, so every repeated copy counts once.
  const char* koi8 = " \xF0\xD2";  // a KOI8-R capitalised word start (and no other marker)
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      {"OEM beats ANSI", repeat(ansi, 2) + repeat(oem, 3), CodePageOem},
      {"equal ANSI and OEM stay ANSI", repeat(ansi, 3) + repeat(oem, 3), CodePageAnsi},
      {"KOI8 beats ANSI", repeat(ansi, 1) + repeat(koi8, 2), CodePageKoi8},
      {"equal ANSI and KOI8 stay ANSI", repeat(ansi, 2) + repeat(koi8, 2), CodePageAnsi},
      {"OEM wins when both beat ANSI", repeat(oem, 2) + repeat(koi8, 5), CodePageOem},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.name;
}

TEST(CodePageGuess, OnlyTheSampleDecides) {
  std::string text(CodePageSampleSize, ' ');
  text += std::string(100, '\xB0');  // box drawing past the sample
  EXPECT_EQ(CountCodePageMarkers(text).Oem, 0u);
  EXPECT_EQ(DetectCodePage(text), CodePageAnsi);
  // One marker is enough here, since OEM 1 exceeds ANSI 0.
  text[CodePageSampleSize - 1] = '\xB0';  // the last byte of the sample counts
  EXPECT_EQ(DetectCodePage(text), CodePageOem);

  // A triple must lie within the sample: bytes past it read as 0.
  std::string ends(CodePageSampleSize + 2, ' ');
  ends.replace(CodePageSampleSize - 3, 3, " \xE0\xC0");
  EXPECT_EQ(CountCodePageMarkers(ends).Koi8, 1u) << "triple ending at the sample's last byte";
  // Shifted by one, the capital takes the sample's last byte and C0 falls just past it, though
  // still inside the string.
  ends.replace(CodePageSampleSize - 3, 5, "  \xE0\xC0 ");
  EXPECT_EQ(CountCodePageMarkers(ends).Koi8, 0u) << "triple cut by the end of the sample";
  std::string shortText = " \xE0";
  EXPECT_EQ(CountCodePageMarkers(shortText).Koi8, 0u) << "a text that ends inside a triple";
}

}  // namespace
