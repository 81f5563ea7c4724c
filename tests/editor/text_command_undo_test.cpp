// Every command of the menus that changes the text, run on a selection and then taken back with
// one Undo: the text and the selection are those of the start again, and exactly one step was
// recorded for it. With the multi-level history off, the control's own one-step undo takes the
// change back instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/commands/commands.h"
#include "editor/state/state.h"
#include "editor/tools/run_block.h"
#include "engine/codepages/code_page_tables.h"
#include "text_flow_fixture.h"

namespace {

// Builds a table of text-changing commands, each with its own document, selection and preparation,
// and drives every row along the same path: set up the document, run the command, run Undo,
// compare with the start. Two tests share the table and differ in the undo regime, the editor's
// own store or the control's one-step undo. All rows of a test run within one fixture, so shell
// files and clipboard slots left by one row are still there for the next.
constexpr uint16_t UndoCommandNumber = 4;

struct TextCommandCase {
  const char* Name;
  uint16_t Command;
  std::string Text;
  int32_t Start, End;
  std::function<void(ScriptedShell&)> Prepare;  // files, buffers, programs the command reads
};

std::vector<TextCommandCase> TextCommands() {
  // The text holds something for each conversion: mixed case, digits, Latin and Cyrillic words,
  // tags and a link. With one byte to a letter, word is 19 and word + 10 ends just after the
  // Cyrillic word that follows.
  const std::string words(
      AnsiBytes("one Two thREE 2 3\r\nghbdtn мир і\r\n<b>bold</b> <a href=\"x\">link</a>\r\nend").View());
  const int32_t all = int32_t(words.size());
  const int32_t word = int32_t(words.find("ghbdtn"));
  auto none = [](ScriptedShell&) {};
  // Both sides of the pairs e=3 and Two=2 occur in the sample text, so there is something to
  // replace in either direction.
  auto tables = [](ScriptedShell& shell) {
    shell.Files["C:\\TAVO2\\mbx.tbl"] = "o=0\r\ne=3\r\n";
    shell.Files["C:\\TAVO2\\.txt.tbl"] = "Two=2\r\n";
    shell.Files["C:\\TAVO2\\all.tbl"] = "";
  };
  auto slots = [](ScriptedShell&) {
    for (int slot = 1; slot <= ClipboardSlotCount; ++slot)
      Editor.ClipboardSlots[size_t(slot)] = "slot" + std::to_string(slot) + "\r\ntext";
  };
  std::vector<TextCommandCase> cases;
  const char* conversions[] = {"upper case",
                               "lower case",
                               "invert case",
                               "English to Russian",
                               "Russian to English",
                               "Russian <-> English",
                               "English to Ukrainian",
                               "KOI8 letters",
                               "title case",
                               "multi-replace",
                               "reverse multi-replace",
                               "strip tags",
                               "strip tags, links",
                               "Russian <-> Ukrainian",
                               "Ukrainian i",
                               "to translit",
                               "from translit"};
  for (uint16_t command = 501; command <= 517; ++command) {
    const bool table = command == 510 || command == 511 || command == 516 || command == 517;
    // The names must stay in command order, as they are indexed from 501: command 510 takes
    // conversions[9], multi-replace.
    cases.push_back({conversions[command - 501], command, words, 0, all, table ? tables : none});
  }
  // Retyping and case inside a line, the selection not at the start.
  cases.push_back({"upper case inside a line", 501, words, 4, 13, none});
  cases.push_back({"layout retyping of one word", 504, words, word, word + 6, none});
  for (uint16_t command = 561; command <= 565; ++command) {
    cases.push_back({"private buffer over a selection", command, words, 4, 7, slots});
    cases.push_back({"private buffer at the caret", command, words, 15, 15, slots});
  }
  cases.push_back({"Alt+= of an expression", 570, "x 2+3*4 y", 2, 7, none});
  // Even "2 +", which has no value, must change the text, because the shared check demands a
  // change from every row.
  cases.push_back({"Alt+= that does not evaluate", 570, "x 2 + y", 2, 5, none});
  cases.push_back({"script change", 573, "*\r\n  a  \r\n b \r\n", 0, 15, none});
  cases.push_back({"date and time", 39, words, 4, 7, none});
  cases.push_back({"date and time at the caret", 39, words, 0, 0, none});
  cases.push_back({"block: justify", 19, words, 0, 15, none});
  cases.push_back({"block: -> OEM of a selection", 30, words, word, word + 10, none});
  // The caret at 3 selects nothing, yet the whole text is converted, and Undo still has to leave
  // the caret at 3.
  cases.push_back({"block: -> OEM of the whole text", 30, words, 3, 3, none});
  cases.push_back({"block: translit", 33, words, word, word + 10, none});
  cases.push_back({"block: codes", 35, "a=41=42\\'43b", 0, 12, none});
  cases.push_back({"block: lone returns", 36, "a\rb\rc", 0, 5, none});
  cases.push_back({"run block", 572, "keep\r\nabc\r\n", 6, 11, [](ScriptedShell& shell) {
                     shell.Folders = {"C:\\Docs"};
                     shell.Environment["COMSPEC"] = "C:\\cmd.exe";
                     shell.Programs = [&shell](std::string_view, std::string_view) {
                       // The scripted program overwrites the block file only if the command has
                       // already written it. The path is worked out when the program runs, by
                       // which time Run has set DocumentPath.
                       auto found = shell.Files.find(BlockFilePath(Editor.DocumentPath));
                       if (found != shell.Files.end()) found->second = "CHANGED\r\n";
                       return true;
                     };
                   }});
  cases.push_back(
      {"standard input", 605, words, 4, 7, [](ScriptedShell& shell) { shell.StandardInput = "from input\r\n\x1a"; }});
  return cases;
}

class TextCommandUndo : public TextFlow {
 protected:
  // Prepare comes before the command that reads what it sets up. A failed ASSERT here leaves only
  // Run; the caller then goes on to its own checks.
  void Run(const TextCommandCase& c) {
    SetDocumentPath("C:\\Docs\\letter.txt");
    Start(c.Text, c.Start, c.End);
    c.Prepare(shell);
    ASSERT_TRUE(RunCommand(c.Command)) << c.Name;
  }
};

TEST_F(TextCommandUndo, OneUndoGivesBackTheTextAndTheSelection) {
  for (const TextCommandCase& c : TextCommands()) {
    SCOPED_TRACE(c.Name + std::string(", command ") + std::to_string(c.Command));
    Editor.MultiLevelUndo = true;
    ClearUndoStore();
    Run(c);
    // Without a real change the comparison after Undo would pass for a command that does nothing,
    // so a new row needs a text its command alters.
    ASSERT_NE(All(), c.Text) << "the command changes the text";
    ASSERT_EQ(Editor.UndoStore.size(), 1u) << "one step";
    ASSERT_TRUE(RunCommand(UndoCommandNumber));
    EXPECT_EQ(All(), c.Text);
    EXPECT_EQ(Selection(), (CharRange{c.Start, c.End}));
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(TextCommandUndo, WithoutTheHistoryTheControlsOwnUndoTakesItBack) {
  for (const TextCommandCase& c : TextCommands()) {
    SCOPED_TRACE(c.Name + std::string(", command ") + std::to_string(c.Command));
    Editor.MultiLevelUndo = false;
    Run(c);
    ASSERT_NE(All(), c.Text) << "the command changes the text";
    EXPECT_TRUE(Editor.UndoStore.empty());
    ASSERT_TRUE(text.CanUndo()) << "the control can take it back";
    ASSERT_TRUE(RunCommand(UndoCommandNumber));
    // Only the text is compared in this regime, not the selection.
    EXPECT_EQ(All(), c.Text);
  }
}

}  // namespace
