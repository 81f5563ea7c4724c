// The names an expression may use: letter variables, named constants and the functions, each
// computed in extended precision. Domain faults give NaN and overflows infinity; the value of
// every call is checked once, so either fails the evaluation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/calc/calc.h"
#include "engine/calc/calc_internal.h"

namespace {

using std::fabs;

// Trigonometric functions.

// Angles are reduced exactly below 2^63. Beyond it the unit's own sine and cosine give up and
// would report 0; these give no value (a domain fault) rather than a wrong one.
constexpr CalcValue TrigLimit = 0x1p63L;

// An angle less a whole number of quarter turns: x = quadrant * pi/2 + (hi + lo), with
// |hi + lo| <= pi/4 carried to about 128 bits.
struct ReducedAngle {
  unsigned Quadrant = 0;  // modulo 4
  CalcValue Hi = 0, Lo = 0;
};

// 2/pi to 320 bits, highest word first.
constexpr uint32_t TwoOverPi[10] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                    0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0};

// The runtime's own reduction may use a 66-bit pi (the x87 unit's), which loses every digit of
// sin(x) near a multiple of pi and drifts for large x. The reduction is done here instead, exactly:
// for 0 < a < 2^63, a = M * 2^E with a 64-bit M, and a * 2/pi is the whole number M * TwoOverPi
// scaled by 2^(E - 320); its bits give the quadrant and the remaining fraction.
ReducedAngle ReduceAngle(CalcValue a) {
  int binaryExponent;
  CalcValue fraction = std::frexp(a, &binaryExponent);
  uint64_t m = uint64_t(std::ldexp(fraction, 64));
  int fractionBits = 320 - (binaryExponent - 64);  // 321 to 384 for pi/4 < a < 2^63

  // product = m * TwoOverPi: 12 words, highest first.
  uint32_t product[12] = {};
  const uint32_t factor[2] = {uint32_t(m >> 32), uint32_t(m)};
  for (int j = 1; j >= 0; --j) {
    uint64_t carry = 0;
    for (int i = 9; i >= 0; --i) {
      uint64_t t = uint64_t(factor[j]) * TwoOverPi[i] + product[i + j + 1] + carry;
      product[i + j + 1] = uint32_t(t);
      carry = t >> 32;
    }
    product[j] += uint32_t(carry);
  }
  // Bit b of the product counted from its lowest bit (bit 0); the product has 384.
  auto bit = [&](int b) { return b < 384 ? (product[11 - b / 32] >> (b % 32)) & 1u : 0u; };
  auto bits64 = [&](int low) {  // the 64 bits from low up
    uint64_t v = 0;
    for (int b = low + 63; b >= low; --b) v = (v << 1) | bit(b);
    return v;
  };

  ReducedAngle r;
  r.Quadrant = bit(fractionBits) | (bit(fractionBits + 1) << 1);
  uint64_t high = bits64(fractionBits - 64), low = bits64(fractionBits - 128);
  bool negative = false;
  if (high >> 63) {  // the fraction is half or more: round to the next quarter turn
    ++r.Quadrant;
    negative = true;
    high = ~high;
    low = ~low + 1;
    if (low == 0) ++high;
  }
  r.Quadrant &= 3;
  // The fraction (high, low) / 2^128 as hi + lo, then times pi/2 in two parts.
  int scale = -64;
  while (high == 0 && low != 0) {
    high = low;
    low = 0;
    scale -= 64;
  }
  while (high != 0 && (high >> 63) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --scale;
  }
  CalcValue fh = std::ldexp(CalcValue(high), scale), fl = std::ldexp(CalcValue(low), scale - 64);
  constexpr CalcValue HalfPiHigh = 0xc90fdaa22168c235p-63L;
  constexpr CalcValue HalfPiLow = -0xece675d1fc8f8cbbp-129L;
  CalcValue hi, lo;
  CalcTwoProduct(fh, HalfPiHigh, hi, lo);
  lo += fh * HalfPiLow + fl * HalfPiHigh;
  r.Hi = hi + lo;
  r.Lo = lo - (r.Hi - hi);
  if (negative) r.Hi = -r.Hi, r.Lo = -r.Lo;
  return r;
}

