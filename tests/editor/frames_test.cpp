// The two conversion frames on the portable text control, through the commands that run them:
// the selection frame (one undo step, untracked changes), the block frame (an undo step, the view
// kept still, whole-text conversions switching the mode), the from-to dialog and the two-key
// command.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/convert/convert_dialog.h"
#include "editor/convert/frames.h"
#include "editor/state/settings.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"
#include "text_flow_fixture.h"

namespace {

// Makes an owning string, so runs of bytes from different code pages can be joined with + into one
// expected text.
std::string S(BytesView bytes) { return std::string(bytes); }

// Adds shorthands to the text fixture. Selections and carets are byte offsets into the control's
// text, and commands are run by their numbers, as the menu or a key would send them.
class Frames : public TextFlow {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it. The test is marked as
  // failed, but its later lines still run.
  void Run(uint16_t command) { ASSERT_TRUE(RunCommand(command)) << command; }
  size_t Records() const { return Editor.UndoStore.size(); }
  // Needs a non-empty store, because back() on an empty one is undefined. Tests therefore assert
  // the number of records with ASSERT_EQ before they call it.
  const UndoRecord& Newest() const { return Editor.UndoStore.back(); }
  // Counts the format calls the control received. Tests use it to tell a conversion that applied
  // the font again from one that left it alone.
  size_t FontApplications() const { return text.FormatCalls().size(); }
};

// ---- The selection frame ----------------------------------------------------------------------

TEST_F(Frames, ASelectionConversionRewritesTheSelectionAsOneUndoStep) {
  // The selection 0..5 is «ёжик,», one byte per character in 1251. The comma passes through, Ґ and
  // the letters after it lie outside, and the caret lands at 0 + 5.
  Start(S(AnsiBytes("ёжик, Ґанок & don't")), 0, 5);
  Run(501);  // upper case
  EXPECT_EQ(All(), S(AnsiBytes("ЁЖИК, Ґанок & don't")));
  EXPECT_EQ(Selection(), (CharRange{5, 5})) << "the caret ends after the new text";
  EXPECT_TRUE(Editor.UntrackedChanges);
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, ReplacedBlock);
  EXPECT_TRUE(text.GetModify());
  EXPECT_TRUE(DocumentChanged());
}

