/*
 * Tells which way a key moves the caret, and shifts a position that falls inside a line break to
 * one of the break's edges.
 */
#include "platform/caret_keys.h"

bool MovesForward(ControlKey key) {
  switch (key) {
    case ControlKey::Right:
    case ControlKey::Down:
    case ControlKey::End:
    case ControlKey::PageDown:
      return true;
    case ControlKey::Left:
    case ControlKey::Up:
    case ControlKey::Home:
    case ControlKey::PageUp:
    case ControlKey::Delete:
    case ControlKey::Backspace:
      break;
  }
  return false;
}

int32_t PositionOutsideBreak(std::string_view around, int32_t offset, int32_t position, bool forward) {
  // offset is where position lies in around; bytes beyond around read as 0 and match no break.
  auto byte = [&](int32_t relative) -> char {
    const int32_t at = offset + relative;
    return at >= 0 && at < int32_t(around.size()) ? around[size_t(at)] : '\0';
  };
  int32_t start = position, end = position;
  if (byte(-1) == '\r' && byte(0) == '\n') {
    // The last 13 of a run of them and the 10 after it; two 13s before a 10 are one break.
    start = byte(-2) == '\r' ? position - 2 : position - 1;
    end = position + 1;
  } else if (byte(-1) == '\r' && byte(0) == '\r' && byte(1) == '\n') {
    // Between the two 13s of 13 13 10: position 5 goes back to 4 or on to 7.
    start = position - 1;
    end = position + 2;
  } else {
    return position;
  }
  return forward ? end : start;
}
