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
      {"'2,5'", "2,5=2.5", 0},
      {"'3,5 + 1'", "3,5+1=4.5", 0},
      {"'SUM(1, 2, I)'", "SUM(1,2,I)=3", 0},
      {"-5/2", "-5/2=-2.5", 0},
      {"'sum(1, 10, i)'", "sum(1,10,i)=55", 0},
      {"'2 +'", "2+", 1},
      {"1/0", "1/0", 1},
      {"'   '", "", 1},
      {"'2+3='", "2+3==5", 0},
      {"'2+3=5'", "2+3=5", 1},
      {"'2^10'", "2^10", 1},
      {"'7=3'", "7=3", 1},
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

// A reading that stops before the end of the expression names where it stopped.
TEST_F(CliCalc, AReadingThatStopsEarlyNamesThePosition) {
  struct Case {
    const char* Args;
    const char* Input;
    const char* Out;
    const char* Message;
  };
  const Case cases[] = {
      {"'2 + 3 apples'", "", "2+3apples",
       "tavo2-cli: calc: cannot evaluate '2+3apples': the reading stops at character 4, before 'apples'\n"},
      {"'2)+5'", "", "2)+5", "tavo2-cli: calc: cannot evaluate '2)+5': the reading stops at character 2, before ')+5'\n"},
      {"'(1+2)*3;5'", "", "(1+2)*3;5",
       "tavo2-cli: calc: cannot evaluate '(1+2)*3;5': the reading stops at character 8, before ';5'\n"},
      {"", "2\n+3\n", "2\n+3\n",
       "tavo2-cli: calc: cannot evaluate '2 +3 ': the reading stops at character 2, before ' +3 '\n"},
      // A failure that is no early stop keeps its message.
      {"'2 + XY'", "", "2+XY",
       "tavo2-cli: calc: cannot evaluate '2+XY': not an expression the calculator can compute\n"},
  };
  for (const Case& c : cases) {
    CliResult r = RunCalc(c.Args, c.Input);
    EXPECT_EQ(r.Out, c.Out) << c.Args << c.Input;
    EXPECT_EQ(r.Err, c.Message) << c.Args << c.Input;
    EXPECT_EQ(r.Exit, 1) << c.Args << c.Input;
  }
}

// Without --max-steps a long loop stops at the command line's own limit, far below the
// editor's; --max-steps 0 still lifts every limit. The term is a loop of 60,000 steps of its
// own, so the limit is reached after a few hundred sums of it.
TEST_F(CliCalc, ALongLoopStopsAtTheDefaultLimit) {
  CliResult r = RunCalc("'SUM(1,1E9,FACL(60000))'");
  EXPECT_EQ(r.Out, "SUM(1,1E9,FACL(60000))");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("stopped after 2000000 steps"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("--max-steps"), std::string::npos) << r.Err;

  r = RunCalc("--max-steps 0 'SUM(1,200,FACL(60000))'");
  EXPECT_EQ(r.Out, "SUM(1,200,FACL(60000))=120026482.092419");
  EXPECT_EQ(r.Exit, 0);
  r = RunCalc("--max-steps 1000 'SUM(1,2000,I*1)'");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("stopped after 1000 steps"), std::string::npos) << r.Err;
}

}  // namespace
