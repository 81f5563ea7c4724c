// The run-block protocol: the block file's place, the batch's arguments, the command line and
// how the file is read back.
#include <gtest/gtest.h>

#include <string>

#include "editor/tools/run_block.h"

namespace {

// The extension starts at the last dot after the last backslash: "archive.tar.gz" gives ".gz",
// while the dot in the folder "a.b" does not count.
TEST(BlockFilePath, BesideTheDocumentWithItsExtension) {
  EXPECT_EQ(BlockFilePath("C:\\Docs\\letter.txt"), "C:\\Docs\\block.txt");
  EXPECT_EQ(BlockFilePath("D:\\Мои документы\\письмо.htm"), "D:\\Мои документы\\block.htm");
  EXPECT_EQ(BlockFilePath("C:\\readme"), "C:\\block");
  EXPECT_EQ(BlockFilePath("C:\\a.b\\name"), "C:\\a.b\\block") << "the extension is the name's, not the folder's";
  EXPECT_EQ(BlockFilePath("C:\\x\\archive.tar.gz"), "C:\\x\\block.gz");
  EXPECT_EQ(BlockFilePath("NoName"), "block");
}

TEST(BlockCommandArguments, ExtensionWordDriveAndQuotedFolder) {
  EXPECT_EQ(BlockCommandArguments("C:\\Docs\\letter.txt"), "/c Block_.bat .txt block C: \"\\Docs\\\"");
  EXPECT_EQ(BlockCommandArguments("C:\\Мои документы\\a b.txt"), "/c Block_.bat .txt block C: \"\\Мои документы\\\"");
  // A name without folder or extension leaves those arguments empty, but their blanks and the
  // folder's quotes remain.
  EXPECT_EQ(BlockCommandArguments("NoName"), "/c Block_.bat  block  \"\"");
}

TEST(ProcessCommandLine, QuotesAProgramWithABlankUnlessItHasQuotes) {
  EXPECT_EQ(ProcessCommandLine("c:\\command.com", "/c x"), "c:\\command.com /c x");
  EXPECT_EQ(ProcessCommandLine("C:\\Program Files\\cmd.exe", "/c x"), "\"C:\\Program Files\\cmd.exe\" /c x");
  // A program that comes already quoted must not get a second pair, though its path has a blank.
  EXPECT_EQ(ProcessCommandLine("\"C:\\A B\\cmd.exe\"", "/c x"), "\"C:\\A B\\cmd.exe\" /c x");
}

// File holds the bytes as the batch left them, Text the expected result, and Name labels a failing
// row.
struct ReadBackCase {
  const char* Name;
  std::string File;
  std::string Text;
};

TEST(ReadBackBlockText, LinesJoinedByBreaksWithoutOneAtTheEnd) {
  // A 13, with or without a 10 after it, ends a line; the lines are then joined by 13 10. So
  // "ab\r\r\ncd" splits into "ab", an empty line and "cd", and "a\r\n\r\n" into "a" and an empty
  // line, which leaves one break.
  const ReadBackCase cases[] = {
      {"a final break goes", "ab\r\ncd\r\n", "ab\r\ncd"},
      {"no final break", "ab\r\ncd", "ab\r\ncd"},
      {"a lone 13 ends a line", "ab\rcd", "ab\r\ncd"},
      {"13 13 10 is two lines", "ab\r\r\ncd", "ab\r\n\r\ncd"},
      {"a lone 10 stays in its line", "ab\ncd\r\n", "ab\ncd"},
      {"26 ends the file", "ab\r\ncd\x1A\r\nrest", "ab\r\ncd"},
      {"empty lines inside are kept", "a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb"},
      {"two final breaks leave one", "a\r\n\r\n", "a\r\n"},
      {"an empty file", "", ""},
      {"only a break", "\r\n", ""},
  };
  for (const ReadBackCase& c : cases) EXPECT_EQ(ReadBackBlockText(c.File), c.Text) << c.Name;
}

}  // namespace
