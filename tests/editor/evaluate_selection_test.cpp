// Alt+= on the portable text control: the selected expression is tidied in place and "=" and
// its value follow it, as one undo step; nothing else happens — no message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calc/calc.h"

#include "editor/calc/evaluate_selection.h"
#include "editor/state/state.h"
#include "text_flow_fixture.h"

namespace {

class EvaluateSelectionFlow : public TextFlow {
 protected:
  // The document before|selection|after; runs the command on the selection.
  void Run(const std::string& before, const std::string& selection, const std::string& after) {
    int32_t start = int32_t(before.size());
    Start(before + selection + after, start, start + int32_t(selection.size()));
    EvaluateSelection();
  }
};

TEST_F(EvaluateSelectionFlow, WritesTheTidiedExpressionThenTheValue) {
  struct Case {
    const char* Selection;
    const char* Becomes;
  };
  const Case cases[] = {
      {"2+3", "2+3=5"},
      {"2 + 3", "2+3=5"},
      {"2+3=", "2+3==5"},  // the reading stops at the "=" that asks for the value
      {"1 000 000 * 2", "1000000*2=2000000"},
      {".5+.5", "0.5+0.5=1"},
      {"1/3", "1/3=0.333333333333333"},
      {"2/3", "2/3=0.666666666666667"},
      {"0.1+0.2", "0.1+0.2=0.3"},
      {"POWER(10,20)", "POWER(10,20)=1E20"},
      {"1/8", "1/8=0.125"},
      {"0.0001", "0.0001=0.0001"},
      {"0.00001", "0.00001=1E-5"},
      {"-5/2", "-5/2=-2.5"},
      {"1E15", "1E15=1E15"},
      {"999999999999999", "999999999999999=999999999999999"},
      {"2+3\r\n", "2+3\r\n=5"},
      {"2+3\t", "2+3\t=5"},
      // A comma between digits outside an argument list is a decimal comma.
      {"2,5", "2,5=2.5"},
      {"3,5 + 1", "3,5+1=4.5"},
      {"(1 + 2) * 3,5", "(1+2)*3,5=10.5"},
      {"SUM(1, 2, I)", "SUM(1,2,I)=3"},
      {"MAX(1,5) + 0,5", "MAX(1,5)+0,5=5.5"},
      {"sum (1, 10, i)", "sum(1,10,i)=55"},
      // Failures leave the tidied expression and append nothing.
      {"2+", "2+"},
      {"1/0", "1/0"},
      {"2 + XY", "2+XY"},
      {"   ", ""},
      // So does a text the reading stops in: no value of some part of it is written.
      {"2^10", "2^10"},
      {"10^20", "10^20"},
      {"2 + 3 apples", "2+3apples"},
      {"2)+5", "2)+5"},
      {"5%0", "5%0"},
      {"7=3", "7=3"},
      {"2+3=5", "2+3=5"},
      {"2\r\n+3", "2\r\n+3"},
      {"1,000,000", "1,000,000"},
      {"SQRT(2,25)", "SQRT(2,25)"},
  };
  for (const Case& c : cases) {
    Run("<<", c.Selection, ">>");
    EXPECT_EQ(All(), std::string("<<") + c.Becomes + ">>") << c.Selection;
    // The caret stands right after what was written, with nothing selected.
    int32_t end = 2 + int32_t(std::string(c.Becomes).size());
    EXPECT_EQ(text.ExGetSel(), (CharRange{end, end})) << c.Selection;
  }
}

TEST_F(EvaluateSelectionFlow, AnEmptySelectionChangesNothing) {
  text.SetText("2+3");
  text.SetModify(false);
  text.SetSel(3, 3);
  EvaluateSelection();
  EXPECT_EQ(All(), "2+3");
  EXPECT_FALSE(text.GetModify());
  EXPECT_EQ(text.ExGetSel(), (CharRange{3, 3}));
}

TEST_F(EvaluateSelectionFlow, TakesOneUndoStepAndShowsNothing) {
  Editor.MultiLevelUndo = true;
  Run("", "6 * 7", "");
  EXPECT_EQ(All(), "6*7=42");
  EXPECT_EQ(Editor.UndoStore.size(), 1u) << "the tidied text and its value go back together";
  EXPECT_FALSE(Editor.UntrackedChanges);
  EXPECT_TRUE(shell.Calls.empty());
  EXPECT_TRUE(text.GetModify());

  ClearUndoStore();
  Run("", "1/0", "");
  EXPECT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_TRUE(shell.Calls.empty());

  // A reading that stops before the end fails as silently.
  ClearUndoStore();
  Run("", "2 + 3 apples", "");
  EXPECT_EQ(All(), "2+3apples");
  EXPECT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_TRUE(shell.Calls.empty());
}

TEST_F(EvaluateSelectionFlow, CyrillicBytesAroundTheExpressionStayAsTheyWere) {
  // Windows-1251 "Итого: " before and " руб." after the selected sum.
  const std::string before = "\xC8\xF2\xEE\xE3\xEE: ";
  const std::string after = " \xF0\xF3\xE1.";
  Run(before, "120 + 35.5", after);
  EXPECT_EQ(All(), before + "120+35.5=155.5" + after);
  // Selected Cyrillic text is no expression: it stays, without its spaces, and nothing follows.
  Run("", "\xF1\xF3\xEC\xEC\xE0 2", "");
  EXPECT_EQ(All(),
            "\xF1\xF3\xEC\xEC\xE0"
            "2");
}

// A loop that runs long shows the wait cursor; Esc stops it with a message and nothing is
// written after the expression; the step limit does the same without Esc.
TEST_F(EvaluateSelectionFlow, ALongLoopShowsTheWaitCursorAndEscStopsIt) {
  shell.EscapeAnswers = {false, true};
  Run("", "SUM(1,1000,SUM(1,1000,SUM(1,1000,I*1)))", "");
  EXPECT_EQ(All(), "SUM(1,1000,SUM(1,1000,SUM(1,1000,I*1)))");
  std::vector<std::string> expected = {"WaitCursor(on)", "EscapePressed", "EscapePressed", "WaitCursor(off)"};
  ASSERT_GE(shell.Calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(shell.Calls.begin(), shell.Calls.begin() + 4), expected);
  auto boxes = shell.CallsStartingWith("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("stopped (Esc)"), std::string::npos) << boxes[0];
  EXPECT_EQ(CalcInterruptCheck, nullptr);

  shell.Calls.clear();
  const int64_t saved = CalcStepLimit;
  CalcStepLimit = 100000;
  Run("", "SUM(1,1000,SUM(1,1000,I*1))", "");
  CalcStepLimit = saved;
  EXPECT_EQ(All(), "SUM(1,1000,SUM(1,1000,I*1))");
  boxes = shell.CallsStartingWith("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("100000 steps"), std::string::npos) << boxes[0];

  // A long loop that ends by itself: the cursor comes back and the value is written.
  shell.Calls.clear();
  Run("", "SUM(1,300,SUM(1,300,I*1))", "");
  EXPECT_EQ(All(), "SUM(1,300,SUM(1,300,I*1))=13545000");
  EXPECT_EQ(shell.CallsStartingWith("WaitCursor").size(), 2u);
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty());
}

}  // namespace
