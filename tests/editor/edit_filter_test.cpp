// The text control's filter on the portable control: the byte a typed character becomes in each
// code page, the undo steps that keys take, the selections that keep their final line break,
// the insert mode and the text limit.
#include <string>

#include "edit_host_fixture.h"
#include "editor/commands/edit_filter.h"
#include "editor/files/document.h"
#include "editor/view/status_bar.h"
#include "engine/codepages/code_page_tables.h"

namespace {

std::string S(BytesView bytes) { return std::string(bytes); }

class EditFilter : public EditHostFlow {};

// ---- Typed characters in the three code pages ---------------------------------------------------

TEST_F(EditFilter, RussianLettersTypedInEachModeArriveAsThatCodePagesBytes) {
  // The keyboard delivers Windows-1251; the text holds the mode's bytes for the same letters.
  constexpr auto typed = AnsiBytes("Привет, Мир! Ёж щ Я я");
  constexpr auto oem = OemBytes("Привет, Мир! Ёж щ Я я");
  constexpr auto koi8 = EncodeInCodePage(CodePageKoi8, "Привет, Мир! Ёж щ Я я");
  const struct {
    uint8_t Mode;
    std::string Expected;
  } cases[] = {{CodePageAnsi, S(typed)}, {CodePageOem, S(oem)}, {CodePageKoi8, S(koi8)}};
  for (const auto& c : cases) {
    Start("");
    Editor.CodePageMode = c.Mode;
    Type(S(typed));
    EXPECT_EQ(All(), c.Expected) << "mode " << int(c.Mode);
    EXPECT_EQ(Selection(), (CharRange{int32_t(c.Expected.size()), int32_t(c.Expected.size())}));
  }
}

TEST_F(EditFilter, WhatTheControlGetsAndWhatTheFilterPutsInItself) {
  Start("");
  const struct {
    uint8_t Mode;
    uint8_t Typed;
    bool Consumed;  // put in by the filter through the contract
    uint8_t Byte;   // the byte in the text
  } cases[] = {
      {CodePageAnsi, 0xE0, false, 0xE0},  // а: the control reads it through 1251 itself
      {CodePageAnsi, 'q', false, 'q'},
      {CodePageOem, 0xE0, true, 0xA0},  // а through the OEM rule
      {CodePageOem, 0xC0, true, 0x80},  // А
      {CodePageOem, '\t', false, '\t'},
      {CodePageKoi8, 0xE0, true, 0xC1},
      {CodePageKoi8, 0xB8, true, 0xA3},  // ё
      // Ђ has no DOS 866 letter: it becomes a question mark, which the control may type itself.
      {CodePageKoi8, 0x80, false, '?'},
      {CodePageOem, 0x80, false, '?'},
  };
  for (const auto& c : cases) {
    Start("");
    Editor.CodePageMode = c.Mode;
    TypedCharOutcome outcome = FilterTypedChar(c.Typed);
    EXPECT_EQ(outcome.Consumed, c.Consumed) << "mode " << int(c.Mode) << " char " << int(c.Typed);
    if (outcome.Consumed) {
      EXPECT_EQ(All(), std::string(1, char(c.Byte)));
    } else {
      EXPECT_EQ(outcome.Char, c.Byte);
      EXPECT_EQ(All(), "") << "nothing is in the text before the control takes it";
    }
  }
}

TEST_F(EditFilter, CharactersThatDoNotTypeGoToTheControlUnchangedAndTakeNoUndoStep) {
  Start("ab", 1, 1);
  Editor.CodePageMode = CodePageKoi8;
  for (uint32_t ch : {8u, 10u, 13u, 27u, 31u, 127u, 256u}) {
    TypedCharOutcome outcome = FilterTypedChar(ch);
    EXPECT_FALSE(outcome.Consumed) << ch;
    EXPECT_EQ(outcome.Char, uint8_t(ch)) << ch;
  }
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_EQ(All(), "ab");
}

TEST_F(EditFilter, EveryByteBelow128IsKeptAndEveryUpperByteGoesThroughDos866) {
  for (int ch = 0; ch < 256; ++ch) {
    EXPECT_EQ(TypedByteInMode(CodePageAnsi, uint8_t(ch)), ch);
    if (ch < 128) {
      EXPECT_EQ(TypedByteInMode(CodePageOem, uint8_t(ch)), ch);
      EXPECT_EQ(TypedByteInMode(CodePageKoi8, uint8_t(ch)), ch);
      continue;
    }
    // Where the character exists in the target page, the byte is that page's byte for it.
    const char32_t character = CodePageCharacter(CodePageAnsi, uint8_t(ch));
    const int oem = CodePageByte(CodePageOem, character);
    if (oem >= 0) {
      EXPECT_EQ(TypedByteInMode(CodePageOem, uint8_t(ch)), oem) << ch;
    }
    const int koi8 = CodePageByte(CodePageKoi8, character);
    if (oem >= 0 && koi8 >= 0) {
      EXPECT_EQ(TypedByteInMode(CodePageKoi8, uint8_t(ch)), koi8) << ch;
    }
  }
}

// ---- Undo of typing -----------------------------------------------------------------------------

TEST_F(EditFilter, UndoTakesBackATypedRunOneCharacterAtATimeInEveryMode) {
  for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    Start("<>", 1, 1);
    Editor.CodePageMode = mode;
    Editor.UndoStore.clear();
    Type(S(AnsiBytes("абв")));
    ASSERT_EQ(Editor.UndoStore.size(), 1u) << "one record for the run, mode " << int(mode);
    const std::string typed = All().substr(1, 3);
    Undo();
    EXPECT_EQ(All(), "<" + typed.substr(0, 2) + ">");
    Undo();
    EXPECT_EQ(All(), "<" + typed.substr(0, 1) + ">");
    Undo();
    EXPECT_EQ(All(), "<>");
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(EditFilter, TypingElsewhereStartsANewUndoRecord) {
  Start("0123456789", 2, 2);
  Type("ab");
  text.SetSel(10, 10);
  Type("c");
  EXPECT_EQ(All(), "01ab234567c89");
  EXPECT_EQ(Editor.UndoStore.size(), 2u);
  Undo();
  EXPECT_EQ(All(), "01ab23456789");
}

TEST_F(EditFilter, WithSingleStepUndoTypingRecordsNothing) {
  Start("x");
  Editor.MultiLevelUndo = false;
  Editor.CodePageMode = CodePageOem;
  Type(S(AnsiBytes("мир")));
  Press(EditKey::Enter);
  EXPECT_EQ(All(), S(OemBytes("мир")) + "\r\nx");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// ---- Selections that end with a line break ------------------------------------------------------

TEST_F(EditFilter, TypingOverASelectedLineWithItsBreakKeepsTheBreak) {
  for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    Start("first\r\nsecond\r\nthird", 7, 15);  // "second" and its break
    Editor.CodePageMode = mode;
    Editor.UndoStore.clear();
    Type(S(AnsiBytes("Я")));
    const std::string letter(1, char(TypedByteInMode(mode, 0xDF)));
    EXPECT_EQ(All(), "first\r\n" + letter + "\r\nthird") << "mode " << int(mode);
    EXPECT_EQ(Selection(), (CharRange{8, 8}));
    Undo();
    EXPECT_EQ(All(), "first\r\nsecond\r\nthird") << "one undo step puts the line back";
  }
}

TEST_F(EditFilter, OnlyAFinalBreakAfterSomeTextIsKept) {
  const struct {
    const char* Text;
    int32_t Start, End;
    const char* After;
  } cases[] = {
      {"ab\r\ncd", 2, 4, "abXcd"},      // the break alone (two bytes) is replaced
      {"ab\r\ncd", 1, 4, "aX\r\ncd"},   // three bytes ending with the break: it stays
      {"ab\r\ncd", 1, 3, "aX\r\ncd"},   // an end inside a break moves to its start
      {"ab\r\ncd\r\n", 0, 8, "X\r\n"},  // everything selected: the last break stays
      {"ab\ncd", 0, 3, "Xcd"},          // a lone line feed is no 13, 10 break
  };
  for (const auto& c : cases) {
    Start(c.Text, c.Start, c.End);
    Type("X");
    EXPECT_EQ(All(), c.After) << c.Text << " (" << c.Start << ", " << c.End << ")";
  }
}

TEST_F(EditFilter, DeleteOverASelectionKeepsItsFinalBreakUnlessItStartsALine) {
  const struct {
    const char* Text;
    int32_t Start, End;
    const char* After;
  } cases[] = {
      {"one\r\ntwo\r\nthree", 1, 10, "o\r\nthree"},    // middle of a line through the next break
      {"one\r\ntwo\r\nthree", 0, 10, "three"},         // from a line's start: the break goes too
      {"one\r\ntwo\r\nthree", 5, 10, "one\r\nthree"},  // a whole line from its start
      {"one\r\ntwo", 2, 5, "on\r\ntwo"},               // three bytes: "e" and the break
      {"one\r\ntwo", 2, 4, "on\r\ntwo"},               // an end inside the break moves before it
      {"one\r\ntwo", 3, 5, "onetwo"},                  // the break alone is deleted
      {"a\nbc\nd", 1, 5, "a\nd"},                      // a line feed of its own stays as well
      {"abcdef", 1, 4, "aef"},                         // no break: all of it
  };
  for (const auto& c : cases) {
    Start(c.Text, c.Start, c.End);
    Press(EditKey::Delete);
    EXPECT_EQ(All(), c.After) << c.Text << " (" << c.Start << ", " << c.End << ")";
    Undo();
    EXPECT_EQ(All(), c.Text) << "undo restores, " << c.Text << " (" << c.Start << ", " << c.End << ")";
  }
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(EditFilter, BackspaceAndDeleteOverASelectionAreOneBlockTheFilterClearsItself) {
  for (EditKey key : {EditKey::Backspace, EditKey::Delete}) {
    Start("abcdef", 1, 4);
    EXPECT_TRUE(FilterKeyDown(key, false)) << "the control does not see the key";
    EXPECT_EQ(All(), "aef");
    EXPECT_EQ(Selection(), (CharRange{1, 1}));
    ASSERT_EQ(Editor.UndoStore.size(), 1u);
    EXPECT_EQ(Editor.UndoStore.back().kind, ReplacedBlock);
    Undo();
    EXPECT_EQ(All(), "abcdef");
  }
}

TEST_F(EditFilter, BackspaceAndDeleteAtTheCaretRecordTheBytesAndLeaveTheKeyToTheControl) {
  Start("ab\r\ncd", 4, 4);
  EXPECT_FALSE(FilterKeyDown(EditKey::Backspace, false));
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_EQ(Editor.UndoStore.back().kind, BackspacedChar);
  EXPECT_EQ(All(), "ab\r\ncd") << "the control deletes, not the filter";
  Editor.UndoStore.clear();

  Press(EditKey::Backspace);
  EXPECT_EQ(All(), "abcd");
  Press(EditKey::Delete);
  EXPECT_EQ(All(), "abd");
  Undo();
  EXPECT_EQ(All(), "abcd");
  Undo();
  EXPECT_EQ(All(), "ab\r\ncd") << "the whole break comes back";
}

// Delete and Backspace at every caret position of a text with every kind of line break, the
// key going to the portable control as the filter leaves it (which deletes as the platform's
// does): one byte, or the pair 13 10; 13 13 10 is a lone 13 and a pair. Ctrl+Z gives back every
// byte in its place, and the caret where it was.
TEST_F(EditFilter, DeleteAndBackspaceAtOddBreaksAreUndoneByteForByte) {
  const std::string base = "ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\r\r\nmn";
  // What each key takes at a caret: Delete the bytes after it, Backspace those before it.
  auto taken = [&](bool forward, int32_t caret) -> std::string {
    if (forward) return base.compare(size_t(caret), 2, "\r\n") == 0 ? "\r\n" : base.substr(size_t(caret), 1);
    return caret >= 2 && base.compare(size_t(caret) - 2, 2, "\r\n") == 0 ? "\r\n" : base.substr(size_t(caret) - 1, 1);
  };
  for (bool forward : {true, false}) {
    for (int32_t caret = 0; caret <= int32_t(base.size()); ++caret) {
      Start(base, caret, caret);
      if (Selection().cpMin != caret) continue;  // inside a break: the control keeps no caret there
      if (forward ? caret == int32_t(base.size()) : caret == 0) continue;
      SCOPED_TRACE(std::string(forward ? "Delete" : "Backspace") + " at " + std::to_string(caret));
      Editor.UndoStore.clear();
      if (!FilterKeyDown(forward ? EditKey::Delete : EditKey::Backspace, false))
        text.PressKey(forward ? ControlKey::Delete : ControlKey::Backspace, false, false);
      const std::string gone = taken(forward, caret);
      const size_t at = forward ? size_t(caret) : size_t(caret) - gone.size();
      EXPECT_EQ(All(), std::string(base).erase(at, gone.size()));
      Undo();
      EXPECT_EQ(All(), base);
      EXPECT_EQ(Selection(), (CharRange{caret, caret}));
    }
  }
  // Without the multi-level history the control's own one step takes the deletion back.
  Editor.MultiLevelUndo = false;
  for (auto [key, caret] : {std::pair{EditKey::Delete, 22}, std::pair{EditKey::Backspace, 25}}) {
    Start(base, caret, caret);
    ASSERT_TRUE(FilterKeyDown(key, false));
    EXPECT_NE(All(), base);
    text.Undo();
    EXPECT_EQ(All(), base);
  }
}

TEST_F(EditFilter, CtrlBackspaceAndCtrlDeleteDeleteAWordThemselvesWithMultiLevelUndo) {
  Start("alpha beta gamma", 11, 11);  // before "gamma"
  EXPECT_TRUE(FilterKeyDown(EditKey::Backspace, true));
  EXPECT_EQ(All(), "alpha gamma");
  EXPECT_TRUE(FilterKeyDown(EditKey::Delete, true));
  EXPECT_EQ(All(), "alpha ");
  Undo();
  Undo();
  EXPECT_EQ(All(), "alpha beta gamma");
}

TEST_F(EditFilter, WithSingleStepUndoCtrlBackspaceAndCtrlDeleteGoToTheControl) {
  Start("alpha beta gamma", 11, 11);
  Editor.MultiLevelUndo = false;
  EXPECT_FALSE(FilterKeyDown(EditKey::Backspace, true));
  EXPECT_FALSE(FilterKeyDown(EditKey::Delete, true));
  EXPECT_EQ(All(), "alpha beta gamma") << "the filter changes nothing";
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(EditFilter, EachEnterIsOneStepOfABreakRun) {
  Start("ab", 1, 1);
  Press(EditKey::Enter);
  Press(EditKey::Enter);
  EXPECT_EQ(All(), "a\r\n\r\nb");
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_EQ(Editor.UndoStore.back().kind, TypedBreak);
  Undo();
  EXPECT_EQ(All(), "a\r\nb") << "one undo takes back the second break only";
}

TEST_F(EditFilter, ControlForgetsAPendingTwoKeyCodePage) {
  Start("");
  Editor.PendingCodePage = 1;
  EXPECT_FALSE(FilterKeyDown(EditKey::Control, false));
  EXPECT_EQ(Editor.PendingCodePage, -1);
  EXPECT_FALSE(FilterKeyDown(EditKey::Control, false));
  EXPECT_EQ(Editor.PendingCodePage, -1);
}

TEST_F(EditFilter, InsertSwitchesTheModeShowsItAndStillReachesTheControl) {
  Start("");
  EXPECT_FALSE(FilterKeyDown(EditKey::Insert, false));
  EXPECT_TRUE(Editor.OverwriteMode);
  EXPECT_EQ(shell.StatusTexts[3], "Overwrite");
  EXPECT_FALSE(FilterKeyDown(EditKey::Insert, false));
  EXPECT_FALSE(Editor.OverwriteMode);
  EXPECT_EQ(shell.StatusTexts[3], "Insert");
  FilterKeyDown(EditKey::Insert, true);
  EXPECT_FALSE(Editor.OverwriteMode) << "Ctrl+Insert is not the insert key";
}

TEST_F(EditFilter, OtherKeysChangeNothing) {
  Start("abc", 1, 2);
  EXPECT_FALSE(FilterKeyDown(EditKey::Other, false));
  EXPECT_FALSE(FilterKeyDown(EditKey::Other, true));
  EXPECT_EQ(All(), "abc");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// ---- Overwrite mode -----------------------------------------------------------------------------

TEST_F(EditFilter, OverwriteReplacesTheNextByteButNeverABreakInEveryMode) {
  for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    Start("abc\r\nd\ne", 1, 1);
    Editor.CodePageMode = mode;
    Editor.UndoStore.clear();
    Editor.OverwriteMode = true;
    Type("XYZW");  // b and c are overwritten, then the break stops it
    EXPECT_EQ(All(), "aXYZW\r\nd\ne") << "mode " << int(mode);
    text.SetSel(8, 8);  // before the line feed of its own
    Type("V");
    EXPECT_EQ(All(), "aXYZW\r\ndV\ne");
    for (int i = 0; i < 5; ++i) Undo();
    EXPECT_EQ(All(), "abc\r\nd\ne") << "mode " << int(mode);
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(EditFilter, OemLetterATypesAs160AndOverwritesInOverwriteMode) {
  Start("xyz", 1, 1);
  Editor.CodePageMode = CodePageOem;
  TypedCharOutcome outcome = FilterTypedChar(0xE0);
  EXPECT_TRUE(outcome.Consumed) << "the character itself never reaches the control";
  EXPECT_EQ(All(), "x\xA0yz");

  Start("xyz", 1, 1);
  Editor.UndoStore.clear();
  Editor.OverwriteMode = true;
  FilterTypedChar(0xE0);
  EXPECT_EQ(All(), "x\xA0z");
  EXPECT_EQ(Selection(), (CharRange{2, 2}));
  Undo();
  EXPECT_EQ(All(), "xyz");
}

TEST_F(EditFilter, OverwriteOverASelectionReplacesTheSelection) {
  Start("abcdef", 1, 4);
  Editor.OverwriteMode = true;
  Type("X");
  EXPECT_EQ(All(), "aXef");
  Undo();
  EXPECT_EQ(All(), "abcdef");
}

// ---- The text limit -----------------------------------------------------------------------------

TEST_F(EditFilter, AtTheLimitTypingInsertsNothingAndUndoTakesNothingThatWasThere) {
  for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    Start("12345678", 4, 4);
    Editor.UndoStore.clear();
    Editor.CodePageMode = mode;
    Editor.TextLimit = 10;
    text.ExLimitText(10);
    Type(S(AnsiBytes("жжж")));
    EXPECT_EQ(text.GetTextLength(), 10) << "two fit, mode " << int(mode);
    Press(EditKey::Enter);
    EXPECT_EQ(text.GetTextLength(), 10) << "a break does not fit";
    Undo();
    Undo();
    EXPECT_EQ(All(), "12345678") << "the two typed letters go, the bytes that were there stay";
    Undo();
    EXPECT_EQ(All(), "12345678") << "nothing more to undo";
  }
}

TEST_F(EditFilter, AtTheLimitOverwritingAndReplacingASelectionStillWork) {
  Start("1234567890", 0, 0);
  Editor.TextLimit = 10;
  text.ExLimitText(10);
  Editor.OverwriteMode = true;
  Type("ab");
  EXPECT_EQ(All(), "ab34567890");
  Editor.OverwriteMode = false;
  text.SetSel(5, 8);
  Type("Z");
  EXPECT_EQ(All(), "ab345Z90");
}

// ---- Drops and the OLE callback -----------------------------------------------------------------

TEST_F(EditFilter, ADropWithoutANameGoesToTheControlAndAsksNothing) {
  Start("keep");
  EXPECT_FALSE(FilesDropped(""));
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty());
  EXPECT_EQ(All(), "keep");
}

class FileDrop : public EditFilter {
 protected:
  void SetUp() override {
    EditFilter::SetUp();
    Editor.TextLimit = 0x7FFFFFF0;
    SetDocumentPath(UntitledName);
    shell.Folders = {"C:\\Docs"};
    shell.Files["C:\\Docs\\first.txt"] = "first file";
    shell.Files["C:\\Docs\\second.txt"] = "second file";
  }
  // A document the user has changed, so that abandoning it asks to save.
  void StartChanged(const std::string& bytes) {
    Start(bytes, 0, 0);
    Type("!");
    ASSERT_TRUE(DocumentChanged());
  }
};

TEST_F(FileDrop, TheFirstDroppedFileIsOpenedAfterTheSaveQuestion) {
  Start("unchanged");
  EXPECT_TRUE(FilesDropped("C:\\Docs\\first.txt"));
  EXPECT_EQ(All(), "first file");
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\first.txt");
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty()) << "an unchanged text needs no question";
}

TEST_F(FileDrop, CancelToTheSaveQuestionLeavesEverythingAsItWas) {
  StartChanged("mine");
  shell.MessageBoxAnswers = {IDCANCEL};
  EXPECT_TRUE(FilesDropped("C:\\Docs\\first.txt")) << "the drop is the editor's even when cancelled";
  EXPECT_EQ(shell.CallsStartingWith("MessageBox").size(), 1u);
  EXPECT_EQ(All(), "!mine");
  EXPECT_STREQ(Editor.DocumentPath, UntitledName);
  EXPECT_TRUE(DocumentChanged());
}

TEST_F(FileDrop, AFolderOrAMissingFileLosesNothingOfTheDocument) {
  for (const char* name : {"C:\\Docs", "C:\\Docs\\missing.txt"}) {
    StartChanged("mine");
    shell.MessageBoxAnswers = {IDNO};  // do not save, go on
    EXPECT_TRUE(FilesDropped(name));
    EXPECT_EQ(All(), "!mine") << name;
    EXPECT_STREQ(Editor.DocumentPath, UntitledName) << name;
  }
}

// ---- The system-wide hot keys --------------------------------------------------------------------

TEST_F(EditFilter, CtrlSpaceAloneRunsTheBlockOtherHotKeysDoNothing) {
  Start("echo block", 0, 10);
  shell.Environment["COMSPEC"] = "C:\\windows\\system32\\cmd.exe";
  constexpr uint32_t Alt = 0x0001, Shift = 0x0004;
  HotKeyPressed(Alt, HotKeySpace);
  HotKeyPressed(HotKeyControl | Shift, HotKeySpace);
  HotKeyPressed(HotKeyControl, 0x0D);
  EXPECT_TRUE(shell.CallsStartingWith("StartProcess").empty());
  HotKeyPressed(HotKeyControl, HotKeySpace);
  ASSERT_EQ(shell.CallsStartingWith("StartProcess").size(), 1u) << "the block runs once";
  EXPECT_NE(shell.CallsStartingWith("StartProcess")[0].find("Block_.bat"), std::string::npos);
}

TEST_F(EditFilter, DroppedDataIsRecordedAsTheWholeTextOnce) {
  Start("before the drop", 2, 5);
  DroppedDataAccepted();
  DroppedDataAccepted();
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_EQ(Editor.UndoStore.back().kind, WholeText);
  text.SetSel(0, -1);
  text.ReplaceSel(false, "dropped");
  Undo();
  EXPECT_EQ(All(), "before the drop");
  EXPECT_EQ(Selection(), (CharRange{2, 5}));
}

}  // namespace
