// Find and replace on the portable text control: the dialog's opening state and what "Ok" and
// "All" take from it, forward and backward searches, F3, the replace question, the history and
// the undo of a whole replace run.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/search/find.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

// Runs the find and replace commands on an in-memory text control, with a scripted shell answering
// the dialogs. A test loads bytes and a selection with Start, queues what the user will enter with
// NextDialog, runs a command by its number, and then checks the selection, the text, Search and
// the calls the shell recorded. The queue must be filled before the command, because the dialog is
// answered while the command runs. Editor and Search are globals that carry the last pattern and
// options from one command to the next, so SetUp and TearDown reset both.
class Find : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    ResetSearchState();
  }
  void TearDown() override {
    // These pointers aim at members of the fixture, which die with it; left in place, the global
    // Editor would keep pointing at dead objects.
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
    ResetSearchState();
  }

  // Loading must not count as an edit, so the control's own undo buffer and modify flag are
  // cleared after it. Search and Editor.UndoStore are left alone; a test that calls this
  // repeatedly and needs them fresh resets them itself.
  void Start(const std::string& bytes, int32_t start = 0, int32_t end = 0) {
    text.SetText(bytes);
    text.EmptyUndoBuffer();
    text.SetModify(false);
    text.SetSel(start, end);
  }
  std::string All() { return text.GetTextRange({0, -1}); }
  CharRange Selection() { return text.ExGetSel(); }

  // The user of the next dialog: types the pattern (and replacement), sets the options and
  // leaves with "Ok" or "All".
  struct Entry {
    // The defaults make NextDialog({"cat"}) a plain text search left with "Ok"; Options can change
    // any other dialog field.
    Entry(std::string pattern, std::string replacement = {}, bool hex = false, bool all = false,
          std::function<void(FindDialogParams&)> options = {})
        : Pattern(std::move(pattern)), Replacement(std::move(replacement)), Hex(hex), All(all),
          Options(std::move(options)) {}
    std::string Pattern;
    std::string Replacement;
    bool Hex;
    bool All;
    std::function<void(FindDialogParams&)> Options;
  };
  void NextDialog(Entry entry) {
    // The entry is captured by value because the function runs later, inside the command, when the
    // argument of NextDialog is gone.
    shell.FindDialogUsers.push_back([entry](FindDialogParams& p) {
      // Options run first, so the entry's own pattern, Hex and All win over anything they set in
      // those fields.
      if (entry.Options) entry.Options(p);
      p.HexEntry = entry.Hex;
      if (entry.Hex) {
        p.HexPattern = entry.Pattern;
        p.HexReplace = entry.Replacement;
      } else {
        p.PatternText = entry.Pattern;
        p.ReplaceField = entry.Replacement;
      }
      p.AllPressed = entry.All;
      // An entry the dialog would refuse, such as an empty pattern, ends as Cancel, because there
      // is no user here to correct it.
      return FindDialogCanClose(p) ? FindDialogOk : FindDialogCancel;
    });
  }
  void CancelNextDialog() {
    shell.FindDialogUsers.push_back([](FindDialogParams&) { return FindDialogCancel; });
  }
  void Find13() { FindReplaceCommand(13); }
  void Replace14() { FindReplaceCommand(14); }
  void F3() { FindAgainCommand(28); }
  size_t DialogsOpened() const { return shell.CallsStartingWith("FindDialog").size(); }
  std::string History(int k) { return ReadSettingString(FindHistorySetting(k), 97); }

  // A text control that can be told it has no room for a new whole text.
  struct Model : TextModel {
    // The text model asks this before taking a whole new text; answering no imitates a lack of
    // memory without using any.
    bool HasRoomFor(std::string_view, uint8_t, bool) override { return !NoRoom; }
    bool NoRoom = false;
  };
  Model text;
  MemorySettingsStore settings;
  ScriptedShell shell;
};

std::function<void(FindDialogParams&)> Backward() {
  return [](FindDialogParams& p) { p.SearchBackward = true; };
}

// ---- Forward -----------------------------------------------------------------------------