constexpr CalcValue QuarterPi = 0.785398163397448309615L;

// sin and cos of hi + lo, |hi| <= pi/4, where the runtime's functions are accurate.
CalcValue SineOf(const ReducedAngle& r) { return std::sin(r.Hi) + std::cos(r.Hi) * r.Lo; }
CalcValue CosineOf(const ReducedAngle& r) { return std::cos(r.Hi) - std::sin(r.Hi) * r.Lo; }

CalcValue Sine(CalcValue x) {
  CalcValue a = fabs(x);
  if (!(a < TrigLimit)) return CalcInvalid();
  if (a <= QuarterPi) return std::sin(x);
  ReducedAngle r = ReduceAngle(a);
  CalcValue s = r.Quadrant & 1 ? CosineOf(r) : SineOf(r);
  if (r.Quadrant & 2) s = -s;
  return x < 0 ? -s : s;
}

CalcValue Cosine(CalcValue x) {
  CalcValue a = fabs(x);
  if (!(a < TrigLimit)) return CalcInvalid();
  if (a <= QuarterPi) return std::cos(x);
  ReducedAngle r = ReduceAngle(a);
  CalcValue c = r.Quadrant & 1 ? SineOf(r) : CosineOf(r);
  return (r.Quadrant + (r.Quadrant & 1)) & 2 ? -c : c;
}

CalcValue Tangent(CalcValue x) {
  CalcValue a = fabs(x);
  if (!(a < TrigLimit)) return CalcInvalid();
  if (a <= QuarterPi) return std::tan(x);
  ReducedAngle r = ReduceAngle(a);
  CalcValue t = std::tan(r.Hi);
  t += (1 + t * t) * r.Lo;
  if (r.Quadrant & 1) t = -1 / t;
  return x < 0 ? -t : t;
}

CalcValue Cotangent(CalcValue x) { return 1 / Tangent(x); }

// sin(pi x) / (pi x); near 0 the Taylor series up to v^12, nested from the inside out.
CalcValue Sinc(CalcValue x) {
  CalcValue v = x * CalcPi;
  if (!(fabs(v) < TrigLimit)) {
    // Out here pi x keeps no digits of its angle, but sin(pi x) is the sine of pi (x mod 2), and
    // x mod 2 is exact: 0 for a whole x, as every x from 2^63 on is.
    CalcValue r = std::fmod(x, CalcValue(2));
    if (r == 0) return 0;
    return Sine(r * CalcPi) / v;
  }
  if (fabs(v) > 0.3L) return Sine(v) / v;
  CalcValue w = v * v;
  CalcValue r = 1;
  for (int divisor : {156, 110, 72, 42, 20, 6}) r = 1 - r * w / divisor;
  return r;
}

// The angle of the point (x, y): arctan of |y / x|, then placed in its quadrant.
CalcValue QuadrantAngle(CalcValue y, CalcValue x) {
  CalcValue t = CalcHalfPi;
  if (x != 0) {
    CalcValue q = fabs(y / x);
    // A quotient beyond the range is an angle of pi/2 to the last place, not a fault.
    t = std::isinf(q) ? CalcHalfPi : std::atan(q);
  }
  if (y < 0) t = -t;
  if (x < 0) t = CalcPi - t;
  return t;
}

// The point (0, 0) has no angle.
CalcValue Atan2(CalcValue y, CalcValue x) {
  if (x == 0 && y == 0) return CalcInvalid();
  CalcValue t = QuadrantAngle(y, x);
  return t > CalcPi ? t - CalcTwoPi : t;
}

CalcValue Arctg2(CalcValue y, CalcValue x) {
  if (x == 0 && y == 0) return CalcInvalid();
  CalcValue t = QuadrantAngle(y, x);
  return t < 0 ? t + CalcTwoPi : t;
}

// sqrt(1 - x^2) as sqrt((1 - x)(1 + x)): 1 - x is exact near 1, where 1 - x*x would lose
// half the digits. Negative beyond |x| > 1, so the root is invalid there.
CalcValue Cofactor(CalcValue x) { return std::sqrt((1 - x) * (1 + x)); }
CalcValue Arccos(CalcValue x) { return std::atan2(Cofactor(x), x); }
CalcValue Arcsin(CalcValue x) { return std::atan2(x, Cofactor(x)); }
CalcValue Arctan(CalcValue x) { return std::atan(x); }