TEST_F(Frames, WithNothingSelectedOnlyTheUntrackedFlagChanges) {
  // 504 and 507 are not in the list because they also switch the mode with nothing selected, and
  // neither are 510 and 511, which then take the whole text.
  for (uint16_t command : {501, 502, 503, 505, 506, 508, 509, 512, 513, 514, 515, 516, 517, 518}) {
    SCOPED_TRACE(command);
    Start("Some TEXT <b>here</b> i", 3, 3);
    // The previous command left the flag set, so without this reset a command that forgot to set
    // it would still pass.
    Editor.UntrackedChanges = false;
    Run(command);
    EXPECT_EQ(All(), "Some TEXT <b>here</b> i");
    EXPECT_FALSE(text.GetModify());
    EXPECT_TRUE(Editor.UntrackedChanges);
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(Frames, EachSelectionCommandRunsItsCode) {
  struct Case {
    uint16_t command;
    std::string before, after;
  };
  // 509 raises a letter that follows a non-letter, so the T after the apostrophe and the n after
  // the dash both become capitals. 512 puts a space for a tag, 513 puts the address and a space
  // for a link, while 518 lets <b> vanish, so «a» and «bold» join.
  const Case cases[] = {
      {502, S(AnsiBytes("ЁЖИК DON'T")), S(AnsiBytes("ёжик don't"))},
      {503, S(AnsiBytes("Ёжик")), S(AnsiBytes("ёЖИК"))},
      {509, "don't STOP-now", "Don'T Stop-Now"},
      {504, "Ghbdtn? ,e", S(AnsiBytes("Привет, бу"))},
      {505, S(AnsiBytes("Руддщ")), "Hello"},
      {506, S(AnsiBytes("Ghbdtn Руддщ")), S(AnsiBytes("Привет Hello"))},
      {507, "s]", S(AnsiBytes("ії"))},
      {514, S(AnsiBytes("ыі")), S(AnsiBytes("іы"))},
      {515, S(AnsiBytes("іІ")), S(AnsiBytes("iІ"))},
      {512, "a<b>bold</b>c", "a bold c"},
      {513, "<a href=\"page2.htm\" target=x>site</a>", "page2.htm site "},
      {518, "<p>a<b>bold</b>c&nbsp;&laquo;<!-- x --></p><script>y</script>",
       " abold"
       "c\xA0\xAB "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Start(c.before, 0, int32_t(c.before.size()));
    Run(c.command);
    EXPECT_EQ(All(), c.after);
  }
}

// The menu's cleanups keep what they cannot read as markup or as an escape: a "<" that begins no
// tag, a ">" inside a quoted value or a comment, an entity that an entity decodes to, a «\'»
// without its two digits.
TEST_F(Frames, TheCleanupsKeepTheTextTheyCannotRead) {
  struct Case {
    uint16_t command;
    std::string before, after;
  };
  // Entities are decoded in one pass: "&amp;lt;" gives "&lt;" and stops there. A second pass would
  // make "<b>" out of text that was only showing a tag. In "2<3" the "<" is followed by a digit,
  // so it stays.
  const Case cases[] = {
      {512, "if x<y then z", "if x<y then z"},
      {512, "<p title=\"a>b\">x<!-- c > d -->y", " x y"},
      {512, "&amp;lt;b&amp;gt;", "&lt;b&gt;"},
      {513, "<!-- a > b --><a title=\">\" href=\"x.htm\">y</a> 2<3", " x.htm y  2<3"},
      {35, "\\'zz \\'e0", "\\'zz " + S(AnsiBytes("а"))},
  };
  for (const Case& c : cases) {
    // Several cases share command 512, so the trace shows the text and not the number.
    SCOPED_TRACE(c.before);
    Start(c.before, 0, int32_t(c.before.size()));
    Run(c.command);
    EXPECT_EQ(All(), c.after);
  }
}

// The visible text of the page, its characters in the bytes of the mode: № and the no-break
// space in each mode's own bytes, « where the mode has it.
TEST_F(Frames, TheVisibleTextOfAPageIsInTheModesBytes) {
  // &#1046; is U+0416, the letter Ж: 0xC6 in 1251, 0x86 in 866 and 0xF6 in KOI8-R. An entity whose
  // character has no byte in the mode stays spelled out, so nothing is lost or turned into a
  // question mark.
  const std::string page = "<b>&numero;</b>&nbsp;&laquo;&#1046;";
  const struct {
    uint8_t mode;
    std::string after;
  } cases[] = {
      {CodePageAnsi, "\xB9\xA0\xAB\xC6"},
      {CodePageOem, "\xFC\xFF&laquo;\x86"},
      {CodePageKoi8, "&numero;\x9A&laquo;\xF6"},  // KOI8-R has neither № nor «
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Start(page, 0, int32_t(page.size()));
    Editor.CodePageMode = c.mode;
    Run(518);
    EXPECT_EQ(All(), c.after);
    EXPECT_EQ(Editor.CodePageMode, c.mode);
  }
}

TEST_F(Frames, Koi8LetterRetypingConvertsOnlyTheLetterRange) {
  // KOI8-R «Ёлка» read as Windows-1251 bytes: Ё is 0xB3, the letters 0xC0-0xFF.
  const std::string koi8 = S(EncodeInCodePage(CodePageKoi8, "Ёлка"));
  // The selection is the four letters plus both brackets, 0..6. The brackets and 0xB3 lie below
  // 0xC0, so they come through unchanged while the other three letters are converted.
  Start("[" + koi8 + "]", 0, int32_t(koi8.size()) + 2);
  Run(508);
  EXPECT_EQ(All(), "[" + std::string(1, '\xB3') + S(AnsiBytes("лка")) + "]");
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
}

TEST_F(Frames, LayoutRetypingSwitchesLayoutAndModeEvenWithNothingSelected) {
  // A caret without a selection: the text must stay as it is, yet the keyboard layout and the mode
  // still change, ready for typing in the new language.
  Start("Ghbdtn", 2, 2);
  Editor.CodePageMode = CodePageOem;
  text.SetCodePage(CodePageOem);
  Run(504);
  EXPECT_EQ(All(), "Ghbdtn");
  // 0x419 is the Windows language identifier for Russian. Below, 0x409 is English (United States)
  // and 0x422 is Ukrainian.
  EXPECT_EQ(shell.KeyboardLayout, 0x419u);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(FontApplications(), 0u) << "the font is not applied again";
  EXPECT_TRUE(shell.CallsStartingWith("CheckMenuRadioItem").empty()) << "the menu mark stays";

  Run(505);
  EXPECT_EQ(shell.KeyboardLayout, 0x409u);
  // The mode is ANSI by now, so another mode has to be set first. Otherwise the check could not
  // tell a mode left alone from one switched to ANSI.
  Editor.CodePageMode = CodePageKoi8;
  Run(505);
  EXPECT_EQ(Editor.CodePageMode, CodePageKoi8) << "Russian to English leaves the mode";
  Run(507);
  EXPECT_EQ(shell.KeyboardLayout, 0x422u);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
}

// ---- Table commands ---------------------------------------------------------------------------

TEST_F(Frames, MultiReplaceUsesTheDocumentsExtensionTableThenAllTable) {
  SetDocumentPath("C:\\Docs\\letter.txt");
  // The tables are looked for in the folder of the program, not in that of the document. Moving
  // the program to another folder shows that the path is not fixed.
  shell.ProgramPath = "D:\\Tools\\TAVO2\\tavo2.exe";
  shell.Files["D:\\Tools\\TAVO2\\.txt.tbl"] = "br=|\r\na=b\r\n";
  shell.Files["D:\\Tools\\TAVO2\\all.tbl"] = "b=c\r\n";
  // A decoy: with a table for the document's own extension, mbx.tbl must not take part. If it did,
  // WRONG would appear in the text.
  shell.Files["D:\\Tools\\TAVO2\\mbx.tbl"] = "a=WRONG\r\n";
  Start("a br a", 0, 0);
  Run(510);  // nothing selected: the whole text
  // The pairs run one after another over the whole result so far. "|" stands for a line break, so
  // "a br a" becomes "a \r\n a", then "b \r\n b" by a=b, and "c \r\n c" by b=c from the common
  // table.
  EXPECT_EQ(All(), "c \r\n c");
  EXPECT_EQ(Selection(), (CharRange{6, 6}));
  EXPECT_TRUE(Editor.UntrackedChanges);
  EXPECT_EQ(Records(), 1u);
  // Reversed, in the same pair order: the break becomes «br», whose «b» then becomes «a».
  Run(511);
  // The last pair turns c back into b. The pair that turns b into a has already run by then, so
  // these letters stay b, and the reversed run does not restore the original text.
  EXPECT_EQ(All(), "b ar b");
}

TEST_F(Frames, TranslitTablesAreMbxAndNeedASelection) {
  shell.Files["C:\\TAVO2\\mbx.tbl"] = S(AnsiBytes("ш=sh\r\nк=k\r\nа=a\r\nи=i\r\n"));
  SetDocumentPath("C:\\Docs\\letter.txt");
  const std::string word = S(AnsiBytes("шишка"));
  Start(word, 0, 0);
  Run(516);
  EXPECT_EQ(All(), word) << "nothing selected: nothing changes";
  // The table is read even though there is nothing to convert, so the missing selection is noticed
  // only after the table has been loaded.
  EXPECT_EQ(shell.CallsStartingWith("ReadWholeFile(C:\\TAVO2\\mbx.tbl)").size(), 1u);
  text.SetSel(0, -1);
  Run(516);
  EXPECT_EQ(All(), "shishka");
  // The conversion leaves only a caret after the new text, so everything has to be selected again
  // before the way back. 0 and -1 select the whole text.
  text.SetSel(0, -1);
  Run(517);
  EXPECT_EQ(All(), word);
}

TEST_F(Frames, TablesBeyondAHundredPairsOrEndlessSaySoOnce) {
  std::string many;
  // 98 pairs here and "x=y" make 99, so "a=b" from the common table is the hundredth. "c=d" and
  // "e=f" are the two left out, and c and e in "xace" stay. The text has no k, so the filler pairs
  // never match.
  for (int i = 0; i < 98; ++i) many += "k" + std::to_string(i) + "=v\n";  // LF-only line ends
  shell.Files["C:\\TAVO2\\mbx.tbl"] = many + "x=y\n";
  shell.Files["C:\\TAVO2\\all.tbl"] = "a=b\nc=d\ne=f\n";
  Start("xace", 0, 0);
  Run(510);
  EXPECT_EQ(All(), "ybce") << "the first 100 pairs are used, LF lines included";
  auto boxes = shell.CallsStartingWith("MessageBox(TAVO2)");
  // ASSERT, not EXPECT, because the next line reads boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("2 more pairs were left out"), std::string::npos) << boxes[0];

  // A pair that never finishes leaves the selection as it was, earlier pairs too, with a message
  // (after a smaller allowance than the editor's, which takes seconds).
  shell.Calls.clear();
  const size_t allowance = TableWorkAllowance;
  TableWorkAllowance = 1 << 20;
  // The second pair feeds itself: "aab" becomes "abbaa", then "bbaabaa", which holds "aab" again
  // and is longer. Only the work allowance ends it. The first pair would already have turned x
  // into y, so an x in the result proves that nothing was written back.
  shell.Files["C:\\TAVO2\\mbx.tbl"] = "x=y\r\nab=bbaa\r\n";
  shell.Files["C:\\TAVO2\\all.tbl"] = "";
  Start("xaab tail", 0, 4);
  Run(510);
  EXPECT_EQ(All(), "xaab tail");
  boxes = shell.CallsStartingWith("MessageBox(TAVO2)");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("pair 2 (\"ab\" -> \"bbaa\")"), std::string::npos) << boxes[0];
  // The allowance is set back to the value kept above, so that the small one serves this test
  // alone.
  TableWorkAllowance = allowance;
}

// Without any pair the four table commands say where the tables were looked for, once each.
TEST_F(Frames, NoTableSaysWhichFilesWereLookedFor) {
  SetDocumentPath("C:\\Docs\\letter.txt");
  const struct {
    uint16_t Command;
    const char* ExtensionTable;
  } cases[] = {{510, "C:\\TAVO2\\.txt.tbl"},
               {511, "C:\\TAVO2\\.txt.tbl"},
               {516, "C:\\TAVO2\\mbx.tbl"},
               {517, "C:\\TAVO2\\mbx.tbl"}};
  for (const auto& c : cases) {
    // Tells apart two failures the message words differently: the common table is missing, or it
    // is there but no line in it makes a pair.
    for (bool commonFound : {false, true}) {
      shell.Files.clear();
      if (commonFound) shell.Files["C:\\TAVO2\\all.tbl"] = "header line without a pair\r\n";
      // Calls pile up from run to run, and the count below must see the boxes of this run only.
      shell.Calls.clear();
      Start("text", 0, 4);
      Run(c.Command);
      EXPECT_EQ(All(), "text");
      auto boxes = shell.CallsStartingWith("MessageBox(TAVO2)");
      ASSERT_EQ(boxes.size(), 1u) << c.Command;
      EXPECT_NE(boxes[0].find(std::string(c.ExtensionTable) + " (not found)"), std::string::npos) << boxes[0];
      EXPECT_NE(boxes[0].find(commonFound ? "C:\\TAVO2\\all.tbl (no pair in it)" : "C:\\TAVO2\\all.tbl (not found)"),
                std::string::npos)
          << boxes[0];
    }
  }
  // One pair anywhere is a table: no box.
  shell.Files["C:\\TAVO2\\all.tbl"] = "t=T\r\n";
  // The extension table is still missing here, but one pair in the common table is enough, so the
  // command converts without a message.
  shell.Calls.clear();
  Start("text", 0, 4);
  Run(510);
  EXPECT_EQ(All(), "TexT");
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox(TAVO2)").empty());
}

TEST_F(Frames, AZeroByteFromATableDoesNotCutOffTheText) {
  // The length is given because a string built from the bare literal would end at the zero byte
  // and lose the rest of the pair. The six bytes are x, =, zero, y, CR and LF. The zero is dropped
  // on the way into the text, so x becomes y.
  shell.Files["C:\\TAVO2\\mbx.tbl"] = std::string("x=\0y\r\n", 6);
  Start("1x2x3 tail", 0, 5);
  Run(510);
  EXPECT_EQ(All(), "1y2y3 tail");
}

// ---- The block frame: code pages --------------------------------------------------------------

TEST_F(Frames, ToOemOfTheWholeTextSwitchesTheModeAndUndoesInOneStep) {
  const std::string ansi = S(AnsiBytes("Привет, мир!"));
  Start(ansi, 4, 4);
  Run(30);
  EXPECT_EQ(All(), S(OemBytes("Привет, мир!")));
  EXPECT_EQ(Editor.CodePageMode, CodePageOem);
  EXPECT_EQ(text.GetCodePage(), CodePageOem);
  ASSERT_GT(FontApplications(), 0u);
  // 255 is OEM_CHARSET in the Windows API.
  EXPECT_EQ(text.FormatCalls().back().Format.CharSet, 255) << "the OEM font";
  // The menu item is 16 plus the mode: 16 for ANSI, 17 for OEM, 18 for KOI8-R.
  EXPECT_EQ(shell.RadioMarkedItem, 17);
  EXPECT_EQ(Selection(), (CharRange{4, 4})) << "the caret where it was";
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, WholeText);
  EXPECT_FALSE(Editor.UntrackedChanges);

  // Command 4 is undo. The record has to bring back the mode and its menu mark along with the
  // bytes, or the restored 1251 text would be shown as OEM.
  Run(4);
  EXPECT_EQ(All(), ansi);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(shell.RadioMarkedItem, 16);
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Frames, ToOemInOemModeChangesNoByteYetRecordsAndAppliesTheFont) {
  const std::string oem = S(OemBytes("Текст ░▒▓"));
  Start(oem);
  // The mode tells the conversion which page the bytes are in now. With OEM as both source and
  // target the bytes map to themselves, but the frame still goes through all its steps.
  Editor.CodePageMode = CodePageOem;
  Run(30);
  EXPECT_EQ(All(), oem);
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, WholeText);
  EXPECT_GT(FontApplications(), 0u);
  EXPECT_EQ(shell.RadioMarkedItem, 17);
}

