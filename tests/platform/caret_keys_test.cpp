// The rule that takes a selection end out of a line break, on the bytes around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/caret_keys.h"

namespace {

// The rule asked as the controls ask it: the bytes [p - 2, p + 2) of the text.
int32_t Outside(const std::string& text, int32_t p, bool forward) {
  const int32_t from = std::max(p - 2, 0);
  const int32_t to = std::min<int32_t>(p + 2, int32_t(text.size()));
  return PositionOutsideBreak(std::string_view(text).substr(size_t(from), size_t(to - from)), p - from, p, forward);
}

TEST(CaretKeys, AnEndInsideABreakGoesPastItOrToItsStart) {
  const struct {
    const char* text;
    int32_t position, forward, backward;
  } cases[] = {
      {"ab\r\ncd", 3, 4, 2},                          // between 13 and 10
      {"ab\r\ncd", 2, 2, 2},                          // before the break: outside
      {"ab\r\ncd", 4, 4, 4},                          // after it
      {"a\r\r\nb", 2, 4, 1},                          // after the first 13 of 13 13 10
      {"a\r\r\nb", 3, 4, 1},                          // after the second
      {"a\r\r\r\nb", 2, 2, 2},                        // between a lone 13 and the 13 13 10 after it
      {"a\r\r\r\nb", 3, 5, 2},                        // inside that 13 13 10
      {"a\r\r\r\nb", 4, 5, 2}, {"a\rb\nc", 2, 2, 2},  // lone 13 and lone 10 are breaks of one byte
      {"a\n\rb", 2, 2, 2},                            // 10 then 13: two breaks
      {"\r\n", 1, 2, 0},                              // at the text's ends
      {"\r\n\r\n", 2, 2, 2},                          // between two breaks
      {"\r\n\r\n", 3, 4, 2},   {"x", 0, 0, 0},       {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outside(c.text, c.position, true), c.forward)
        << testing::PrintToString(std::string(c.text)) << " at " << c.position;
    EXPECT_EQ(Outside(c.text, c.position, false), c.backward)
        << testing::PrintToString(std::string(c.text)) << " at " << c.position;
  }
}

TEST(CaretKeys, TheKeysThatMoveTowardsTheEnd) {
  for (ControlKey key : {ControlKey::Right, ControlKey::Down, ControlKey::End, ControlKey::PageDown})
    EXPECT_TRUE(MovesForward(key)) << int(key);
  for (ControlKey key : {ControlKey::Left, ControlKey::Up, ControlKey::Home, ControlKey::PageUp, ControlKey::Delete,
                         ControlKey::Backspace})
    EXPECT_FALSE(MovesForward(key)) << int(key);
}

}  // namespace
