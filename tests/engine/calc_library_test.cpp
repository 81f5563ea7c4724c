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
      {"FACT(5.9)", "120"},
      {"FACT(0)", "1"},
      {"FAC1(3)", "0.166666666666667"},
      {"FAC1(0)", "1"},
      {"FAC1(1)", "1"},
      {"FACL(1)", "0"},
      {"FACL(3)", "1.79175946922806"},
      {"C(5,2)", "10"},
      {"C(5,6)", "0"},
      {"C(5,0)", "1"},
      {"C(5,-1)", "0"},
      {"C(5,5)", "1"},
      {"C(5.9,2.9)", "10"},
      {"CLN(5,2)", "2.30258509299405"},
      {"CLN(5,0)", "0"},
      {"FI(0)", "1"},
      {"FI(1)", "1"},
      {"FI(2)", "2"},
      {"FIBONACCI(10)", "89"},
      {"FI(10)", "89"},
      {"SIN(0)", "0"},
      {"COS(0)", "1"},
      {"TG(0)", "0"},
      {"TAN(1)", "1.5574077246549"},
      {"CTG(1)", "0.642092615934331"},
      {"COTAN(1)", "0.642092615934331"},
      {"CTG(0)", "fails"},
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
      {"ATAN2(-1,0)", "-1.5707963267949"},
      {"ATAN2(1E4000,1E-4000)", "1.5707963267949"},
      {"ARCTG2(-1,-1)", "3.92699081698724"},
      {"ARCTG2(-1,1)", "5.49778714378214"},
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
      {"ARCH(1)", "0"},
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