TEST_F(Frames, WholeTextConversionsBetweenTheModes) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint16_t command;
    std::string before, after;
    uint8_t modeAfter;
  };
  // The round trip is lossy: «…» comes back as a colon, the angle quotes as < and >, Ukrainian і
  // as Latin i, the dash as a hyphen, and € as a question mark. Russian letters, Ё included,
  // survive.
  const Case cases[] = {
      {"ANSI to ANSI is a round trip", CodePageAnsi, 29, S(AnsiBytes("…«і»—€ Ёжик")), S(AnsiBytes(":<i>-? Ёжик")),
       CodePageAnsi},
      {"ANSI to KOI8", CodePageAnsi, 31, S(AnsiBytes("Є№ да")), "EN" + S(EncodeInCodePage(CodePageKoi8, " да")),
       CodePageKoi8},
      {"KOI8 to ANSI", CodePageKoi8, 29, S(EncodeInCodePage(CodePageKoi8, "Ёлка")), S(AnsiBytes("Ёлка")), CodePageAnsi},
      {"for mail from ANSI", CodePageAnsi, 32, S(AnsiBytes("Ннрр Пр")), S(OemBytes("H")) + S(OemBytes("нpp Пp")),
       CodePageOem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole-text conversions in a row can share one undo record, so the store is emptied to keep a
    // case from building on the one before.
    ClearUndoStore();
    Start(c.before);
    Editor.CodePageMode = c.mode;
    Run(c.command);
    EXPECT_EQ(All(), c.after);
    EXPECT_EQ(Editor.CodePageMode, c.modeAfter);
    EXPECT_EQ(shell.RadioMarkedItem, 16 + c.modeAfter);
  }
}