TEST_F(Find, ForwardFindThenF3FindsEachOccurrenceThenOpensTheDialog) {
  // The matches start at 0, 8 and 17, which are the selections expected below.
  Start("cat dog cat bird cat", 0, 0);
  NextDialog({"cat"});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{0, 3}));
  F3();
  EXPECT_EQ(Selection(), (CharRange{8, 11}));
  F3();
  EXPECT_EQ(Selection(), (CharRange{17, 20}));
  EXPECT_EQ(DialogsOpened(), 1u);
  CancelNextDialog();
  F3();  // after the last one: nothing found, the Find dialog opens again
  EXPECT_EQ(DialogsOpened(), 2u);
  EXPECT_EQ(Selection(), (CharRange{17, 20})) << "nothing found leaves the selection";
  // -1 records that the last search found nothing. A later backward search reads the same value as
  // the end of the text, which a test further down depends on.
  EXPECT_EQ(Search.SearchPosition, -1);
  EXPECT_FALSE(shell.FindDialogOpenings.back().ReplaceMode);
}

TEST_F(Find, ScopeDecidesWhereTheFirstSearchStarts) {
  // The caret at 4 is inside the second "ab" (3 to 5), so that match is already passed and the
  // next one starts at 6.
  Start("ab ab ab", 4, 4);
  NextDialog({"ab"});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{6, 8})) << "from the selection start";
  text.SetSel(4, 4);
  NextDialog({"ab", "", false, false, [](FindDialogParams& p) { p.EntireScope = true; }});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{0, 2})) << "from the start of the text";
}

TEST_F(Find, F3ContinuesFromAMovedCaretUnlessTheScopeIsEntire) {
  // The matches start at 0, 3, 6 and 9. From a caret at 7 the next is 9; with the entire scope F3
  // goes on from the match at 0 and takes 3.
  Start("x1 x2 x3 x4", 0, 0);
  NextDialog({"x"});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{0, 1}));
  text.SetSel(7, 7);
  F3();
  EXPECT_EQ(Selection(), (CharRange{9, 10})) << "the caret moved forward: the search continues there";

  text.SetSel(0, 0);
  NextDialog({"x", "", false, false, [](FindDialogParams& p) { p.EntireScope = true; }});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{0, 1}));
  text.SetSel(7, 7);
  F3();
  EXPECT_EQ(Selection(), (CharRange{3, 4})) << "with the entire scope the caret does not count";
}

TEST_F(Find, WholeWordAndCase) {
  Start("Cart cart CAT cat", 0, 0);
  NextDialog({"cat", "", false, false, [](FindDialogParams& p) { p.WholeWord = true; }});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{10, 13})) << "CAT: a whole word, case ignored";
  F3();
  EXPECT_EQ(Selection(), (CharRange{14, 17}));

  text.SetSel(0, 0);
  // The options of the last search stay in Search and come back in the next dialog, so whole word
  // has to be switched off here or "Car" would not match inside "Cart".
  NextDialog({"Car", "", false, false, [](FindDialogParams& p) {
                p.WholeWord = false;
                p.MatchCase = true;
              }});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{0, 3}));
  CancelNextDialog();
  F3();
  EXPECT_EQ(Selection(), (CharRange{0, 3})) << "«car» of «cart» differs in case";
}

// ---- Backward ----------------------------------------------------------------------------

TEST_F(Find, BackwardFindsTheThirdThenTheSecondThenTheFirst) {
  // The text is 28 characters long, so the caret is at its very end and the matches at 18, 9 and 0
  // all lie before it.
  Start("word one word two word three", 28, 28);
  NextDialog({"word", "", false, false, Backward()});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{18, 22}));
  F3();
  EXPECT_EQ(Selection(), (CharRange{9, 13}));
  F3();
  EXPECT_EQ(Selection(), (CharRange{0, 4}));
  CancelNextDialog();
  F3();
  EXPECT_EQ(DialogsOpened(), 2u) << "nothing before the first: the dialog opens";
}

TEST_F(Find, BackwardNeverStartsBeyondTheSelectionStart) {
  // The matches are at 0, 3, 6 and 9 and the text ends at 11. The limit is the smaller of 11 and
  // 5, and the match from 3 to 5 ends exactly on it, which still counts.
  Start("ab ab ab ab", 5, 5);
  NextDialog({"ab", "", false, false, [](FindDialogParams& p) {
                p.SearchBackward = true;
                p.EntireScope = true;
              }});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{3, 5})) << "the limit is the lower of the text end and the selection start";
}

