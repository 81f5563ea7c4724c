// tavo2-cli calc as a user runs it: the expression as an argument or on standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct CliResult {
  int Exit = -1;
  std::string Out;
};

class CliCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo2-cli-calc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // tavo2-cli calc with the arguments (shell words) and standard input.
  CliResult Run(const std::string& args, const std::string& input = "") {
    std::ofstream(dir_ / "stdin", std::ios::binary) << input;
    std::string command = "cd '" + dir_.string() + "' && '" TAVO_CLI "' calc " + args + " <stdin >stdout";
    int status = std::system(command.c_str());
    CliResult r;
    r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir_ / "stdout", std::ios::binary);
    std::ostringstream bytes;
    bytes << out.rdbuf();
    r.Out = bytes.str();
    return r;
  }

  std::filesystem::path dir_;
};

TEST_F(CliCalc, PrintsWhatTheSelectionBecomes) {
  struct Case {
    const char* Args;
    const char* Out;
    int Exit;
  };
  const Case cases[] = {
      {"'2 + 3'", "2+3=5", 0},
      {"2 + 3", "2+3=5", 0},
      {"'1 000 000 * 2'", "1000000*2=2000000", 0},
      {"'.5+.5'", "0.5+0.5=1", 0},
      {"'2+3='", "2+3==5", 0},
      {"'2,5'", "2,5=2", 0},
      {"-5/2", "-5/2=-2.5", 0},
      {"'sum(1, 10, i)'", "sum(1,10,i)=55", 0},
      {"'2 +'", "2+", 1},
      {"1/0", "1/0", 1},
      {"'   '", "", 1},
  };
  for (const Case& c : cases) {
    CliResult r = Run(c.Args);
    EXPECT_EQ(r.Out, c.Out) << c.Args;
    EXPECT_EQ(r.Exit, c.Exit) << c.Args;
  }
}

TEST_F(CliCalc, ReadsStandardInputWithoutAnArgument) {
  CliResult r = Run("", "1 000 000 * 2");
  EXPECT_EQ(r.Out, "1000000*2=2000000");
  EXPECT_EQ(r.Exit, 0);
  // A selection ending in a line break gets its value after the break.
  r = Run("", "2+3\r\n");
  EXPECT_EQ(r.Out, "2+3\r\n=5");
  EXPECT_EQ(r.Exit, 0);
  r = Run("", "");
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Exit, 1);
  r = Run("", "SQRT(-1)");
  EXPECT_EQ(r.Out, "SQRT(-1)");
  EXPECT_EQ(r.Exit, 1);
}

}  // namespace
