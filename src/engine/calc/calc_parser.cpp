// The calculator's reader: expressions, terms, factors, numbers and conditions, computed while
// they are read, with one cursor for the whole evaluation.
#include <cmath>
#include <cstdint>

#include "engine/calc/calc.h"
#include "engine/calc/calc_internal.h"

int32_t CalcError = 0;
std::array<CalcValue, 26> LetterVariables{};
int64_t CalcStepLimit = CalcDefaultStepLimit;
bool (*CalcInterruptCheck)() = nullptr;
CalcStop CalcStopReason = CalcStop::None;
int32_t CalcUnreadPosition = 0;

static bool FaultSeen = false;
static int32_t NestingDepth = 0;
static int32_t ArgumentListDepth = 0;
static int64_t StepsTaken = 0;

void ReportCalcError() { CalcError = 1; }

void ReportCalcFault() {
  CalcError = 1;
  FaultSeen = true;
}

bool CalcFaulted() { return FaultSeen; }

CalcArgumentListScope::CalcArgumentListScope() { ++ArgumentListDepth; }
CalcArgumentListScope::~CalcArgumentListScope() { --ArgumentListDepth; }

bool CalcTakeStep() {
  if (FaultSeen) return false;
  ++StepsTaken;
  if (CalcStepLimit > 0 && StepsTaken > CalcStepLimit) {
    CalcStopReason = CalcStop::StepLimit;
    ReportCalcFault();
    return false;
  }
  if (CalcInterruptCheck && StepsTaken % CalcInterruptInterval == 0 && CalcInterruptCheck()) {
    CalcStopReason = CalcStop::Interrupted;
    ReportCalcFault();
    return false;
  }
  return true;
}

std::string CalcStopMessage(CalcStop reason) {
  switch (reason) {
    case CalcStop::StepLimit:
      return "The calculation was stopped after " + std::to_string(CalcStepLimit) +
             (CalcStepLimit == 1 ? " step" : " steps") + " of its loops; nothing was written.";
    case CalcStop::Interrupted:
      return "The calculation was stopped (Esc); nothing was written.";
    case CalcStop::None:
      break;
  }
  return std::string();
}

namespace {

// The x87 unit does all long double arithmetic. A library loaded into the process may have
// lowered its precision to 53 bits or unmasked its exceptions; each evaluation runs with full
// precision, round-to-nearest and every exception masked, and gives the old mode back.
class ExtendedPrecisionScope {
 public:
#if defined(__i386__) || defined(__x86_64__)
  ExtendedPrecisionScope() {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    uint16_t mode = uint16_t((saved_ & ~0x0F3Fu) | 0x033Fu);
    __asm__ volatile("fldcw %0" : : "m"(mode));
  }
  // Flags raised here must not trap once the caller's mode is back.
  ~ExtendedPrecisionScope() { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved_)); }

 private:
  uint16_t saved_ = 0;
#endif
};

