// The dispatcher's own commands and the menu-enabling rule, run through RunCommand on the
// portable text control with a scripted shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/state/state.h"
#include "text_flow_fixture.h"

namespace {

class Dispatcher : public TextFlow {
 protected:
  void Run(uint16_t command) { EXPECT_TRUE(RunCommand(command)) << command; }
};

// ---- Private buffers -----------------------------------------------------------------------

TEST_F(Dispatcher, EachBufferKeepsItsOwnCopyAndPastesItOverTheSelection) {
  Start("one two three four five|", 0, 0);
  const int32_t starts[] = {0, 4, 8, 14, 19};
  const std::string words[] = {"one", "two", "three", "four", "five"};
  for (int n = 0; n < 5; ++n) {
    text.SetSel(starts[n], starts[n] + int32_t(words[n].size()));
    Run(uint16_t(551 + n));
  }
  // Paste them back to front after the bar: each buffer still holds its own word.
  for (int n = 4; n >= 0; --n) {
    text.SetSel(text.GetTextLength(), text.GetTextLength());
    Run(uint16_t(561 + n));
  }
  EXPECT_EQ(All(), "one two three four five|fivefourthreetwoone");
  EXPECT_EQ(Editor.ClipboardSlots[3], "three");
}

TEST_F(Dispatcher, PastingABufferIsUntrackedAndOneUndoStep) {
  Start("alpha beta", 0, 5);
  Run(552);
  EXPECT_EQ(All(), "alpha beta") << "copying changes nothing";
  EXPECT_FALSE(text.GetModify());
  EXPECT_FALSE(Editor.UntrackedChanges);

  text.SetSel(6, 10);
  Run(562);
  EXPECT_EQ(All(), "alpha alpha");
  EXPECT_EQ(text.ExGetSel(), (CharRange{11, 11})) << "caret after the pasted text";
  EXPECT_TRUE(Editor.UntrackedChanges);
  ASSERT_EQ(Editor.UndoStore.size(), 1u) << "one undo step";
  EXPECT_EQ(Editor.UndoStore.back().kind, ReplacedBlock);
  EXPECT_FALSE(text.CanUndo()) << "the history has it; the control's own undo does not";
  EXPECT_TRUE(text.GetModify());
  EXPECT_TRUE(DocumentChanged());
  Run(4);
  EXPECT_EQ(All(), "alpha beta");
  EXPECT_EQ(text.ExGetSel(), (CharRange{6, 10})) << "the replaced word comes back selected";
}

TEST_F(Dispatcher, CopyWithNothingSelectedEmptiesTheBufferAndPasteThenDeletes) {
  Start("abcdef", 1, 3);
  Run(553);
  ASSERT_EQ(Editor.ClipboardSlots[3], "bc");
  text.SetSel(4, 4);
  Run(553);
  EXPECT_EQ(Editor.ClipboardSlots[3], "");
  text.SetSel(1, 3);
  Run(563);
  EXPECT_EQ(All(), "adef");
  EXPECT_TRUE(Editor.UntrackedChanges);
  // The other buffers were not touched.
  for (int n : {1, 2, 4, 5}) EXPECT_EQ(Editor.ClipboardSlots[size_t(n)], "") << n;
}

TEST_F(Dispatcher, BufferBytesGoInUnchangedInAnotherCodePage) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(char(b));
  Start(bytes, 0, -1);
  Run(554);
  ASSERT_EQ(Editor.ClipboardSlots[4], bytes);

  for (uint8_t mode : {CodePageOem, CodePageKoi8}) {
    Editor.CodePageMode = mode;
    text.SetCodePage(mode);
    text.SetText("[]");
    text.SetSel(1, 1);
    Run(564);
    EXPECT_EQ(All(), "[" + bytes + "]") << int(mode);
  }
}

// ---- Simple commands -----------------------------------------------------------------------

TEST_F(Dispatcher, SelectAllExitHelpAbout) {
  Start("line one\r\nline two", 3, 3);
  Run(48);
  EXPECT_EQ(text.ExGetSel(), (CharRange{0, 18}));
  EXPECT_TRUE(shell.Calls.empty());

  Run(12);
  Run(51);
  Run(44);
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"OpenHelpIndex", "ShowAbout", "CloseMainWindow"}));
  EXPECT_EQ(All(), "line one\r\nline two");
}

TEST_F(Dispatcher, SelectAllOnAnEmptyText) {
  Start("", 0, 0);
  Run(48);
  EXPECT_EQ(text.ExGetSel(), (CharRange{0, 0}));
}

