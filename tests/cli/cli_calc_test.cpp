// tavo2-cli calc as a user runs it: the expression as an argument or on standard input.
#include <string>

#include "cli_fixture.h"

namespace {

// The calc command with the arguments (shell words) and standard input.
class CliCalc : public CliFixture {
 protected:
  CliResult RunCalc(const std::string& args, const std::string& input = "") const {
    return Run("calc " + args, input);
  }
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
    CliResult r = RunCalc(c.Args);
    EXPECT_EQ(r.Out, c.Out) << c.Args;
    EXPECT_EQ(r.Exit, c.Exit) << c.Args;
  }
}

TEST_F(CliCalc, ReadsStandardInputWithoutAnArgument) {
  CliResult r = RunCalc("", "1 000 000 * 2");
  EXPECT_EQ(r.Out, "1000000*2=2000000");
  EXPECT_EQ(r.Exit, 0);
  // A selection ending in a line break gets its value after the break.
  r = RunCalc("", "2+3\r\n");
  EXPECT_EQ(r.Out, "2+3\r\n=5");
  EXPECT_EQ(r.Exit, 0);
  r = RunCalc("", "");
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Exit, 1);
  r = RunCalc("", "SQRT(-1)");
  EXPECT_EQ(r.Out, "SQRT(-1)");
  EXPECT_EQ(r.Exit, 1);
}

}  // namespace