// Hyperbolic functions.

// ln(1 + y), without forming 1 + y when y is small.
CalcValue LnOnePlus(CalcValue y) { return fabs(y) < 0.25L ? std::log1p(y) : std::log(1 + y); }

// (e^x - e^-x) / 2. Near 0 the two terms cancel, so there it is e^x - 1 and its reciprocal
// form; further out h - 1/(4h) with h = e^|x| / 2, computed without passing through e^|x|.
CalcValue Sinh(CalcValue x) {
  CalcValue a = fabs(x);
  CalcValue s;
  if (a < 1) {
    CalcValue m = std::expm1(a);
    s = (m + m / (m + 1)) / 2;
  } else {
    CalcValue h = CalcExpOf(a, 0, -1);
    s = h - 0.25L / h;
  }
  return x < 0 ? -s : s;
}

CalcValue Cosh(CalcValue x) {
  CalcValue h = CalcExpOf(fabs(x), 0, -1);
  return h + 0.25L / h;
}

// (E - 1) / (E + 1) with E = e^2x, written with e^2x - 1 so that small x keep their digits.
// Beyond +-5678.22249441322 E would leave the range while the value is 1 to the last place.
CalcValue Tanh(CalcValue x) {
  constexpr CalcValue Saturation = 5678.22249441322L;
  if (x > Saturation) return 1;
  if (x < -Saturation) return -1;
  CalcValue m = std::expm1(2 * x);
  return m / (m + 2);
}

CalcValue Arsinh(CalcValue x) {
  if (x == 0) return 0;
  CalcValue a = fabs(x);
  CalcValue r = a > 1e10L ? CalcLn2 + std::log(a) : LnOnePlus(a + a * a / (std::sqrt(a * a + 1) + 1));
  return x < 0 ? -r : r;
}

// ln(x + sqrt((x - 1)(x + 1))), with its 1 + y form read as such near x = 1; no value below 1.
CalcValue Arcosh(CalcValue x) {
  if (x == 1) return 0;
  if (!(x > 1)) return CalcInvalid();
  if (x > 1e10L) return CalcLn2 + std::log(x);
  return LnOnePlus((x - 1) + std::sqrt((x - 1) * (x + 1)));
}

// No value at the poles 1 and -1 or beyond them.
CalcValue Artanh(CalcValue x) {
  if (x == 0) return 0;
  CalcValue a = fabs(x);
  if (!(a < 1)) return CalcInvalid();
  CalcValue r = LnOnePlus(2 * a / (1 - a)) / 2;
  return x < 0 ? -r : r;
}

// Powers, roots and logarithms.

CalcValue SquareRoot(CalcValue x) { return x < 0 ? CalcInvalid() : std::sqrt(x); }
CalcValue Square(CalcValue x) { return x * x; }
CalcValue Exponential(CalcValue x) { return CalcExp(x); }

// 10^x = e^(x ln 10), the product kept in two parts.
CalcValue TenPower(CalcValue x) {
  if (!std::isfinite(x)) return x;
  if (fabs(x) > 5000) return x > 0 ? std::numeric_limits<CalcValue>::infinity() : 0;
  constexpr CalcValue Ln10High = 0x935d8dddaaa8ac17p-62L;
  constexpr CalcValue Ln10Low = -0xad494ea3e967aeb9p-129L;
  CalcValue hi, lo;
  CalcTwoProduct(x, Ln10High, hi, lo);
  return CalcExpOf(hi, lo + x * Ln10Low);
}

CalcValue NaturalLog(CalcValue x) { return x <= 0 ? CalcInvalid() : std::log(x); }
CalcValue CommonLog(CalcValue x) { return x <= 0 ? CalcInvalid() : std::log10(x); }

CalcValue LogBase(CalcValue base, CalcValue x) {
  if (base <= 0 || x <= 0 || base == 1) return CalcInvalid();
  return std::log2(x) / std::log2(base);
}

// A number hi + lo times 2^exponent, hi in [0.5, 1) and lo below its last place: about 128
// significant bits and an exponent that cannot leave the range.
struct WideNumber {
  CalcValue Hi = 0.5L, Lo = 0;
  int64_t Exponent = 1;
};