TEST_F(Frames, ASelectionConvertsOnlyItsBytesAndKeepsTheMode) {
  const std::string before = S(AnsiBytes("один два три"));
  // «один » takes five bytes, so 5..8 is exactly «два». The result mixes two code pages, and since
  // the rest of the text is still 1251, neither the mode nor the font may follow the selection.
  Start(before, 5, 8);
  Run(31);
  EXPECT_EQ(All(), S(AnsiBytes("один ")) + S(EncodeInCodePage(CodePageKoi8, "два")) + S(AnsiBytes(" три")));
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(FontApplications(), 0u);
  EXPECT_EQ(Selection(), (CharRange{5, 8})) << "the selection is selected again";
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, ReplacedBlock);
  Run(4);
  EXPECT_EQ(All(), before);
}

TEST_F(Frames, TwoWholeTextConversionsInARowAreUndoneTogether) {
  const std::string ansi = S(AnsiBytes("Ёлки"));
  Start(ansi);
  Run(30);
  // This conversion takes OEM as its source, because the one before switched the mode. The single
  // record keeps the text and mode from before the first conversion, so one undo goes back past
  // both.
  Run(31);
  EXPECT_EQ(All(), S(EncodeInCodePage(CodePageKoi8, "Ёлки")));
  EXPECT_EQ(Records(), 1u);
  Run(4);
  EXPECT_EQ(All(), ansi);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
}

