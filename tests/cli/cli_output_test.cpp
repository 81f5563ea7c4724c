// The frame every tavo2-cli command shares, command by command: a failed output is exit 1 with
// one line, once; --help and unknown options; the run without a command; the reasons of calc
// and script failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "cli_fixture.h"
#include "engine/version.h"

namespace {

// One row feeds several tests: Args and Input together are run with a working output, with a full
// one, into a closed pipe and with an unknown option added, while Name is used for the command's
// own --help and for the comparison with the general help. A new row must therefore be a call that
// succeeds and prints.
struct CommandCase {
  const char* Name;
  const char* Args;   // a call that writes something to standard output
  const char* Input;  // its standard input
  bool TakesFiles;    // FILE... operands (then "a.txt" is appended for several-file runs)
};

// Every command, with a call that succeeds and prints something.
const CommandCase Commands[] = {
    {"convert", "convert ansi oem", "text \xC0\xC1", true},
    {"fido", "fido ansi", "\xCD\xF0", true},
    {"koi8-retype", "koi8-retype", "\xF0\xD2", true},
    {"case", "case upper", "text", true},
    {"retype", "retype en-ru", "Ghbdtn", true},
    {"multireplace", "multireplace --table t.tbl", "colour", true},
    {"translit", "translit", "\xD9\xF3\xEA\xE0", true},
    {"strip-html", "strip-html", "<b>bold</b>", true},
    {"rtf", "rtf", "{\\rtf1 plain\\par}", true},
    {"unescape", "unescape", "=41=42", true},
    {"breaks", "breaks", "a\rb", true},
    {"format", "format left", "one two", true},
    {"calc", "calc 2+3", "", false},
    {"script", "script", "*\r\n  ab  \r\n", false},
    {"detect", "detect a.txt", "", false},
};

class CliOutput : public CliFixture {
 protected:
  void SetUp() override {
    // An override replaces the base version, so the fixture's own preparation happens only through
    // this call.
    CliFixture::SetUp();
    // The rows name these files: t.tbl is the table of multireplace, a.txt the operand of detect
    // and of the runs over several files.
    Write("t.tbl", "colour=color\r\n");
    Write("a.txt", "some text of a file\r\n");
  }

  // True when the first newline is also the last character: "x\n" passes, while "a\nb\n" and an
  // unterminated "abc" fail. The test for empty is needed because find then gives npos and size()
  // - 1 wraps round to the same value, so silence would count as a line.
  static bool OneLine(const std::string& err) { return !err.empty() && err.find('\n') == err.size() - 1; }
};

TEST_F(CliOutput, EveryCommandWritesSomethingWhenTheOutputIsThere) {
  // The table itself is checked: each call succeeds and prints, so the failures below come from
  // the output alone.
  for (const CommandCase& c : Commands) {
    CliResult r = Run(c.Args, c.Input);
    EXPECT_EQ(r.Exit, 0) << c.Args << ": " << r.Err;
    EXPECT_FALSE(r.Out.empty()) << c.Args;
  }
}

TEST_F(CliOutput, AFullOutputIsExitOneWithOneLine) {
  for (const CommandCase& c : Commands) {
    // /dev/full can be opened like a file, but every write to it fails for lack of space, so the
    // error shows up only when output is written or flushed.
    CliResult r = Run(c.Args, c.Input, "/dev/full");
    EXPECT_EQ(r.Exit, 1) << c.Args;
    EXPECT_TRUE(OneLine(r.Err)) << c.Args << ": " << r.Err;
    EXPECT_NE(r.Err.find("standard output"), std::string::npos) << c.Args << ": " << r.Err;
  }
}

TEST_F(CliOutput, AClosedPipeIsExitOneWithOneLine) {
  for (const CommandCase& c : Commands) {
    // By default a write to a pipe without a reader kills the process with SIGPIPE. Exit 1 with a
    // message needs the program to survive that and see the failed write.
    CliResult r = RunIntoClosedPipe(c.Args, c.Input);
    EXPECT_EQ(r.Exit, 1) << c.Args;
    EXPECT_TRUE(OneLine(r.Err)) << c.Args << ": " << r.Err;
    EXPECT_NE(r.Err.find("standard output"), std::string::npos) << c.Args << ": " << r.Err;
  }
}

TEST_F(CliOutput, WithSeveralFilesAFailedOutputIsReportedOnceAndTheRunStops) {
  // Were the run to go on, the missing file would add its own line.
  for (const CommandCase& c : Commands) {
    // calc and script drop out. detect stays in although TakesFiles is false, since its Args
    // already end in a file name.
    if (!c.TakesFiles && std::string(c.Name) != "detect") continue;
    // For fido this gives "fido ansi a.txt a.txt missing.txt a.txt", so readable files come before
    // the missing one and the output has to fail first.
    std::string args = std::string(c.Args) + (c.TakesFiles ? " a.txt" : "") + " a.txt missing.txt a.txt";
    CliResult r = Run(args, "", "/dev/full");
    EXPECT_EQ(r.Exit, 1) << args;
    EXPECT_TRUE(OneLine(r.Err)) << args << ": " << r.Err;
    EXPECT_EQ(r.Err.find("missing.txt"), std::string::npos) << args << ": " << r.Err;
  }
}

TEST_F(CliOutput, EveryCommandHasARowHere) {
  CliResult r = Run("--help");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Err, "");
  std::set<std::string> listed, tabled;
  std::istringstream lines(r.Out);
  // A command line has exactly two spaces of indent; a third one marks other text. In "  fido
  // usage" the next space is at 6, so 4 characters from position 2 give "fido". With no space
  // after the name, the huge count is cut at the end of the line.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
      listed.insert(line.substr(2, line.find(' ', 2) - 2));
  for (const CommandCase& c : Commands) tabled.insert(c.Name);
  // Equality works both ways: a listed command without a row fails, and so does a row whose
  // command the help no longer lists.
  EXPECT_EQ(listed, tabled);
}