WideNumber Normalize(CalcValue hi, CalcValue lo, int64_t exponent) {
  CalcValue sum = hi + lo;
  lo -= sum - hi;
  int shift;
  hi = std::frexp(sum, &shift);
  return {hi, std::ldexp(lo, -shift), exponent + shift};
}

WideNumber Multiply(const WideNumber& a, const WideNumber& b) {
  CalcValue hi, lo;
  CalcTwoProduct(a.Hi, b.Hi, hi, lo);
  lo += a.Hi * b.Lo + a.Lo * b.Hi;
  return Normalize(hi, lo, a.Exponent + b.Exponent);
}

// a^n by repeated squaring over the bits of n, from the lowest. Squaring doubles the relative
// error of what it squares, so in plain extended a^100000 would keep only 14 digits; the wide
// form keeps them all, and 1 / a^n comes out right even where a^n itself is out of range.
CalcValue WholePower(CalcValue a, uint32_t n, bool reciprocal) {
  WideNumber result;
  WideNumber power = Normalize(a, 0, 0);
  for (;;) {
    if (n & 1) result = Multiply(result, power);
    n >>= 1;
    if (n == 0) break;
    power = Multiply(power, power);
  }
  CalcValue hi = result.Hi, lo = result.Lo;
  int64_t exponent = result.Exponent;
  if (reciprocal) {
    // 1 / (hi + lo): q = 1/hi corrected by the residual 1 - (hi + lo) q.
    CalcValue q = 1 / hi, p, e;
    CalcTwoProduct(hi, q, p, e);
    CalcValue residual = ((1 - p) - e) - lo * q;
    hi = q + q * residual;
    lo = 0;
    exponent = -exponent;
  }
  // Beyond any exponent the format can hold the value overflows or is zero.
  if (exponent > 20000) return std::numeric_limits<CalcValue>::infinity() * hi;
  if (exponent < -20000) return 0 * hi;
  return std::ldexp(hi + lo, int(exponent));
}

CalcValue Power(CalcValue a, CalcValue b) {
  if (b == 0) return 1;
  if (a == 0 && b > 0) return 0;
  if (std::trunc(b) == b && fabs(b) <= 2147483647) {
    if (a == 0) return CalcInvalid();  // 0 to a negative power divides by zero
    return WholePower(a, uint32_t(fabs(b)), b < 0);
  }
  if (a <= 0) return CalcInvalid();
  CalcValue hi, lo;
  CalcTwoProduct(b, std::log(a), hi, lo);
  if (!std::isfinite(hi)) return hi > 0 ? hi : 0;
  return CalcExpOf(hi, lo);
}

// Whole-number functions. Arguments beyond the 32-bit range are refused rather than cut to
// their low 32 bits, which would quietly compute the function of some other number.
bool WholeArgument(CalcValue x, int32_t& n) {
  CalcValue t = std::trunc(x);
  if (!(t >= -2147483648.0L && t <= 2147483647.0L)) {
    ReportCalcError();
    n = 0;
    return false;
  }
  n = int32_t(t);
  return true;
}

// A running product that has left the range stays out of it; the loop stops there.
bool KeepLooping(CalcValue value) {
  if (!std::isfinite(value)) {
    ReportCalcFault();
    return false;
  }
  return CalcTakeStep();
}

// n! and ln n! have no value for n < 0 (the poles of the gamma function); 1 / n! is 0 there.
CalcValue Factorial(int32_t n) {
  if (n < 0) return CalcInvalid();
  CalcValue v = 1;
  for (int32_t k = n; k >= 2 && KeepLooping(v); --k) v *= k;
  return v;
}

CalcValue ReciprocalFactorial(int32_t n) {
  if (n < 0) return 0;
  CalcValue v = 1;
  // Once the quotient has reached zero, dividing further cannot change it.
  for (int32_t k = n; k >= 2 && v != 0 && CalcTakeStep(); --k) v /= k;
  return v;
}

