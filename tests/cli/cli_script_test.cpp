// tavo2-cli script, run as a user runs it: the built program on standard input and on a file.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Result = CliResult;

class CliScript : public CliFixture {
 protected:
  // Hides the fixture's Run, so every call in these tests goes to the script subcommand; with
  // empty args no file is named and the text comes from input.
  Result Run(const std::string& args, const std::string& input = "") const {
    return CliFixture::Run("script " + args, input);
  }
};

TEST_F(CliScript, TheWorkedExampleFromStandardInputAndFromAFile) {
  // The first line is the template and is not printed: columns 1 to 3, a literal, then column 10
  // to the line's end, so abcdefghijkl gives "abc | jkl".
  const std::string block = "1-3,' | ',10-\r\nabcdefghijkl\r\n123456789012\r\n";
  Result r = Run("", block);
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "abc | jkl\r\n123 | 012\r\n");
  // Blanks at a line's end go, those at its start stay, and no break is added after the last line.
  Write("block.txt", " *\r\nab  \r\n  cd");
  r = Run("block.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "ab\r\n  cd");
}

TEST_F(CliScript, ATemplateInErrorPrintsTheInputUnchangedWithExitOne) {
  // A backward range, a comma with nothing after it, and 21 columns; the template line is printed
  // back too.
  for (const std::string input :
       {"3-1\r\nabcdef\r\n", "1-3,'x',\r\nabc", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\r\nabc"}) {
    Result r = Run("", input);
    EXPECT_EQ(r.Exit, 1) << input;
    EXPECT_EQ(r.Out, input);
  }
}

TEST_F(CliScript, WrongCallsAndAMissingFile) {
  // A wrong call exits with 2, a file that can't be read with 1.
  Result r = Run("a b");
  EXPECT_EQ(r.Exit, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("at most one FILE"), std::string::npos) << r.Err;
  r = Run("missing.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << r.Err;
  r = Run("--help");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_NE(r.Out.find("usage: tavo2-cli script"), std::string::npos) << r.Out;
  r = Run("", "");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "") << "an empty input gives an empty output";
}

}  // namespace