TEST_F(CliOutput, EveryCommandAnswersHelpAndRejectsAnUnknownOption) {
  for (const CommandCase& c : Commands) {
    std::string name = c.Name;
    CliResult help = Run(name + " --help", "2+3");
    EXPECT_EQ(help.Exit, 0) << name;
    // rfind from position 0 tests the start of the text only, so nothing may be printed ahead of
    // the usage line.
    EXPECT_EQ(help.Out.rfind("usage: tavo2-cli " + name + " ", 0), 0u) << name << ": " << help.Out;
    EXPECT_EQ(help.Err, "") << name;
    // The rest of the call is valid, so exit 2 comes from the option alone. The empty output
    // checked below means it is refused before any text is converted.
    CliResult bogus = Run(std::string(c.Args) + " --bogus", c.Input);
    EXPECT_EQ(bogus.Exit, 2) << name;
    EXPECT_EQ(bogus.Out, "") << name;
    EXPECT_TRUE(OneLine(bogus.Err)) << name << ": " << bogus.Err;
    EXPECT_NE(bogus.Err.find("--bogus"), std::string::npos) << name << ": " << bogus.Err;
  }
}

TEST_F(CliOutput, WithoutACommandAOneLineHint) {
  CliResult none = Run("");
  EXPECT_EQ(none.Exit, 2);
  EXPECT_EQ(none.Out, "");
  EXPECT_TRUE(OneLine(none.Err)) << none.Err;
  EXPECT_NE(none.Err.find("--help"), std::string::npos) << none.Err;
  CliResult unknown = Run("frobnicate");
  EXPECT_EQ(unknown.Exit, 2);
  EXPECT_TRUE(OneLine(unknown.Err)) << unknown.Err;
  CliResult help = Run("--help");
  EXPECT_EQ(help.Exit, 0);
  EXPECT_NE(help.Out.find("usage: tavo2-cli COMMAND"), std::string::npos);
}

TEST_F(CliOutput, VersionIsTheRelease) {
  for (const char* args : {"--version", "-V"}) {
    CliResult r = Run(args);
    EXPECT_EQ(r.Exit, 0) << args;
    EXPECT_EQ(r.Out, std::string("tavo2-cli ") + TAVO2_VERSION + "\n") << args;
    EXPECT_EQ(r.Err, "") << args;
  }
  // The number the installer and the archives take: digits and dots, three parts.
  std::string version = TAVO2_VERSION;
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  // Together with the two dots this accepts "1.4.0" and turns down a suffix, as in "1.4.0-rc".
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  EXPECT_NE(Run("--help").Out.find("--version"), std::string::npos);
}

TEST_F(CliOutput, CalcSaysWhyItFailedAndTakesNegativeNumbers) {
  struct {
    const char* Args;
    const char* Input;
    int Exit;
    const char* Out;
  } const cases[] = {
      {"calc 2+", "", 1, "2+"}, {"calc 'SQRT(1,2'", "", 1, "SQRT(1,2"}, {"calc", "1/(", 1, "1/("},
      {"calc", "", 1, ""},      {"calc -5*2", "", 0, "-5*2=-10"},       {"calc -- --help", "", 1, "--help"},
  };
  // The expression comes from Args or, when there is none, from Input. It is echoed either way,
  // and only success adds the result: "-5*2" becomes "-5*2=-10", "2+" stays "2+". After "--" even
  // "--help" is an expression, and one that fails.
  for (const auto& c : cases) {
    CliResult r = Run(c.Args, c.Input);
    EXPECT_EQ(r.Exit, c.Exit) << c.Args;
    EXPECT_EQ(r.Out, c.Out) << c.Args;
    if (c.Exit == 0) {
      EXPECT_EQ(r.Err, "") << c.Args;
    } else {
      EXPECT_TRUE(OneLine(r.Err)) << c.Args << ": " << r.Err;
      EXPECT_NE(r.Err.find("calc"), std::string::npos) << c.Args << ": " << r.Err;
    }
  }
}

TEST_F(CliOutput, ScriptSaysWhatIsWrongWithTheTemplate) {
  struct {
    const char* Input;
    const char* Why;
  } const cases[] = {
      {"3-1\r\nabcdef\r\n", "the columns '3-1' run backwards"},
      {"1-3,7x\r\nabc", "'7x' in '7x' is not a number"},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\r\nabc", "more than 20 items"},
      // A column 0, a negative one and a quoted text left open no longer blank the lines.
      {"1-3,0\r\nabc", "'0' in '0' is not a column (columns count from 1)"},
      {"0-0\r\nabc", "'0' in '0-0' is not a column"},
      {"2,-3\r\nabc", "the item '-3' lacks a column number"},
      {"1-2,' x\r\nabc", "the text '' x' has no closing apostrophe"},
  };
  // The first line of Input is the template, the rest is the text. Why need only be part of the
  // message, which is why the '0-0' row can stop before the bracketed hint.
  for (const auto& c : cases) {
    CliResult r = Run("script", c.Input);
    EXPECT_EQ(r.Exit, 1) << c.Input;
    // A rejected template gives the whole input back unchanged, its own line included, so the text
    // is not lost.
    EXPECT_EQ(r.Out, c.Input);
    EXPECT_TRUE(OneLine(r.Err)) << r.Err;
    EXPECT_NE(r.Err.find(c.Why), std::string::npos) << r.Err;
  }
}

}  // namespace