TEST_F(Frames, AnEmptyDocumentIsLeftAlone) {
  Start("");
  for (uint16_t command : {29, 30, 31, 32, 33, 34, 35, 36, 19, 22}) Run(command);
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(FontApplications(), 0u);
  EXPECT_FALSE(text.GetModify());
  // A command that stops early on an empty text must not leave the control with its redrawing
  // switched off.
  EXPECT_TRUE(text.RedrawOn());
}

TEST_F(Frames, TheViewStaysWhereItWas) {
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += S(AnsiBytes("строка ")) + std::to_string(i) + "\r\n";
  Start(lines);
  text.SetVisibleLineCount(20);
  const int32_t caretLine = 130;
  text.SetSel(text.LineIndex(caretLine), text.LineIndex(caretLine));
  text.LineScroll(120 - text.GetFirstVisibleLine());
  ASSERT_EQ(text.GetFirstVisibleLine(), 120);
  Run(30);
  EXPECT_EQ(text.GetFirstVisibleLine(), 120);
  EXPECT_TRUE(text.RedrawOn());
  EXPECT_GT(text.InvalidateCount(), 0);
  EXPECT_EQ(text.ExLineFromChar(Selection().cpMin), caretLine);
}

// ---- The block frame: other transformations ---------------------------------------------------

TEST_F(Frames, EscapesAndLineBreaksSelectTheirOutput) {
  // The selection runs from the first = at 2 to just after the last escape at 17. Both spellings
  // are decoded in one run, with hex digits in either case: D8 is Ш, e0 is а, e1 is б. Fifteen
  // bytes shrink to five, so 2..7 is selected.
  Start("x =D8=e0 \\'e0\\'e1 y", 2, 17);
  Run(35);
  const std::string decoded = S(AnsiBytes("Ша аб"));
  EXPECT_EQ(All(), "x " + decoded + " y");
  EXPECT_EQ(Selection(), (CharRange{2, 2 + int32_t(decoded.size())}));
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, ReplacedBlock);
  Run(4);
  EXPECT_EQ(All(), "x =D8=e0 \\'e0\\'e1 y");

  // A lone CR gets its LF, while the CR LF already there is not doubled. With only a caret, the
  // whole text is converted.
  Start("a\rb\r\nc\r", 0, 0);
  Run(36);
  EXPECT_EQ(All(), "a\r\nb\r\nc\r\n");
}