// ---- Keyboard-layout toggles ---------------------------------------------------------------

TEST_F(Dispatcher, LayoutToggles) {
  struct Case {
    std::vector<uint16_t> commands;
    std::vector<std::string> layouts;
    bool russian, ukrainian;
  };
  const Case cases[] = {
      {{603}, {"00000419"}, true, false},
      {{603, 603}, {"00000419", "00000409"}, false, false},
      {{604, 604}, {"00000422", "00000409"}, false, false},
      {{603, 604, 603}, {"00000419", "00000422", "00000419"}, true, false},
      {{604, 603, 604}, {"00000422", "00000419", "00000422"}, false, true},
      {{603, 603, 603}, {"00000419", "00000409", "00000419"}, true, false},
  };
  for (const Case& c : cases) {
    ResetEditorState();
    shell.Calls.clear();
    for (uint16_t command : c.commands) Run(command);
    std::vector<std::string> expected;
    for (const std::string& layout : c.layouts) expected.push_back("ActivateKeyboardLayout(" + layout + ")");
    std::string name = ::testing::PrintToString(c.commands);
    EXPECT_EQ(shell.Calls, expected) << name;
    EXPECT_EQ(Editor.RussianLayoutToggle, c.russian) << name;
    EXPECT_EQ(Editor.UkrainianLayoutToggle, c.ukrainian) << name;
  }
}

// ---- Standard input ------------------------------------------------------------------------

TEST_F(Dispatcher, StandardInputUpToTheCharacter26ReplacesTheSelection) {
  Start("<old>", 1, 4);
  shell.StandardInput = std::string("text\xE0\xFF\r\n\x01", 9) + "\x1A" + "more";
  Run(605);
  EXPECT_EQ(All(), std::string("<text\xE0\xFF\r\n\x01>"));
  EXPECT_EQ(Editor.UndoStore.size(), 1u) << "one undo step";
  EXPECT_TRUE(Editor.WorkText.empty()) << "the scratch text does not outlive the command";

  // The rest of the input is there for the next use; the end of the input also ends it.
  text.SetSel(0, 0);
  Run(605);
  EXPECT_EQ(All(), std::string("more<text\xE0\xFF\r\n\x01>"));
  EXPECT_EQ(shell.CallsStartingWith("ReadStandardInputChar"), (std::vector<std::string>{"ReadStandardInputChar: end"}));
}

TEST_F(Dispatcher, StandardInputThatFailsInsertsNothing) {
  for (std::string before : {"", "partial input"}) {
    Start("keep", 0, 4);
    shell = ScriptedShell{};
    shell.StandardInput = before;
    shell.StandardInputFails = true;
    Run(605);
    EXPECT_EQ(All(), "keep") << '"' << before << '"';
    EXPECT_EQ(text.ExGetSel(), (CharRange{0, 4}));
    EXPECT_FALSE(text.GetModify());
    EXPECT_TRUE(Editor.WorkText.empty());
  }
  // The editor goes on.
  Run(48);
  Run(551);
  EXPECT_EQ(Editor.ClipboardSlots[1], "keep");
}

// ---- Unbound numbers -----------------------------------------------------------------------

TEST_F(Dispatcher, UnboundAndConsumedNumbersChangeNothing) {
  Start("stay as you are", 2, 6);
  Editor.ClipboardSlots[1] = "x";
  // Numbers without a row.
  for (uint16_t number : {5, 54, 560, 566, 999, 0xF060}) {
    EXPECT_FALSE(RunCommand(number)) << number;
  }
  // The consumed keys have an operation, and it does nothing.
  for (uint16_t number = 200; number <= 207; ++number) Run(number);
  EXPECT_EQ(All(), "stay as you are");
  EXPECT_EQ(text.ExGetSel(), (CharRange{2, 6}));
  EXPECT_FALSE(text.GetModify());
  EXPECT_FALSE(Editor.UntrackedChanges);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(Editor.ClipboardSlots[1], "x");
  EXPECT_TRUE(shell.Calls.empty());
}

// ---- Menu enabling -------------------------------------------------------------------------