// Sums of logarithms never overflow and keep changing to their last term, so a long one is not
// run term by term: from CalcLongLogSum terms on, the Stirling series gives ln(n!) to a few
// units of the extended format's last place, closer than the summed loop itself gets (its
// rounding grows with the count), and so the same 15 printed digits.
constexpr int32_t CalcLongLogSum = 1 << 16;

// ln Gamma(x) for x >= CalcLongLogSum, without the constant 1/2 ln(2 pi): x is large enough that
// the series' terms after 1/(1260 x^5) are far below the last place.
CalcValue StirlingCorrection(CalcValue x) {
  const CalcValue r = 1 / x, r2 = r * r;
  return r * (1.0L / 12 - r2 * (1.0L / 360 - r2 * (1.0L / 1260)));
}
constexpr CalcValue HalfLogTwoPi = 0.918938533204672741780329736405617639861L;
CalcValue LogGamma(CalcValue x) { return (x - 0.5L) * std::log(x) - x + HalfLogTwoPi + StirlingCorrection(x); }

// ln Gamma(a) - ln Gamma(b) for a > b >= CalcLongLogSum, written so that the large parts cancel
// before they are rounded: (a - 1/2) ln(a/b) + (a - b) ln b - (a - b).
CalcValue LogGammaDifference(CalcValue a, CalcValue b) {
  const CalcValue d = a - b;
  return (a - 0.5L) * std::log1p(d / b) + d * std::log(b) - d + StirlingCorrection(a) - StirlingCorrection(b);
}

CalcValue LogFactorial(int32_t n) {
  if (n < 0) return CalcInvalid();
  if (n > CalcLongLogSum) {
    CalcTakeStep();
    return LogGamma(CalcValue(n) + 1);
  }
  CalcValue sum = 0;
  for (int32_t k = n; k >= 2 && CalcTakeStep(); --k) sum += std::log(CalcValue(k));
  return sum;
}

// The ways to choose k of n things: none when k < 0 or k > n; n < 0 is no number of things.
CalcValue Binomial(int32_t n, int32_t k) {
  if (n < 0) return CalcInvalid();
  if (k < 0 || k > n) return 0;
  int32_t m = std::min(k, n - k);
  CalcValue v = 1;
  for (int32_t i = 1; i <= m && KeepLooping(v); ++i) {
    v *= CalcValue(n) - i + 1;
    v /= i;
  }
  return v;
}

// The logarithm of no way at all has no value either.
CalcValue LogBinomial(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) return CalcInvalid();
  int32_t m = std::min(k, n - k);
  if (m > CalcLongLogSum) {
    // ln n! - ln (n - m)! - ln m!, with the first two taken together (n - m >= m is large too).
    CalcTakeStep();
    return LogGammaDifference(CalcValue(n) + 1, CalcValue(n) - m + 1) - LogGamma(CalcValue(m) + 1);
  }
  CalcValue sum = 0;
  for (int32_t i = 1; i <= m && CalcTakeStep(); ++i) sum += std::log((CalcValue(n) - i + 1) / i);
  return sum;
}

// Counted from n = 0.
CalcValue Fibonacci(int32_t n) {
  if (n < 0) return CalcInvalid();
  CalcValue a = 1, b = 1;
  for (int32_t i = 1; i < n && KeepLooping(a); ++i) {
    CalcValue next = a + b;
    b = a;
    a = next;
  }
  return a;
}

// Error function. Below ErfcFractionStart erf comes from its series and erfc is 1 less it (erfc
// is 0.157 or more there, so the subtraction keeps its digits); from there on erfc comes from its
// continued fraction, which keeps its digits however small erfc gets, and erf is 1 less it.
constexpr CalcValue ErfcFractionStart = 1;
// From here on erfc is below the smallest denormal.
constexpr CalcValue ErfcZeroFrom = 110;
constexpr CalcValue TwoOverSqrtPi = 1.12837916709551257389615890312154517L;
constexpr CalcValue OneOverSqrtPi = 0.564189583547756286948079451560772586L;

// e^(-a^2), with a^2 carried in two parts: for a of 100, a rounded a^2 would already cost the
// result its fifteenth digit.
CalcValue ExpOfMinusSquare(CalcValue a) {
  CalcValue hi, lo;
  CalcTwoProduct(a, a, hi, lo);
  return CalcExpOf(-hi, -lo);
}