TEST_F(Frames, AnEscapedZeroByteIsLeftOutAndUndoStillRestores) {
  // =41 is A and =00 is a zero byte. The selection shrinks from 8 bytes to 3, so undo has to
  // replace the 3 bytes now there with the 8 it kept, and not go by the old length.
  Start("[=00=41]", 0, 8);
  Run(35);
  EXPECT_EQ(All(), "[A]");
  EXPECT_EQ(Selection(), (CharRange{0, 3}));
  Run(4);
  EXPECT_EQ(All(), "[=00=41]");
}

TEST_F(Frames, BuiltInTranslitOfTheWholeText) {
  Start(S(AnsiBytes("Щука и ёж, Ыы")), 0, 0);
  Run(33);
  EXPECT_EQ(All(), "SHuka i ezh, Iy");
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  Run(4);
  EXPECT_EQ(All(), S(AnsiBytes("Щука и ёж, Ыы")));
}

TEST_F(Frames, FormattingWidensASelectionThatStartsInsideALine) {
  settings.Values.clear();
  WriteSettingInt("RI", 20);
  WriteSettingInt("IG", 0);
  const std::string text0 = "l0\r\nline one two\r\nthree four five six\r\nl3\r\nl4";
  // From inside line 1 to inside line 2: both whole lines are formatted.
  Start(text0, 6, 24);
  Run(21);
  EXPECT_EQ(All(), "l0\r\nline one two\r\nthree four five six\r\n\r\nl3\r\nl4");
  EXPECT_EQ(Selection(), (CharRange{4, 4})) << "the caret at the start of the block";
  Run(4);
  EXPECT_EQ(All(), text0);
  // From the first byte of line 1 to inside line 2: formatted as it is.
  Start(text0, 4, 24);
  Run(22);
  // Command 22 aligns to the right margin of 20: "line one two" has 12 characters and gets 8
  // spaces, "three" has 5 and gets 15. The start at 4 is the start of a line, so nothing is
  // widened, and the unselected "four five six" is left on a line of its own.
  EXPECT_EQ(All(), "l0\r\n        line one two\r\n               three\r\nfour five six\r\nl3\r\nl4");
}

TEST_F(Frames, FormattingTheWholeTextKeepsTheCaretOffset) {
  Start("a b c", 3, 3);
  Run(21);
  EXPECT_EQ(All(), "a b c\r\n");
  EXPECT_EQ(Selection(), (CharRange{3, 3}));
}

TEST_F(Frames, RtfBecomesItsPlainTextAndUndoBringsTheSourceBack) {
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}";
  Start(rtf, 10, 10);
  Run(34);
  EXPECT_EQ(All(), "Hello\r\nWorld");
  // The caret goes to the start and not back to 10, unlike after a code page conversion, where an
  // offset still means the same character.
  EXPECT_EQ(Selection(), (CharRange{0, 0}));
  // As the plain text streamed in and the mode applied: changed, nothing of the control's to undo.
  EXPECT_TRUE(text.GetModify());
  EXPECT_FALSE(text.CanUndo());
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, WholeText);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  Run(4);
  EXPECT_EQ(All(), rtf);
}

TEST_F(Frames, TextThatIsNotRtfIsLeftAloneSelectionIncluded) {
  // The RTF signature is in the text but not at its start, which is not enough. The test is made
  // before anything is touched, so no undo step is left behind and the selection stays.
  Start("plain {\\rtf1 later}", 2, 5);
  Run(34);
  EXPECT_EQ(All(), "plain {\\rtf1 later}");
  EXPECT_EQ(Selection(), (CharRange{2, 5}));
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_FALSE(text.GetModify());
}

// In OEM and KOI8-R mode the case commands change the letters the mode shows.
TEST_F(Frames, CaseCommandsChangeTheLettersOfTheMode) {
  // The rule for capitals depends on the page: in KOI8-R the small letters are at 0xC0-0xDF and
  // the capitals at 0xE0-0xFF, the reverse of 1251. The frame characters in the OEM case must not
  // be taken for letters.
  const struct {
    uint8_t Mode;
    std::string Text, Upper;
  } cases[] = {
      {CodePageOem, S(OemBytes("ёжик ўюта ╔═╗")), S(OemBytes("ЁЖИК ЎЮТА ╔═╗"))},
      {CodePageKoi8, S(EncodeInCodePage(CodePageKoi8, "съешь ещё")), S(EncodeInCodePage(CodePageKoi8, "СЪЕШЬ ЕЩЁ"))},
      {CodePageAnsi, S(AnsiBytes("ёжик ўюта џем")), S(AnsiBytes("ЁЖИК ЎЮТА ЏЕМ"))},
  };
  for (const auto& c : cases) {
    Start(c.Text, 0, int32_t(c.Text.size()));
    Editor.CodePageMode = c.Mode;
    Run(501);
    EXPECT_EQ(All(), c.Upper) << int(c.Mode);
  }
}

