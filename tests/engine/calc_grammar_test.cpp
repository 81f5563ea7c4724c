// The calculator's reader: grammar, numbers, the single cursor, errors that never stop the
// reading, arithmetic faults, and byte strings that must neither crash nor hang it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/calc/calc.h"

namespace {

// The value of an expression, or nothing when the evaluation fails.
std::optional<CalcValue> Evaluate(const std::string& expression) {
  int32_t error = 0;
  CalcValue value = EvaluateExpression(expression, error);
  if (error > 0) return std::nullopt;
  return value;
}

struct ValueCase {
  const char* Expression;
  CalcValue Expected;
};

TEST(CalcGrammar, OperatorsAssociateLeftAndUnaryMinusBindsTightest) {
  const ValueCase cases[] = {
      {"2+3*4", 14},  {"(2+3)*4", 20}, {"2-3-4", -5},     {"8/4/2", 1}, {"-2*3", -6},   {"2*-3", -6},      {"2--3", 5},
      {"--3", 3},     {"---3", -3},    {"-(2+3)*2", -10}, {"(((7)))", 7}, {"[2.7]", 2},
      {"[-2.5]", -3}, {"[-2]", -2},    {"[7/2]*2", 6},    {"[9E18]", 9e18L},
  };
  for (const ValueCase& c : cases) {
    std::optional<CalcValue> value = Evaluate(c.Expression);
    ASSERT_TRUE(value.has_value()) << c.Expression;
    EXPECT_EQ(*value, c.Expected) << c.Expression;
  }
}

TEST(CalcGrammar, NumbersReadDigitsPointAndExponentThenStop) {
  const ValueCase cases[] = {
      {"1.5E3", 1500},
      {"1e-2", 0.01L},
      {"12.5E-3", 0.0125L},
      {"1E+2", 100},
      {"2.", 2},
      {"007", 7},
      {"0.1", 0.1L},
      {"123456789012345678", 123456789012345678.0L},
      {"18446744073709551615", 18446744073709551615.0L},
      // The exponent marker without digits is part of the number and leaves it as it was.
      {"(2E)", 2},
      {"2E+", 2},
      {"3e-*2", 6},
      // Far beyond the range below, a number becomes 0; zero itself never overflows.
      {"1E-5000", 0},
      {"1E-99999999999", 0},
      {"0E99999", 0},
  };
  for (const ValueCase& c : cases) {
    std::optional<CalcValue> value = Evaluate(c.Expression);
    ASSERT_TRUE(value.has_value()) << c.Expression;
    EXPECT_EQ(*value, c.Expected) << c.Expression;
  }
}

TEST(CalcGrammar, LongDigitStringsKeepTheirValue) {
  // A long fraction of zeros must not overflow on its way in, nor long leading zeros.
  EXPECT_EQ(Evaluate("1." + std::string(6000, '0')), CalcValue(1));
  EXPECT_EQ(Evaluate(std::string(6000, '0') + "42"), CalcValue(42));
  EXPECT_EQ(Evaluate("0." + std::string(5000, '0') + "1E5001"), CalcValue(1));
  // 25 significant digits: the leading ones that fit in 64 bits are kept and the next rounds.
  std::optional<CalcValue> long25 = Evaluate("1234567890123456789012345");
  ASSERT_TRUE(long25.has_value());
  EXPECT_NEAR(double(*long25 / 1.234567890123456789012345e24L - 1), 0, 1e-18);
  // A number that really is out of range fails.
  EXPECT_FALSE(Evaluate("1" + std::string(5000, '0')).has_value());
  EXPECT_FALSE(Evaluate("1E5000").has_value());
  EXPECT_FALSE(Evaluate("1E99999").has_value());
  // The largest values near the top and the bottom of the range.
  EXPECT_TRUE(std::isfinite(*Evaluate("1.18973149535723E4932")));
  EXPECT_GT(*Evaluate("1E-4945"), 0);
}

// The value written must be that of the whole selection: a reading that stops before its end
// (tabs and line breaks at the end aside) fails, and says where it stopped.
TEST(CalcGrammar, AReadingThatStopsBeforeTheEndFails) {
  struct StopCase {
    const char* Expression;
    int32_t StopsAt;  // the first character left unread, from 1
  };
  const StopCase stopping[] = {
      {"2^10", 2},        {"(1+2)*3;5", 8},  {"2+3apples", 4}, {"2)+5", 2},      {"5%0", 2},
      {"7=3", 2},         {"2+3==", 4},      {"2+3=5", 4},     {"2)", 2},        {"2(3)", 2},
      {"10^20", 3},       {"1.2.3", 4},      {"2PI", 2},       {"2E)", 3},       {"2\n+3", 2},
      {"2\t+3", 2},       {"2\r\n3", 2},     {"2+3\r\nx", 4}, {"2\xFF", 2},     {"COS(1,2)", 6},
      {"2*(3))", 6},      {"[2]]", 4},       {"1<2", 2},       {"3 ", 2},
  };
  for (const StopCase& c : stopping) {
    int32_t error = 0;
    EvaluateExpression(c.Expression, error);
    EXPECT_EQ(error, 1) << c.Expression;
    EXPECT_EQ(CalcUnreadPosition, c.StopsAt) << c.Expression;
  }
  // Tabs and line breaks after the expression belong to the selection, not to the expression.
  const ValueCase reaching[] = {
      {"2+3\r\n", 5}, {"2+3\t", 5}, {"2+3\n", 5}, {"2+3\t\r\n\t\r\n", 5}, {"7\r", 7}, {"SUM(1,3,I)\r\n", 6},
      // One "=" at the end asks for the value.
      {"2+3=", 5}, {"2+3=\r\n", 5},
  };
  for (const ValueCase& c : reaching) {
    std::optional<CalcValue> value = Evaluate(c.Expression);
    ASSERT_TRUE(value.has_value()) << c.Expression;
    EXPECT_EQ(*value, c.Expected) << c.Expression;
    EXPECT_EQ(CalcUnreadPosition, 0) << c.Expression;
  }
  // A failure inside the text that reads to its end names no position.
  int32_t error = 0;
  EvaluateExpression("2+XY", error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(CalcUnreadPosition, 0);
}

// A comma between two digits outside every argument list is the decimal comma of Russian
// texts; inside an argument list it parts the arguments, as before.
TEST(CalcGrammar, ACommaBetweenDigitsOutsideArgumentsIsADecimalComma) {
  const ValueCase decimal[] = {
      {"3,5+1", 4.5L},          {"3,5", 3.5L},          {"(1+2)*3,5", 10.5L},  {"-2,25", -2.25L},
      {"1,5E3", 1500},          {"1,5e-1", 0.15L},      {"[3,7]", 3},          {"(3,5)", 3.5L},
      {"0,5+0,25", 0.75L},        {"1,000", 1},           {"MAX(1,5)+1,5", 6.5L}, {"SQRT(4)*1,5", 3},
  };
  for (const ValueCase& c : decimal) {
    std::optional<CalcValue> value = Evaluate(c.Expression);
    ASSERT_TRUE(value.has_value()) << c.Expression;
    EXPECT_EQ(*value, c.Expected) << c.Expression;
  }
  const ValueCase separating[] = {
      {"SUM(1,2,I)", 3},   {"MAX(1,5)", 5},    {"P(2,10)", 1024},        {"IF(1<2,3,5)", 3},
      {"LOG(2,8)", 3},     {"C(5,2)", 10},     {"MAX(3,5,1)", 5},        {"SUM(1,3,MAX(I,2))", 7},
      {"ATAN2(0,1)", 0},   {"MIN((3),5)", 3},
  };
  for (const ValueCase& c : separating) {
    std::optional<CalcValue> value = Evaluate(c.Expression);
    ASSERT_TRUE(value.has_value()) << c.Expression;
    EXPECT_EQ(*value, c.Expected) << c.Expression;
  }
  // Only one separator in a number, only between digits, and none inside an argument list.
  const char* failing[] = {"1,000,000", "1.5,3", "3,5.2", ",5",     "5,",        "3,,5",
                           "3,-5",      "PI,5",  "A,5",   "3,5,", "SQRT(2,25)", "MAX((1,5),2)",
                           "1,5E3,2",   "MIN(3,4),5", "SUM(1,2,I),5", "IF(1,5<2,7,8)"};
  for (const char* expression : failing) EXPECT_FALSE(Evaluate(expression).has_value()) << expression;
}

TEST(CalcGrammar, SyntaxErrorsFailTheEvaluation) {
  const char* failing[] = {"",     "+3",     "(2+3",         "[3", ".5",   "2+",   "*",  ")",
                           "-",    "2*(",    "()",           "[]", "XY",   "2+XY", "1/", "((1)",
                           "\xC0", "2+\xC0", "\xC0\xC1\xC2", "#",  "2+3+", "=",    "E2", " 2"};
  for (const char* expression : failing) EXPECT_FALSE(Evaluate(expression).has_value()) << expression;
}

TEST(CalcGrammar, ArithmeticFaultsFailAndUnderflowDoesNot) {
  const char* faults[] = {"1/0",           "1/(2-2)",         "0/0",    "1E4932*10", "-1E4932-1E4932",
                          "1E4000*1E4000", "1/1E-4940/1E-10", "[1E19]", "[-1E19]",   "1E4932+1E4932"};
  for (const char* expression : faults) EXPECT_FALSE(Evaluate(expression).has_value()) << expression;

  // Tiny results become denormal or zero without a failure.
  EXPECT_EQ(Evaluate("1E-4000*1E-4000"), CalcValue(0));
  std::optional<CalcValue> denormal = Evaluate("1E-4940");
  ASSERT_TRUE(denormal.has_value());
  EXPECT_GT(*denormal, 0);
  EXPECT_LT(*denormal, std::numeric_limits<CalcValue>::min());
}

TEST(CalcGrammar, AnErrorLeavesTheCursorAndTheReadingGoesOn) {
  // An unknown name gives 0, and the "+2" after it is still read.
  CalcError = 0;
  int32_t cursor = 1;
  CalcValue value = ParseExpression("XY+2 ", cursor);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(cursor, 5);  // on the sentinel

  // A missing ")" keeps the inner value and the cursor where the ")" should have been.
  CalcError = 0;
  cursor = 1;
  value = ParseFactor("(2+3 ", cursor);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(cursor, 5);

  // A character that begins no factor: value 0, cursor unmoved.
  CalcError = 0;
  cursor = 1;
  value = ParseFactor("+3 ", cursor);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(cursor, 1);

  // An expression ends quietly at the first character that cannot continue it; whether the
  // whole text was used is the evaluation's question.
  CalcError = 0;
  cursor = 1;
  value = ParseExpression("2*3;4 ", cursor);
  EXPECT_EQ(CalcError, 0);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(cursor, 4);
}

TEST(CalcGrammar, TheCallersErrorValueIsCarriedThrough) {
  int32_t error = 0;
  EXPECT_EQ(EvaluateExpression("2+2", error), 4);
  EXPECT_EQ(error, 0);
  error = 1;  // an error from before stays an error
  EXPECT_EQ(EvaluateExpression("2+2", error), 4);
  EXPECT_EQ(error, 1);
  error = 0;
  EvaluateExpression("2+", error);
  EXPECT_EQ(error, 1);
  error = 0;  // and a new evaluation starts clean
  EvaluateExpression("3", error);
  EXPECT_EQ(error, 0);
}

struct ConditionCase {
  const char* Condition;
  bool Holds;
  bool Fails;
};

TEST(CalcGrammar, ConditionsCompareAndChainLessThanComparators) {
  const ConditionCase cases[] = {
      {"1<2<3", true, false},
      {"1<2<2", false, false},
      {"1<2<=2", true, false},
      {"2<=2<3", true, false},
      {"2<2<3", false, false},
      {"1<=1<=1", true, false},
      {"3<2<5", false, false},
      {"1=1", true, false},
      {"1=2", false, false},
      {"1<>2", true, false},
      {"2<>2", false, false},
      {"3>2", true, false},
      {"2>2", false, false},
      {"2>=2", true, false},
      {"1>=2", false, false},
      {"2<=1", false, false},
      {"1+1=2*1", true, false},
      {"-1<-0.5", true, false},
      // "=<" and "=>" are no comparators: the right side then starts with "<" or ">".
      {"1=<2", false, true},
      {"1=>2", false, true},
      {"1", false, true},
      {"1?2", false, true},
      // Only "<" and "<=" chain; after ">" a second comparator is left unread.
      {"3>2>1", true, false},
  };
  for (const ConditionCase& c : cases) {
    CalcError = 0;
    std::string text = std::string(c.Condition) + " ";
    int32_t cursor = 1;
    bool holds = ParseCondition(text, cursor);
    EXPECT_EQ(CalcError != 0, c.Fails) << c.Condition;
    if (!c.Fails) {
      EXPECT_EQ(holds, c.Holds) << c.Condition;
    }
  }
  // A failing condition compares as false.
  CalcError = 0;
  int32_t cursor = 1;
  EXPECT_FALSE(ParseCondition("1?1 ", cursor));
}

TEST(CalcGrammar, LowerCaseLettersFoldAndOtherBytesDoNot) {
  EXPECT_EQ(Evaluate("sin(0)"), Evaluate("SIN(0)"));
  EXPECT_EQ(Evaluate("pi"), Evaluate("PI"));
  EXPECT_EQ(Evaluate("Sqrt(9)"), CalcValue(3));
  EXPECT_EQ(Evaluate("e"), CalcValue(0));  // the letter variable E
  // Windows-1251 capitals and other high bytes are not letters.
  EXPECT_FALSE(Evaluate("\xD1\xC8\xCD(0)").has_value());
  EXPECT_FALSE(Evaluate("S\xC8N(0)").has_value());  // the variable S, then a byte it cannot read
  EXPECT_FALSE(Evaluate("2\xFF").has_value());
}

TEST(CalcGrammar, NestingIsBoundedWithoutExhaustingTheStack) {
  auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  // Well inside the bound nesting works.
  EXPECT_EQ(Evaluate(nested(CalcNestingLimit - 2, "(", "7", ")")), CalcValue(7));
  EXPECT_EQ(Evaluate(nested(CalcNestingLimit / 2 - 2, "ABS(", "-7", ")")), CalcValue(7));
  // Beyond it the evaluation fails, however deep the text goes.
  EXPECT_FALSE(Evaluate(nested(CalcNestingLimit + 1, "(", "7", ")")).has_value());
  EXPECT_FALSE(Evaluate(std::string(100000, '(')).has_value());
  EXPECT_FALSE(Evaluate(std::string(100000, '[')).has_value());
  EXPECT_FALSE(Evaluate(nested(20000, "SIN(", "1", ")")).has_value());
  EXPECT_FALSE(Evaluate(nested(20000, "IF(1<", "2", ",1,2)")).has_value());
  EXPECT_FALSE(Evaluate(nested(20000, "SUM(1,1,", "1", ")")).has_value());
  // A run of minus signs is no nesting at all.
  EXPECT_EQ(Evaluate(std::string(100001, '-') + "3"), CalcValue(-3));
  EXPECT_EQ(Evaluate(std::string(100000, '-') + "3"), CalcValue(3));
}

// Random texts from the grammar's own pieces, and random bytes: every one gives a finite value
// or a failure, and the letter variables are all 0 again afterwards.
TEST(CalcGrammar, AnyByteStringGivesAValueOrAFailure) {
  const char* pieces[] = {"(",      ")",      "[",   "]",    "+",    "-",     "*",  "/",   ",",     "<",
                          "=",      ">",      ".",   "E",    "I",    "1",     "0",  "9",   "2.5",   "1E308",
                          "1E-300", "SUM(",   "IF(", "MAX(", "MIN(", "FACT(", "P(", "LN(", "SQRT(", "ERF(",
                          "SINC(",  "ATAN2(", "C(",  "PI",   "X",    "\xE0",  " "};
  std::mt19937 random(12345);
  // A random text may ask for a sum over millions of indices; that is allowed, just not here.
  struct StepLimit {
    StepLimit() { CalcStepLimit = 100000; }
    ~StepLimit() { CalcStepLimit = 0; }
  } limit;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int length = int(random() % 24);
    for (int i = 0; i < length; ++i) {
      if (round % 4 == 0)
        text += char(random() % 256);
      else
        text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    }
    int32_t error = 0;
    CalcValue value = EvaluateExpression(text, error);
    if (error == 0) {
      EXPECT_TRUE(std::isfinite(value)) << text;
    }
    for (CalcValue letter : LetterVariables) ASSERT_EQ(letter, 0) << text;
  }
}

}  // namespace
