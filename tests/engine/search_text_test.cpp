// The byte helpers of find and replace: hexadecimal patterns, the conversions between the
// dialog's Windows-1251 and the document's code page, and the history rotation.
#include <gtest/gtest.h>

#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/search/search_text.h"

namespace {

struct HexCase {
  const char* Text;
  std::string Bytes;
};

TEST(ParseHexPattern, PairsOfCharactersMakeBytes) {
  const HexCase cases[] = {
      {"414243", "ABC"},
      {"4A4a", "\x4A\x4A"},
      {"41 42", std::string("\x41\x04\x02")},  // the blank takes its place in the pair
      {"414", "A\x04"},                        // a last lone digit is a byte of its own
      {"C8E0", "\xC8\xE0"},
      {"zz41", ""},    // "zz" makes the byte 0, which ends the pattern
      {"4G", "\x04"},  // a non-digit adds nothing: 4 alone
      {"G4", "\x04"},
      {"", ""},
      {"00", ""},        // a leading zero byte: nothing to find
      {"4100 42", "A"},  // a zero byte ends it, whatever follows
      {" 1", "\x01"},
  };
  for (const HexCase& c : cases) EXPECT_EQ(ParseHexPattern(c.Text), c.Bytes) << "input «" << c.Text << "»";
}

TEST(ParseHexPattern, StopsAfterThirtyTwoBytes) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "5A";
  EXPECT_EQ(ParseHexPattern(text), std::string(32, 'Z'));
  // Odd lengths and blanks count by character places, not by digits.
  EXPECT_EQ(ParseHexPattern(std::string(70, '1')).size(), 32u);
}

TEST(DialogTextToDocument, ConvertsTypedTextToTheDocumentsCodePage) {
  constexpr auto word = AnsiBytes("Привет, World");
  EXPECT_EQ(DialogTextToDocument(word, CodePageAnsi), Bytes(word.View()));
  EXPECT_EQ(DialogTextToDocument(word, CodePageOem), Bytes(OemBytes("Привет, World")));
  EXPECT_EQ(DialogTextToDocument(word, CodePageKoi8), Bytes(EncodeInCodePage(CodePageKoi8, "Привет, World").View()));
  // An ANSI document keeps bytes that 866 has no place for (a round trip would change them).
  constexpr auto euro = AnsiBytes("€‰");
  EXPECT_EQ(DialogTextToDocument(euro, CodePageAnsi), Bytes(euro.View()));
}

TEST(CaretWordForDialog, ShowsTheWordInWindows1251WithoutBlanksAndControls) {
  constexpr auto oem = OemBytes("Мир\t 1\r\n");
  EXPECT_EQ(CaretWordForDialog(oem, CodePageOem), Bytes(AnsiBytes("Мир1")));
  constexpr auto koi8 = EncodeInCodePage(CodePageKoi8, "ёлка ");
  EXPECT_EQ(CaretWordForDialog(koi8.View(), CodePageKoi8), Bytes(AnsiBytes("ёлка")));
  EXPECT_EQ(CaretWordForDialog(AnsiBytes("слово"), CodePageAnsi), Bytes(AnsiBytes("слово")));
  // Only the first 96 bytes are looked at.
  std::string longWord(120, 'w');
  EXPECT_EQ(CaretWordForDialog(longWord, CodePageAnsi).size(), 96u);
  EXPECT_EQ(CaretWordForDialog("  \x01\x1F ", CodePageAnsi), "");
}

SearchHistoryList History(std::initializer_list<const char*> entries) {
  SearchHistoryList list;
  size_t i = 0;
  for (const char* e : entries) list[i++] = e;
  return list;
}

TEST(PushSearchHistory, NewTextGoesOnTopAndPushesTheOthersDown) {
  SearchHistoryList list = History({"a", "b", "c"});
  PushSearchHistory(list, "new");
  EXPECT_EQ(list, History({"new", "a", "b", "c"}));
}

TEST(PushSearchHistory, KnownTextMovesToTopTheRestKeepTheirOrder) {
  SearchHistoryList list = History({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  PushSearchHistory(list, "4");  // fifth in the list
  EXPECT_EQ(list, History({"4", "0", "1", "2", "3", "5", "6", "7", "8", "9"}));
  PushSearchHistory(list, "4");  // already on top: nothing moves
  EXPECT_EQ(list, History({"4", "0", "1", "2", "3", "5", "6", "7", "8", "9"}));
}

TEST(PushSearchHistory, AFullListLosesItsOldestAndComparisonIsExact) {
  SearchHistoryList list = History({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  PushSearchHistory(list, "X");
  EXPECT_EQ(list, History({"X", "0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  list = History({"Word", "word"});
  PushSearchHistory(list, "word");
  EXPECT_EQ(list, History({"word", "Word"}));
}

TEST(PushSearchHistory, AGapStopsTheShift) {
  // An empty entry in the middle is the place the entries above it move into.
  SearchHistoryList list = History({"a", "b", "", "d"});
  PushSearchHistory(list, "n");
  EXPECT_EQ(list, History({"n", "a", "b", "d"}));
}

}  // namespace