// ---- The from-to dialog -----------------------------------------------------------------------

// Sees whether the selection is shown while the dialog is open.
class WatchingShell : public ScriptedShell {
 public:
  bool RunConvertDialog(ConvertDialogParams& params) override {
    // Looks at the control before the scripted answer is given, that is, at the moment the user
    // would see the dialog. The edit pointer must be set before the command runs.
    hiddenWhileOpen = edit->SelectionHidden();
    return ScriptedShell::RunConvertDialog(params);
  }
  TextModel* edit = nullptr;
  // Starts as true, so the test also fails if the dialog was never opened.
  bool hiddenWhileOpen = true;
};

TEST_F(Frames, TheDialogOpensOnTheStoredPagesAndStoresTheChoice) {
  WatchingShell watching;
  watching.edit = &text;
  // The shell is a local of this test, so the pointer is set back to the fixture's own shell at
  // the end, before the local goes away.
  Editor.ShellServices = &watching;
  const std::string ansi = S(AnsiBytes("Да"));
  Start(ansi);
  // The selection is hidden beforehand to show that the dialog reveals it while open and then
  // restores the earlier state, both after a choice and after closing without one.
  text.HideSelection(true);
  watching.ConvertDialogAnswers.push_back({CodePageAnsi, CodePageMac});
  Run(27);
  EXPECT_EQ(watching.CallsStartingWith("ConvertDialog("), std::vector<std::string>{"ConvertDialog(0,2)"})
      << "defaults of CP1 and CP2";
  EXPECT_FALSE(watching.hiddenWhileOpen);
  EXPECT_TRUE(text.SelectionHidden());
  EXPECT_EQ(All(), S(EncodeInCodePage(CodePageMac, "Да")));
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi) << "the dialog never switches the mode";
  EXPECT_EQ(ReadSettingInt("CP1", -1), 0);
  EXPECT_EQ(ReadSettingInt("CP2", -1), 4);
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(Newest().kind, ReplacedBlock);

  // The only scripted answer has been used up, which counts as closing the dialog. It opens on 0
  // and 4, the pair stored by the first run.
  Run(27);  // closed without a choice
  EXPECT_EQ(watching.Calls.back(), "ConvertDialog(0,4)");
  EXPECT_EQ(Records(), 1u);
  EXPECT_TRUE(text.SelectionHidden());
  Editor.ShellServices = &shell;
}

TEST_F(Frames, TheDialogFromOemToOemChangesNothingButRecordsAStep) {
  const std::string oem = S(OemBytes("Текст"));
  Start(oem);
  shell.ConvertDialogAnswers.push_back({CodePageOem, CodePageOem});
  Run(27);
  EXPECT_EQ(All(), oem);
  EXPECT_EQ(Records(), 1u);
}

// UTF-8 read as 1251 shows «РџСЂРёРІРµС‚»; the dialog from UTF-8 to ANSI gives the letters back, one
// Ctrl+Z takes them away again, and the way back makes the same bytes.
TEST_F(Frames, TheDialogReadsABlockOfUtf8IntoAPageAndBack) {
  const std::string utf8 = "Привет, мир";  // this file is UTF-8
  const std::string ansi = S(AnsiBytes("Привет, мир"));
  // Offsets count bytes: nine Cyrillic letters of two bytes, a comma and a space make 20, so the
  // block is 1..21. In 1251 it takes 11 bytes, and the selection becomes 1..12.
  Start("<" + utf8 + ">", 1, 1 + int32_t(utf8.size()));
  shell.ConvertDialogAnswers.push_back({ConvertListUtf8, CodePageAnsi});
  Run(27);
  EXPECT_EQ(All(), "<" + ansi + ">");
  EXPECT_EQ(Selection(), (CharRange{1, 1 + int32_t(ansi.size())})) << "the new block stays selected";
  EXPECT_EQ(ReadSettingInt("CP1", -1), ConvertListUtf8);
  ASSERT_EQ(Records(), 1u);
  UndoLastChange();
  EXPECT_EQ(All(), "<" + utf8 + ">");

  // Box drawing seen in OEM mode, and no selection: the whole text.
  Start("╔═╗ Итог");
  shell.ConvertDialogAnswers.push_back({ConvertListUtf8, CodePageOem});
  Run(27);
  EXPECT_EQ(All(), S(OemBytes("╔═╗ Итог")));
  shell.ConvertDialogAnswers.push_back({CodePageOem, ConvertListUtf8});
  Run(27);
  EXPECT_EQ(All(), "╔═╗ Итог");
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi) << "the dialog never switches the mode";

  shell.ConvertDialogAnswers.push_back({ConvertListUtf8, ConvertListUtf8});
  Run(27);
  EXPECT_EQ(All(), "╔═╗ Итог");
}