TEST_F(Find, BackwardAfterNothingFoundSearchesFromTheEndOfTheText) {
  Start("ab xx ab", 1, 1);
  NextDialog({"ab", "", false, false, Backward()});
  Find13();
  EXPECT_EQ(Search.SearchPosition, -1) << "nothing lies wholly before 1";
  CancelNextDialog();
  F3();  // the finder reads the limit -1 as the end of the text
  EXPECT_EQ(Selection(), (CharRange{6, 8})) << "the last match of the text, not the first";
}

// The narrowing forward searches give the last match that ends at the limit or before, for any
// pattern that does not overlap itself, at any limit.
TEST_F(Find, BackwardNarrowingFindsTheLastMatchBeforeTheLimit) {
  // The seed is fixed and the numbers are reduced with %, not with a library distribution, so a
  // failing round comes back the same on every run and platform.
  std::mt19937 random(20241222);
  // None of these can overlap itself, and the result is promised just for such patterns, so "aa"
  // or "aba" does not belong here. The body has no letter c, so "abc" is never there and its
  // rounds check the answer for nothing found.
  const std::string patterns[] = {"ab", "abc", "a", "xay", "ba"};
  for (int round = 0; round < 300; ++round) {
    std::string body;
    size_t length = 1 + random() % 120;
    for (size_t i = 0; i < length; ++i) body += "abxy "[random() % 5];
    const std::string& pattern = patterns[random() % std::size(patterns)];
    // The added 1 lets the limit reach both ends: 0, before which nothing fits, and the length of
    // the text.
    int32_t limit = int32_t(random() % (body.size() + 1));
    Start(body, limit, limit);
    ResetSearchState();
    // The search state is filled in directly and FindNext called without a dialog, so the limit is
    // exactly the one drawn above.
    Search.SearchPattern = pattern;
    Search.MatchCase = true;
    Search.SearchBackward = true;
    Search.SearchPosition = limit;
    bool found = FindNext();
    int32_t expected = -1;
    // The plain scan that gives the right answer: a match has to end at the limit or before, and a
    // later one overwrites an earlier one. For "ab ab" with limit 4 the match at 3 would end at 5,
    // so 0 is expected.
    for (int32_t at = 0; at + int32_t(pattern.size()) <= limit; ++at)
      if (body.compare(size_t(at), pattern.size(), pattern) == 0) expected = at;
    ASSERT_EQ(found, expected >= 0) << body << " / " << pattern << " / " << limit;
    ASSERT_EQ(Search.SearchPosition, expected) << "«" << body << "» «" << pattern << "» limit " << limit;
    if (found) {
      ASSERT_EQ(Selection(), (CharRange{expected, expected + int32_t(pattern.size())}));
    }
  }
}

// ---- Patterns ----------------------------------------------------------------------------

TEST_F(Find, ATypedWordFindsItsBytesInAnOemDocument) {
  Editor.CodePageMode = CodePageOem;
  constexpr auto document = OemBytes("Дата: Привет, мир");
  Start(std::string(document.View()), 0, 0);
  constexpr auto typed = AnsiBytes("Привет");
  // The dialog's text is 1251 while the document is 866: «П» is CF in the first and 8F in the
  // second. The match is found only if the pattern is converted before the search.
  NextDialog({std::string(typed.View())});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{6, 12}));
  EXPECT_EQ(History(0), std::string(typed.View())) << "the history keeps the text as typed";
}

TEST_F(Find, AHexadecimalPatternIsSearchedAsItIsAndNotRemembered) {
  Editor.CodePageMode = CodePageOem;
  Start("x\xC8\xE0y \x8F\xE0", 0, 0);
  NextDialog({"8FE0", "", true});
  Find13();
  EXPECT_EQ(Selection(), (CharRange{5, 7}));
  EXPECT_EQ(History(0), "") << "hexadecimal patterns are not part of the history";
  text.SetSel(0, 0);
  NextDialog({"00E0", "", true});
  Find13();
  EXPECT_EQ(Search.SearchPattern, "") << "a first byte 00 ends the pattern";
  EXPECT_EQ(Selection(), (CharRange{0, 0})) << "and finds nothing";
}

