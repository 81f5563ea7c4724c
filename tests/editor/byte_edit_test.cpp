// The byte editor's number reading and caption.
#include <gtest/gtest.h>

#include "editor/tools/byte_edit.h"

namespace {

struct HexNumberCase {
  const char* Text;
  uint32_t Value;
  bool Valid;
};

TEST(ParseHexNumber, EightDigitsAtMostAnyOtherCharacterInvalidates) {
  const HexNumberCase cases[] = {
      {"0", 0, true},
      {"", 0, true},  // empty is valid and 0
      {"1FF", 0x1FF, true},
      {"ff", 0xFF, true},
      {"DeadBeef", 0xDEADBEEF, true},
      {"FFFFFFFF", 0xFFFFFFFF, true},
      {"123456789", 0x12345678, true},  // the ninth digit is ignored
      {"12345678Z", 0x12345678, true},  // ... and so is anything after the eighth
      {"G", 0, false},                  // a letter beyond F
      {"1G", 0, false},
      {"1234567G", 0, false},  // in any of the first eight places
      {" 1", 0, false},
      {"1 ", 0, false},
      {"-1", 0, false},
      {"0x10", 0, false},
  };
  for (const HexNumberCase& c : cases) {
    HexNumber n = ParseHexNumber(c.Text);
    EXPECT_EQ(n.Valid, c.Valid) << "«" << c.Text << "»";
    if (c.Valid) {
      EXPECT_EQ(n.Value, c.Value) << "«" << c.Text << "»";
    }
  }
}

TEST(ByteEditCaption, ChangeByteAndTheTitleCutTo245) {
  EXPECT_EQ(ByteEditCaption("tavo2.exe"), "Change byte: tavo2.exe");
  EXPECT_EQ(ByteEditCaption(std::string(300, 'n')), "Change byte: " + std::string(245, 'n'));
}

}  // namespace