// A conversion from UTF-8 is all or nothing: one unreadable byte or one character without a place
// in the target stops the whole block. The message gives the line and the cause, and text,
// selection and undo store stay untouched.
TEST_F(Frames, ABlockThatIsNotUtf8OrHoldsWhatTheTargetLacksStaysAsItWas) {
  const struct {
    const char* name;
    std::string block;
    int target;
    std::string box;
  } cases[] = {
      {"1251 bytes, not UTF-8", "ok\r\n" + S(AnsiBytes("Привет")), CodePageAnsi,
       "Блок не переведён из UTF-8: в строке 2 байты, которые не читаются как UTF-8."},
      {"box drawing into 1251", "итог ╔", CodePageAnsi,
       "Блок не переведён из UTF-8: в строке 1 символ «╔» (U+2554), которого нет в кодировке ANSI (1251)."},
      {"an emoji into 866", "a\r\nb\r\n😀", CodePageOem,
       "Блок не переведён из UTF-8: в строке 3 символ «😀» (U+1F600), которого нет в кодировке OEM (866)."},
  };
  for (const auto& c : cases) {
    Start("[" + c.block + "]", 1, 1 + int32_t(c.block.size()));
    shell.Calls.clear();
    shell.ConvertDialogAnswers.push_back({ConvertListUtf8, c.target});
    Run(27);
    EXPECT_EQ(All(), "[" + c.block + "]") << c.name;
    EXPECT_EQ(shell.CallsStartingWith("MessageBox"), std::vector<std::string>{"MessageBox(TAVO2): " + c.box}) << c.name;
    EXPECT_TRUE(Editor.UndoStore.empty()) << c.name;
    EXPECT_EQ(Selection(), (CharRange{1, 1 + int32_t(c.block.size())})) << c.name;
  }
}

TEST_F(Frames, StoredPagesOutsideTheListsOpenOnTheDefaults) {
  // 7 lies beyond the lists and -3 below them, so the dialog falls back to 0 and 2. The values 4
  // and 3 further down are valid and are taken as stored.
  WriteSettingInt("CP1", 7);
  WriteSettingInt("CP2", -3);
  EXPECT_EQ(ConvertDialogStartParams().Source, 0);
  EXPECT_EQ(ConvertDialogStartParams().Target, 2);
  WriteSettingInt("CP1", 4);
  WriteSettingInt("CP2", 3);
  EXPECT_EQ(ConvertDialogStartParams().Source, 4);
  EXPECT_EQ(ConvertDialogStartParams().Target, 3);
}

TEST_F(Frames, AChoiceWithoutAPageOnOneSideDoesNothing) {
  Start("abc");
  // The first answer has no source and the second no usable target. Both must be turned down
  // before anything is stored, converted or recorded.
  shell.ConvertDialogAnswers.push_back({-1, 2});
  shell.ConvertDialogAnswers.push_back({1, 6});
  Run(27);
  Run(27);
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_EQ(ReadSettingInt("CP1", -1), -1) << "nothing stored";
}

// ---- The two-key command ----------------------------------------------------------------------

TEST_F(Frames, TheSameKeyTwiceSwitchesTheModeWithoutChangingAByte) {
  const std::string oem = S(OemBytes("Текст"));
  Start(oem);
  Editor.CodePageMode = CodePageOem;
  // Command 100 stands for page 0, ANSI. The first press only remembers the page, and -1 means
  // that none is remembered. The second press of the same key changes how the bytes are read, not
  // the bytes, so there is nothing to undo.
  Run(100);
  EXPECT_EQ(Editor.PendingCodePage, 0);
  EXPECT_EQ(Editor.CodePageMode, CodePageOem);
  Run(100);
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(Editor.PendingCodePage, -1);
  EXPECT_EQ(All(), oem);
  EXPECT_TRUE(Editor.UndoStore.empty());
}

TEST_F(Frames, TheCtrlKeyForgetsThePendingKey) {
  Start("text");
  Editor.CodePageMode = CodePageKoi8;
  Run(100);
  // Without this call the second 100 would complete the pair and switch the mode to ANSI.
  ForgetPendingCodePage();
  Run(100);
  EXPECT_EQ(Editor.PendingCodePage, 0) << "only the first step again";
  EXPECT_EQ(Editor.CodePageMode, CodePageKoi8);
}

TEST_F(Frames, TwoDifferentKeysConvertFromTheFirstPageToTheSecond) {
  Start(S(AnsiBytes("Ёж")));
  Run(100);
  // 102 stands for page 2, KOI8-R. A second key that differs from the first makes it a real
  // conversion: the bytes are rewritten, the mode follows the target, one undo step is kept and
  // the remembered key is cleared.
  Run(102);
  EXPECT_EQ(All(), S(EncodeInCodePage(CodePageKoi8, "Ёж")));
  EXPECT_EQ(Editor.CodePageMode, CodePageKoi8);
  EXPECT_EQ(Editor.PendingCodePage, -1);
  EXPECT_EQ(Records(), 1u);
}

}  // namespace