TEST_F(Find, AnEmptyEntryDoesNotCloseTheDialog) {
  FindDialogParams p;
  EXPECT_FALSE(FindDialogCanClose(p));
  p.PatternText = "a";
  EXPECT_TRUE(FindDialogCanClose(p));
  p.HexEntry = true;
  EXPECT_FALSE(FindDialogCanClose(p)) << "hexadecimal entry looks at its own field";
  p.HexPattern = "41";
  EXPECT_TRUE(FindDialogCanClose(p));
}

TEST_F(Find, LongEntriesAreCutToTheBuffers) {
  Start("", 0, 0);
  Search.ReplaceMode = true;
  FindDialogParams p;
  p.ReplaceMode = true;
  p.PatternText = std::string(50, 'p');
  p.ReplaceField = std::string(50, 'r');
  // Accepted directly, without a command, so the lengths below come from this step alone: 35 for
  // the pattern and 32 for the replacement out of 50 typed.
  AcceptFindDialog(p);
  EXPECT_EQ(Search.SearchPattern, std::string(35, 'p'));
  EXPECT_EQ(Search.ReplaceText, std::string(32, 'r'));
  EXPECT_EQ(History(0), std::string(50, 'p')) << "the history keeps the text as typed";
}

// ---- The dialog's opening state and the history --------------------------------------------

TEST_F(Find, TheListIsTheHistoryThenTheFileManagersThenTheWordAtTheCaretOnTop) {
  // Keys 2 to 4 are missing on purpose, as are 1 and 2 in the file manager's list: a gap must not
  // end the reading.
  WriteSettingString("0", "newest");
  WriteSettingString("1", "older");
  WriteSettingString("5", "after a gap");
  shell.ProfileStrings["Wincmd.INI|SearchText|0"] = "tc first";
  shell.ProfileStrings["Wincmd.INI|SearchText|3"] = "tc later";
  // Position 8 is inside "beta" (6 to 10), so the whole word is offered although the caret is in
  // its middle.
  Start("alpha beta gamma", 8, 8);
  Find13();
  ASSERT_EQ(shell.FindDialogOpenings.size(), 1u);
  const FindDialogParams& opened = shell.FindDialogOpenings[0];
  const std::vector<std::string> expected = {"beta", "newest", "older", "after a gap", "tc first", "tc later"};
  EXPECT_EQ(opened.History, expected);
  EXPECT_EQ(opened.PatternText, "beta");
  EXPECT_FALSE(opened.HexEntry);
}

TEST_F(Find, TheWordAtTheCaretIsReadableAndCutTo32) {
  Editor.CodePageMode = CodePageKoi8;
  constexpr auto koi8 = EncodeInCodePage(CodePageKoi8, "слово ещё");
  Start(std::string(koi8.View()), 1, 1);
  Find13();
  // The document holds KOI8-R bytes, but the dialog's fields are 1251, so the word has to be
  // converted on its way out, the reverse of what happens to a typed pattern.
  EXPECT_EQ(shell.FindDialogOpenings.back().PatternText, std::string(AnsiBytes("слово").View()));

  Editor.CodePageMode = CodePageAnsi;
  Start(std::string(40, 'w') + " end", 3, 3);
  Find13();
  EXPECT_EQ(shell.FindDialogOpenings.back().PatternText, std::string(32, 'w'));
  Start("   ", 1, 1);
  Find13();
  EXPECT_EQ(shell.FindDialogOpenings.back().PatternText, "") << "nothing but blanks offers nothing";
}

TEST_F(Find, CancelChangesNothing) {
  Start("abc", 0, 0);
  // Set before the dialog opens and cleared by its user, so the check would fail if fields were
  // copied back on Cancel.
  Search.WholeWord = true;
  shell.FindDialogUsers.push_back([](FindDialogParams& p) {
    p.WholeWord = false;
    p.PatternText = "zzz";
    return FindDialogCancel;
  });
  Find13();
  EXPECT_TRUE(Search.WholeWord);
  EXPECT_EQ(Search.SearchPattern, "");
  EXPECT_TRUE(settings.Values.empty()) << "nothing written to the history";
}

