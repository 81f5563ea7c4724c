// The options dialog: what it opens with, what OK writes and in which order, what is stored for
// empty and out-of-range fields, the history, the bars, and Cancel.
#include "editor/chrome/options_dialog.h"

#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/view/status_bar.h"
#include "text_flow_fixture.h"

namespace {

TEST(OptionsFields, DigitsOnly) {
  const struct {
    const char* Text;
    IndentField Field;
  } cases[] = {
      {"0", {true, 0}},    {"12", {true, 12}},
      {"080", {true, 80}}, {" 7 ", {true, 7}},
      {"", {false, 0}},    {"   ", {false, 0}},
      {"1a", {false, 0}},  {"-3", {false, 0}},
      {"+3", {false, 0}},  {"1 2", {false, 0}},
      {"1.5", {false, 0}}, {"99999999999999999999999", {true, 1000000}},  // saturated, never wrapped round
  };
  for (const auto& c : cases) EXPECT_EQ(ReadIndentField(c.Text), c.Field) << "«" << c.Text << "»";
}

TEST(OptionsFields, EmptyGivesTheDefaultOutOfRangeIsClamped) {
  const struct {
    const IndentRange* Range;
    IndentField Field;
    int32_t Stored;
  } cases[] = {
      {&FirstIndentRange, {false, 0}, 0},    {&LeftIndentRange, {false, 0}, 0},
      {&RightIndentRange, {false, 0}, 80},   {&FirstIndentRange, {true, 5}, 5},
      {&FirstIndentRange, {true, 80}, 80},   {&FirstIndentRange, {true, 81}, 80},
      {&LeftIndentRange, {true, 0}, 0},      {&LeftIndentRange, {true, 500}, 80},
      {&RightIndentRange, {true, 10}, 10},   {&RightIndentRange, {true, 9}, 10},
      {&RightIndentRange, {true, 0}, 10},    {&RightIndentRange, {true, 128}, 128},
      {&RightIndentRange, {true, 129}, 128}, {&RightIndentRange, {true, 1000000}, 128},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StoredIndent(c.Field, *c.Range), c.Stored) << c.Range->Setting.Name << " " << c.Field.Value;
}

class Options : public TextFlow {
 protected:
  void SetUp() override {
    TextFlow::SetUp();
    Editor.Settings = &recording;
  }
  // The user of the next opening: changes the parameters, then OK (true) or Cancel (false).
  void Answer(std::function<void(OptionsDialogParams&)> change, bool ok = true) {
    shell.OptionsDialogUsers.push_back([change, ok](OptionsDialogParams& p) {
      change(p);
      return ok;
    });
  }
  int32_t Stored(const char* name) { return ReadSettingInt(name, -12345); }
  RecordingSettings recording;
};

TEST_F(Options, OpensOnTheBarsTheFlagsAndTheStoredIndents) {
  Editor.StatusBarWindow = reinterpret_cast<WindowHandle>(1);
  Editor.MultiLevelUndo = false;
  Editor.BigButtons = true;
  Editor.RestorePlacement = false;
  ASSERT_TRUE(RunCommand(37));
  ASSERT_EQ(shell.OptionsDialogOpenings.size(), 1u);
  const OptionsDialogParams& opened = shell.OptionsDialogOpenings[0];
  EXPECT_FALSE(opened.Toolbar);
  EXPECT_TRUE(opened.StatusBar);
  EXPECT_FALSE(opened.MultiLevelUndo);
  EXPECT_TRUE(opened.BigButtons);
  EXPECT_FALSE(opened.RestorePlacement);
  EXPECT_TRUE(opened.IgnoreBreaks) << "no stored \"IG\": the box opens ticked";
  EXPECT_EQ(opened.FirstIndent, (IndentField{true, 0}));
  EXPECT_EQ(opened.LeftIndent, (IndentField{true, 0}));
  EXPECT_EQ(opened.RightIndent, (IndentField{true, 80}));
  EXPECT_EQ(ReadSettingInt(Setting::IGInFormatter), 0) << "while the formatter reads the missing value as 0";
  EXPECT_TRUE(recording.Written.empty()) << "opening writes nothing";

  WriteSettingInt("IG", 0);
  WriteSettingInt("FI", 3);
  WriteSettingInt("LI", 200);  // stored outside the range by hand
  WriteSettingInt("RI", 2);
  Editor.ToolbarWindow = reinterpret_cast<WindowHandle>(2);
  RunCommand(37);
  const OptionsDialogParams& again = shell.OptionsDialogOpenings[1];
  EXPECT_TRUE(again.Toolbar);
  EXPECT_FALSE(again.IgnoreBreaks);
  EXPECT_EQ(again.FirstIndent.Value, 3);
  EXPECT_EQ(again.LeftIndent.Value, 80) << "shown within the up-down control's range";
  EXPECT_EQ(again.RightIndent.Value, 10);
}

TEST_F(Options, OkWritesTheFieldsThenTheFlagsInOrder) {
  Answer([](OptionsDialogParams& p) {
    p.Toolbar = true;
    p.StatusBar = false;
    p.MultiLevelUndo = false;
    p.RestorePlacement = false;
    p.BigButtons = true;
    p.IgnoreBreaks = false;
    p.FirstIndent = {true, 4};
    p.LeftIndent = {true, 2};
    p.RightIndent = {true, 60};
  });
  ASSERT_TRUE(RunCommand(37));
  EXPECT_EQ(recording.Written, (std::vector<std::string>{"IG", "LI", "RI", "FI", "ST", "TL", "NO", "AU", "BIG"}));
  const struct {
    const char* Name;
    int32_t Value;
  } stored[] = {{"IG", 0}, {"LI", 2}, {"RI", 60}, {"FI", 4}, {"ST", 0}, {"TL", 1}, {"NO", 1}, {"AU", 0}, {"BIG", 1}};
  for (const auto& s : stored) EXPECT_EQ(Stored(s.Name), s.Value) << s.Name;
  EXPECT_TRUE(Editor.BigButtons);
  EXPECT_FALSE(Editor.RestorePlacement);
  EXPECT_FALSE(Editor.MultiLevelUndo);
  EXPECT_TRUE(Editor.ToolbarWanted);
  EXPECT_FALSE(Editor.StatusBarWanted);

  Answer([](OptionsDialogParams& p) {
    p.MultiLevelUndo = true;
    p.IgnoreBreaks = true;
  });
  RunCommand(37);
  EXPECT_EQ(Stored("NO"), 0);
  EXPECT_EQ(Stored("IG"), 1);
}

TEST_F(Options, EmptyFieldsStoreTheirDefaultsAndOutOfRangeValuesTheirLimits) {
  WriteSettingInt("FI", 7);
  WriteSettingInt("LI", 7);
  WriteSettingInt("RI", 70);
  Answer([](OptionsDialogParams& p) {
    p.FirstIndent = ReadIndentField("");
    p.LeftIndent = ReadIndentField("x");
    p.RightIndent = ReadIndentField("");
  });
  RunCommand(37);
  EXPECT_EQ(Stored("FI"), 0);
  EXPECT_EQ(Stored("LI"), 0);
  EXPECT_EQ(Stored("RI"), 80);
  Answer([](OptionsDialogParams& p) {
    p.FirstIndent = ReadIndentField("90");
    p.LeftIndent = ReadIndentField("81");
    p.RightIndent = ReadIndentField("5");
  });
  RunCommand(37);
  EXPECT_EQ(Stored("FI"), 80);
  EXPECT_EQ(Stored("LI"), 80);
  EXPECT_EQ(Stored("RI"), 10);
}

TEST_F(Options, TheHistoryIsForgottenOnlyWhenMultiLevelUndoIsOff) {
  Start("abc", 3, 3);
  Type("de");
  ASSERT_FALSE(Editor.UndoStore.empty());
  Answer([](OptionsDialogParams&) {});  // OK with the box still ticked
  RunCommand(37);
  EXPECT_FALSE(Editor.UndoStore.empty());
  EXPECT_FALSE(Editor.UntrackedChanges);
  UndoLastChange();
  UndoLastChange();
  EXPECT_FALSE(DocumentChanged()) << "undone to the start: unchanged again";

  Type("x");
  Answer([](OptionsDialogParams& p) { p.MultiLevelUndo = false; });
  RunCommand(37);
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_TRUE(Editor.UntrackedChanges);
  EXPECT_TRUE(DocumentChanged()) << "a modified text now always asks to be saved";
  EXPECT_EQ(All(), "abcx") << "the text itself is left alone";

  // Switched on again: an empty history; a change is recorded from then on.
  Answer([](OptionsDialogParams& p) { p.MultiLevelUndo = true; });
  RunCommand(37);
  EXPECT_TRUE(Editor.MultiLevelUndo);
  EXPECT_TRUE(Editor.UndoStore.empty());
  Type("y");
  EXPECT_FALSE(Editor.UndoStore.empty());
}

TEST_F(Options, CancelChangesNothing) {
  Start("abc", 3, 3);
  Type("d");
  Editor.ToolbarWindow = reinterpret_cast<WindowHandle>(2);
  Answer(
      [](OptionsDialogParams& p) {
        p.Toolbar = false;
        p.StatusBar = true;
        p.MultiLevelUndo = false;
        p.BigButtons = true;
        p.RightIndent = {true, 20};
      },
      false);
  ASSERT_TRUE(RunCommand(37));
  EXPECT_TRUE(recording.Written.empty());
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"OptionsDialog"}));
  EXPECT_TRUE(Editor.MultiLevelUndo);
  EXPECT_FALSE(Editor.BigButtons);
  EXPECT_FALSE(Editor.UndoStore.empty());
  EXPECT_NE(Editor.ToolbarWindow, nullptr);
  EXPECT_EQ(Editor.StatusBarWindow, nullptr);
}

