#include <gtest/gtest.h>

#include "engine/print/page_layout.h"

namespace {

// An A4 page at 600 dots per inch: 4958 x 7016 dots, 11899 x 16838 twips.
constexpr PageMetrics A4{4958, 7016, 600, 600};

TEST(PageLayout, MulDivRoundedRoundsAsThePlatform) {
  EXPECT_EQ(MulDivRounded(2500, 1440, 2500), 1440);
  EXPECT_EQ(MulDivRounded(5, 3, 2), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(MulDivRounded(-5, 3, 2), -8);
  EXPECT_EQ(MulDivRounded(7, 1, 3), 2);
  EXPECT_EQ(MulDivRounded(1, 1, 0), -1);
  EXPECT_EQ(MulDivRounded(0x7FFFFFFF, 0x7FFFFFFF, 1), -1);  // beyond 32 bits
}

TEST(PageLayout, DefaultMarginsGiveAnInchOnEverySide) {
  PageLayout layout = ComputePageLayout(A4, MarginSet{}, false);
  EXPECT_EQ(layout.Page, (TwipRect{0, 0, 11899, 16838}));
  EXPECT_EQ(layout.Text, (TwipRect{1440, 1440, 11899 - 1440, 16838 - 1440}));
  EXPECT_FALSE(layout.NumberBand);
  EXPECT_TRUE(ComputePageLayout(A4, MarginSet{}, true).NumberBand);
}

struct MarginCase {
  MarginSet Set;
  bool Numbering;
  TwipRect Text;
  bool Band;
};

class Margins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(Margins, AppliedOnlyWithAnInchLeft) {
  const MarginCase& c = GetParam();
  PageLayout layout = ComputePageLayout(A4, c.Set, c.Numbering);
  EXPECT_EQ(layout.Text, c.Text);
  EXPECT_EQ(layout.NumberBand, c.Band);
}

// 11899 twips wide: left + right + 1440 must stay below that for the pair to be applied.
INSTANTIATE_TEST_SUITE_P(
    Table, Margins,
    ::testing::Values(MarginCase{{5000, 2500, 2500, 2500}, false, {2880, 1440, 11899 - 1440, 16838 - 1440}, false},
                      // 9080 + 9080 units = 5230 + 5230 twips, + 1440 = 11900: the whole width, band kept.
                      MarginCase{{9080, 2500, 9080, 2500}, true, {0, 1440, 11899, 16838 - 1440}, true},
                      // Just under the limit: 9078 + 9078 units = 5229 + 5229 twips, + 1440 = 11898 < 11899.
                      MarginCase{{9078, 2500, 9078, 2500}, false, {5229, 1440, 11899 - 5229, 16838 - 1440}, false},
                      // Top and bottom too tall: no band even with numbering on.
                      MarginCase{{2500, 14000, 2500, 14000}, true, {1440, 0, 11899 - 1440, 16838}, false},
                      MarginCase{{0, 0, 0, 0}, true, {0, 0, 11899, 16838}, true},
                      // A negative margin counts as none.
                      MarginCase{{-2500, 2500, 2500, 2500}, false, {0, 1440, 11899 - 1440, 16838 - 1440}, false}));

TEST(PageLayout, NumberIsCentredInTheTopMargin) {
  PageLayout layout = ComputePageLayout(A4, MarginSet{}, true);
  // 100 x 50 dots are 240 x 120 twips at 600 dpi.
  TwipRect band = NumberBand(layout, A4, 100, 50);
  EXPECT_EQ(band.Left, (11899 - 240) / 2);
  EXPECT_EQ(band.Top, (1440 - 120) / 2);
  EXPECT_EQ(band.Right, 11899 - 1440);
  EXPECT_EQ(band.Bottom, 1440);
  // The band's centre is the page's within a twip.
  EXPECT_NEAR(band.Left + 120, 11899 / 2, 1);
}

TEST(PageLayout, DeviceUnitsAndTwips) {
  EXPECT_EQ(TwipsToDeviceX(A4, 1440), 600);
  EXPECT_EQ(DeviceToTwipsY(A4, 300), 720);
  EXPECT_EQ(DeviceToTwipsX(PageMetrics{}, 300), 0);
}

}  // namespace