TEST_F(Find, TypingTheFifthEntryMovesItToTheTop) {
  const char* entries[] = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};
  for (int k = 0; k < 10; ++k) WriteSettingString(std::to_string(k), entries[k]);
  Start("e4", 0, 0);
  // Entries 0 to 3 move down by one to fill the place "e4" leaves, and 5 to 9 stay put, so the
  // list neither grows nor holds a duplicate. The unknown "new" then moves all ten, and "e9" drops
  // off the end.
  NextDialog({"e4"});
  Find13();
  const char* after[] = {"e4", "e0", "e1", "e2", "e3", "e5", "e6", "e7", "e8", "e9"};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(History(k), after[k]) << k;
  NextDialog({"new"});
  Find13();
  EXPECT_EQ(History(0), "new");
  EXPECT_EQ(History(9), "e8") << "the oldest fell out";
}

// ---- Replace -----------------------------------------------------------------------------

TEST_F(Find, TheReplaceQuestionAnsweredYesNoAllAndCancel) {
  Start("a1 a2 a3 a4 a5 a6", 0, 0);
  // "All" in the dialog with the question on: Да, Нет, Отменить stops with the match selected.
  shell.ReplaceAnswers = {ReplaceAnswerYes, ReplaceAnswerNo, ReplaceAnswerCancel};
  NextDialog({"a", "BB", false, true});
  Replace14();
  EXPECT_EQ(All(), "BB1 a2 a3 a4 a5 a6");
  // The first answer made the text one byte longer, so "a3" has moved from 6 to 7.
  EXPECT_EQ(Selection(), (CharRange{7, 8})) << "the cancelled match stays selected";
  EXPECT_FALSE(Search.ReplaceAll);
  // F3 after "Отменить" asks about the same match again; "Все" replaces the rest without asking.
  shell.ReplaceAnswers = {ReplaceAnswerAll};
  F3();
  EXPECT_EQ(All(), "BB1 a2 BB3 BB4 BB5 BB6");
  // Three questions came from the first run and one from F3; the matches in a4, a5 and a6 were
  // replaced without any.
  EXPECT_EQ(shell.CallsStartingWith("ReplaceQuestion").size(), 4u);
  EXPECT_FALSE(Search.PromptOnReplace);
  Replace14();  // the next dialog shows the Prompt box cleared
  EXPECT_FALSE(shell.FindDialogOpenings.back().PromptOnReplace);
}

TEST_F(Find, EscapeInTheQuestionSkipsTheMatch) {
  Start("x x x", 0, 0);
  // No queued answers: the question is closed as with Escape, every match skipped.
  NextDialog({"x", "y", false, true});
  Replace14();
  EXPECT_EQ(All(), "x x x");
  EXPECT_EQ(shell.CallsStartingWith("ReplaceQuestion").size(), 3u);
}

TEST_F(Find, TheSelectionStaysVisibleWhileTheQuestionIsShown) {
  Start("one", 0, 0);
  std::vector<bool> hidden;
  // The hook runs while the question is open, the one moment when the selection's visibility can
  // be seen from a test.
  shell.WhileReplaceQuestion = [&] { hidden.push_back(text.SelectionHidden()); };
  shell.ReplaceAnswers = {ReplaceAnswerYes};
  NextDialog({"one", "two"});
  Replace14();
  EXPECT_EQ(hidden, std::vector<bool>{false});
  EXPECT_TRUE(text.SelectionHidden()) << "hidden again afterwards";
  EXPECT_EQ(All(), "two");
}

