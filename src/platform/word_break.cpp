/*
 * Finds a word boundary by stepping one byte at a time from the clamped position, reading each
 * byte through the caller's function.
 */
#include "platform/word_break.h"

#include <algorithm>

#include "platform/edit_control.h"

bool IsWordBreakSpace(uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

int32_t FindWordBoundary(int code, int32_t position, int32_t length, const std::function<uint8_t(int32_t)>& byteAt) {
  // A negative length counts as an empty text, since clamp needs an upper bound of at least 0.
  length = std::max(length, 0);
  int32_t p = std::clamp(position, 0, length);
  if (code == WB_MOVEWORDRIGHT) {
    while (p < length && !IsWordBreakSpace(byteAt(p))) ++p;
    while (p < length && IsWordBreakSpace(byteAt(p))) ++p;
  } else if (code == WB_MOVEWORDLEFT) {
    while (p > 0 && IsWordBreakSpace(byteAt(p - 1))) --p;
    while (p > 0 && !IsWordBreakSpace(byteAt(p - 1))) --p;
  }
  return p;
}
