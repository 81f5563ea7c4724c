// What the calculator's own files share: reading the text at the cursor, arithmetic faults, the
// loop budget and the extended-precision helpers. Not for use outside src/calc.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/calc/calc.h"

// The character at a 1-based cursor; anything outside the text reads as a space, which fits
// no rule of the grammar, like the end sentinel.
inline unsigned char CalcCharAt(BytesView text, int32_t cursor) {
  return cursor >= 1 && size_t(cursor) <= text.size() ? static_cast<unsigned char>(text[size_t(cursor) - 1]) : ' ';
}
// Only a to z fold; bytes from 128 up are never letters.
inline unsigned char CalcFold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
inline bool CalcIsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool CalcIsLetter(unsigned char c) {
  c = CalcFold(c);
  return c >= 'A' && c <= 'Z';
}
// Moves the cursor on by one; it never wraps, however often it is pushed past the end.
inline void CalcAdvance(int32_t& cursor) {
  if (cursor < std::numeric_limits<int32_t>::max()) ++cursor;
}

// An arithmetic fault (division by zero, an invalid operation, a result beyond the extended
// range) fails the evaluation like a reported error; it also stops every loop at once, since
// nothing computed after it can change the outcome.
void ReportCalcFault();
bool CalcFaulted();
// A value that is not finite came from a fault; finite values (denormals and zero included)
// pass through.
inline CalcValue CalcChecked(CalcValue value) {
  if (!std::isfinite(value)) ReportCalcFault();
  return value;
}
// One step of a loop of the library. False when the loop must stop: after a fault, or when the
// evaluation has used up CalcStepLimit.
bool CalcTakeStep();

// Held while a function's arguments are read: a comma there parts the arguments, and is never
// the decimal comma it is between digits elsewhere.
class CalcArgumentListScope {
 public:
  CalcArgumentListScope();
  ~CalcArgumentListScope();
  CalcArgumentListScope(const CalcArgumentListScope&) = delete;
  CalcArgumentListScope& operator=(const CalcArgumentListScope&) = delete;
};

// What a domain fault gives: it fails the evaluation when the function's value is checked.
inline CalcValue CalcInvalid() { return std::numeric_limits<CalcValue>::quiet_NaN(); }

// 10 raised to n for 0 <= n <= 4932, within a few units of the last place (exact to 10^27).
CalcValue CalcPowerOfTen(int32_t n);

// e raised to hi + lo (lo much smaller than hi), times 2^shift; overflow gives infinity and
// underflow zero. The exponent's low part keeps e^x accurate for large x.
CalcValue CalcExpOf(CalcValue hi, CalcValue lo, int shift = 0);
inline CalcValue CalcExp(CalcValue x) { return CalcExpOf(x, 0); }

// hi + lo == a * b exactly (for products well inside the range).
void CalcTwoProduct(CalcValue a, CalcValue b, CalcValue& hi, CalcValue& lo);

// The extended constants the library names.
inline constexpr CalcValue CalcPi = 0xc.90fdaa22168c235p-2L;      // 3.14159265358979323851
inline constexpr CalcValue CalcHalfPi = 0xc.90fdaa22168c235p-3L;  // 1.57079632679489661926
inline constexpr CalcValue CalcTwoPi = 0xc.90fdaa22168c235p-1L;   // 6.28318530717958647703
inline constexpr CalcValue CalcLn2 = 0xb.17217f7d1cf79acp-4L;     // 0.693147180559945309429
