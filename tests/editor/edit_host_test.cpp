// A new text control's set-up and the word-wrap switch, which makes the control anew: the text,
// the selection, the modified flag and the undo history come through it.
#include "editor/commands/edit_host.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/cramped_model.h"
#include "edit_host_fixture.h"
#include "editor/commands/commands.h"
#include "editor/state/settings.h"
#include "editor/text/long_work.h"
#include "editor/view/status_bar.h"
#include "engine/codepages/code_page_tables.h"

namespace {

// The controls the switch makes, one after the other; the fixture's own is the first.
std::vector<std::unique_ptr<TextModel>> Made;
int CreateFailures = 0;  // how many of the next creations fail
int Creations = 0, Destructions = 0, Layouts = 0;

size_t NextRoom = SIZE_MAX;  // the room of the next control made

bool CreateControl() {
  ++Creations;
  if (CreateFailures > 0) {
    --CreateFailures;
    return false;
  }
  auto made = std::make_unique<CrampedModel>();
  made->Room = NextRoom;
  NextRoom = SIZE_MAX;
  Made.push_back(std::move(made));
  Made.back()->ExLimitText(0);  // as a fresh control, whatever it is given afterwards
  Editor.EditWindow = Made.back().get();
  ConfigureEditWindow(0xC0C0C0);
  return true;
}
void DestroyControl() {
  ++Destructions;
  Editor.EditWindow = nullptr;
}
void LayOut() { ++Layouts; }

class EditHost : public EditHostFlow {
 protected:
  void SetUp() override {
    EditHostFlow::SetUp();
    Made.clear();
    CreateFailures = Creations = Destructions = Layouts = 0;
    NextRoom = SIZE_MAX;
    saved_ = EditWindowLifecycle;
    EditWindowLifecycle = {CreateControl, DestroyControl, LayOut};
  }
  void TearDown() override {
    EditWindowLifecycle = saved_;
    EditHostFlow::TearDown();
    Made.clear();
  }
  EditControl& Now() { return *Editor.EditWindow; }
  std::string NowText() { return Now().GetTextRange({0, -1}); }

