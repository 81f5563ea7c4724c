// The calculator's text side: the 15-digit general format, the tidying of decimal points and
// spaces, CalculateText, and independence from the C locale and from the x87 unit's mode.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/calc/calc.h"

namespace {

struct FormatCase {
  CalcValue Value;
  const char* Text;
};

TEST(CalcFormat, GeneralFormatWithFifteenSignificantDigits) {
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {1, "1"},
      {-1, "-1"},
      {100, "100"},
      {0.5L, "0.5"},
      {-2.5L, "-2.5"},
      {0.125L, "0.125"},
      {12345.678L, "12345.678"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {-2.0L / 3, "-0.666666666666667"},
      {0.1L + 0.2L, "0.3"},
      // Fixed notation from 0.0001 up to below 10^15, scientific outside.
      {0.0001L, "0.0001"},
      {0.000123456L, "0.000123456"},
      {0.000999999999999999L, "0.000999999999999999"},
      {0.00001L, "1E-5"},
      {0.00009999L, "9.999E-5"},
      {1e14L, "100000000000000"},
      {999999999999999, "999999999999999"},
      {123456789012345.6L, "123456789012346"},
      {1e15L, "1E15"},
      {1234567890123456, "1.23456789012346E15"},
      {1e20L, "1E20"},
      {1.5e-10L, "1.5E-10"},
      {-1e-20L, "-1E-20"},
      {18446744073709551616.0L, "1.84467440737096E19"},
      // Rounding carries through every digit and can move the value into the other notation.
      {9.999999999999995L, "10"},
      {999999999999999.5L, "1E15"},
      {0.0009999999999999999L, "0.001"},
      // 18 digits first, then 15: ...4549990 becomes ...455 and then ...46.
      {0.1234567890123454999L, "0.123456789012346"},
      {0.12345678901234549L, "0.123456789012345"},
      // The ends of the range.
      {std::numeric_limits<CalcValue>::max(), "1.18973149535723E4932"},
      {-std::numeric_limits<CalcValue>::max(), "-1.18973149535723E4932"},
      {std::numeric_limits<CalcValue>::min(), "3.36210314311209E-4932"},
      {std::numeric_limits<CalcValue>::denorm_min(), "3.64519953188247E-4951"},
      {1.1e4932L, "1.1E4932"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatCalcValue(c.Value), c.Text) << double(c.Value);
}

TEST(CalcFormat, PadDecimalPointsAddsZerosAroundPoints) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {".5", "0.5"},    {"5.", "5.0"},        {"-.5*2.", "-0.5*2.0"},
      {"1.E3", "1.0E3"}, {".", "0.0"},     {".5+.5", "0.5+0.5"}, {"1.5", "1.5"},
      {"(.5)", "(0.5)"}, {"a.b", "a0.0b"}, {"..", "0.0.0"},      {"1..2", "1.0.2"},
      {"1,5", "1,5"},    {"2", "2"},       {"x.", "x0.0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PadDecimalPoints(in), out) << in;
}

TEST(CalcFormat, TidyingRemovesSpacesOnly) {
  EXPECT_EQ(TidyExpression("1 000 000 * 2"), "1000000*2");
  EXPECT_EQ(TidyExpression(" .5 + .5 "), "0.5+0.5");
  EXPECT_EQ(TidyExpression("2\t+ 3\r\n"), "2\t+3\r\n");
  EXPECT_EQ(TidyExpression("   "), "");
}

TEST(CalcFormat, CalculateTextGivesTheValueOrNothing) {
  int32_t error = 0;
  EXPECT_EQ(CalculateText("2+3", error), "5");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(CalculateText("", error), "");
  EXPECT_EQ(error, 1);
  error = 0;
  EXPECT_EQ(CalculateText("2+", error), "");
  EXPECT_EQ(error, 1);
  error = 0;
  EXPECT_EQ(CalculateText("1/0", error), "");
  EXPECT_EQ(error, 1);
  error = 0;
  EXPECT_EQ(CalculateText("POWER(10,20)", error), "1E20");
  EXPECT_EQ(CalculateText("-5/2", error), "-2.5");
  EXPECT_EQ(CalculateText("0*-1", error), "0");  // a negative zero prints as 0
  EXPECT_EQ(error, 0);
}

// A locale with a decimal comma changes neither the reading of "." nor the point written.
TEST(CalcFormat, ThePointStaysWhateverTheLocaleSays) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  const char* russian = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
    if ((russian = std::setlocale(LC_ALL, name))) break;
  if (!russian) GTEST_SKIP() << "no locale with a decimal comma is installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  int32_t error = 0;
  EXPECT_EQ(CalculateText("1/8", error), "0.125");
  EXPECT_EQ(CalculateText("1.5*3", error), "4.5");
  EXPECT_EQ(CalculateText("2.5E-7", error), "2.5E-7");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(CalculateText("2,5", error), "2.5");
  std::setlocale(LC_ALL, saved.c_str());
}

#if defined(__i386__) || defined(__x86_64__)
// A library that lowers the x87 unit to 53-bit precision must not cost the calculator its
// extended digits, and the caller's mode comes back afterwards.
TEST(CalcFormat, EvaluationRunsInExtendedPrecisionWhateverTheUnitWasSetTo) {
  uint16_t saved, lowered, after;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  lowered = uint16_t((saved & ~0x0300u) | 0x0200u);  // 53-bit significands
  __asm__ volatile("fldcw %0" : : "m"(lowered));
  int32_t error = 0;
  std::string tiny = CalculateText("1+1E-17-1", error);
  __asm__ volatile("fnstcw %0" : "=m"(after));
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(tiny, "9.97465998686664E-18");  // with 53 bits the 1E-17 would vanish
  EXPECT_EQ(after, lowered);
}
#endif

}  // namespace
