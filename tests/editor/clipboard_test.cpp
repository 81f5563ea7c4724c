// Cut, Copy, Paste and Delete with the system clipboard: the format each code page uses, the
// KOI8-R bytes through DOS 866, the undo steps, and a clipboard that fails or holds no text.
#include "editor/commands/clipboard.h"

#include <string>
#include <vector>

#include "edit_host_fixture.h"
#include "editor/commands/commands.h"
#include "engine/codepages/code_page_tables.h"

namespace {

// Runs the clipboard commands by number (1 cut, 2 copy, 3 paste, 6 delete) against the fixture's
// scripted shell and text control, then checks the document bytes, the selection, the undo store
// and what the clipboard holds. A test fills shell.Clipboard by format, calls Start with a text
// and selection, and sets Editor.CodePageMode afterwards when the mode matters. The shell also
// keeps a log of its calls, so a test can prove which format was asked for or that the clipboard
// was not touched.
class Clipboard : public EditHostFlow {
 protected:
  // Counts the attempts to write the clipboard from the shell's call log, so a write that leaves
  // the same contents behind would still show.
  size_t Puts() { return shell.CallsStartingWith("PutClipboardText").size(); }
};

// The same nine characters in three single-byte code pages: each constant is nine bytes long, so
// one set of offsets fits every mode.
constexpr auto AnsiWord = AnsiBytes("Съешь ещё");
constexpr auto OemWord = OemBytes("Съешь ещё");
constexpr auto Koi8Word = EncodeInCodePage(CodePageKoi8, "Съешь ещё");

TEST_F(Clipboard, CopyUsesPlainTextInAnsiAndOemTextOtherwiseKoi8GoingThrough866) {
  const struct {
    uint8_t Mode;
    std::string Document;
    uint32_t Format;
    std::string OnClipboard;
  } cases[] = {
      {CodePageAnsi, std::string(AnsiWord), CF_TEXT, std::string(AnsiWord)},
      {CodePageOem, std::string(OemWord), CF_OEMTEXT, std::string(OemWord)},
      {CodePageKoi8, std::string(Koi8Word), CF_OEMTEXT, std::string(OemWord)},
  };
  // With a nine-byte word between the brackets the selection is 1 to 10, so copying a bracket too
  // would show in the clipboard text.
  for (const auto& c : cases) {
    Start("<" + c.Document + ">", 1, 1 + int32_t(c.Document.size()));
    Editor.CodePageMode = c.Mode;
    // Emptied for each mode; otherwise a format left by the previous case would break the check
    // that exactly one format was put.
    shell.Clipboard.clear();
    EXPECT_TRUE(RunCommand(2));
    ASSERT_EQ(shell.Clipboard.size(), 1u) << "mode " << int(c.Mode);
    ASSERT_EQ(shell.Clipboard.count(c.Format), 1u) << "mode " << int(c.Mode);
    EXPECT_EQ(shell.Clipboard[c.Format], c.OnClipboard) << "mode " << int(c.Mode);
    EXPECT_EQ(All(), "<" + c.Document + ">") << "copying changes nothing";
    EXPECT_FALSE(text.GetModify());
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

// The KOI8 bytes are put on the clipboard as 866 and turned back on paste, so this catches a
// conversion that is right in one direction but not in the other. The caret moves to 0 first,
// which makes the pasted copy stand in front of the untouched original.
TEST_F(Clipboard, CopyInKoi8AndPasteInKoi8GiveBackTheBytesCopied) {
  const std::string document = "[" + std::string(Koi8Word) + "]";
  Start(document, 1, int32_t(document.size()) - 1);
  Editor.CodePageMode = CodePageKoi8;
  RunCommand(2);
  text.SetSel(0, 0);
  RunCommand(3);
  EXPECT_EQ(All(), std::string(Koi8Word) + document);
}

TEST_F(Clipboard, PasteTakesTheModesFormatAsThePlatformMakesIt) {
  // Plain text on the clipboard; OEM mode asks for OEM text, which the platform makes of it.
  shell.Clipboard[CF_TEXT] = std::string(AnsiWord);
  const struct {
    uint8_t Mode;
    std::string Pasted;
  } cases[] = {
      {CodePageAnsi, std::string(AnsiWord)},
      {CodePageOem, std::string(OemWord)},
      {CodePageKoi8, std::string(Koi8Word)},
  };
  for (const auto& c : cases) {
    Start("ab", 1, 1);
    Editor.CodePageMode = c.Mode;
    RunCommand(3);
    EXPECT_EQ(All(), "a" + c.Pasted + "b") << "mode " << int(c.Mode);
    // The caret ends behind the pasted text with nothing selected: pasted at 1, nine bytes put it
    // at 10.
    EXPECT_EQ(Selection(), (CharRange{1 + int32_t(c.Pasted.size()), 1 + int32_t(c.Pasted.size())}));
  }
  // Totals over all three runs: the ANSI paste asks for format 1 (CF_TEXT) once, the OEM and KOI8
  // pastes ask for format 7 (CF_OEMTEXT) once each.
  EXPECT_EQ(shell.CallsStartingWith("GetClipboardText(1)").size(), 1u);
  EXPECT_EQ(shell.CallsStartingWith("GetClipboardText(7)").size(), 2u);
}

// Another program's Unicode text with characters the page lacks: the platform's plain text has «?»
// in their place. The user is told how many first; Cancel pastes nothing.
TEST_F(Clipboard, APasteOfCharactersThePageLacksSaysHowManyFirst) {
  // The emoji is two UTF-16 units but one character. The plain text below therefore has three
  // question marks for it and α, while the number told to the user in ANSI mode is 2.
  const std::u16string unicode = u"Цена 5 € — \U0001F600 α";
  std::string units;
  // Low byte first, the UTF-16 layout of CF_UNICODETEXT.
  for (char16_t u : unicode) units += {char(u & 0xFF), char(u >> 8)};
  shell.Clipboard[CF_UNICODETEXT] = units;
  shell.Clipboard[CF_TEXT] = std::string(AnsiBytes("Цена 5 € — ?? ?"));
  const struct {
    uint8_t Mode;
    const char* Name;
    size_t Lacking;  // 1251 lacks the emoji and α; 866 also € and —
  } cases[] = {{CodePageAnsi, "ANSI (1251)", 2}, {CodePageOem, "OEM (866)", 4}, {CodePageKoi8, "KOI8 R", 4}};
  for (const auto& c : cases) {
    const std::string question = "MessageBox(TAVO2): Символов из буфера обмена, которых нет в кодировке " +
                                 std::string(c.Name) + ": " + std::to_string(c.Lacking) +
                                 ".\rОни будут вставлены как «?» или как похожие буквы. Вставить текст?";
    Start("ab", 1, 1);
    Editor.CodePageMode = c.Mode;
    shell.Calls.clear();
    shell.MessageBoxAnswers = {IDCANCEL};
    RunCommand(3);
    EXPECT_EQ(shell.CallsStartingWith("MessageBox"), std::vector<std::string>{question}) << c.Name;
    EXPECT_EQ(All(), "ab") << c.Name;
    EXPECT_FALSE(text.GetModify()) << c.Name;

    // The same paste again, now answered with OK: the question must come once more, and the text
    // then goes in. Just the growth is checked, because the bytes differ by mode.
    shell.Calls.clear();
    shell.MessageBoxAnswers = {IDOK};
    RunCommand(3);
    EXPECT_EQ(shell.CallsStartingWith("MessageBox").size(), 1u) << c.Name;
    EXPECT_GT(All().size(), 2u) << c.Name << ": the paste goes in";
  }
  // Text the page holds asks nothing.
  shell.Clipboard[CF_UNICODETEXT] = std::string("O\0K\0", 4);
  // Both formats are replaced together, so that the plain text matches the Unicode text the count
  // is made from.
  shell.Clipboard[CF_TEXT] = "OK";
  Start("", 0, 0);
  shell.Calls.clear();
  RunCommand(3);
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty());
  EXPECT_EQ(All(), "OK");
}

// Replacing "THIS" (5 to 9) is a deletion and an insertion, yet one undo has to bring back the old
// word.
TEST_F(Clipboard, PasteOverASelectionIsOneUndoStep) {
  shell.Clipboard[CF_TEXT] = "new\r\nlines";
  Start("keep THIS keep", 5, 9);
  RunCommand(3);
  EXPECT_EQ(All(), "keep new\r\nlines keep");
  EXPECT_TRUE(text.GetModify());
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  UndoLastChange();
  EXPECT_EQ(All(), "keep THIS keep");
}

// The length 5 is given explicitly so that the zero and "cd" really reach the clipboard. Undo must
// remove the two bytes inserted, not five.
TEST_F(Clipboard, PasteStopsAtTheFirstZeroByte) {
  shell.Clipboard[CF_TEXT] = std::string("ab\0cd", 5);
  Start("", 0, 0);
  RunCommand(3);
  EXPECT_EQ(All(), "ab");
  UndoLastChange();
  EXPECT_EQ(All(), "");
}

// Two separate causes with one outcome: first no text at all, then text that cannot be fetched
// because the clipboard fails. The selection must survive as well, so nothing may be deleted
// before the text is in hand.
TEST_F(Clipboard, WithoutTextOrWhenTheClipboardFailsPasteChangesNothing) {
  Start("text", 1, 3);
  RunCommand(3);  // empty clipboard
  shell.Clipboard[CF_TEXT] = "x";
  shell.ClipboardFails = true;
  RunCommand(3);
  EXPECT_EQ(All(), "text");
  EXPECT_EQ(Selection(), (CharRange{1, 3}));
  EXPECT_FALSE(text.GetModify());
  EXPECT_TRUE(Editor.UndoStore.empty()) << "no undo step for a paste that did not happen";
}

TEST_F(Clipboard, ALargePasteGoesInWholeAndUndoesInOneStep) {
  std::string big;
  for (int i = 0; big.size() < 6u * 1024 * 1024; ++i) big += "line " + std::to_string(i) + "\r\n";
  shell.Clipboard[CF_TEXT] = big;
  Start("head|tail", 4, 5);
  RunCommand(3);
  // "head|tail" is nine bytes and the bar is replaced, which leaves eight around the pasted text.
  EXPECT_EQ(text.GetTextLength(), int32_t(big.size()) + 8);
  EXPECT_EQ(text.GetTextRange({0, 4}), "head");
  EXPECT_EQ(text.GetTextRange({4, 4 + int32_t(big.size())}), big);
  UndoLastChange();
  EXPECT_EQ(All(), "head|tail");
}

TEST_F(Clipboard, APasteBeyondTheLimitIsCutAndItsUndoTakesBackOnlyWhatWentIn) {
  shell.Clipboard[CF_TEXT] = "0123456789";
  // The editor's own limit and the control's are set to the same value, 12.
  Editor.TextLimit = 12;
  text.ExLimitText(12);
  Start("abcdef", 3, 4);  // "d" replaced: room for 7 bytes
  RunCommand(3);
  EXPECT_EQ(All(), "abc0123456ef");
  // Seven of the ten bytes went in, at 3 to 10. An undo that removed ten would also take "ef".
  UndoLastChange();
  EXPECT_EQ(All(), "abcdef");
}

// Both commands are run directly by number, so they have to handle an empty selection themselves;
// an empty string put on the clipboard would wipe "old".
TEST_F(Clipboard, CopyAndCutWithNothingSelectedDoNothing) {
  shell.Clipboard[CF_TEXT] = "old";
  Start("abc", 1, 1);
  RunCommand(2);
  RunCommand(1);
  EXPECT_EQ(Puts(), 0u);
  EXPECT_EQ(shell.Clipboard[CF_TEXT], "old");
  EXPECT_EQ(All(), "abc");
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// The selection 4 to 8 is "two " with its space. These characters are ASCII, so their bytes are
// the same in KOI8 and 866.
TEST_F(Clipboard, CutCopiesThenDeletesAsOneUndoStep) {
  Start("one two three", 4, 8);
  Editor.CodePageMode = CodePageKoi8;
  RunCommand(1);
  EXPECT_EQ(All(), "one three");
  EXPECT_EQ(shell.Clipboard[CF_OEMTEXT], "two ");
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  UndoLastChange();
  EXPECT_EQ(All(), "one two three");
}

// The deletion depends on the clipboard having accepted the text; otherwise the user would lose it
// from both places.
TEST_F(Clipboard, CutKeepsTheSelectionWhenTheClipboardDidNotTakeIt) {
  Start("one two three", 4, 8);
  shell.ClipboardFails = true;
  RunCommand(1);
  EXPECT_EQ(All(), "one two three");
  EXPECT_EQ(Selection(), (CharRange{4, 8}));
  EXPECT_TRUE(Editor.UndoStore.empty());
}

// The range 2 to 6 covers "c", the two bytes of the line break and "d", so a deletion across lines
// is checked too.
TEST_F(Clipboard, DeleteClearsTheSelectionAsOneUndoStepAndLeavesTheClipboardAlone) {
  shell.Clipboard[CF_TEXT] = "untouched";
  Start("abc\r\ndef", 2, 6);
  RunCommand(6);
  EXPECT_EQ(All(), "abef");
  EXPECT_EQ(Selection(), (CharRange{2, 2}));
  EXPECT_EQ(shell.Clipboard[CF_TEXT], "untouched");
  UndoLastChange();
  EXPECT_EQ(All(), "abc\r\ndef");
}

// The commands still do their work in this mode: the paste over "a" gives "xbc", and cutting 0 to
// 2 leaves "c" with "xb" on the clipboard. Just the editor's undo store stays empty.
TEST_F(Clipboard, WithSingleStepUndoNothingIsRecorded) {
  Editor.MultiLevelUndo = false;
  shell.Clipboard[CF_TEXT] = "x";
  Start("abc", 0, 1);
  RunCommand(3);
  text.SetSel(0, 2);
  RunCommand(1);
  EXPECT_EQ(All(), "c");
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_EQ(shell.Clipboard[CF_TEXT], "xb");
}

}  // namespace
