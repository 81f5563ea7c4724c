// The undo history on the portable text control: what each kind of snapshot records, how Undo
// takes it back, the merging of typed runs, the whole-text records and the single-step regime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/undo/undo.h"
#include "editor/view/code_page_mode.h"
#include "text_flow_fixture.h"

namespace {

// Plays keystrokes and bulk edits on a text control in memory, then checks the text and the
// records left in Editor.UndoStore. An edit has a fixed order: TakeUndoSnapshot records what is
// about to change, then the control changes; word deletions differ, as the snapshot call removes
// the word itself. Undo runs as command 4 and falls back on the control's own undo when
// MultiLevelUndo is off. Records and Undo steps are counted apart, since a typed run is one record
// that takes several steps to undo.
class Undo : public TextFlow {
 protected:
  // The command reports success with an empty store as well, so a test may call it when there is
  // nothing left to undo.
  void UndoOnce() { ASSERT_TRUE(RunCommand(4)); }
  size_t Records() const { return Editor.UndoStore.size(); }
};

// ---- Typing ----------------------------------------------------------------------------------

TEST_F(Undo, TypedLettersGoOneByOneLastFirst) {
  Start("ab", 1, 1);
  Type("xyz");
  EXPECT_EQ(All(), "axyzb");
  ASSERT_EQ(Records(), 1u) << "one run, one record";
  const char* expected[] = {"axyb", "axb", "ab"};
  // Each Undo takes the last letter off the run, and the record leaves the store with the last of
  // them.
  for (const char* after : expected) {
    UndoOnce();
    EXPECT_EQ(All(), after);
  }
  EXPECT_TRUE(Editor.UndoStore.empty());
  UndoOnce();  // an empty store: nothing happens
  EXPECT_EQ(All(), "ab");
  EXPECT_EQ(Selection(), (CharRange{1, 1}));
}

TEST_F(Undo, MovingTheCaretStartsANewRun) {
  Start("0123456789");
  Caret(2);
  Type("ab");
  Caret(8);
  Type("c");
  EXPECT_EQ(All(), "01ab2345c6789");
  // The first run ends at 4, so a letter typed at 8 cannot extend it and opens a second record.
  // Three Undo steps then empty the two records.
  ASSERT_EQ(Records(), 2u);
  UndoOnce();
  EXPECT_EQ(All(), "01ab23456789") << "the third letter goes first";
  UndoOnce();
  UndoOnce();
  EXPECT_EQ(All(), "0123456789");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, ARunOfKeystrokesExtendsOneRecordWithoutGrowingTheStore) {
  Start("");
  Type("a");
  const UndoRecord* record = Editor.UndoStore.data();
  const size_t capacity = Editor.UndoStore.capacity();
  std::string typed(2000, 'q');
  Type(typed);
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(Editor.UndoStore.data(), record) << "the store did not reallocate";
  EXPECT_EQ(Editor.UndoStore.capacity(), capacity);
  EXPECT_FALSE(Editor.UndoStore.back().hasSavedText);
  // The 2001 letters lie at 0 to 2000, so rangeEnd is the place of the last one, not one past it.
  // No text is saved for them, because Undo only has to remove them.
  EXPECT_EQ(Editor.UndoStore.back().rangeEnd, 2000);
}

TEST_F(Undo, EnterTwiceThenUndoRemovesTheSecondBreakOnly) {
  Start("ab", 1, 1);
  Enter();
  Enter();
  EXPECT_EQ(All(), "a\r\n\r\nb");
  // Both breaks share one record of four characters, and an Undo takes two of them, so the 13, 10
  // pair is not split.
  ASSERT_EQ(Records(), 1u);
  UndoOnce();
  EXPECT_EQ(All(), "a\r\nb");
  UndoOnce();
  EXPECT_EQ(All(), "ab");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, LettersAndBreaksAreSeparateRuns) {
  Start("");
  Type("ab");
  Enter();
  Type("c");
  // A run holds one kind of snapshot: TypedBreak ends the run of letters, and the next letter
  // begins a third record.
  EXPECT_EQ(Records(), 3u);
  UndoOnce();
  EXPECT_EQ(All(), "ab\r\n");
  UndoOnce();
  EXPECT_EQ(All(), "ab");
}

TEST_F(Undo, TypingOverASelectionPutsTheSelectionBack) {
  Start("one FIVE! two", 4, 9);
  Type("x");
  EXPECT_EQ(All(), "one x two");
  // Removing "x" and putting "FIVE!" back is a single step.
  UndoOnce();
  EXPECT_EQ(All(), "one FIVE! two");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// ---- Overwrite mode ---------------------------------------------------------------------------

TEST_F(Undo, OverwrittenCharactersComeBack) {
  Start("abc\r\nd", 1, 1);
  Editor.OverwriteMode = true;
  Type("XY");
  EXPECT_EQ(All(), "aXY\r\nd");
  // Each overwritten character has to be kept for its own Undo: "c" comes back for "Y", then "b"
  // for "X".
  EXPECT_EQ(Records(), 2u) << "overwritten characters are not merged";
  UndoOnce();
  EXPECT_EQ(All(), "aXc\r\nd");
  UndoOnce();
  EXPECT_EQ(All(), "abc\r\nd");
}

TEST_F(Undo, OverwriteAtALineEndOrTextEndRestoresNothing) {
  for (int32_t at : {3, 6}) {  // before the break, and at the end of the text
    SCOPED_TRACE(at);
    ClearUndoStore();
    Start("abc\r\nd", at, at);
    Editor.OverwriteMode = true;
    Type("Z");
    std::string typed = "abc\r\nd";
    typed.insert(size_t(at), "Z");
    EXPECT_EQ(All(), typed) << "the break is not replaced";
    ASSERT_EQ(Records(), 1u);
    // Nothing was overwritten, so Undo has only to remove the "Z". A saved 13 at position 3 would
    // come back a second time.
    EXPECT_EQ(Editor.UndoStore.back().savedChars, 0u);
    UndoOnce();
    EXPECT_EQ(All(), "abc\r\nd");
  }
}

// ---- Delete and Backspace ---------------------------------------------------------------------

TEST_F(Undo, DeleteAndBackspaceOfOneCharacterOrABreak) {
  struct Case {
    const char* name;
    bool backspace;
    int32_t at;
    const char* afterKey;
    CharRange caretAfterUndo;
  };
  const std::string text0 = "ab\r\ncd";
  // Offsets in the sample are a 0, b 1, the break 2 and 3, c 4, d 5. Undo puts the caret where it
  // was before the key, so the restored text lies after it for Delete and before it for Backspace.
  // Position 1 is the edge where too few characters precede the caret to form a break.
  const Case cases[] = {
      {"delete a letter", false, 1, "a\r\ncd", {1, 1}},        {"delete a break", false, 2, "abcd", {2, 2}},
      {"delete the last letter", false, 5, "ab\r\nc", {5, 5}}, {"backspace a letter", true, 2, "a\r\ncd", {2, 2}},
      {"backspace a break", true, 4, "abcd", {4, 4}},          {"backspace at position 1", true, 1, "b\r\ncd", {1, 1}},
      {"backspace after a break", true, 5, "ab\r\nd", {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearUndoStore();
    Start(text0, c.at, c.at);
    c.backspace ? Backspace() : Delete();
    EXPECT_EQ(All(), c.afterKey);
    ASSERT_EQ(Records(), 1u);
    UndoOnce();
    EXPECT_EQ(All(), text0);
    EXPECT_EQ(Selection(), c.caretAfterUndo);
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(Undo, LoneCarriageReturnsComeBackAlone) {
  // A 13 without a 10 is one character to delete and one to restore; bringing back a full pair
  // would alter the text.
  const std::string lone = "a\rb";
  Start(lone, 1, 1);
  Delete();
  EXPECT_EQ(All(), "ab");
  UndoOnce();
  EXPECT_EQ(All(), lone);
  Caret(2);
  Backspace();
  EXPECT_EQ(All(), "ab");
  UndoOnce();
  EXPECT_EQ(All(), lone);
}

TEST_F(Undo, DeleteAtTheEndAndBackspaceAtTheStartRecordNothing) {
  // A record for a key that took nothing would give an Undo step with no effect.
  Start("abc", 3, 3);
  Delete();
  Caret(0);
  Backspace();
  EXPECT_EQ(All(), "abc");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, DeletingASelectionIsOneBlock) {
  Start("keep this part", 4, 9);
  Delete();
  EXPECT_EQ(All(), "keep part");
  ASSERT_EQ(Records(), 1u);
  // The key asked for DeletedChar, but with a selection the snapshot records a block, here the
  // five characters of " this".
  EXPECT_EQ(Editor.UndoStore.back().kind, ReplacedBlock);
  UndoOnce();
  EXPECT_EQ(All(), "keep this part");
}

// ---- Word deletions ---------------------------------------------------------------------------

TEST_F(Undo, WordDeletionsDeleteThemselvesAndComeBack) {
  Start("alpha beta gamma", 11, 11);
  // No edit follows this call: it records "beta " at 6 to 10 and removes it, which leaves the
  // caret at 6.
  TakeUndoSnapshot(DeletedWordLeft, 0);  // Ctrl+Backspace after "beta "
  EXPECT_EQ(All(), "alpha gamma");
  EXPECT_EQ(Selection(), (CharRange{6, 6}));
  Caret(0);
  TakeUndoSnapshot(DeletedWordRight, 0);  // Ctrl+Delete before "alpha "
  EXPECT_EQ(All(), "gamma");
  ASSERT_EQ(Records(), 2u);
  EXPECT_EQ(Editor.UndoStore.back().kind, ReplacedBlock) << "stored as a replaced block";
  UndoOnce();
  EXPECT_EQ(All(), "alpha gamma");
  UndoOnce();
  EXPECT_EQ(All(), "alpha beta gamma");
  EXPECT_FALSE(text.CanUndo()) << "Undo does not feed the control's own undo";
}

TEST_F(Undo, WordDeletionsAtTheEdgesDoNothing) {
  Start("word", 4, 4);
  TakeUndoSnapshot(DeletedWordRight, 0);
  Caret(0);
  TakeUndoSnapshot(DeletedWordLeft, 0);
  EXPECT_EQ(All(), "word");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// ---- Replaced blocks --------------------------------------------------------------------------

TEST_F(Undo, APasteOverNothingAndOverASelection) {
  Start("head tail", 5, 5);
  // The second argument is the length of the text about to go in, which the snapshot cannot see
  // because it comes before the edit. Undo takes out that many characters and puts back what was
  // selected: the 3 of "TOP" go and "head" returns.
  TakeUndoSnapshot(ReplacedBlock, 4);  // as Paste does with the clipboard's length
  text.ReplaceSel(true, "new ");
  text.SetSel(0, 4);
  TakeUndoSnapshot(ReplacedBlock, 3);
  text.ReplaceSel(true, "TOP");
  EXPECT_EQ(All(), "TOP new tail");
  UndoOnce();
  EXPECT_EQ(All(), "head new tail");
  UndoOnce();
  EXPECT_EQ(All(), "head tail");
}

// The undo of a long block builds the text anew beside the old one where both fit, and takes the
// block out inside the control where they do not: the same text either way.
TEST_F(Undo, ALongPasteGoesOutWithTheTextAnewOrInsideTheControlWithoutRoomForBoth) {
  struct Cramped : TextModel {
    bool besideFits = true;
    int streamed = 0;
    std::vector<std::string> asked;
    // Each question is kept as a size and a purpose. Room for replacing is granted regardless, so
    // only a text built beside the old one can be refused.
    bool HasRoomFor(std::string_view bytes, uint8_t, bool replacing) override {
      asked.push_back(std::to_string(bytes.size()) + (replacing ? "|all" : "|beside"));
      return replacing || besideFits;
    }
    int32_t StreamInWhole(uint8_t mode, const CharFormat& format, EditStream& stream, bool undoable) override {
      ++streamed;
      return TextModel::StreamInWhole(mode, format, stream, undoable);
    }
  };
  const std::string block(LongWorkText, 'b');
  for (bool fits : {true, false}) {
    SCOPED_TRACE(fits ? "room for both" : "no room for both");
    Cramped cramped;
    cramped.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &cramped;
    cramped.SetText("head tail");
    cramped.besideFits = fits;
    cramped.SetSel(5, 5);
    TakeUndoSnapshot(ReplacedBlock, int32_t(block.size()));
    cramped.ReplaceSel(true, block);
    UndoOnce();
    EXPECT_EQ(cramped.GetTextRange({0, -1}), "head tail");
    EXPECT_EQ(cramped.ExGetSel(), (CharRange{5, 5}));
    // The question is asked once, for the 9 characters the text will have after Undo, not for the
    // long block that goes out.
    EXPECT_EQ(cramped.asked, std::vector<std::string>{"9|beside"});
    EXPECT_EQ(cramped.streamed, fits ? 1 : 0);
    EXPECT_TRUE(cramped.GetModify());
    EXPECT_EQ(Records(), 0u);
    // The local control ends with this pass of the loop, so the editor has to point at the
    // fixture's control again before that.
    Editor.EditWindow = &text;
  }
}

// ---- Whole-text records -----------------------------------------------------------------------

TEST_F(Undo, AWholeTextRecordBringsBackTextSelectionAndCodePage) {
  Start("first line\r\nsecond line", 3, 8);
  TakeUndoSnapshot(WholeText, 0);  // as replace-all does
  text.SetText("replaced");
  // The editor's mode and the control's code page are both switched, so Undo has to bring back
  // each of them.
  Editor.CodePageMode = CodePageKoi8;
  text.SetCodePage(CodePageKoi8);
  UndoOnce();
  EXPECT_EQ(All(), "first line\r\nsecond line");
  EXPECT_EQ(Selection(), (CharRange{3, 8}));
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(text.GetCodePage(), CodePageAnsi) << "the mode is applied again";
  EXPECT_EQ(shell.RadioMarkedItem, 16);
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, TwoBulkChangesInARowAreUndoneTogether) {
  Start("original", 0, 0);
  TakeUndoSnapshot(WholeText, 0);
  text.SetText("once");
  // No record is added here, because the newest one is already a whole text. Undo therefore passes
  // over "once" and goes straight to "original".
  TakeUndoSnapshot(WholeText, 0);
  text.SetText("twice");
  EXPECT_EQ(Records(), 1u);
  UndoOnce();
  EXPECT_EQ(All(), "original");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, AWholeTextRecordOfAnEmptyTextEmptiesItAgain) {
  Start("");
  TakeUndoSnapshot(WholeText, 0);
  ASSERT_EQ(Records(), 1u);
  // The record exists although it has no saved text: an empty text is a state to return to.
  EXPECT_FALSE(Editor.UndoStore.back().hasSavedText);
  text.SetText("inserted file");
  UndoOnce();
  EXPECT_EQ(All(), "");
}

TEST_F(Undo, AWholeTextRecordHoldsEveryByteOfALargeText) {
  std::string large;
  // The values run from 1 to 255 and start again, so a zero byte does not occur, while 10 and 13
  // come up apart from each other and must return unconverted.
  for (int i = 0; i < 100000; ++i) large += char(1 + i % 255);
  Start(large);
  TakeUndoSnapshot(WholeText, 0);
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Editor.UndoStore.back().savedChars, large.size());
  text.SetText("x");
  UndoOnce();
  EXPECT_EQ(All(), large);
}

// ---- Failures, regimes, clearing --------------------------------------------------------------

TEST_F(Undo, AFailedAllocationIsReportedAndRecordsNothing) {
  Start("some words here", 10, 10);
  shell.LastError = 8;
  shell.SystemMessages[8] = "Not enough memory.";
  UndoAllocationFailsForTesting = true;
  TakeUndoSnapshot(DeletedWordLeft, 0);
  EXPECT_EQ(All(), "some words here") << "the word is not deleted without its record";
  // With four characters selected the block has text to save, so this snapshot needs memory too
  // and gives the second of the three messages.
  text.SetSel(0, 4);
  TakeUndoSnapshot(ReplacedBlock, 0);
  Caret(0);
  TakeUndoSnapshot(WholeText, 0);
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_EQ(shell.CallsStartingWith("MessageBox(TAVO2): Not enough memory.").size(), 3u);
  UndoAllocationFailsForTesting = false;
  Type("x");  // typing needs no allocation beyond the record
  EXPECT_EQ(Records(), 1u);
}

TEST_F(Undo, KindsAboveEightRecordNothing) {
  Start("abc", 1, 1);
  TakeUndoSnapshot(UndoKind(9), 1);
  TakeUndoSnapshot(UndoKind(255), 1);
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, WithMultiLevelUndoOffTheControlUndoesOneStep) {
  Editor.MultiLevelUndo = false;
  Start("abc", 3, 3);
  Type("de");
  Enter();
  // Neither this call nor the next does anything in this regime, so the control's last change is
  // still the break from Enter, and that is what Undo takes back.
  TakeUndoSnapshot(WholeText, 0);
  TakeUndoSnapshot(DeletedWordLeft, 0);
  EXPECT_EQ(All(), "abcde\r\n") << "without the history the word keys are the control's";
  EXPECT_TRUE(Editor.UndoStore.empty());
  UndoOnce();
  EXPECT_EQ(All(), "abcde") << "the control's own undo takes back its last change";
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Undo, ClearingEmptiesTheStore) {
  Start("abc", 0, 3);
  // No edit follows the two snapshots, so "abc" stays selected until "x" replaces it. The three
  // snapshots are of different kinds and are not merged.
  TakeUndoSnapshot(ReplacedBlock, 0);
  TakeUndoSnapshot(WholeText, 0);
  Type("x");
  ASSERT_EQ(Records(), 3u);
  ClearUndoStore();
  EXPECT_TRUE(Editor.UndoStore.empty());
  // With the history on, an empty store means no Undo at all: the control's own undo is not used
  // in its place.
  UndoOnce();
  EXPECT_EQ(All(), "x");
}

TEST_F(Undo, UndoMenuItemFollowsTheStore) {
  Start("abc", 3, 3);
  EXPECT_FALSE(CommandEnabled(4, TakeEnableSnapshot()));
  Type("d");
  // The state is read from a new snapshot each time, as one taken before the key would not show
  // the new record.
  EXPECT_TRUE(CommandEnabled(4, TakeEnableSnapshot()));
  UndoOnce();
  EXPECT_FALSE(CommandEnabled(4, TakeEnableSnapshot()));
}

}  // namespace
