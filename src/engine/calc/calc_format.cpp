// The calculator's text side: tidying the decimal points of an expression, and writing a value
// in the 15-digit general format. The digits come from the exact binary value, never from the
// C library's formatting, so neither the locale nor the runtime can change them.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/calc/calc.h"

namespace {

// A whole number of any size, 32 bits a word, lowest word first.
using BigNumber = std::vector<uint32_t>;

void MultiplyBy(BigNumber& n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& word : n) {
    uint64_t product = uint64_t(word) * factor + carry;
    word = uint32_t(product);
    carry = product >> 32;
  }
  if (carry) n.push_back(uint32_t(carry));
}

void ShiftLeft(BigNumber& n, int bits) {
  n.insert(n.begin(), size_t(bits / 32), 0);
  if (bits % 32 == 0) return;
  uint32_t carry = 0;
  for (uint32_t& word : n) {
    uint32_t next = word >> (32 - bits % 32);
    word = (word << (bits % 32)) | carry;
    carry = next;
  }
  if (carry) n.push_back(carry);
}

std::string ToDecimal(BigNumber n) {
  std::vector<uint32_t> chunks;  // base 10^9, lowest first
  while (!n.empty()) {
    uint64_t remainder = 0;
    for (size_t i = n.size(); i-- > 0;) {
      uint64_t current = (remainder << 32) | n[i];
      n[i] = uint32_t(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    chunks.push_back(uint32_t(remainder));
    while (!n.empty() && n.back() == 0) n.pop_back();
  }
  std::string digits = chunks.empty() ? "0" : std::to_string(chunks.back());
  for (size_t i = chunks.size() - 1; i-- > 0;) {
    std::string chunk = std::to_string(chunks[i]);
    digits += std::string(9 - chunk.size(), '0') + chunk;
  }
  return digits;
}

// The exact decimal digits of a positive finite value and its exponent E, such that the value
// is 0.d1d2d3... times 10^E.
std::string ExactDigits(CalcValue value, int& exponent) {
  int binaryExponent;
  CalcValue fraction = std::frexp(value, &binaryExponent);
  uint64_t significand = uint64_t(std::ldexp(fraction, 64));
  int shift = binaryExponent - 64;
  while ((significand & 1) == 0) {
    significand >>= 1;
    ++shift;
  }
  BigNumber n{uint32_t(significand), uint32_t(significand >> 32)};
  if (n.back() == 0) n.pop_back();
  if (shift >= 0) {
    ShiftLeft(n, shift);
    std::string digits = ToDecimal(n);
    exponent = int(digits.size());
    return digits;
  }
  // m / 2^k is m * 5^k / 10^k.
  for (int k = -shift; k > 0; k -= 13) {
    uint32_t factor = 1;
    for (int i = 0; i < k && i < 13; ++i) factor *= 5;  // 5^13 is the largest in 32 bits
    MultiplyBy(n, factor);
  }
  std::string digits = ToDecimal(n);
  exponent = int(digits.size()) + shift;
  return digits;
}

// Keeps the first count digits, rounding up when roundUp says so; a carry out of the first
// digit gives "1" and a larger exponent.
void KeepDigits(std::string& digits, int& exponent, size_t count, bool roundUp) {
  digits.resize(count);
  if (!roundUp) return;
  size_t i = count;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  } else {
    ++digits[i - 1];
  }
}

// Eighteen digits rounded to nearest (a tie to even), then fifteen of those with a sixteenth
// digit of 5 or more rounding up, trailing zeros dropped.
std::string SignificantDigits(CalcValue magnitude, int& exponent) {
  std::string digits = ExactDigits(magnitude, exponent);
  if (digits.size() > 18) {
    bool beyondHalf = digits.find_first_not_of('0', 19) != std::string::npos;
    char next = digits[18];
    bool up = next > '5' || (next == '5' && (beyondHalf || (digits[17] - '0') % 2 == 1));
    KeepDigits(digits, exponent, 18, up);
  }
  if (digits.size() > 15) KeepDigits(digits, exponent, 15, digits[15] >= '5');
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

}  // namespace

Bytes FormatCalcValue(CalcValue value) {
  if (!std::isfinite(value)) return {};
  if (value == 0) return "0";
  int exponent;
  std::string digits = SignificantDigits(std::fabs(value), exponent);
  Bytes text = value < 0 ? "-" : "";
  int count = int(digits.size());
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      text += "0." + std::string(size_t(-exponent), '0') + digits;
    } else if (count <= exponent) {
      text += digits + std::string(size_t(exponent - count), '0');
    } else {
      text += digits.substr(0, size_t(exponent)) + "." + digits.substr(size_t(exponent));
    }
  } else {
    text += digits[0];
    if (count > 1) text += "." + digits.substr(1);
    text += "E";
    if (exponent - 1 < 0) text += "-";
    text += std::to_string(std::abs(exponent - 1));
  }
  return text;
}

Bytes PadDecimalPoints(Bytes s) {
  if (s.empty()) return s;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.front() == '.') s.insert(s.begin(), '0');
  if (s.back() == '.') s.push_back('0');
  // Positions 1 and n were settled above; the size is read again after every insertion.
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] != '.') continue;
    if (!isDigit(s[i - 1])) s.insert(i++, 1, '0');
    if (!isDigit(s[i + 1])) s.insert(++i, 1, '0');
  }
  return s;
}

Bytes TidyExpression(BytesView selected) {
  Bytes expression;
  expression.reserve(selected.size());
  for (char c : selected)
    if (c != ' ') expression.push_back(c);
  return PadDecimalPoints(std::move(expression));
}

Bytes CalculateText(BytesView text, int32_t& error) {
  if (text.empty()) {
    error = 1;
    return {};
  }
  CalcValue value = EvaluateExpression(text, error);
  if (error > 0) return {};
  return FormatCalcValue(value);
}