// erf a = 2 / sqrt(pi) * e^(-a^2) * a * the sum over j of (2a^2)^j / (1 * 3 * ... * (2j + 1)),
// every term positive; the sum runs until its terms are below its last place, with the rounding
// of each addition carried along so that the thirty or so additions cost no digits.
CalcValue ErfSeries(CalcValue a) {
  CalcValue g = 2 * a * a;
  CalcValue term = 1, sum = 1, carried = 0;
  for (int j = 3; term > sum * 0x1p-66L; j += 2) {
    term = term * g / j;
    CalcValue next = sum + term;
    carried += term - (next - sum);
    sum = next;
  }
  return TwoOverSqrtPi * ExpOfMinusSquare(a) * (sum + carried) * a;
}

// erfc a = 2a / sqrt(pi) * e^(-a^2) / (2a^2 + 1 - 1*2 / (2a^2 + 5 - 3*4 / (2a^2 + 9 - ...))) for
// a > 0: the fraction e^(-a^2) / sqrt(pi) / (a + (1/2) / (a + 1 / (a + (3/2) / (a + ...)))) with
// two of its levels in each, read from the bottom up. 170 / a^2 + 10 levels settle it to a
// thousandth of the last place for every a >= 1.
CalcValue ErfcFraction(CalcValue a) {
  if (!(a < ErfcZeroFrom)) return std::isnan(a) ? a : 0;
  const int depth = int(170 / (a * a)) + 10;
  const CalcValue z = 2 * a * a;
  CalcValue t = z + (4 * depth + 1);
  for (int k = depth; k >= 1; --k) t = z + (4 * k - 3) - CalcValue(2 * k - 1) * (2 * k) / t;
  return TwoOverSqrtPi * a * ExpOfMinusSquare(a) / t;
}

CalcValue Erfc(CalcValue x) {
  CalcValue a = fabs(x);
  if (a < ErfcFractionStart) {
    CalcValue erf = ErfSeries(a);
    return 1 - (x < 0 ? -erf : erf);
  }
  CalcValue tail = ErfcFraction(a);
  return x < 0 ? 2 - tail : tail;
}

CalcValue Erf(CalcValue x) {
  CalcValue a = fabs(x);
  CalcValue erf = a < ErfcFractionStart ? ErfSeries(a) : 1 - ErfcFraction(a);
  return x < 0 ? -erf : erf;
}

