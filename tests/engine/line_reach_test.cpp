// The first line of a text beyond what the text control can lay out: too long, or with a tab
// too far out; lines end at 13 10, a lone 13 or a lone 10, as the control's paragraphs do.
#include "engine/files/line_reach.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineReach, TheFirstLineLongerThanAllowedWithItsNumberAndLength) {
  const LineReach reach{5, 0, 0, 0};
  const struct {
    std::string text;
    uint64_t line, characters;
  } cases[] = {
      {"", 0, 0},
      {"12345", 0, 0},
      {"123456", 1, 6},
      {"12345\r\n123456", 2, 6},
      {"1\r2\n3\r\n4\n\r123456789", 6, 9},  // 10 13 is two breaks, 13 10 one
      {"12345\r\n", 0, 0},
      {"123\r\n\r\n1234567\r\n12345678", 3, 7},
  };
  for (const auto& c : cases) {
    const LineBeyond beyond = FirstLineBeyond(c.text, reach);
    EXPECT_EQ(beyond.Line, c.line) << c.text;
    EXPECT_EQ(beyond.Characters, c.characters) << c.text;
    EXPECT_FALSE(beyond.Tab) << c.text;
  }
  EXPECT_EQ(FirstLineBeyond(std::string(100, 'a'), LineReach{}).Line, 0u) << "no limit set";
}

// Characters at most 10 pixels wide, tab stops 40 apart, a tab allowed up to pixel 100.
TEST(LineReach, ATabBeyondTheFurthestPositionCountingTabsBeforeItAsWholeStops) {
  const LineReach reach{0, 10, 40, 100};
  const struct {
    std::string text;
    uint64_t line, characters;
  } cases[] = {
      {std::string(10, 'a') + "\t", 0, 0},                  // at pixel 100: allowed
      {std::string(11, 'a') + "\t", 1, 11},                 // at 110
      {std::string(50, 'a'), 0, 0},                         // no tab: any length
      {"\t\t\taaa\t", 1, 6},                                // 3 stops and 3 letters: 150
      {"\t\taa\t", 0, 0},                                   // 2 stops and 2 letters: 100
      {"aaaa\r\n" + std::string(20, 'b') + "\tc", 2, 20},  // the line it is in
      {std::string(11, 'a') + "\r\t", 0, 0},                // a tab at the next line's start
  };
  for (const auto& c : cases) {
    const LineBeyond beyond = FirstLineBeyond(c.text, reach);
    EXPECT_EQ(beyond.Line, c.line) << c.text;
    EXPECT_EQ(beyond.Characters, c.characters) << c.text;
    EXPECT_EQ(beyond.Tab, c.line != 0) << c.text;
  }
}

// With each byte's own width: wide letters reach further than narrow ones.
TEST(LineReach, EachBytesOwnWidthWhereGiven) {
  uint32_t widths[256];
  for (uint32_t& w : widths) w = 1;
  widths[uint8_t('W')] = 20;
  const LineReach reach{0, 0, 40, 100, widths};
  EXPECT_EQ(FirstLineBeyond(std::string(100, 'i') + "\t", reach).Line, 0u);
  EXPECT_EQ(FirstLineBeyond("WWWWW\t", reach).Line, 0u);
  const LineBeyond beyond = FirstLineBeyond("WWWWWi\t", reach);
  EXPECT_TRUE(beyond.Tab);
  EXPECT_EQ(beyond.Characters, 6u);
}

TEST(LineReach, TheLongLineComesFirstWhereALineBreaksBothRules) {
  const LineBeyond beyond = FirstLineBeyond(std::string(30, 'a') + "\t" + std::string(30, 'a'), LineReach{40, 10, 40, 100});
  EXPECT_EQ(beyond.Line, 1u);
  EXPECT_FALSE(beyond.Tab);
  EXPECT_EQ(beyond.Characters, 61u);
}

}  // namespace
