// The calculator's names: functions with their argument lists and domains, the named constants,
// the letter variables, SUM and IF, and the reference values computed in high precision
// (tests/data/calc/reference.tsv, made by make_reference.py beside it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/calc/calc.h"

namespace {

std::optional<CalcValue> Evaluate(const std::string& expression) {
  int32_t error = 0;
  CalcValue value = EvaluateExpression(expression, error);
  if (error > 0) return std::nullopt;
  return value;
}

// The result text as Alt+= writes it, or "fails".
std::string Result(const std::string& expression) {
  int32_t error = 0;
  std::string text = CalculateText(expression, error);
  return error > 0 ? "fails" : text;
}

CalcValue& LetterI() { return LetterVariables['I' - 'A']; }

// Puts I back to 0 whatever a test did with it.
class CalcLibrary : public ::testing::Test {
 protected:
  void TearDown() override {
    LetterVariables.fill(0);
    CalcStepLimit = 0;
  }
};

struct TextCase {
  const char* Expression;
  const char* Expected;  // the result text, or "fails"
};

TEST_F(CalcLibrary, EveryFunctionNameAndItsAliases) {
  const TextCase cases[] = {
      {"SQRT(16)", "4"},
      {"S(16)", "4"},
      {"SQR(3)", "9"},
      {"SQRT(-1)", "fails"},
      {"POWER(2,10)", "1024"},
      {"POW(2,10)", "1024"},
      {"P(2,10)", "1024"},
      {"P(0,0)", "1"},
      {"P(-8,1/3)", "fails"},
      {"P(-2,3)", "-8"},
      {"P(0,-1)", "fails"},
      {"P(0,3)", "0"},
      {"P(2,-2)", "0.25"},
      {"P(0,-0.5)", "fails"},
      {"P(4,0.5)", "2"},
      {"P(-2,0.5)", "fails"},
      {"LOG(2,8)", "3"},
      {"LOG(1,8)", "fails"},
      {"LOG(0,8)", "fails"},
      {"LOG(-2,8)", "fails"},
      {"LOG(2,0)", "fails"},
      {"LG(1000)", "3"},
      {"LOG10(0.01)", "-2"},
      {"LN(0)", "fails"},
      {"LN(-1)", "fails"},
      {"LG(0)", "fails"},
      {"LN(E(2))", "2"},
      {"EXP(0)", "1"},
      {"DEX(2)", "100"},
      {"D(2)", "100"},
      {"D(-3)", "0.001"},
      {"E(1)", "2.71828182845905"},
      {"EXP(1)", "2.71828182845905"},
      {"E", "0"},
      {"EXP(11357)", "fails"},
      {"EXP(-12000)", "0"},
      {"FACT(5)", "120"},
      {"FACT(-3)", "1"},
      {"FACT(5.9)", "120"},
      {"FACT(0)", "1"},
      {"FACT(-5.9)", "1"},
      {"FAC1(3)", "0.166666666666667"},
      {"FAC1(-1)", "0"},
      {"FAC1(0)", "1"},
      {"FAC1(1)", "1"},
      {"FACL(1)", "0"},
      {"FACL(-4)", "0"},
      {"FACL(3)", "1.79175946922806"},
      {"C(5,2)", "10"},
      {"C(5,6)", "0"},
      {"C(5,0)", "1"},
      {"C(-1,0)", "0"},
      {"C(5,-1)", "0"},
      {"C(5,5)", "1"},
      {"C(5.9,2.9)", "10"},
      {"CLN(5,2)", "2.30258509299405"},
      {"CLN(5,6)", "0"},
      {"CLN(5,0)", "0"},
      {"FI(0)", "1"},
      {"FI(1)", "1"},
      {"FI(2)", "2"},
      {"FI(-7)", "1"},
      {"FIBONACCI(10)", "89"},
      {"FI(10)", "89"},
      {"SIN(0)", "0"},
      {"COS(0)", "1"},
      {"TG(0)", "0"},
      {"TAN(1)", "1.5574077246549"},
      {"CTG(1)", "0.642092615934331"},
      {"COTAN(1)", "0.642092615934331"},
      {"CTG(0)", "fails"},
      {"COS(1E19)", "0"},
      {"SIN(-1E19)", "0"},
      {"SIN(9.2233720368547759E18)", "0"},
      {"COS(9.2233720368547758E18)", "0.987572452679538"},
      {"SINC(0)", "1"},
      {"ARCCOS(2)", "fails"},
      {"ARCSIN(-1.5)", "fails"},
      {"ARCCOS(1)", "0"},
      {"ARCCOS(-1)", "3.14159265358979"},
      {"ARCSIN(1)", "1.5707963267949"},
      {"ARCSIN(-1)", "-1.5707963267949"},
      {"ARCTG(1)", "0.785398163397448"},
      {"ARCTAN(1)", "0.785398163397448"},
      {"ATN(1)", "0.785398163397448"},
      {"ATAN2(1,0)", "1.5707963267949"},
      {"ATAN2(0,-1)", "3.14159265358979"},
      {"ATAN2(-1,-1)", "-2.35619449019234"},
      {"ATAN2(0,0)", "1.5707963267949"},
      {"ATAN2(-1,0)", "-1.5707963267949"},
      {"ATAN2(1E4000,1E-4000)", "1.5707963267949"},
      {"ARCTG2(-1,-1)", "3.92699081698724"},
      {"ARCTG2(-1,1)", "5.49778714378214"},
      {"ARCTG2(0,0)", "1.5707963267949"},
      {"ARCTG2(0,-1)", "3.14159265358979"},
      {"ARCTG2(-1,0)", "4.71238898038469"},
      {"SH(0)", "0"},
      {"SINH(1)", "1.1752011936438"},
      {"CH(0)", "1"},
      {"COSH(1)", "1.54308063481524"},
      {"TH(0)", "0"},
      {"TANH(6000)", "1"},
      {"TANH(-6000)", "-1"},
      {"TH(1)", "0.761594155955765"},
      {"ARSH(0)", "0"},
      {"ARCSINH(1)", "0.881373587019543"},
      {"ARCH(0.5)", "0"},
      {"ARCCOSH(0.5)", "0"},
      {"ARCH(1)", "0"},
      {"ARCH(-5)", "0"},
      {"ARCTANH(1)", "1.1E4932"},
      {"ARCTANH(-3)", "-1.1E4932"},
      {"ARTH(0)", "0"},
      {"ARTH(0.5)", "0.549306144334055"},
      {"SINH(12000)", "fails"},
      {"COSH(-12000)", "fails"},
      {"SINH(11356.8)", "7.84408124438943E4931"},
      {"ERF(0)", "0"},
      {"ERFC(0)", "1"},
      {"ERF(1)", "0.842700792949715"},
      {"ERF(-1)", "-0.842700792949715"},
      {"ERF(200)", "1"},
      {"ERFC(200)", "0"},
      {"ERFC(-200)", "2"},
      {"ERF(-200)", "-1"},
      {"ABS(-2.5)", "2.5"},
      {"ABS(3)", "3"},
      {"SGN(-7)", "-1"},
      {"SGN(0)", "0"},
      {"SGN(0.001)", "1"},
      {"MAX(3,7,5)", "7"},
      {"MIN(3)", "3"},
      {"MIN(3,-7,5)", "-7"},
      {"MAX(-1,-2)", "-1"},
      {"sqrt(4)", "2"},
      {"Power(2,3)", "8"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
}

TEST_F(CalcLibrary, SincUsesTheSeriesNearZeroAndTheQuotientBeyond) {
  // Both sides of |pi x| = 0.3 agree with sin(pi x) / (pi x) to far beyond the printed digits.
  for (const char* x : {"0.05", "0.0954", "0.0956", "0.2", "-0.05"}) {
    std::optional<CalcValue> sinc = Evaluate(std::string("SINC(") + x + ")");
    std::optional<CalcValue> quotient = Evaluate(std::string("SIN(PI*") + x + ")/(PI*" + x + ")");
    ASSERT_TRUE(sinc && quotient) << x;
    EXPECT_NEAR(double(*sinc - *quotient), 0, 1e-17) << x;
  }
  // sin of the extended pi is not 0 but the tiny difference between pi and its extended value.
  std::optional<CalcValue> one = Evaluate("SINC(1)");
  ASSERT_TRUE(one.has_value());
  EXPECT_LT(std::fabs(*one), 1e-19L);
  EXPECT_NE(*one, 0);
}

TEST_F(CalcLibrary, ArgumentListsReportMissingSeparatorsAndBrackets) {
  // The ")" is missing at the comma: the value is kept, the evaluation fails.
  CalcError = 0;
  int32_t cursor = 1;
  EXPECT_EQ(ParseName("COS(0,2) ", cursor), 1);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(cursor, 6);  // still on the comma

  // Another character where the "," belongs is skipped like the comma; the function is computed.
  CalcError = 0;
  cursor = 1;
  EXPECT_EQ(ParseName("P(2;3) ", cursor), 8);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(cursor, 7);

  // An unknown function reads no argument, and its ")" test then fails too.
  CalcError = 0;
  cursor = 1;
  EXPECT_EQ(ParseName("FOO(1) ", cursor), 0);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(cursor, 5);

  // A name needs its "(" to be a function; PI with one is an unknown function.
  const TextCase cases[] = {{"XY", "fails"},   {"FOO(1)", "fails"},   {"PI(1)", "fails"},     {"COS(1,2)", "fails"},
                            {"P(2)", "fails"}, {"P(2,3", "fails"},    {"MAX()", "fails"},     {"SIN()", "fails"},
                            {"SIN", "fails"},  {"X1", "fails"},       {"IF(1<2,3)", "fails"}, {"SUM(1,2)", "fails"},
                            {"C(5)", "fails"}, {"MAX(1,2,)", "fails"}};
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
}

TEST_F(CalcLibrary, NamedConstantsAndLetterVariables) {
  struct ConstantCase {
    const char* Name;
    CalcValue Value;
  };
  const ConstantCase constants[] = {
      {"PI", 3.14159265358979323851L},
      {"AU", 1.496e11L},
      {"MS", 1.989e30L},
      {"RS", 6.96e8L},
      {"LS", 3.826e26L},
      {"L0", 2.97e28L},
      {"CC", 2.997925e8L},
      {"GG", 6.67e-11L},
      {"HH", 6.6262e-34L},
      {"ME", 9.10956e-31L},
      {"MP", 1.672661e-27L},
      {"SB", 5.66956e-8L},
      {"KK", 1.38062e-23L},
      {"RR", 8.3143L},
      {"PC", 3.0857e16L},
  };
  for (const ConstantCase& c : constants) EXPECT_EQ(Evaluate(c.Name), c.Value) << c.Name;
  EXPECT_EQ(Evaluate("GOLD"), (std::sqrt(5.0L) - 1) / 2);
  EXPECT_EQ(Result("GOLD"), "0.618033988749895");
  EXPECT_EQ(Result("pi"), "3.14159265358979");

  // Every letter reads its variable: 0 unless SUM is running.
  for (char letter = 'A'; letter <= 'Z'; ++letter) EXPECT_EQ(Evaluate(std::string(1, letter)), CalcValue(0));
  LetterVariables['Q' - 'A'] = 2.5L;
  EXPECT_EQ(Evaluate("q*2"), CalcValue(5));
}

TEST_F(CalcLibrary, WholeNumberArgumentsAreTruncatedAndBoundedTo32Bits) {
  const TextCase cases[] = {
      {"FACT(1754)", "1.97926189010501E4930"},
      {"FACT(1755)", "fails"},  // beyond the range
      // Far out of range the loops stop as soon as the value has left the range or reached 0.
      {"FACT(2147483647)", "fails"},
      {"FIBONACCI(2147483647)", "fails"},
      {"FAC1(2147483647)", "0"},
      {"C(2147483647,2)", "2.30584300599247E18"},
      {"C(2147483647,1073741823)", "fails"},
      // Beyond the 32-bit range an argument is refused, not cut to its low 32 bits.
      {"FACT(2147483648)", "fails"},
      {"FACT(4294967301)", "fails"},
      {"FACT(-2147483649)", "fails"},
      {"FACT(-2147483648)", "1"},
      {"C(4294967301,2)", "fails"},
      {"SUM(4294967297,4294967297,I)", "fails"},
      {"FACT(1E30)", "fails"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
}

TEST_F(CalcLibrary, SumReadsItsTermForEveryIndexAndGivesIBack) {
  const TextCase cases[] = {
      {"SUM(1,10,I)", "55"},
      {"SUM(1,3,I*I)", "14"},
      {"SUM(3,3,I)", "3"},
      {"SUM(3,1,I)", "fails"},
      {"SUM(1,3,J)", "0"},
      {"SUM(1,3,I)+I", "6"},
      {"SUM(-2,2,I)", "0"},
      {"SUM(1.9,3.9,I)", "6"},
      {"SUM(1,3,SUM(1,I,I))", "10"},
      {"SUM(1,3,SUM(1,3,I)*I)", "36"},
      {"SUM(1,100000,1/I)", "12.0901461298634"},
      {"SUM(0,3,IF(0<I<=2,1,0))", "2"},
      // The index runs up to the largest 32-bit value without wrapping round.
      {"SUM(2147483646,2147483647,I)", "4294967293"},
      {"SUM(2147483647,2147483647,1)", "1"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;

  // Upper below lower: an error, and the term is read once, for I = lower.
  CalcError = 0;
  int32_t cursor = 1;
  EXPECT_EQ(ParseName("SUM(3,1,I*10) ", cursor), 30);
  EXPECT_EQ(CalcError, 1);
  EXPECT_EQ(cursor, 14);

  // I is put back after a sum that succeeds, fails, faults or nests.
  for (const char* expression : {"SUM(1,3,I)", "SUM(3,1,I)", "SUM(1,3,1/0)", "SUM(1,3,XY)", "SUM(1,3,SUM(1,I,1/0))",
                                 "SUM(1,5,IF(I<3,I,LN(0)))", "SUM(1,1E10,I)", "SUM(1,3,I", "SUM(1,3,FACT(2000))"}) {
    LetterI() = 7.25L;
    Evaluate(expression);
    EXPECT_EQ(LetterI(), 7.25L) << expression;
  }
  LetterI() = 0;
  // Inner sums read their bounds with the outer I and give it back.
  EXPECT_EQ(Result("SUM(1,2,I*100+SUM(I,3,I))"), "311");
}

TEST_F(CalcLibrary, ALoopFaultStopsTheWholeEvaluationAtOnce) {
  // Each of these would run for minutes if a fault did not end every loop; a hang fails the
  // test run's own time limit.
  for (const char* expression : {"SUM(1,2000000000,1/0)", "SUM(1,2000000000,SUM(1,2000000000,LN(0)))",
                                 "SUM(1,2000000000,FACT(2000))", "SUM(1,2000000000,1E4932*I)"})
    EXPECT_EQ(Result(expression), "fails") << expression;
}

TEST_F(CalcLibrary, TheStepLimitBoundsLongLoops) {
  CalcStepLimit = 1000;
  for (const char* expression :
       {"SUM(1,100000,I*1)", "FACL(60000)", "CLN(100000,50000)", "SUM(1,100,SUM(1,100,I*1))", "FAC1(5000)"})
    EXPECT_EQ(Result(expression), "fails") << expression;
  EXPECT_EQ(Result("SUM(1,500,I*1)"), "125250");
  // Loops whose result is known at once take one step, whatever their length.
  for (const char* expression : {"SUM(1,100000,I)", "FACL(1000000)", "CLN(1000000,500000)"})
    EXPECT_NE(Result(expression), "fails") << expression;
  CalcStepLimit = 0;
  EXPECT_EQ(Result("SUM(1,100000,I*1)"), "5000050000");
  EXPECT_EQ(Result("SUM(1,100,SUM(1,100,I*1))"), "505000");
}

TEST_F(CalcLibrary, IfComputesBothBranches) {
  const TextCase cases[] = {
      {"IF(1<2,10,20)", "10"},    {"IF(2<=1,10,20)", "20"},     {"IF(1=1,5,1/0)", "fails"},
      {"IF(1=2,1/0,5)", "fails"}, {"IF(1=2,LN(0),5)", "fails"}, {"IF(1<2,XY,5)", "fails"},
      {"IF(1?2,3,4)", "fails"},   {"IF(1<2<3,7,8)", "7"},       {"IF(3<2<1,7,8)", "8"},
      {"IF(1<>1,7,8)", "8"},      {"IF(2>=2,7,8)", "7"},        {"IF(IF(1<2,1,2)=1,3,4)", "3"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
}

TEST_F(CalcLibrary, MaxAndMinKeepTheEarlierArgumentOnATie) {
  std::optional<CalcValue> v = Evaluate("MAX(-0,0)");
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(std::signbit(*v));  // -0 came first and stays
  v = Evaluate("MAX(0,-0)");
  ASSERT_TRUE(v.has_value());
  EXPECT_FALSE(std::signbit(*v));
  v = Evaluate("MIN(-0,0)");
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(std::signbit(*v));
  v = Evaluate("MIN(0,-0)");
  ASSERT_TRUE(v.has_value());
  EXPECT_FALSE(std::signbit(*v));
}

// ---- Reference values --------------------------------------------------------------------------

struct ReferenceRow {
  std::string Expression, Expected;
  double Tolerance = 0;
};

std::vector<ReferenceRow> LoadReference() {
  std::ifstream in(TAVO_SOURCE_DIR "/tests/data/calc/reference.tsv");
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReferenceRow row;
    std::string tolerance;
    std::getline(fields, row.Expression, '\t');
    std::getline(fields, row.Expected, '\t');
    std::getline(fields, tolerance, '\t');
    row.Tolerance = std::stod(tolerance);
    rows.push_back(row);
  }
  return rows;
}

TEST_F(CalcLibrary, ResultsMatchHighPrecisionReferenceValues) {
  std::vector<ReferenceRow> rows = LoadReference();
  ASSERT_GT(rows.size(), 150u) << "tests/data/calc/reference.tsv is missing or short";
  for (const ReferenceRow& row : rows) {
    std::string result = Result(row.Expression);
    if (row.Tolerance == 0) {
      EXPECT_EQ(result, row.Expected) << row.Expression;
      continue;
    }
    // Where the formula itself cancels, the value must lie within the stated relative bound.
    std::optional<CalcValue> value = Evaluate(row.Expression);
    std::optional<CalcValue> expected = Evaluate(row.Expected);
    ASSERT_TRUE(value && expected) << row.Expression;
    EXPECT_LE(std::fabs(double((*value - *expected) / *expected)), row.Tolerance) << row.Expression;
  }
}

}  // namespace