TEST_F(Find, OkReplacesOneAndF3TheNextOneAfterAllF3ReplacesEveryFurtherMatch) {
  Start("k k k k", 0, 0);
  NextDialog({"k", "mm", false, false, [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), "mm k k k");
  F3();
  EXPECT_EQ(All(), "mm mm k k");

  Start("k k k k", 0, 0);
  NextDialog({"k", "n", false, true, [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), "n n n n");
  // The new matches are added after the run has finished. F3 then replaces both at once, which
  // shows that "All" is remembered along with the pattern and not used up by the first run.
  text.SetSel(text.GetTextLength(), text.GetTextLength());
  text.ReplaceSel(false, " k k");
  text.SetSel(0, 0);
  F3();
  EXPECT_EQ(All(), "n n n n n n") << "after All, F3 replaces all further matches";
}

TEST_F(Find, ReplaceAllAndOneUndoRestoreTheWholeText) {
  const std::string original = "the cat and the cat and the cat";
  Start(original, 0, 0);
  NextDialog({"cat", "dog", false, true, [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), "the dog and the dog and the dog");
  // The three replacements share one snapshot, so a single undo brings back the whole text; a
  // snapshot for each match would leave records in the store.
  UndoCommand(4);
  EXPECT_EQ(All(), original);
  EXPECT_TRUE(Editor.UndoStore.empty()) << "the whole run was one step";
}

// A replace run that changes nothing leaves no step to take back: nothing found, every match
// skipped, or the replaced text refused for memory. Ctrl+Z then undoes the edit before it.
TEST_F(Find, AReplaceRunThatChangesNothingLeavesNoUndoStep) {
  const auto options = [](bool prompt) {
    return [prompt](FindDialogParams& p) {
      p.PromptOnReplace = prompt;
      // The caret ends up behind both matches, so a search from it would find nothing, and the
      // skipped and refused cases would shrink to the first one.
      p.EntireScope = true;
    };
  };
  struct Case {
    const char* what;
    bool prompt;
    bool room;
  };
  for (const Case& c : {Case{"nothing found", false, true}, Case{"every match skipped", true, true},
                        Case{"refused for memory", false, false}}) {
    ResetSearchState();
    ClearUndoStore();
    Start("cat cat", 7, 7);
    // Imitates typing one character: the snapshot comes before the change, and this is the record
    // that Ctrl+Z has to find on top after the run.
    TakeUndoSnapshot(TypedChar, 1);
    text.ReplaceSel(false, "!");
    const size_t records = Editor.UndoStore.size();
    text.NoRoom = !c.room;
    // One operand is a std::string, so the letters are compared and not the addresses of two
    // literals. In the skipped case no answers are queued, which closes each question as Escape
    // does.
    NextDialog({std::string(c.what == std::string("nothing found") ? "dog" : "cat"), "cow", false, true, options(c.prompt)});
    Replace14();
    // The shortage is lifted at once, so that it touches the replace run alone and not the undo
    // that follows.
    text.NoRoom = false;
    EXPECT_EQ(All(), "cat cat!") << c.what;
    EXPECT_EQ(Editor.UndoStore.size(), records) << c.what;
    UndoCommand(4);
    EXPECT_EQ(All(), "cat cat") << c.what << ": Ctrl+Z takes back the letter typed before";
  }
}

TEST_F(Find, ReplacementTextIsConvertedToTheDocumentsCodePage) {
  Editor.CodePageMode = CodePageOem;
  Start(std::string(OemBytes("дом и дом").View()), 0, 0);
  NextDialog({std::string(AnsiBytes("дом").View()), std::string(AnsiBytes("сад").View()), false, true,
              [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), std::string(OemBytes("сад и сад").View()));
}

TEST_F(Find, HexadecimalReplacementReplacesBytes) {
  // The literals are split because a hexadecimal escape takes every hex digit after it: "\x01b"
  // would be one character, not the byte 01 and the letter b.
  Start(
      "a\x01"
      "b a\x01"
      "b",
      0, 0);
  NextDialog({"01", "2D2D", true, true, [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), "a--b a--b");
}

TEST_F(Find, BackwardReplaceAllEndsAtTheStart) {
  Start("aa aa aa", 8, 8);
  // The replacement contains the pattern, so the next search has to end at the start of the match
  // just replaced. After the match at 6 the limit is 6, which leaves the new "aaa" outside.
  NextDialog({"aa", "aaa", false, true, [](FindDialogParams& p) {
                p.SearchBackward = true;
                p.PromptOnReplace = false;
              }});
  Replace14();
  EXPECT_EQ(All(), "aaa aaa aaa") << "a replacement holding the pattern is not searched again";
}

TEST_F(Find, ForwardReplaceAllGoesOnAfterEachReplacement) {
  Start("ab ab ab", 0, 0);
  // After the match at 0 the text there is "abab", and the search has to go on from 4. Going on
  // from 0 or 2 would find the pattern in its own replacement and never finish.
  NextDialog({"ab", "abab", false, true, [](FindDialogParams& p) { p.PromptOnReplace = false; }});
  Replace14();
  EXPECT_EQ(All(), "abab abab abab");
}

// Replace-all at once gives what replacing match by match in the text control gives (the
// question answered «Да» at each): random texts of letters in both cases, digits and spaces, in
// each mode, forward and backward, whole words and case, from the caret or over the whole text,
// replacements that hold the pattern or are empty.
TEST_F(Find, ReplaceAllAtOnceGivesWhatMatchByMatchGives) {
  uint32_t seed = 2027;
  // A small generator of its own, with a fixed seed, makes the rounds repeatable. The unsigned
  // product wraps by definition, and the shift drops the low bits, which repeat after a short
  // cycle and would spoil the choices made with % 2.
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // The draws below use 8, 5 and 5 as the sizes of these arrays, so an added element needs its
  // number changed too. The two Cyrillic letters are fixed 1251 bytes and stand for other
  // characters in the other modes, which tests case and word rules there.
  const std::string pieces[] = {"a", "A", "b", " ", "ab", "1", std::string(AnsiBytes("я")), std::string(AnsiBytes("Я"))};
  const std::string patterns[] = {"a", "ab", "AB", "a a", std::string(AnsiBytes("я"))};
  const std::string replacements[] = {"", "x", "ab", "aab", " "};
  for (int round = 0; round < 400; ++round) {
    std::string start;
    const size_t length = 5 + next() % 40;
    while (start.size() < length) start += pieces[next() % 8];
    const std::string pattern = patterns[next() % 5], replacement = replacements[next() % 5];
    const bool backward = next() % 2, whole = next() % 2, matchCase = next() % 2, entire = next() % 2;
    const uint8_t mode = uint8_t(next() % 3);
    const int32_t caret = int32_t(next() % (start.size() + 1));
    auto options = [=](bool prompt) {
      return [=](FindDialogParams& p) {
        p.SearchBackward = backward;
        p.WholeWord = whole;
        p.MatchCase = matchCase;
        p.EntireScope = entire;
        p.PromptOnReplace = prompt;
      };
    };
    // Match by match, the question answered «Да» each time.
    ResetSearchState();
    Editor.CodePageMode = mode;
    text.SetCodePage(mode);
    Start(start, caret, caret);
    NextDialog({pattern, replacement, false, true, options(true)});
    // Far more answers than a text of at most 45 bytes can need. If they ran out, the remaining
    // matches would be skipped as with Escape and the two results would differ for no real reason.
    shell.ReplaceAnswers.assign(1000, ReplaceAnswerYes);
    Replace14();
    const std::string oneByOne = All();
    const CharRange oneByOneCaret = Selection();
    // At once.
    ResetSearchState();
    // The same text and caret as in the first pass, so the prompt setting is the one difference
    // between the two runs.
    Start(start, caret, caret);
    NextDialog({pattern, replacement, false, true, options(false)});
    Replace14();
    ASSERT_EQ(All(), oneByOne) << "round " << round << ": «" << start << "» «" << pattern << "» → «" << replacement
                               << "» backward " << backward << " whole " << whole << " case " << matchCase
                               << " entire " << entire << " mode " << int(mode) << " caret " << caret;
    // The caret is compared where the text changed; a round that leaves the text as it was makes
    // no claim about the selection.
    if (oneByOne != start) {
      EXPECT_EQ(Selection(), oneByOneCaret) << "round " << round;
    }
  }
  Editor.CodePageMode = CodePageAnsi;
}

TEST(FindDialog, CaptionAndTheFieldsTheHexButtonEnables) {
  EXPECT_STREQ(FindDialogCaption(true), "Replace...");
  EXPECT_STREQ(FindDialogCaption(false), "Find...");
  // Pattern, replacement, hexadecimal pattern, hexadecimal replacement, focus on a hex field.
  EXPECT_EQ(FindEntryState(false, false), (FindEntryControls{true, false, false, false, false}));
  EXPECT_EQ(FindEntryState(false, true), (FindEntryControls{false, false, true, false, true}));
  EXPECT_EQ(FindEntryState(true, false), (FindEntryControls{true, true, false, false, false}));
  EXPECT_EQ(FindEntryState(true, true), (FindEntryControls{false, false, true, true, true}));
}

TEST_F(Find, FindAgainWithoutAPatternOpensTheDialog) {
  // SetUp has emptied the pattern, so F3 has nothing to repeat and must ask for one.
  Start("abc", 0, 0);
  F3();
  EXPECT_EQ(DialogsOpened(), 1u);
}

}  // namespace