// Every function at the edges of its domain: just inside it gives the value, outside it (a pole,
// a negative count, an angle no point has) the evaluation fails instead of writing a number.
TEST_F(CalcLibrary, ArgumentsOutsideAFunctionsDomainFail) {
  const TextCase cases[] = {
      // Angles: exactly reduced below 2^63; beyond it no value is given rather than a wrong one.
      {"COS(9.2233720368547758E18)", "0.987572452679538"},
      {"SIN(9.2233720368547758E18)", "-0.157164406620971"},
      {"SIN(9.2233720368547759E18)", "fails"},
      {"COS(1E19)", "fails"},
      {"SIN(-1E19)", "fails"},
      {"TG(1E19)", "fails"},
      {"TAN(-1E4000)", "fails"},
      {"CTG(1E19)", "fails"},
      {"COTAN(0)", "fails"},
      {"CTG(-0)", "fails"},
      // sin(pi x) of a large x is that of x less a whole number of turns, read exactly.
      {"SINC(3E18+0.5)", "1.06103295394597E-19"},
      {"SINC(1E4000)", "0"},
      {"SINC(1E4932)", "0"},
      // Inverse sine and cosine: |x| <= 1.
      {"ARCSIN(0.9999999999999999999)", "1.57079632632924"},
      {"ARCCOS(-0.9999999999999999999)", "3.14159265312413"},
      {"ARCSIN(1.0000000000000000002)", "fails"},
      {"ARCCOS(-1.0000000000000000002)", "fails"},
      // The point (0, 0) has no angle.
      {"ATAN2(0,0)", "fails"},
      {"ARCTG2(0,0)", "fails"},
      {"ATAN2(0,1E-4000)", "0"},
      {"ARCTG2(1E-4000,0)", "1.5707963267949"},
      // Inverse hyperbolic cosine: x >= 1; inverse hyperbolic tangent: |x| < 1.
      {"ARCH(1)", "0"},
      {"ARCH(1.0000000000000000002)", "6.58544507982719E-10"},
      {"ARCH(0.9999999999999999999)", "fails"},
      {"ARCH(0.5)", "fails"},
      {"ARCCOSH(0.5)", "fails"},
      {"ARCH(0)", "fails"},
      {"ARCH(-5)", "fails"},
      {"ARTH(0.9999999999999999999)", "22.1807097779182"},
      {"ARTH(-0.9999999999999999999)", "-22.1807097779182"},
      {"ARTH(1)", "fails"},
      {"ARCTANH(-1)", "fails"},
      {"ARTH(2)", "fails"},
      {"ARCTANH(-3)", "fails"},
      {"ARTH(1E4000)", "fails"},
      // Roots and logarithms.
      {"SQRT(0)", "0"},
      {"SQRT(-1E-4000)", "fails"},
      {"LN(1E-4900)", "-11282.6669556708"},
      {"LN(-1E-4900)", "fails"},
      {"LG(-0)", "fails"},
      {"LOG(2,1)", "0"},
      {"LOG(0.5,0.25)", "2"},
      {"LOG(1,1)", "fails"},
      {"LOG(2,-1)", "fails"},
      {"LOG(-0.5,2)", "fails"},
      {"P(0,0)", "1"},
      {"P(-2,3)", "-8"},
      {"P(0,-2)", "fails"},
      {"P(-8,1/3)", "fails"},
      // Counts: n! and ln n! need n >= 0; the reciprocal 1/n! is 0 at the factorial's poles.
      {"FACT(0)", "1"},
      {"FACT(-1)", "fails"},
      {"FACT(-3)", "fails"},
      {"FACT(-5.9)", "fails"},
      {"FAC1(-1)", "0"},
      {"FAC1(-2147483648)", "0"},
      {"FACL(0)", "0"},
      {"FACL(-1)", "fails"},
      {"FACL(-4)", "fails"},
      // C(n, k) counts the ways to choose k of n things: none for k < 0 or k > n, and n < 0 is no
      // number of things; the logarithm of no way at all is no number either.
      {"C(0,0)", "1"},
      {"C(5,-1)", "0"},
      {"C(5,6)", "0"},
      {"C(-1,0)", "fails"},
      {"C(-5,2)", "fails"},
      {"CLN(0,0)", "0"},
      {"CLN(5,5)", "0"},
      {"CLN(2,3)", "fails"},
      {"CLN(5,6)", "fails"},
      {"CLN(5,-1)", "fails"},
      {"CLN(-1,0)", "fails"},
      // The Fibonacci numbers are counted from n = 0.
      {"FI(0)", "1"},
      {"FI(-1)", "fails"},
      {"FIBONACCI(-7)", "fails"},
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
      {"FACT(-2147483648)", "fails"},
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

// ERF and ERFC to every printed digit from the smallest arguments to where erfc leaves the
// range: the values of the true functions at the extended argument, computed at 60 digits and
// more by tests/data/calc/make_erf_reference.py, which prints this table.
TEST_F(CalcLibrary, ErfAndErfcMatchReferenceValuesToFifteenDigits) {
  const TextCase cases[] = {
      {"ERF(1E-4000)", "1.12837916709551E-4000"}, {"ERFC(1E-4000)", "1"}, {"ERFC(-1E-4000)", "1"},
      {"ERF(1E-300)", "1.12837916709551E-300"}, {"ERFC(1E-300)", "1"}, {"ERFC(-1E-300)", "1"},
      {"ERF(1E-20)", "1.12837916709551E-20"}, {"ERFC(1E-20)", "1"}, {"ERFC(-1E-20)", "1"},
      {"ERF(1E-10)", "1.12837916709551E-10"}, {"ERFC(1E-10)", "0.999999999887162"},
      {"ERFC(-1E-10)", "1.00000000011284"}, {"ERF(1E-5)", "1.1283791670579E-5"},
      {"ERFC(1E-5)", "0.999988716208329"}, {"ERFC(-1E-5)", "1.00001128379167"},
      {"ERF(0.001)", "0.00112837879096924"}, {"ERFC(0.001)", "0.998871621209031"},
      {"ERFC(-0.001)", "1.00112837879097"}, {"ERF(0.01)", "0.0112834155558496"}, {"ERFC(0.01)", "0.98871658444415"},
      {"ERFC(-0.01)", "1.01128341555585"}, {"ERF(0.05)", "0.0563719777970166"}, {"ERFC(0.05)", "0.943628022202983"},
      {"ERFC(-0.05)", "1.05637197779702"}, {"ERF(0.1)", "0.112462916018285"}, {"ERFC(0.1)", "0.887537083981715"},
      {"ERFC(-0.1)", "1.11246291601828"}, {"ERF(0.2)", "0.222702589210478"}, {"ERFC(0.2)", "0.777297410789522"},
      {"ERFC(-0.2)", "1.22270258921048"}, {"ERF(0.25)", "0.276326390168237"}, {"ERFC(0.25)", "0.723673609831763"},
      {"ERFC(-0.25)", "1.27632639016824"}, {"ERF(0.3)", "0.328626759459127"}, {"ERFC(0.3)", "0.671373240540873"},
      {"ERFC(-0.3)", "1.32862675945913"}, {"ERF(0.4)", "0.428392355046668"}, {"ERFC(0.4)", "0.571607644953332"},
      {"ERFC(-0.4)", "1.42839235504667"}, {"ERF(0.47)", "0.493745050886082"}, {"ERFC(0.47)", "0.506254949113918"},
      {"ERFC(-0.47)", "1.49374505088608"}, {"ERF(0.5)", "0.520499877813047"}, {"ERFC(0.5)", "0.479500122186953"},
      {"ERF(-0.5)", "-0.520499877813047"}, {"ERFC(-0.5)", "1.52049987781305"}, {"ERF(0.6)", "0.603856090847926"},
      {"ERFC(0.6)", "0.396143909152074"}, {"ERFC(-0.6)", "1.60385609084793"}, {"ERF(0.7)", "0.677801193837418"},
      {"ERFC(0.7)", "0.322198806162582"}, {"ERFC(-0.7)", "1.67780119383742"}, {"ERF(0.75)", "0.711155633653515"},
      {"ERFC(0.75)", "0.288844366346485"}, {"ERFC(-0.75)", "1.71115563365352"}, {"ERF(0.8)", "0.74210096470766"},
      {"ERFC(0.8)", "0.25789903529234"}, {"ERFC(-0.8)", "1.74210096470766"}, {"ERF(0.9)", "0.796908212422832"},
      {"ERFC(0.9)", "0.203091787577168"}, {"ERFC(-0.9)", "1.79690821242283"}, {"ERF(1)", "0.842700792949715"},
      {"ERFC(1)", "0.157299207050285"}, {"ERF(-1)", "-0.842700792949715"}, {"ERFC(-1)", "1.84270079294971"},
      {"ERF(1.1)", "0.880205069574082"}, {"ERFC(1.1)", "0.119794930425918"}, {"ERFC(-1.1)", "1.88020506957408"},
      {"ERF(1.2)", "0.910313978229635"}, {"ERFC(1.2)", "0.0896860217703646"}, {"ERFC(-1.2)", "1.91031397822964"},
      {"ERF(1.25)", "0.922900128256458"}, {"ERFC(1.25)", "0.0770998717435418"}, {"ERFC(-1.25)", "1.92290012825646"},
      {"ERF(1.3)", "0.934007944940652"}, {"ERFC(1.3)", "0.0659920550593476"}, {"ERFC(-1.3)", "1.93400794494065"},
      {"ERF(1.4)", "0.952285119762649"}, {"ERFC(1.4)", "0.0477148802373512"}, {"ERFC(-1.4)", "1.95228511976265"},
      {"ERF(1.45)", "0.959695025637459"}, {"ERFC(1.45)", "0.0403049743625408"}, {"ERFC(-1.45)", "1.95969502563746"},
      {"ERF(1.49)", "0.964897864843204"}, {"ERFC(1.49)", "0.0351021351567958"}, {"ERFC(-1.49)", "1.9648978648432"},
      {"ERF(1.5)", "0.966105146475311"}, {"ERFC(1.5)", "0.0338948535246893"}, {"ERFC(-1.5)", "1.96610514647531"},
      {"ERF(1.51)", "0.967276748128712"}, {"ERFC(1.51)", "0.0327232518712884"}, {"ERFC(-1.51)", "1.96727674812871"},
      {"ERF(1.6)", "0.976348383344644"}, {"ERFC(1.6)", "0.023651616655356"}, {"ERFC(-1.6)", "1.97634838334464"},
      {"ERF(1.75)", "0.986671671219182"}, {"ERFC(1.75)", "0.0133283287808176"}, {"ERFC(-1.75)", "1.98667167121918"},
      {"ERF(1.9)", "0.992790429235257"}, {"ERFC(1.9)", "0.00720957076474253"}, {"ERFC(-1.9)", "1.99279042923526"},
      {"ERF(2)", "0.995322265018953"}, {"ERFC(2)", "0.00467773498104727"}, {"ERFC(-2)", "1.99532226501895"},
      {"ERF(2.2)", "0.998137153702018"}, {"ERFC(2.2)", "0.00186284629798189"}, {"ERFC(-2.2)", "1.99813715370202"},
      {"ERF(2.5)", "0.999593047982555"}, {"ERFC(2.5)", "0.000406952017444959"}, {"ERF(-2.5)", "-0.999593047982555"},
      {"ERFC(-2.5)", "1.99959304798256"}, {"ERF(2.75)", "0.99989937807788"}, {"ERFC(2.75)", "0.000100621922119637"},
      {"ERFC(-2.75)", "1.99989937807788"}, {"ERF(3)", "0.999977909503001"}, {"ERFC(3)", "2.20904969985854E-5"},
      {"ERFC(-3)", "1.999977909503"}, {"ERF(3.25)", "0.999995697220536"}, {"ERFC(3.25)", "4.30277946367512E-6"},
      {"ERFC(-3.25)", "1.99999569722054"}, {"ERF(3.5)", "0.999999256901628"}, {"ERFC(3.5)", "7.43098372341413E-7"},
      {"ERFC(-3.5)", "1.99999925690163"}, {"ERF(3.75)", "0.999999886272743"}, {"ERFC(3.75)", "1.13727256569797E-7"},
      {"ERFC(-3.75)", "1.99999988627274"}, {"ERF(3.99)", "0.999999983260789"},
      {"ERFC(3.99)", "1.67392113645208E-8"}, {"ERFC(-3.99)", "1.99999998326079"}, {"ERF(4)", "0.999999984582742"},
      {"ERFC(4)", "1.541725790028E-8"}, {"ERFC(-4)", "1.99999998458274"}, {"ERF(4.01)", "0.999999985803061"},
      {"ERFC(4.01)", "1.4196939421371E-8"}, {"ERFC(-4.01)", "1.99999998580306"}, {"ERF(4.25)", "0.999999998149426"},
      {"ERFC(4.25)", "1.85057413738674E-9"}, {"ERFC(-4.25)", "1.99999999814943"}, {"ERF(4.5)", "0.999999999803384"},
      {"ERFC(4.5)", "1.96616044154289E-10"}, {"ERF(-4.5)", "-0.999999999803384"},
      {"ERFC(-4.5)", "1.99999999980338"}, {"ERF(5)", "0.999999999998463"}, {"ERFC(5)", "1.53745979442803E-12"},
      {"ERFC(-5)", "1.99999999999846"}, {"ERF(5.5)", "0.999999999999993"}, {"ERFC(5.5)", "7.3578479179744E-15"},
      {"ERFC(-5.5)", "1.99999999999999"}, {"ERF(6)", "1"}, {"ERFC(6)", "2.15197367124989E-17"}, {"ERFC(-6)", "2"},
      {"ERF(6.5)", "1"}, {"ERFC(6.5)", "3.84214832712065E-20"}, {"ERFC(-6.5)", "2"}, {"ERF(7)", "1"},
      {"ERFC(7)", "4.18382560777941E-23"}, {"ERFC(-7)", "2"}, {"ERF(8)", "1"}, {"ERFC(8)", "1.12242971729829E-29"},
      {"ERFC(-8)", "2"}, {"ERF(9)", "1"}, {"ERFC(9)", "4.13703174651381E-37"}, {"ERFC(-9)", "2"}, {"ERF(10)", "1"},
      {"ERFC(10)", "2.08848758376254E-45"}, {"ERFC(-10)", "2"}, {"ERF(12)", "1"},
      {"ERFC(12)", "1.3562611692059E-64"}, {"ERFC(-12)", "2"}, {"ERF(15)", "1"},
      {"ERFC(15)", "7.21299417245121E-100"}, {"ERFC(-15)", "2"}, {"ERF(20)", "1"},
      {"ERFC(20)", "5.3958656116079E-176"}, {"ERFC(-20)", "2"}, {"ERF(25)", "1"},
      {"ERFC(25)", "8.30017257119652E-274"}, {"ERFC(-25)", "2"}, {"ERF(26.5)", "1"},
      {"ERFC(26.5)", "2.21090766426373E-307"}, {"ERFC(-26.5)", "2"}, {"ERF(27)", "1"},
      {"ERFC(27)", "5.23704892378926E-319"}, {"ERFC(-27)", "2"}, {"ERF(30)", "1"},
      {"ERFC(30)", "2.56465620375611E-393"}, {"ERFC(-30)", "2"}, {"ERF(40)", "1"},
      {"ERFC(40)", "1.89696105996628E-697"}, {"ERFC(-40)", "2"}, {"ERF(50)", "1"},
      {"ERFC(50)", "2.07092077884166E-1088"}, {"ERFC(-50)", "2"}, {"ERF(60)", "1"},
      {"ERFC(60)", "3.25895725190151E-1566"}, {"ERFC(-60)", "2"}, {"ERF(75)", "1"},
      {"ERFC(75)", "9.32963168658963E-2446"}, {"ERFC(-75)", "2"}, {"ERF(90)", "1"},
      {"ERFC(90)", "1.02766681740273E-3520"}, {"ERFC(-90)", "2"}, {"ERF(100)", "1"},
      {"ERFC(100)", "6.40596142492173E-4346"}, {"ERFC(-100)", "2"}, {"ERF(105)", "1"},
      {"ERFC(105)", "4.30083803279124E-4791"}, {"ERFC(-105)", "2"}, {"ERF(106.5)", "1"},
      {"ERFC(106.5)", "7.03831898748104E-4929"}, {"ERFC(-106.5)", "2"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
  // Beyond the smallest denormal erfc is 0 and erf 1; for negative arguments 2 and -1.
  const TextCase beyond[] = {{"ERFC(107)", "0"}, {"ERFC(1E4000)", "0"}, {"ERFC(-1E4000)", "2"},
                             {"ERF(1E4000)", "1"}, {"ERF(-1E4000)", "-1"}, {"ERF(0)", "0"}, {"ERFC(0)", "1"}};
  for (const TextCase& c : beyond) EXPECT_EQ(Result(c.Expression), c.Expected) << c.Expression;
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
