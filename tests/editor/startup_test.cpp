/*
 * Calls the start-up helpers directly with literal input and compares what they return, so no
 * window, settings store or fixture is set up. The command line and path parsers run from tables
 * whose checks print the input, which tells the rows apart when one fails. The numeric helpers are
 * checked at their boundaries. The placement record goes through encoding and decoding, and some
 * bytes are checked by offset, so a mistake made alike in both directions still shows.
 */
#include "editor/commands/startup.h"

#include <gtest/gtest.h>

#include "editor/state/state.h"

namespace {

struct CommandLineCase {
  // The whole command line with the program's own name first; the parser has to step over that
  // name, quoted or not, before it looks for a switch.
  const char* line;
  bool print;
  const char* document;
};

// A quoted document name ends at its closing quote, so "extra" is dropped, while an unquoted one
// runs on through its spaces.
TEST(CommandLine, NameSwitchAndDocument) {
  const CommandLineCase cases[] = {
      {"tavo2.exe", false, ""},
      {"tavo2.exe letter.txt", false, "letter.txt"},
      {"\"C:\\Program Files\\TAVO2\\tavo2.exe\" letter.txt", false, "letter.txt"},
      {"\"C:\\Program Files\\TAVO2\\tavo2.exe\"", false, ""},
      {"tavo2.exe /p letter.txt", true, "letter.txt"},
      {"tavo2.exe /P letter.txt", true, "letter.txt"},
      {"tavo2.exe /p", true, ""},
      {"tavo2.exe /print letter.txt", true, "letter.txt"},  // the switch runs to the next space
      {"tavo2.exe /x letter.txt", false, "/x letter.txt"},  // not the print switch: part of the name
      {"tavo2.exe C:\\My Documents\\a b.txt", false, "C:\\My Documents\\a b.txt"},
      {"tavo2.exe \"C:\\My Documents\\a b.txt\"", false, "C:\\My Documents\\a b.txt"},
      {"tavo2.exe /p \"C:\\My Documents\\a b.txt\" extra", true, "C:\\My Documents\\a b.txt"},
      {"tavo2.exe   \"  \"  \"\" ", false, ""},  // only quotes and spaces open nothing
      {"tavo2.exe \"\" /p x", true, "x"},
      {"\"unterminated name", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    ParsedCommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.Print, c.print) << c.line;
    EXPECT_EQ(parsed.Document, c.document) << c.line;
  }
}

TEST(Startup, TextLimitIsHalfTheMemoryWithTheLowBitsSet) {
  EXPECT_EQ(ComputeTextLimit(0), 0xFFFFFu);
  EXPECT_EQ(ComputeTextLimit(512ull << 20), (256u << 20) | 0xFFFFFu);
  // The odd byte is lost in the halving, and 500000 is below 0xFFFFF, so the OR lifts the result
  // to 0xFFFFF.
  EXPECT_EQ(ComputeTextLimit(1000001), 500000u | 0xFFFFFu);
  // More memory than positions can address: the limit stays a valid signed position.
  EXPECT_EQ(ComputeTextLimit(64ull << 30), 0x7FFFFFFFu);
}

TEST(Startup, PlacementIsTrackedOnlyForANormalOrDefaultStart) {
  EXPECT_TRUE(DecidePlacementTracked(true, 10));
  EXPECT_TRUE(DecidePlacementTracked(true, 1));
  EXPECT_FALSE(DecidePlacementTracked(true, 3));  // started maximized by a shortcut
  EXPECT_FALSE(DecidePlacementTracked(true, 7));  // started minimized
  EXPECT_FALSE(DecidePlacementTracked(false, 10));
  EXPECT_EQ(StartShowCommand(3), 3);
  EXPECT_EQ(StartShowCommand(1), 1);
  // 2 and 7 both turn into 1, while 3 passes through unchanged.
  EXPECT_EQ(StartShowCommand(2), 1);
  EXPECT_EQ(StartShowCommand(7), 1);
}

TEST(Startup, PlacementRecordIs44LittleEndianBytes) {
  WindowPlacementRecord record;
  record.ShowCommand = 3;
  record.Left = -8;
  record.Top = 20;
  record.Right = 0x01020304;
  record.Bottom = 700;
  std::string bytes = EncodePlacement(record);
  ASSERT_EQ(bytes.size(), 44u);
  // The test sets no length, yet the record begins with 44 (0x2c), its own size. The explicit
  // count of 4 keeps the zero bytes in the expected string.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x2c\0\0\0", 4));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x03\0\0\0", 4));
  // -8 is 0xFFFFFFF8 in two's complement, stored lowest byte first.
  EXPECT_EQ(bytes.substr(28, 4), std::string("\xf8\xff\xff\xff", 4));
  EXPECT_EQ(bytes.substr(36, 4), std::string("\x04\x03\x02\x01", 4));
  WindowPlacementRecord back;
  ASSERT_TRUE(DecodePlacement(bytes, &back));
  EXPECT_EQ(back.Left, -8);
  EXPECT_EQ(back.Bottom, 700);
  EXPECT_FALSE(DecodePlacement(bytes.substr(0, 43), &back));
}

TEST(SplitPath, DriveFolderNameExtension) {
  // Only the last dot starts the extension, and a path without a drive gives four empty parts,
  // even for a plain name.
  struct Case {
    const char* path;
    const char *drive, *folder, *name, *extension;
  } cases[] = {
      {"C:\\Docs\\letter.txt", "C:", "\\Docs\\", "letter", ".txt"},
      {"NoName", "", "", "", ""},
      {"C:letter", "C:", "", "letter", ""},
      {"D:\\a.b\\README", "D:", "\\a.b\\", "README", ""},  // a dot in a folder is no extension
      {"C:\\x\\archive.tar.gz", "C:", "\\x\\", "archive.tar", ".gz"},
      {"C:\\x\\.tbl", "C:", "\\x\\", "", ".tbl"},
      {"\\\\server\\share\\a.txt", "", "", "", ""},  // no drive letter: nothing is split
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SplitPathResult parts = SplitPathParts(c.path);
    EXPECT_EQ(parts.Drive, c.drive) << c.path;
    EXPECT_EQ(parts.Folder, c.folder) << c.path;
    EXPECT_EQ(parts.Name, c.name) << c.path;
    EXPECT_EQ(parts.Extension, c.extension) << c.path;
  }
}

}  // namespace