// Counts the factors open on the way down, so that no text can nest them without bound.
class NestingScope {
 public:
  NestingScope() { ++NestingDepth; }
  ~NestingScope() { --NestingDepth; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

// 10^(2^i), each the nearest extended value.
constexpr CalcValue PowersOfTenBySquares[13] = {
    0xa000000000000000p-60L,    0xc800000000000000p-57L,   0x9c40000000000000p-50L,   0xbebc200000000000p-37L,
    0x8e1bc9bf04000000p-10L,    0x9dc5ada82b70b59ep+43L,   0xc2781f49ffcfa6d5p+149L,  0x93ba47c980e98ce0p+362L,
    0xaa7eebfb9df9de8ep+787L,   0xe319a0aea60e91c7p+1637L, 0xc976758681750c17p+3338L, 0x9e8b3b5dc53d5de5p+6740L,
    0xc46052028a20979bp+13543L,
};

// The largest and smallest decimal exponents that can matter for a significand of at most 20
// digits: beyond them the number is out of range or rounds to zero.
constexpr int64_t MaxDecimalExponent = 4933;
constexpr int64_t MinDecimalExponent = -4951 - 20;

// A decimal significand (a whole number below 2^64) times 10^exponent, in extended.
CalcValue ScaleByPowerOfTen(uint64_t significand, int64_t exponent) {
  if (significand == 0) return 0;
  if (exponent >= MaxDecimalExponent) return std::numeric_limits<CalcValue>::infinity();
  if (exponent < MinDecimalExponent) return 0;
  CalcValue value = CalcValue(significand);
  if (exponent >= 0) return value * CalcPowerOfTen(int32_t(exponent));
  int64_t down = -exponent;
  // 10^4932 is the largest power of ten in range; a deeper scale is divided in two steps.
  if (down > 4000) {
    value /= CalcPowerOfTen(4000);
    down -= 4000;
  }
  return value / CalcPowerOfTen(int32_t(down));
}

// Whether the character at the cursor is a decimal comma: one between two digits, outside every
// argument list (where a comma parts the arguments). Russian texts write "3,5" for 3.5.
bool DecimalCommaAt(BytesView text, int32_t cursor) {
  return ArgumentListDepth == 0 && CalcCharAt(text, cursor) == ',' && CalcIsDigit(CalcCharAt(text, cursor - 1)) &&
         CalcIsDigit(CalcCharAt(text, cursor + 1));
}

// A number at the cursor, which stands on a digit: digits, an optional point (or decimal comma)
// and digits, an optional exponent. The leading digits are kept exactly as long as they fit in 64 bits, the
// next one rounds, and the rest only move the decimal exponent, so a long fraction such as
// 1.000…0 cannot overflow on its way in.
CalcValue ReadNumber(BytesView text, int32_t& cursor) {
  uint64_t significand = 0;
  int64_t scale = 0;
  bool dropped = false;
  auto digit = [&](unsigned char c, bool fraction) {
    unsigned d = c - '0';
    if (significand < UINT64_MAX / 10 || (significand == UINT64_MAX / 10 && d <= UINT64_MAX % 10)) {
      significand = significand * 10 + d;
      if (fraction) --scale;
    } else {
      if (!dropped && d >= 5 && significand < UINT64_MAX) ++significand;
      dropped = true;
      if (!fraction) ++scale;
    }
  };
  while (CalcIsDigit(CalcCharAt(text, cursor))) digit(CalcCharAt(text, cursor), false), CalcAdvance(cursor);
  if (CalcCharAt(text, cursor) == '.' || DecimalCommaAt(text, cursor)) {
    CalcAdvance(cursor);
    while (CalcIsDigit(CalcCharAt(text, cursor))) digit(CalcCharAt(text, cursor), true), CalcAdvance(cursor);
  }
  int64_t exponent = 0;
  if (CalcFold(CalcCharAt(text, cursor)) == 'E') {
    CalcAdvance(cursor);
    bool negative = false;
    if (CalcCharAt(text, cursor) == '+' || CalcCharAt(text, cursor) == '-') {
      negative = CalcCharAt(text, cursor) == '-';
      CalcAdvance(cursor);
    }
    // A marker without digits, as in "2E)", leaves the exponent 0. Large exponents saturate.
    while (CalcIsDigit(CalcCharAt(text, cursor))) {
      if (exponent < 1000000) exponent = exponent * 10 + (CalcCharAt(text, cursor) - '0');
      CalcAdvance(cursor);
    }
    if (negative) exponent = -exponent;
  }
  return CalcChecked(ScaleByPowerOfTen(significand, scale + exponent));
}

// The largest whole number not above v; a value beyond the 64-bit range has no whole-number
// form and is an invalid operation.
CalcValue FloorValue(CalcValue v) {
  constexpr CalcValue Limit = 0x1p63L;
  if (!(v >= -Limit && v < Limit)) {
    ReportCalcFault();
    return 0;
  }
  return std::floor(v);
}

enum class Comparator { Equal, Less, LessOrEqual, NotEqual, Greater, GreaterOrEqual, Invalid };

bool Compare(CalcValue a, Comparator comparator, CalcValue b) {
  switch (comparator) {
    case Comparator::Equal:
      return a == b;
    case Comparator::Less:
      return a < b;
    case Comparator::LessOrEqual:
      return a <= b;
    case Comparator::NotEqual:
      return a != b;
    case Comparator::Greater:
      return a > b;
    case Comparator::GreaterOrEqual:
      return a >= b;
    case Comparator::Invalid:
      break;
  }
  return false;
}

}  // namespace

CalcValue CalcPowerOfTen(int32_t n) {
  CalcValue result = 1;
  // Up to 10^27 every partial product is exact.
  for (int bit = 0; bit < 13 && n > 0; ++bit, n >>= 1)
    if (n & 1) result *= PowersOfTenBySquares[bit];
  return result;
}

void CalcTwoProduct(CalcValue a, CalcValue b, CalcValue& hi, CalcValue& lo) {
  // Dekker's product: each factor split into two 32-bit halves, whose products are exact.
  constexpr CalcValue Splitter = 0x1p32L + 1;
  auto split = [](CalcValue x, CalcValue& high, CalcValue& low) {
    CalcValue c = Splitter * x;
    high = c - (c - x);
    low = x - high;
  };
  CalcValue ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  hi = a * b;
  lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

CalcValue CalcExpOf(CalcValue hi, CalcValue lo, int shift) {
  // Out here the value is beyond the range whatever the low part says.
  if (hi > 11400) return std::numeric_limits<CalcValue>::infinity();
  if (hi < -11500) return 0;
  if (std::isnan(hi)) return hi;
  // e^x = 2^(x log2 e), with x log2 e carried in two parts: its whole part goes into the
  // binary exponent and only the small remainder meets exp2.
  constexpr CalcValue Log2eHigh = 0xb8aa3b295c17f0bcp-63L;
  constexpr CalcValue Log2eLow = -0x82f0025f2dc582eep-128L;
  CalcValue zh, zl;
  CalcTwoProduct(hi, Log2eHigh, zh, zl);
  zl += hi * Log2eLow + lo * Log2eHigh;
  CalcValue whole = std::nearbyint(zh);
  CalcValue fraction = (zh - whole) + zl;
  return std::ldexp(std::exp2(fraction), int(whole) + shift);
}

CalcValue EvaluateExpression(BytesView expression, int32_t& error) {
  ExtendedPrecisionScope precision;
  CalcError = error;
  FaultSeen = false;
  NestingDepth = 0;
  StepsTaken = 0;
  ArgumentListDepth = 0;
  CalcStopReason = CalcStop::None;
  CalcUnreadPosition = 0;
  CalcValue value = 0;
  if (expression.size() > CalcTextLimit) {
    ReportCalcError();
  } else {
    Bytes text(expression);
    text.push_back(' ');  // the end sentinel
    int32_t cursor = 1;
    value = ParseExpression(text, cursor);
    // The value must be that of the whole text: anything left unread but the tabs and line
    // breaks that end a selected line fails it ("2^10" is not 2, "7=3" not 7). One "=" right at
    // the end is how an expression asks for its value ("2+3=" gets "=5" after it, as always).
    const bool askedFor = CalcCharAt(text, cursor) == '=';
    for (int32_t i = cursor + (askedFor ? 1 : 0); size_t(i) <= expression.size(); ++i) {
      unsigned char c = CalcCharAt(text, i);
      if (c != '\t' && c != '\r' && c != '\n') {
        CalcUnreadPosition = cursor;
        ReportCalcError();
        break;
      }
    }
  }
  error = CalcError;
  return value;
}

CalcValue ParseExpression(BytesView text, int32_t& cursor) {
  CalcValue v = ParseTerm(text, cursor);
  for (;;) {
    unsigned char op = CalcCharAt(text, cursor);
    if (op != '+' && op != '-') return v;
    CalcAdvance(cursor);
    CalcValue t = ParseTerm(text, cursor);
    v = CalcChecked(op == '+' ? v + t : v - t);
  }
}

CalcValue ParseTerm(BytesView text, int32_t& cursor) {
  CalcValue v = ParseFactor(text, cursor);
  for (;;) {
    unsigned char op = CalcCharAt(text, cursor);
    if (op != '*' && op != '/') return v;
    CalcAdvance(cursor);
    CalcValue t = ParseFactor(text, cursor);
    v = CalcChecked(op == '*' ? v * t : v / t);
  }
}

CalcValue ParseFactor(BytesView text, int32_t& cursor) {
  if (NestingDepth >= CalcNestingLimit) {
    ReportCalcError();
    return 0;
  }
  NestingScope nesting;
  unsigned char c = CalcFold(CalcCharAt(text, cursor));
  if (c == '(') {
    CalcAdvance(cursor);
    CalcValue v = ParseExpression(text, cursor);
    if (CalcCharAt(text, cursor) == ')')
      CalcAdvance(cursor);
    else
      ReportCalcError();
    return v;
  }
  if (c == '-') {
    // A run of minus signs is read in one go: "--3" is 3 however long the run.
    bool negative = false;
    while (CalcCharAt(text, cursor) == '-') {
      negative = !negative;
      CalcAdvance(cursor);
    }
    CalcValue v = ParseFactor(text, cursor);
    return negative ? -v : v;
  }
  if (CalcIsDigit(c)) return ReadNumber(text, cursor);
  if (CalcIsLetter(c)) return ParseName(text, cursor);
  if (c == '[') {
    CalcAdvance(cursor);
    CalcValue v = FloorValue(ParseExpression(text, cursor));
    if (CalcCharAt(text, cursor) == ']')
      CalcAdvance(cursor);
    else
      ReportCalcError();
    return v;
  }
  ReportCalcError();
  return 0;
}

bool ParseCondition(BytesView text, int32_t& cursor) {
  CalcValue left = ParseExpression(text, cursor);
  if (cursor >= int32_t(text.size())) ReportCalcError();  // the text ended before a comparator

  auto lessOrEqualFollows = [&] {
    CalcAdvance(cursor);  // past "<"
    if (CalcCharAt(text, cursor) == '=') {
      CalcAdvance(cursor);
      return true;
    }
    return false;
  };

  Comparator comparator = Comparator::Invalid;
  unsigned char c = CalcCharAt(text, cursor);
  if (c == '=') {
    comparator = Comparator::Equal;
    CalcAdvance(cursor);
  } else if (c == '<') {
    CalcAdvance(cursor);
    unsigned char next = CalcCharAt(text, cursor);
    if (next == '=' || next == '>') CalcAdvance(cursor);
    comparator = next == '=' ? Comparator::LessOrEqual : next == '>' ? Comparator::NotEqual : Comparator::Less;
  } else if (c == '>') {
    CalcAdvance(cursor);
    bool orEqual = CalcCharAt(text, cursor) == '=';
    if (orEqual) CalcAdvance(cursor);
    comparator = orEqual ? Comparator::GreaterOrEqual : Comparator::Greater;
  } else {
    ReportCalcError();
    CalcAdvance(cursor);
  }

  CalcValue middle = ParseExpression(text, cursor);
  if ((comparator == Comparator::Less || comparator == Comparator::LessOrEqual) && CalcCharAt(text, cursor) == '<') {
    Comparator second = lessOrEqualFollows() ? Comparator::LessOrEqual : Comparator::Less;
    CalcValue right = ParseExpression(text, cursor);
    return Compare(left, comparator, middle) && Compare(middle, second, right);
  }
  return Compare(left, comparator, middle);
}