TEST(MenuEnabling, RuleTable) {
  struct Case {
    const char* name;
    EnableSnapshot state;
    bool cut, copy, paste, undo, del, save;
  };
  auto state = [](bool selectionEmpty, bool clipboard, bool storeEmpty, bool multiLevel, bool canUndo, bool modified) {
    EnableSnapshot s;
    s.SelectionEmpty = selectionEmpty;
    s.ClipboardHasText = clipboard;
    s.UndoStoreEmpty = storeEmpty;
    s.MultiLevelUndo = multiLevel;
    s.CanUndo = canUndo;
    s.Modified = modified;
    return s;
  };
  const Case cases[] = {
      {"nothing at all", state(true, false, true, true, false, false), false, false, false, false, false, false},
      {"a selection", state(false, false, true, true, false, false), true, true, false, false, true, false},
      {"clipboard text", state(true, true, true, true, false, false), false, false, true, false, false, false},
      {"history not empty", state(true, false, false, true, false, false), false, false, false, true, false, false},
      {"history: the control's undo is ignored", state(true, false, true, true, true, false), false, false, false,
       false, false, false},
      {"single step: the control can undo", state(true, false, true, false, true, false), false, false, false, true,
       false, false},
      {"single step: the history is ignored", state(true, false, false, false, false, false), false, false, false,
       false, false, false},
      {"modified", state(true, false, true, true, false, true), false, false, false, false, false, true},
      {"everything", state(false, true, false, true, true, true), true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandEnabled(1, c.state), c.cut) << c.name;
    EXPECT_EQ(CommandEnabled(2, c.state), c.copy) << c.name;
    EXPECT_EQ(CommandEnabled(3, c.state), c.paste) << c.name;
    EXPECT_EQ(CommandEnabled(4, c.state), c.undo) << c.name;
    EXPECT_EQ(CommandEnabled(6, c.state), c.del) << c.name;
    EXPECT_EQ(CommandEnabled(9, c.state), c.save) << c.name;
    // Everything else is always enabled, whatever the state.
    for (uint16_t other : {7, 8, 26, 729, 44, 48, 25, 551, 561, 900, 13, 999}) {
      EXPECT_TRUE(CommandEnabled(other, c.state)) << c.name << " " << other;
    }
  }
}

TEST(MenuEnabling, OnlyFileAndEditPopupsOfTheBar) {
  EXPECT_TRUE(PopupHasEnablingRule(0, false));
  EXPECT_TRUE(PopupHasEnablingRule(1, false));
  for (int position = 2; position <= 7; ++position) EXPECT_FALSE(PopupHasEnablingRule(position, false)) << position;
  EXPECT_FALSE(PopupHasEnablingRule(0, true)) << "the system menu";
  EXPECT_FALSE(PopupHasEnablingRule(1, true));
}

TEST_F(Dispatcher, SnapshotIsTakenFromTheEditor) {
  Start("some text", 2, 2);
  EnableSnapshot s = TakeEnableSnapshot();
  EXPECT_TRUE(s.SelectionEmpty);
  EXPECT_FALSE(s.ClipboardHasText);
  EXPECT_TRUE(s.UndoStoreEmpty);
  EXPECT_TRUE(s.MultiLevelUndo);
  EXPECT_FALSE(s.CanUndo);
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"ClipboardHasText"}));

  text.SetSel(0, 4);
  shell.ClipboardText = true;
  Editor.UndoStore.push_back(UndoRecord{});
  Editor.MultiLevelUndo = false;
  text.ReplaceSel(true, "SOME");  // an undoable change of the control: also sets modified
  text.SetSel(0, 4);
  s = TakeEnableSnapshot();
  EXPECT_FALSE(s.SelectionEmpty);
  EXPECT_TRUE(s.ClipboardHasText);
  EXPECT_FALSE(s.UndoStoreEmpty);
  EXPECT_FALSE(s.MultiLevelUndo);
  EXPECT_TRUE(s.CanUndo);
  EXPECT_TRUE(s.Modified);
  EXPECT_TRUE(CommandEnabled(4, s)) << "single-step undo follows the control";
}

TEST_F(Dispatcher, SnapshotWithoutTheTextControl) {
  Editor.EditWindow = nullptr;  // as inside the word-wrap toggle
  shell.ClipboardText = true;
  EnableSnapshot s = TakeEnableSnapshot();
  EXPECT_TRUE(s.SelectionEmpty);
  EXPECT_FALSE(s.Modified);
  EXPECT_FALSE(s.CanUndo);
  EXPECT_TRUE(s.ClipboardHasText);
  // The commands that need the text do nothing rather than fail.
  Editor.ClipboardSlots[1] = "x";
  Run(48);
  Run(551);
  Run(561);
  Run(605);
  EXPECT_EQ(Editor.ClipboardSlots[1], "x");
  EXPECT_FALSE(Editor.UntrackedChanges);
}

}  // namespace