CalcValue Absolute(CalcValue x) { return fabs(x); }
CalcValue Signum(CalcValue x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// The argument lists.

// After every fixed argument but the last a "," must follow; either way one character is passed.
void SkipArgumentSeparator(BytesView text, int32_t& cursor) {
  if (CalcCharAt(text, cursor) != ',') ReportCalcError();
  CalcAdvance(cursor);
}

CalcValue ReadTwoArguments(BytesView text, int32_t& cursor, CalcValue& second) {
  CalcValue first = ParseExpression(text, cursor);
  SkipArgumentSeparator(text, cursor);
  second = ParseExpression(text, cursor);
  return first;
}

CalcValue Extreme(BytesView text, int32_t& cursor, bool largest) {
  CalcValue best = ParseExpression(text, cursor);
  while (CalcCharAt(text, cursor) == ',') {
    CalcAdvance(cursor);
    CalcValue next = ParseExpression(text, cursor);
    if (largest ? next > best : next < best) best = next;  // a tie keeps the earlier one
  }
  return best;
}

// Whether the term just read, from start to end, is the index I alone.
bool IsIndexAlone(BytesView text, int32_t start, int32_t end) {
  return end == start + 1 && CalcFold(CalcCharAt(text, start)) == 'I';
}

// lower + (lower + 1) + ... + upper, exactly: of count and lower + upper one is even.
int64_t SumOfRange(int32_t lower, int32_t upper) {
  const int64_t count = int64_t(upper) - lower + 1, ends = int64_t(lower) + upper;
  return count % 2 == 0 ? (count / 2) * ends : count * (ends / 2);
}

// SUM(lower, upper, term): the term read again for every index, with I holding the index.
CalcValue Sum(BytesView text, int32_t& cursor) {
  int32_t lower = 0, upper = 0;
  WholeArgument(ParseExpression(text, cursor), lower);
  SkipArgumentSeparator(text, cursor);
  if (!WholeArgument(ParseExpression(text, cursor), upper)) upper = lower;
  if (CalcCharAt(text, cursor) != ',') ReportCalcError();
  if (upper < lower) ReportCalcError();
  CalcValue& index = LetterVariables['I' - 'A'];
  CalcValue saved = index;
  CalcAdvance(cursor);
  int32_t start = cursor;
  CalcValue total = 0;
  // The index is 64-bit so that an upper bound of 2^31 - 1 ends the loop instead of wrapping.
  int64_t i = lower;
  do {
    cursor = start;
    index = CalcValue(i);
    total = CalcChecked(total + ParseExpression(text, cursor));
    ++i;
    if (i == int64_t(lower) + 1 && i <= upper && IsIndexAlone(text, start, cursor)) {
      // The sum of the indices themselves: every partial sum is a whole number below 2^63, so
      // the loop adds exactly and its total is known at once.
      total = CalcValue(SumOfRange(lower, upper));
      CalcTakeStep();
      break;
    }
  } while (i <= upper && CalcTakeStep());
  index = saved;
  return total;
}

// IF(condition, a, b): both branches are read and computed, whichever is taken.
CalcValue If(BytesView text, int32_t& cursor) {
  bool holds = ParseCondition(text, cursor);
  SkipArgumentSeparator(text, cursor);
  CalcValue a = ParseExpression(text, cursor);
  SkipArgumentSeparator(text, cursor);
  CalcValue b = ParseExpression(text, cursor);
  return holds ? a : b;
}

enum class Arguments : uint8_t { One, Two, WholeOne, WholeTwo, Max, Min, Sum, If };

struct Function {
  const char* Name;
  Arguments Kind;
  CalcValue (*One)(CalcValue) = nullptr;
  CalcValue (*Two)(CalcValue, CalcValue) = nullptr;
  CalcValue (*WholeOne)(int32_t) = nullptr;
  CalcValue (*WholeTwo)(int32_t, int32_t) = nullptr;
};

constexpr Function One(const char* name, CalcValue (*f)(CalcValue)) { return {name, Arguments::One, f}; }
constexpr Function Two(const char* name, CalcValue (*f)(CalcValue, CalcValue)) {
  return {name, Arguments::Two, nullptr, f};
}
constexpr Function Whole(const char* name, CalcValue (*f)(int32_t)) {
  return {name, Arguments::WholeOne, nullptr, nullptr, f};
}
constexpr Function Whole(const char* name, CalcValue (*f)(int32_t, int32_t)) {
  return {name, Arguments::WholeTwo, nullptr, nullptr, nullptr, f};
}
constexpr Function Special(const char* name, Arguments kind) { return {name, kind}; }

constexpr Function Functions[] = {
    One("COS", Cosine),
    One("SIN", Sine),
    One("TG", Tangent),
    One("TAN", Tangent),
    One("CTG", Cotangent),
    One("COTAN", Cotangent),
    One("SINC", Sinc),

    One("ARCCOS", Arccos),
    One("ARCSIN", Arcsin),
    One("ARCTG", Arctan),
    One("ARCTAN", Arctan),
    One("ATN", Arctan),
    Two("ATAN2", Atan2),
    Two("ARCTG2", Arctg2),

    One("SH", Sinh),
    One("SINH", Sinh),
    One("CH", Cosh),
    One("COSH", Cosh),
    One("TH", Tanh),
    One("TANH", Tanh),
    One("ARSH", Arsinh),
    One("ARCSINH", Arsinh),
    One("ARCH", Arcosh),
    One("ARCCOSH", Arcosh),
    One("ARTH", Artanh),
    One("ARCTANH", Artanh),

    One("SQRT", SquareRoot),
    One("S", SquareRoot),
    One("SQR", Square),
    One("EXP", Exponential),
    One("E", Exponential),
    One("DEX", TenPower),
    One("D", TenPower),
    One("LN", NaturalLog),
    One("LG", CommonLog),
    One("LOG10", CommonLog),
    Two("LOG", LogBase),
    Two("POWER", Power),
    Two("POW", Power),
    Two("P", Power),

    Whole("FACT", Factorial),
    Whole("FAC1", ReciprocalFactorial),
    Whole("FACL", LogFactorial),
    Whole("C", Binomial),
    Whole("CLN", LogBinomial),
    Whole("FIBONACCI", Fibonacci),
    Whole("FI", Fibonacci),

    One("ERFC", Erfc),
    One("ERF", Erf),
    One("ABS", Absolute),
    One("SGN", Signum),

    Special("MAX", Arguments::Max),
    Special("MIN", Arguments::Min),
    Special("SUM", Arguments::Sum),
    Special("IF", Arguments::If),
};

const Function* FindFunction(const std::string& name) {
  for (const Function& f : Functions)
    if (name == f.Name) return &f;
  return nullptr;
}

CalcValue CallFunction(const Function& f, BytesView text, int32_t& cursor) {
  switch (f.Kind) {
    case Arguments::One:
      return f.One(ParseExpression(text, cursor));
    case Arguments::Two: {
      CalcValue second;
      CalcValue first = ReadTwoArguments(text, cursor, second);
      return f.Two(first, second);
    }
    case Arguments::WholeOne: {
      int32_t n;
      return WholeArgument(ParseExpression(text, cursor), n) ? f.WholeOne(n) : 0;
    }
    case Arguments::WholeTwo: {
      CalcValue second;
      CalcValue first = ReadTwoArguments(text, cursor, second);
      int32_t n, k;
      bool valid = WholeArgument(first, n);
      valid = WholeArgument(second, k) && valid;
      return valid ? f.WholeTwo(n, k) : 0;
    }
    case Arguments::Max:
      return Extreme(text, cursor, true);
    case Arguments::Min:
      return Extreme(text, cursor, false);
    case Arguments::Sum:
      return Sum(text, cursor);
    case Arguments::If:
      return If(text, cursor);
  }
  return 0;
}

struct NamedConstant {
  const char* Name;
  CalcValue Value;
};

// Each is the extended value of the decimal shown; GOLD is computed at each use.
constexpr NamedConstant Constants[] = {
    {"PI", CalcPi},        {"AU", 1.496e11L},   {"MS", 1.989e30L},    {"RS", 6.96e8L},     {"LS", 3.826e26L},
    {"L0", 2.97e28L},      {"CC", 2.997925e8L}, {"GG", 6.67e-11L},    {"HH", 6.6262e-34L}, {"ME", 9.10956e-31L},
    {"MP", 1.672661e-27L}, {"SB", 5.66956e-8L}, {"KK", 1.38062e-23L}, {"RR", 8.3143L},     {"PC", 3.0857e16L},
};

bool FindConstant(const std::string& name, CalcValue& value) {
  if (name == "GOLD") {
    value = (std::sqrt(CalcValue(5)) - 1) / 2;
    return true;
  }
  for (const NamedConstant& c : Constants)
    if (name == c.Name) {
      value = c.Value;
      return true;
    }
  return false;
}

}  // namespace

CalcValue ParseName(BytesView text, int32_t& cursor) {
  if (!CalcIsLetter(CalcCharAt(text, cursor))) {
    ReportCalcError();
    return 0;
  }
  std::string name(1, char(CalcFold(CalcCharAt(text, cursor))));
  CalcAdvance(cursor);
  for (unsigned char c = CalcFold(CalcCharAt(text, cursor)); CalcIsLetter(c) || CalcIsDigit(c);
       c = CalcFold(CalcCharAt(text, cursor))) {
    name += char(c);
    CalcAdvance(cursor);
  }

  if (CalcCharAt(text, cursor) != '(') {
    if (name.size() == 1) return LetterVariables[size_t(name[0] - 'A')];
    CalcValue value;
    if (FindConstant(name, value)) return value;
    ReportCalcError();
    return 0;
  }

  CalcAdvance(cursor);
  CalcValue value = 0;
  if (const Function* f = FindFunction(name)) {
    CalcArgumentListScope arguments;
    value = CalcChecked(CallFunction(*f, text, cursor));
  } else
    ReportCalcError();
  if (CalcCharAt(text, cursor) == ')')
    CalcAdvance(cursor);
  else
    ReportCalcError();
  return value;
}
