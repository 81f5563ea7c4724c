// The page formatter over two fake devices: every byte the same width, and widths that differ
// per letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/print/page_formatter.h"

namespace {

// Every byte 10 units wide, lines 20 high, tab stops every 40.
class FixedMeasurer : public TextMeasurer {
 public:
  int32_t RunWidth(BytesView run) override {
    ++Calls;
    return int32_t(run.size()) * 10;
  }
  int32_t LineHeight() override { return 20; }
  int32_t TabInterval() override { return 40; }
  int Calls = 0;
};

// i and l 3, m and w 15, blank 5, the rest 8; lines 12 high, tab stops every 50.
class ProportionalMeasurer : public TextMeasurer {
 public:
  static int32_t Width(char c) {
    switch (c) {
      case 'i':
      case 'l':
        return 3;
      case 'm':
      case 'w':
        return 15;
      case ' ':
        return 5;
      default:
        return 8;
    }
  }
  int32_t RunWidth(BytesView run) override {
    int32_t w = 0;
    for (char c : run) w += Width(c);
    return w;
  }
  int32_t LineHeight() override { return 12; }
  int32_t TabInterval() override { return 50; }
};

std::vector<LaidOutPage> AllPages(BytesView text, int32_t start, int32_t end, int32_t width, int32_t height,
                                  TextMeasurer& m) {
  std::vector<LaidOutPage> pages;
  int32_t p = start;
  do {
    LaidOutPage page;
    int32_t next = FormatPage(text, p, end, width, height, m, &page);
    pages.push_back(page);
    if (next <= p) break;  // no progress: the check below fails on it
    p = next;
  } while (p < end);
  return pages;
}

// The line starts of the whole text on one endless page.
std::vector<int32_t> Lines(BytesView text, int32_t width, TextMeasurer& m) {
  LaidOutPage page;
  FormatPage(text, 0, int32_t(text.size()), width, 1 << 30, m, &page);
  return page.LineStarts;
}

std::string LongText() {
  std::string t;
  for (int i = 0; i < 40; ++i) t += "line " + std::to_string(i) + " with a few words\tand a tab\r\n";
  return t;
}

struct JoinCase {
  const char* Name;
  std::string Text;
  int32_t Width, Height;
};

class PagesJoin : public ::testing::TestWithParam<JoinCase> {};

// The pages follow one another without a gap or an overlap and give back the text; every drawn
// run lies inside its page and holds no break or tab; every page moves on.
template <typename M>
void CheckJoin(const JoinCase& c) {
  M m;
  const int32_t n = int32_t(c.Text.size());
  std::vector<LaidOutPage> pages = AllPages(c.Text, 0, n, c.Width, c.Height, m);
  std::string joined;
  int32_t expected = 0;
  for (const LaidOutPage& page : pages) {
    ASSERT_EQ(page.Start, expected) << c.Name;
    ASSERT_TRUE(page.Next > page.Start || (n == 0 && page.Next == 0)) << c.Name;
    joined += c.Text.substr(size_t(page.Start), size_t(page.Next - page.Start));
    for (const LaidOutRun& run : page.Runs) {
      EXPECT_GE(run.Start, page.Start) << c.Name;
      EXPECT_LE(run.End, page.Next) << c.Name;
      EXPECT_LT(run.Start, run.End) << c.Name;
      for (int32_t i = run.Start; i < run.End; ++i) {
        const char b = c.Text[size_t(i)];
        EXPECT_TRUE(b != '\r' && b != '\n' && b != '\t') << c.Name << " byte " << i;
      }
      EXPECT_LT(run.Y, c.Height < 20 ? 1 << 30 : c.Height) << c.Name;
    }
    expected = page.Next;
  }
  EXPECT_EQ(joined, c.Text) << c.Name;
}

TEST_P(PagesJoin, FixedWidth) { CheckJoin<FixedMeasurer>(GetParam()); }
TEST_P(PagesJoin, Proportional) { CheckJoin<ProportionalMeasurer>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Texts, PagesJoin,
    ::testing::Values(JoinCase{"empty", "", 100, 100}, JoinCase{"one_word", "word", 100, 100},
                      JoinCase{"crlf_lines", LongText(), 300, 100}, JoinCase{"narrow", LongText(), 45, 60},
                      JoinCase{"lone_breaks", "a\rb\nc\r\nd\r\r\ne\n\n\r\rf", 100, 40},
                      JoinCase{"ends_with_break", "one\r\ntwo\r\n", 100, 20},
                      JoinCase{"long_word", std::string(1000, 'x') + " y " + std::string(3000, 'z'), 95, 60},
                      JoinCase{"blanks_only", std::string(500, ' '), 50, 40},
                      JoinCase{"tabs", "\t\t\ta\tb\t\t\t\t\t\tc\t", 90, 20},
                      JoinCase{"line_taller_than_page", LongText(), 200, 5},
                      JoinCase{"cyrillic_bytes", "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0\r\n\xc9\xcd\xbb", 40, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PageFormatter, WrapsAfterTheLastBlankThatFits) {
  FixedMeasurer m;
  // Width 50: five bytes. "aaa bbb ccc": "aaa " then "bbb " then "ccc".
  EXPECT_EQ(Lines("aaa bbb ccc", 50, m), (std::vector<int32_t>{0, 4, 8}));
  // Blanks hang at the line's end instead of starting the next one.
  EXPECT_EQ(Lines("aaaaa     b", 50, m), (std::vector<int32_t>{0, 10}));
  // A word exactly as wide as the line fits.
  EXPECT_EQ(Lines("abcde fghij", 50, m), (std::vector<int32_t>{0, 6}));
}

TEST(PageFormatter, CutsAWordLongerThanTheLine) {
  FixedMeasurer m;
  EXPECT_EQ(Lines("abcdefghijkl", 50, m), (std::vector<int32_t>{0, 5, 10}));
  // The long word starts a line of its own first.
  EXPECT_EQ(Lines("ab cdefghijkl", 50, m), (std::vector<int32_t>{0, 3, 8}));
  // Too narrow for a single byte: still one byte a line, so that the layout moves on.
  EXPECT_EQ(Lines("abc", 5, m), (std::vector<int32_t>{0, 1, 2}));
}

TEST(PageFormatter, FollowsEveryKindOfBreak) {
  FixedMeasurer m;
  // 13 10 | lone 13 | lone 10 | 13 13 10 | 10 10: an empty line between.
  EXPECT_EQ(Lines("a\r\nb\rc\nd\r\r\ne\n\nf", 1000, m), (std::vector<int32_t>{0, 3, 5, 7, 11, 13, 14}));
}

TEST(PageFormatter, ExpandsTabsToTheNextStop) {
  FixedMeasurer m;
  LaidOutPage page;
  FormatPage("ab\tc\t\td", 0, 7, 1000, 100, m, &page);
  ASSERT_EQ(page.Runs.size(), 3u);
  EXPECT_EQ(page.Runs[0].X, 0);   // "ab"
  EXPECT_EQ(page.Runs[1].X, 40);  // "c" at the first stop after 20
  EXPECT_EQ(page.Runs[1].Start, 3);
  EXPECT_EQ(page.Runs[2].X, 120);  // "d": 50 -> 80 -> 120
  // A tab is a place to wrap: "abc\tdefg" in 60 wraps after the tab.
  EXPECT_EQ(Lines("abc\tdefg", 60, m), (std::vector<int32_t>{0, 4}));
}

TEST(PageFormatter, PlacesRunsAtMeasuredOffsets) {
  ProportionalMeasurer m;
  LaidOutPage page;
  // "mil wi" in 30: "mil " is 15+3+3+5 = 26, "wi" 18 does not fit after it.
  FormatPage("mil wi", 0, 6, 30, 100, m, &page);
  EXPECT_EQ(page.LineStarts, (std::vector<int32_t>{0, 4}));
  ASSERT_EQ(page.Runs.size(), 2u);
  EXPECT_EQ(page.Runs[0].Start, 0);
  EXPECT_EQ(page.Runs[0].End, 4);
  EXPECT_EQ(page.Runs[1].Y, 12);
  EXPECT_EQ(page.Runs[1].X, 0);
  // Within a line, a run after a tab starts at the stop.
  FormatPage("ww\tm", 0, 4, 200, 100, m, &page);
  ASSERT_EQ(page.Runs.size(), 2u);
  EXPECT_EQ(page.Runs[1].X, 50);
}

TEST(PageFormatter, FillsAPageWithWholeLines) {
  FixedMeasurer m;
  const std::string text = "1\r\n2\r\n3\r\n4\r\n5";
  LaidOutPage page;
  // 70 high, lines 20: three lines on a page.
  EXPECT_EQ(FormatPage(text, 0, int32_t(text.size()), 100, 70, m, &page), 9);
  EXPECT_EQ(page.LineStarts.size(), 3u);
  EXPECT_EQ(FormatPage(text, 9, int32_t(text.size()), 100, 70, m, &page), int32_t(text.size()));
  EXPECT_EQ(page.LineStarts, (std::vector<int32_t>{9, 12}));
}

TEST(PageFormatter, StopsAtTheRangesEnd) {
  FixedMeasurer m;
  const std::string text = "alpha beta gamma delta";
  LaidOutPage page;
  // The range [6, 16) is "beta gamma": nothing of " delta" is laid out.
  EXPECT_EQ(FormatPage(text, 6, 16, 1000, 100, m, &page), 16);
  ASSERT_EQ(page.Runs.size(), 1u);
  EXPECT_EQ(page.Runs[0].Start, 6);
  EXPECT_EQ(page.Runs[0].End, 16);
  // A start at the end gives an empty page that does not move.
  EXPECT_EQ(FormatPage(text, 16, 16, 1000, 100, m, &page), 16);
  EXPECT_TRUE(page.Runs.empty());
}

TEST(PageFormatter, MeasuresAWordWithoutBlanksInPieces) {
  FixedMeasurer m;
  const std::string text(200000, 'x');
  LaidOutPage page;
  // 100 units a line: 10 bytes, 20 lines a page.
  EXPECT_EQ(FormatPage(text, 0, int32_t(text.size()), 100, 400, m, &page), 200);
  // Halving over a 256-byte piece, not over the whole text, for every line.
  EXPECT_LT(m.Calls, 20 * 12);
}

}  // namespace