 private:
  EditWindowHooks saved_;
};

TEST_F(EditHost, ANewControlGetsTheLimitTheBackgroundTheLooksAndTheInsertMode) {
  Editor.TextLimit = 0x3FFFFFFF;
  Editor.OverwriteMode = true;
  Editor.CodePageMode = CodePageOem;
  Editor.ShownSelection = {4, 4};
  ConfigureEditWindow(0x00ABCDEF);
  EXPECT_EQ(text.TextLimit(), 0x3FFFFFFFu);
  EXPECT_EQ(text.BackgroundColor(), 0x00ABCDEFu) << "without \"Bk\": the system's window colour";
  EXPECT_EQ(text.GetCodePage(), CodePageOem);
  ASSERT_FALSE(text.FormatCalls().empty());
  EXPECT_EQ(text.FormatCalls().back().Format.CharSet, 255) << "the OEM mode's character set";
  EXPECT_FALSE(Editor.OverwriteMode);
  EXPECT_EQ(shell.StatusTexts[InsertModePart], "Insert");
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   1:1") << "the caret is shown even where it was shown before";
  EXPECT_EQ(shell.StatusTexts[CodePagePart], "OEM (866)");

  WriteSettingInt("Bk", 0x112233);
  ConfigureEditWindow(0x00ABCDEF);
  EXPECT_EQ(text.BackgroundColor(), 0x112233u);
}

TEST_F(EditHost, WordWrapKeepsTextSelectionAndModifiedFlagBothWays) {
  constexpr auto koi8 = EncodeInCodePage(CodePageKoi8, "Строка один\r\nСтрока два\r\n\r\nконец");
  const std::string document(koi8.View());
  for (bool modified : {true, false}) {
    Start(document, 7, 20);
    Editor.CodePageMode = CodePageKoi8;
    text.SetModify(modified);
    Editor.WordWrap = WordWrapNone;

    ToggleWordWrap();
    ASSERT_NE(Editor.EditWindow, &text) << "the control is made anew";
    EXPECT_EQ(Editor.WordWrap, WordWrapAtEdge);
    EXPECT_EQ(NowText(), document);
    EXPECT_EQ(Now().ExGetSel(), (CharRange{7, 20}));
    EXPECT_EQ(Now().GetModify(), modified);
    EXPECT_EQ(Now().GetCodePage(), CodePageKoi8) << "shown in the document's code page";
    EXPECT_EQ(ReadSettingInt(Setting::WW), 0);
    EXPECT_TRUE(shell.CheckedMenuItems[25]);

    ToggleWordWrap();
    EXPECT_EQ(Editor.WordWrap, WordWrapNone);
    EXPECT_EQ(NowText(), document);
    EXPECT_EQ(Now().ExGetSel(), (CharRange{7, 20}));
    EXPECT_EQ(Now().GetModify(), modified);
    EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
    EXPECT_FALSE(shell.CheckedMenuItems[25]);
    Editor.EditWindow = &text;
  }
  EXPECT_EQ(Destructions, 4);
  EXPECT_EQ(Layouts, 4) << "every new control is placed";
}

TEST_F(EditHost, TheUndoHistorySurvivesTheSwitchTheControlsOwnUndoDoesNot) {
  Start("abc", 3, 3);
  Type("de");
  text.SetSel(0, 1);
  text.ReplaceSel(true, "A");  // the control's own one-step undo now has a step
  ToggleWordWrap();
  EXPECT_FALSE(Now().CanUndo());
  EXPECT_EQ(NowText(), "Abcde");
  UndoLastChange();
  EXPECT_EQ(NowText(), "Abcd") << "the editor's history works on the new control";
}

TEST_F(EditHost, TheSwitchResetsOverwriteModeAndShowsTheCaret) {
  Start("one\r\ntwo", 6, 6);
  Editor.OverwriteMode = true;
  ToggleWordWrap();
  EXPECT_FALSE(Editor.OverwriteMode);
  EXPECT_EQ(shell.StatusTexts[InsertModePart], "Insert");
  EXPECT_EQ(shell.StatusTexts[CaretPart], "   2:2");
}

TEST_F(EditHost, WhenTheNewStyleCannotBeMadeTheOldOneKeepsTheText) {
  Start("precious text", 3, 5);
  text.SetModify(true);
  Editor.WordWrap = WordWrapNone;
  CreateFailures = 1;
  ToggleWordWrap();
  ASSERT_NE(Editor.EditWindow, nullptr);
  EXPECT_EQ(NowText(), "precious text");
  EXPECT_EQ(Now().ExGetSel(), (CharRange{3, 5}));
  EXPECT_TRUE(Now().GetModify());
  EXPECT_EQ(Editor.WordWrap, WordWrapNone);
  EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
  EXPECT_FALSE(shell.CheckedMenuItems[25]);
  EXPECT_EQ(Creations, 2);
}

TEST_F(EditHost, WhenNoControlCanBeMadeTheControlStaysAbsent) {
  Start("gone");
  CreateFailures = 2;
  ToggleWordWrap();
  EXPECT_EQ(Editor.EditWindow, nullptr);
  ToggleWordWrap();  // nothing to switch
  EXPECT_EQ(Creations, 2);
}

TEST_F(EditHost, CommandTwentyFiveIsTheSwitch) {
  Start("x");
  Editor.WordWrap = WordWrapAtEdge;
  EXPECT_TRUE(RunCommand(25));
  EXPECT_EQ(Editor.WordWrap, WordWrapNone);
  EXPECT_EQ(NowText(), "x");
}

// Turning word wrap off where a line holds a tab the control would never place without it is
// refused with a message naming the line: the same control, text and wrap as before.
TEST_F(EditHost, WordWrapStaysOnWhereALineHoldsATabTooFarOut) {
  Start("short\tline\r\n" + std::string(30, 'x') + "\tend", 2, 4);
  text.SetModify(true);
  Editor.WordWrap = WordWrapAtEdge;
  WriteSettingInt(Setting::WW.Name, 0);
  text.UnwrappedReach = {0, 1, 4, 20};
  ToggleWordWrap();
  EXPECT_EQ(Editor.EditWindow, &text) << "the control is kept";
  EXPECT_EQ(Creations, 0);
  EXPECT_EQ(Editor.WordWrap, WordWrapAtEdge);
  EXPECT_EQ(ReadSettingInt(Setting::WW), 0);
  EXPECT_EQ(NowText(), "short\tline\r\n" + std::string(30, 'x') + "\tend");
  EXPECT_EQ(Now().ExGetSel(), (CharRange{2, 4}));
  EXPECT_TRUE(Now().GetModify());
  const std::vector<std::string> boxes = shell.CallsStartingWith("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("MessageBox(TAVO2): Перенос слов не выключен: в строке 2 знак табуляции стоит после 30 ", 0), 0u)
      << boxes[0];
  EXPECT_NE(boxes[0].find("Разбейте её на строки покороче."), std::string::npos) << "wrap is on already";

  // With that line gone, wrap goes off.
  text.SetText("short\tline");
  ToggleWordWrap();
  EXPECT_EQ(Editor.WordWrap, WordWrapNone);
}

// On a long text the switch is long work: the wait cursor and the bar while the new control
// takes the text in, the text whole afterwards.
TEST_F(EditHost, TheSwitchOfALongTextShowsItsProgress) {
  std::string document;
  while (document.size() < 600 * 1024) document += "a line of the long text\r\n";
  Start(document, 5, 5);
  shell.ClockStepMs = LongWorkShowAfterMs;
  shell.Calls.clear();
  ToggleWordWrap();
  EXPECT_EQ(NowText(), document);
  std::vector<std::string> shown;
  for (const std::string& call : shell.Calls)
    if (call.rfind("Progress", 0) == 0 || call.rfind("WaitCursor", 0) == 0) shown.push_back(call);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.front(), "WaitCursor(on)");
  EXPECT_EQ(shown[1].rfind("Progress(", 0), 0u) << shown[1];
  EXPECT_EQ(shown.back(), "WaitCursor(off)");
  EXPECT_TRUE(shell.CallsStartingWith("EscapePressed").empty()) << "it cannot be stopped";
}

// A new style that has no room for the text: the user is told, and the text comes back whole in
// a control of the old style.
TEST_F(EditHost, WhenTheNewStyleHasNoRoomForTheTextTheOldOneTakesItBack) {
  shell.SystemMessages[8] = "Not enough memory.";
  Start("precious text", 3, 5);
  text.SetModify(true);
  Editor.WordWrap = WordWrapNone;
  NextRoom = 4;
  ToggleWordWrap();
  ASSERT_NE(Editor.EditWindow, nullptr);
  EXPECT_EQ(Creations, 2);
  EXPECT_EQ(NowText(), "precious text");
  EXPECT_EQ(Now().ExGetSel(), (CharRange{3, 5}));
  EXPECT_TRUE(Now().GetModify());
  EXPECT_EQ(Editor.WordWrap, WordWrapNone);
  EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
  EXPECT_EQ(shell.CallsStartingWith("MessageBox"), std::vector<std::string>{"MessageBox(TAVO2): Not enough memory."});
}

}  // namespace