TEST_F(Options, OkRebuildsTheToolbarEvenWithNothingChanged) {
  Editor.ToolbarWindow = reinterpret_cast<WindowHandle>(2);
  Answer([](OptionsDialogParams&) {});
  RunCommand(37);
  EXPECT_EQ(shell.Calls,
            (std::vector<std::string>{"OptionsDialog", "DestroyToolbar", "CreateToolbar", "LayOutMainWindowAgain"}));
  shell.Calls.clear();
  Answer([](OptionsDialogParams& p) { p.Toolbar = false; });
  RunCommand(37);
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"OptionsDialog", "DestroyToolbar", "LayOutMainWindowAgain"}));
  EXPECT_EQ(Editor.ToolbarWindow, nullptr);
  EXPECT_EQ(Stored("TL"), 0);
  // Hidden in the options, command 45 still shows it for this run.
  shell.Calls.clear();
  RunCommand(45);
  EXPECT_NE(Editor.ToolbarWindow, nullptr);
  EXPECT_EQ(Stored("TL"), 0);
}

TEST_F(Options, AStatusBarTurnedOffAndOnShowsItsPartsAtOnce) {
  Start("ab\r\ncd", 6, 6);
  Editor.OverwriteMode = true;
  shell.CreateStatusBar();
  Answer([](OptionsDialogParams& p) { p.StatusBar = false; });
  RunCommand(37);
  EXPECT_EQ(Editor.StatusBarWindow, nullptr);
  EXPECT_EQ(Stored("ST"), 0);
  for (std::string& part : shell.StatusTexts) part.clear();
  shell.Calls.clear();
  Answer([](OptionsDialogParams& p) { p.StatusBar = true; });
  RunCommand(37);
  EXPECT_NE(Editor.StatusBarWindow, nullptr);
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   3:2");
  EXPECT_EQ(shell.StatusTexts[LayoutPart], "EN");
  EXPECT_EQ(shell.StatusTexts[CodePagePart], "ANSI (1251)");
  EXPECT_EQ(shell.StatusTexts[InsertModePart], "Overwrite");
  EXPECT_EQ(shell.CallsStartingWith("CreateStatusBar").size(), 1u);
  // Wanted and there: not made again.
  shell.Calls.clear();
  Answer([](OptionsDialogParams&) {});
  RunCommand(37);
  EXPECT_TRUE(shell.CallsStartingWith("CreateStatusBar").empty());
  EXPECT_TRUE(shell.CallsStartingWith("DestroyStatusBar").empty());
}

TEST_F(Options, TheFormatterReadsAConfirmedRightMarginAtItsNextRun) {
  const std::string paragraph = "one two three four five six seven";
  Start(paragraph, 0, 0);
  ASSERT_TRUE(RunCommand(21));
  EXPECT_EQ(All(), paragraph + "\r\n") << "fits the default width of 80";
  Answer([](OptionsDialogParams& p) { p.RightIndent = {true, 14}; });
  RunCommand(37);
  Start(paragraph, 0, 0);
  RunCommand(21);
  EXPECT_EQ(All(), "one two three\r\nfour five six\r\nseven\r\n");
}

}  // namespace
