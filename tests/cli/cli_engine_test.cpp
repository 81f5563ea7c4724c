// What tavo2-cli says when the engine leaves a text as it was or stops early: tables past the
// hundredth pair, a table whose rule does not finish, a script block it will not empty, and a
// calculation stopped by its step limit (--max-steps).
#include <string>

#include "cli_fixture.h"

namespace {

class CliEngine : public CliFixture {};

// One line on standard error that holds `words`.
void ExpectOneLine(const CliResult& r, const std::string& words) {
  EXPECT_NE(r.Err.find(words), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
}

TEST_F(CliEngine, MultiReplaceWarnsOfPairsLeftOutAndReadsLfTables) {
  std::string table;
  for (int i = 0; i < 100; ++i) table += "k" + std::to_string(i) + "=v\n";
  Write("many.tbl", table + "colour=color\nx=y\n");
  CliResult r = Run("multireplace --table many.tbl", "k7 colour x");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "v colour x");
  ExpectOneLine(r, "2 more pairs were left out");
  Write("lf.tbl", "colour=color\ncolor=hue");
  r = Run("multireplace --table lf.tbl", "colour");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "hue");
  EXPECT_EQ(r.Err, "");
}

TEST_F(CliEngine, AnUnfinishedTableLeavesTheInputAndExitsOne) {
  // A value that holds its key is known to be endless at once (a pair that merely keeps forming
  // its key runs to the allowance first, seconds: the engine's own tests cover that one).
  Write("endless.tbl", "x=y\r\na=aa\r\n");
  CliResult r = Run("multireplace --table endless.tbl", "xaab");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Out, "xaab");
  ExpectOneLine(r, "did not finish at pair 2 (\"a\" -> \"aa\")");
  Write("doc.txt", "xaab");
  r = Run("multireplace --in-place --table endless.tbl doc.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(Read("doc.txt"), "xaab");
  // The restart rule that does finish is followed to its end.
  Write("swap.tbl", "ab=ba");
  r = Run("multireplace --table swap.tbl", std::string(300, 'a') + std::string(300, 'b'));
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, std::string(300, 'b') + std::string(300, 'a'));
}

TEST_F(CliEngine, ScriptReadsLfBlocksAndSaysWhyABlockIsLeft) {
  CliResult r = Run("script", "1-3\nabcdef\nxyz\n");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "abc\nxyz\n");
  struct Case {
    const char* Input;
    const char* Words;
  };
  const Case cases[] = {
      {"\r\nabc\r\ndef", "first line of the block is empty"},
      {"1-3", "no lines after its script line"},
      {"9-\r\nabc", "would leave nothing"},
      {"3-1\r\nabc", "not a valid column template"},
  };
  for (const Case& c : cases) {
    r = Run("script", c.Input);
    EXPECT_EQ(r.Exit, 1) << c.Input;
    EXPECT_EQ(r.Out, c.Input);
    ExpectOneLine(r, c.Words);
  }
}

TEST_F(CliEngine, CalcTakesAStepLimit) {
  CliResult r = Run("calc --max-steps 1000 'SUM(1,100,SUM(1,100,I*1))'");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Out, "SUM(1,100,SUM(1,100,I*1))");
  ExpectOneLine(r, "stopped after 1000 steps");
  r = Run("calc --max-steps=0 'SUM(1,100,SUM(1,100,I*1))'");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "SUM(1,100,SUM(1,100,I*1))=505000");
  // A loop whose result is known at once is not held back by the limit.
  r = Run("calc --max-steps 10 'FACL(2147483647)'");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "FACL(2147483647)=43996705655.3785");
  for (const char* wrong : {"calc --max-steps", "calc --max-steps -1 1", "calc --max-steps=x 1"})
    ExpectUsageError(wrong);
}

}  // namespace
