// The status bar's texts, when they are sent to the bar, and where the text control goes in the
// main window.
#include "editor/view/status_bar.h"

#include <string>

#include "edit_host_fixture.h"
#include "editor/commands/commands.h"

namespace {

class StatusBar : public EditHostFlow {
 protected:
  // Counts the SetStatusText calls in the shell's log for all parts together, which shows whether
  // the bar was touched at all and not just what it holds now.
  size_t StatusCalls() { return shell.CallsStartingWith("SetStatusText").size(); }
};

TEST(StatusTexts, CaretPositionIsColumnRightAlignedInFourThenTheLine) {
  const struct {
    int32_t Line, Column;
    const char* Text;
  } cases[] = {
      {0, 0, "   1:1"},
      {11, 4, "   5:12"},
      {0, 999, "1000:1"},
      {99999, 12344, "12345:100000"},  // wider than four: nothing is cut
  };
  for (const auto& c : cases) EXPECT_EQ(CaretPositionText(c.Line, c.Column), c.Text);
}

// The whole eight-digit identifier has to match, so the same last four digits are not enough for a
// short name.
TEST(StatusTexts, KnownLayoutsHaveShortNamesOthersShowTheirIdentifier) {
  EXPECT_EQ(KeyboardLayoutText("00000409"), "EN");
  EXPECT_EQ(KeyboardLayoutText("00000419"), "RU");
  EXPECT_EQ(KeyboardLayoutText("00000422"), "Ukr");
  EXPECT_EQ(KeyboardLayoutText("00000407"), "00000407");
  EXPECT_EQ(KeyboardLayoutText("00010409"), "00010409") << "a variant of English is not \"EN\"";
  EXPECT_EQ(KeyboardLayoutText(""), "");
}

TEST_F(StatusBar, CaretPositionIsCountedFromTheSelectionStart) {
  // Each line break takes two positions: the second line starts at 12, the empty third at 20 and
  // the "x" at 22. Position 16 is therefore four characters into the second line, shown as column
  // 5.
  Start("first line\r\nsecond\r\n\r\nx", 0, 0);
  const struct {
    int32_t Start, End;
    const char* Text;
  } cases[] = {
      {0, 0, "   1:1"},    // the very start
      {16, 16, "   5:2"},  // inside the second line
      {12, 23, "   1:2"},  // a selection shows its start
      {20, 20, "   1:3"},  // the empty third line
      {23, 23, "   2:4"},
  };
  for (const auto& c : cases) {
    text.SetSel(c.Start, c.End);
    ShowCaretPositionInStatus();
    EXPECT_EQ(shell.StatusTexts[CaretPart], c.Text) << c.Start << ", " << c.End;
    EXPECT_FALSE(shell.StatusRaised[CaretPart]);
  }
}

// ShownSelection remembers the selection last sent, and a call that finds the same start and end
// sends nothing.
TEST_F(StatusBar, CaretPositionIsSentOnlyWhenTheSelectionChanged) {
  Start("abc\r\ndef", 5, 5);
  ShowCaretPositionInStatus();
  ASSERT_EQ(StatusCalls(), 1u);
  ShowCaretPositionInStatus();
  ShowCaretPositionInStatus();
  EXPECT_EQ(StatusCalls(), 1u) << "an unmoved caret is not shown again";
  text.SetSel(5, 7);
  ShowCaretPositionInStatus();
  EXPECT_EQ(StatusCalls(), 2u) << "a changed selection end counts as a change";
  Editor.ShownSelection.cpMin = -1;
  ShowCaretPositionInStatus();
  EXPECT_EQ(StatusCalls(), 3u) << "a start of -1 forces the refresh";
  // Position 5 is just past "abc" and its two-character break, the start of the second line.
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   1:2");
}

TEST_F(StatusBar, KeyReleasesAndClicksRefreshThroughTheSameRule) {
  Start("abc", 0, 0);
  CaretMayHaveMoved();
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   1:1");
  text.SetSel(3, 3);
  CaretMayHaveMoved();
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   4:1");
  CaretMayHaveMoved();
  // Three calls but two sends: the last one finds the caret where the second left it.
  EXPECT_EQ(StatusCalls(), 2u);
}

TEST_F(StatusBar, LayoutCodePageAndInsertModeParts) {
  shell.KeyboardLayout = 0x419;
  ShowKeyboardLayoutInStatus();
  EXPECT_EQ(shell.StatusTexts[LayoutPart], "RU");
  EXPECT_TRUE(shell.StatusRaised[LayoutPart]) << "the layout is drawn raised";
  shell.ActivateKeyboardLayout("00000422");
  InputLanguageChanged();
  EXPECT_EQ(shell.StatusTexts[LayoutPart], "Ukr");
  // A layout without a short name shows its number as eight upper-case hexadecimal digits, padded
  // with zeros.
  shell.KeyboardLayout = 0x40C;
  InputLanguageChanged();
  EXPECT_EQ(shell.StatusTexts[LayoutPart], "0000040C");

  const char* names[] = {"ANSI (1251)", "OEM (866)", "KOI8 R"};
  // The mode is used as the index into the expected names, so their order has to follow the mode
  // numbers.
  for (uint8_t mode = 0; mode < 3; ++mode) {
    Editor.CodePageMode = mode;
    ShowCodePageInStatus();
    EXPECT_EQ(shell.StatusTexts[CodePagePart], names[mode]);
  }

  Editor.OverwriteMode = true;
  ShowInsertModeInStatus();
  EXPECT_EQ(shell.StatusTexts[InsertModePart], "Overwrite");
  Editor.OverwriteMode = false;
  ShowInsertModeInStatus();
  EXPECT_EQ(shell.StatusTexts[InsertModePart], "Insert");
}

TEST_F(StatusBar, ANewBarShowsItsCodePageAndLayout) {
  Editor.CodePageMode = CodePageKoi8;
  shell.KeyboardLayout = 0x409;
  FillNewStatusBar();
  EXPECT_EQ(shell.StatusTexts[CodePagePart], "KOI8 R");
  EXPECT_EQ(shell.StatusTexts[LayoutPart], "EN");
  EXPECT_EQ(shell.StatusTexts[CaretPart], "") << "the caret part is its callers'";
}

TEST_F(StatusBar, WithoutTheBarNoOperationSendsAnything) {
  Start("abc", 2, 2);
  Editor.StatusBarWindow = nullptr;
  ShowCaretPositionInStatus();
  ShowKeyboardLayoutInStatus();
  ShowCodePageInStatus();
  ShowInsertModeInStatus();
  FillNewStatusBar();
  // The Insert key takes its own path through the key filter, which must respect the missing bar
  // as well.
  FilterKeyDown(EditKey::Insert, false);
  EXPECT_EQ(StatusCalls(), 0u);
  // Were the selection recorded here, a bar created later would stay without a position until the
  // selection changed.
  EXPECT_EQ(Editor.ShownSelection.cpMin, -1) << "nothing was shown, so nothing counts as shown";
}

// A command chosen from a menu moves the caret without a key being released in the text: the
// caret part follows it all the same.
TEST_F(StatusBar, EveryCommandBringsTheCaretPositionUpToDate) {
  const struct {
    const char* Name;
    uint16_t Command;
    int32_t Start, End;
    const char* Shown;
  } cases[] = {
      {"paste", 3, 0, 0, "   3:2"},             // "ab\r\ncd" goes in at the start
      {"date and time", 39, 4, 4, "  12:1"},    // "1.1 0:0" after "abc "
      {"upper case", 501, 0, 3, "   4:1"},      // the caret after the converted text
      {"private buffer", 561, 0, 0, "   3:2"},  // the buffer's "ab\r\ncd"
      {"select all", 48, 4, 4, "   1:1"},       // the selection's start
  };
  for (const auto& c : cases) {
    // Start runs again for each row, so the text one command changed does not reach the next.
    SCOPED_TRACE(c.Name);
    Start("abc 123\r\nxyz", c.Start, c.End);
    shell.Clipboard[CF_TEXT] = "ab\r\ncd";
    shell.LocalDate = "1.1";
    shell.LocalTime = "0:0";
    Editor.ClipboardSlots[1] = "ab\r\ncd";
    // Puts the position before the command into the part, so a command that fails to refresh it
    // leaves a stale text: "select all" would still show "   5:1".
    ShowCaretPositionInStatus();
    RunCommand(c.Command);
    EXPECT_EQ(shell.StatusTexts[CaretPart], c.Shown);
  }
}

// The arguments are the window's width and height, then the heights taken at the top and at the
// bottom. With 28 and 20 of 600 taken, the text starts at 28 and is 552 high; in a window 30 high
// the remainder would be -18 and becomes 0. The parentheses around ChildPlacement keep the macro
// from splitting its arguments at the commas inside the braces.
TEST(EditWindowPlacement, TheTextTakesWhatTheBarsLeave) {
  EXPECT_EQ(PlaceEditWindow(800, 600, 0, 0), (ChildPlacement{0, 0, 800, 600}));
  EXPECT_EQ(PlaceEditWindow(800, 600, 0, 20), (ChildPlacement{0, 0, 800, 580}));
  EXPECT_EQ(PlaceEditWindow(800, 600, 28, 20), (ChildPlacement{0, 28, 800, 552}));
  EXPECT_EQ(PlaceEditWindow(800, 600, 28, 0), (ChildPlacement{0, 28, 800, 572}));
  EXPECT_EQ(PlaceEditWindow(800, 30, 28, 20), (ChildPlacement{0, 28, 800, 0})) << "never a negative height";
  EXPECT_EQ(PlaceEditWindow(0, 0, 0, 0), (ChildPlacement{0, 0, 0, 0})) << "a minimized window";
}

}  // namespace
