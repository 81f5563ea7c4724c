// The character map's text.
#include <gtest/gtest.h>

#include <string>

#include "editor/tools/char_map.h"

namespace {

TEST(CharacterMapText, SevenRowsOfThirtyTwoBytesFrom32To255) {
  Bytes map = CharacterMapText();
  ASSERT_EQ(map.size(), 236u);
  std::string expected;
  for (int row = 0; row < 7; ++row) {
    if (row > 0) expected += "\r\n";
    for (int b = 32 + 32 * row; b < 64 + 32 * row; ++b) expected += char(b);
  }
  EXPECT_EQ(map, expected);
  // Byte 127 and the range 128 to 159 are there too; no zero byte anywhere.
  EXPECT_NE(map.find('\x7F'), Bytes::npos);
  EXPECT_NE(map.find('\x80'), Bytes::npos);
  EXPECT_EQ(map.find('\0'), Bytes::npos);
  EXPECT_EQ(map.substr(map.size() - 2), "\xFE\xFF");
}

}  // namespace
