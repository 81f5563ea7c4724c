// Run block and run association on the portable text control with scripted files and programs:
// the block file's round trip, the command processor, the failures, a file of the block file's
// name that must not be lost, and the association after the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "editor/state/state.h"
#include "editor/tools/run_block.h"
#include "platform/portable/memory_settings.h"
#include "support/scripted_shell.h"
#include "text_flow_fixture.h"

namespace {

// Each test arranges the scripted shell, loads text with Start, runs the command, then reads the
// text, the files left in the shell and the calls it recorded. Start's two numbers are the
// selection's ends in bytes, with a line break counting as two.
class RunBlockFlow : public TextFlow {
 protected:
  // The base set-up runs first, and the values here are defaults: a test that needs another
  // document, folder or environment replaces them before it runs the command.
  void SetUp() override {
    TextFlow::SetUp();
    SetDocumentPath(Document);
    shell.Folders = {"C:\\Docs"};
    shell.Environment["COMSPEC"] = "C:\\windows\\system32\\cmd.exe";
  }

  // The user's batch: what it does to the block file it is run on.
  void Batch(std::function<void(std::string& block)> action) {
    shell.Programs = [this, action](std::string_view line, std::string_view) {
      seenLines.push_back(std::string(line));
      auto found = shell.Files.find(BlockFilePath(Editor.DocumentPath));
      seenBlock = found != shell.Files.end() ? found->second : "<none>";
      if (found != shell.Files.end()) action(found->second);
      return true;
    };
  }
  static void UpperCase(std::string& block) {
    // The cast keeps bytes above 127, such as those of Cyrillic text, from reaching toupper as
    // negative numbers, for which it is undefined.
    for (char& c : block) c = char(std::toupper(uint8_t(c)));
  }
  std::vector<std::string> Boxes() const { return shell.CallsStartingWith("MessageBox"); }

  static constexpr const char* Document = "C:\\Docs\\letter.txt";
  static constexpr const char* BlockPath = "C:\\Docs\\block.txt";
  std::vector<std::string> seenLines;
  std::string seenBlock;
};

TEST_F(RunBlockFlow, TheBatchChangesTheSelectionThroughTheBlockFile) {
  Start("keep\r\nabc\r\ndef\r\nkeep", 6, 16);
  Batch(UpperCase);
  RunBlock();
  EXPECT_EQ(seenBlock, "abc\r\ndef\r\n") << "the selection, byte for byte";
  EXPECT_EQ(All(), "keep\r\nABC\r\nDEFkeep") << "read back as lines: the final break is gone";
  EXPECT_FALSE(shell.Files.count(BlockPath)) << "the block file is deleted";
  // The count is asserted, not merely expected, because the next check indexes the first call.
  ASSERT_EQ(shell.CallsStartingWith("StartProcess").size(), 1u);
  EXPECT_EQ(shell.CallsStartingWith("StartProcess")[0],
            "StartProcess(C:\\windows\\system32\\cmd.exe /c Block_.bat .txt block C: \"\\Docs\\\" | C:\\Docs\\ | 5)");
  EXPECT_EQ(Editor.UndoStore.size(), 1u) << "one undo step";
  EXPECT_TRUE(Editor.UntrackedChanges) << "closing must still ask to save";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RunBlockFlow, NothingSelectedRunsTheWholeText) {
  // Equal ends mean an empty selection, so the whole text goes to the batch and is replaced by the
  // result.
  Start("b\r\na\r\nc", 2, 2);
  Batch([](std::string& block) { block = "a\r\nb\r\nc\r\n"; });
  RunBlock();
  EXPECT_EQ(seenBlock, "b\r\na\r\nc");
  EXPECT_EQ(All(), "a\r\nb\r\nc");
}

TEST_F(RunBlockFlow, TheFixedCommandProcessorIsUsedWhereItExists) {
  // The file only has to exist to be chosen; it wins although SetUp has also set COMSPEC.
  shell.Files["c:\\command.com"] = "MZ";
  Start("x", 0, 1);
  Batch([](std::string&) {});
  RunBlock();
  ASSERT_EQ(seenLines.size(), 1u);
  EXPECT_EQ(seenLines[0], "c:\\command.com /c Block_.bat .txt block C: \"\\Docs\\\"");
}

TEST_F(RunBlockFlow, ABatchThatDoesNotTouchTheFileDropsOnlyTheFinalBreak) {
  // The selection is the whole text, 10 bytes. Even an untouched file is read back as lines, so 8
  // bytes return.
  Start("one\r\ntwo\r\n", 0, 10);
  Batch([](std::string&) {});
  RunBlock();
  EXPECT_EQ(All(), "one\r\ntwo");
}

TEST_F(RunBlockFlow, AProcessorThatCannotBeStartedGivesTheBlockBackAsWritten) {
  Start("a\r\nb\r\n", 0, 6);
  // With no program hook the start fails after the block file has been written. The file is still
  // read back and deleted, so the final break goes here too.
  shell.Programs = nullptr;
  RunBlock();
  EXPECT_EQ(All(), "a\r\nb");
  EXPECT_FALSE(shell.Files.count(BlockPath));
}

TEST_F(RunBlockFlow, ABatchThatDeletesTheBlockFileIsReportedAndChangesNothing) {
  Start("text", 0, 4);
  shell.SystemMessages[2] = "The system cannot find the file specified.";
  // The file is erased after the editor has written it, so it is the reading back that fails. The
  // box joins the system's message for code 2, a carriage return and the block file's path.
  shell.Programs = [this](std::string_view, std::string_view) {
    shell.Files.erase(BlockPath);
    shell.LastError = 2;
    return true;
  };
  RunBlock();
  EXPECT_EQ(All(), "text");
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "MessageBox(TAVO2): The system cannot find the file specified.\rC:\\Docs\\block.txt"});
  EXPECT_FALSE(Editor.UntrackedChanges);
}

TEST_F(RunBlockFlow, ABatchThatLocksTheBlockFileIsReportedAndChangesNothing) {
  Start("text", 0, 4);
  shell.SystemMessages[32] = "The file is in use.";
  // The lock is set while the program runs: set earlier, it would get in the way of writing the
  // block file and never reach the read.
  shell.Programs = [this](std::string_view, std::string_view) {
    shell.LockedFiles.insert(BlockPath);
    return true;
  };
  RunBlock();
  EXPECT_EQ(All(), "text");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "MessageBox(TAVO2): The file is in use.\rC:\\Docs\\block.txt");
}

TEST_F(RunBlockFlow, ABlockFileThatCannotBeCreatedIsReportedAndNothingRuns) {
  Start("text", 0, 4);
  // The failure comes before any process is started, so the batch must not have seen a command
  // line.
  shell.ReadOnlyFolders.insert("C:\\Docs");
  shell.SystemMessages[5] = "Access is denied.";
  Batch(UpperCase);
  RunBlock();
  EXPECT_EQ(All(), "text");
  EXPECT_TRUE(seenLines.empty());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Access is denied.\rC:\\Docs\\block.txt"});
}

TEST_F(RunBlockFlow, AnExistingFileOfTheBlockFilesNameIsKeptAsideAndPutBack) {
  shell.Files[BlockPath] = "the user's own block.txt";
  // With ".kept" taken, the user's file has to move to ".kept2"; using the first name would
  // overwrite the older kept file.
  shell.Files["C:\\Docs\\block.txt.kept"] = "an older kept file";
  Start("abc", 0, 3);
  Batch(UpperCase);
  RunBlock();
  EXPECT_EQ(seenBlock, "abc") << "the batch sees the editor's block file";
  EXPECT_EQ(All(), "ABC");
  EXPECT_EQ(shell.Files[BlockPath], "the user's own block.txt");
  EXPECT_EQ(shell.Files["C:\\Docs\\block.txt.kept"], "an older kept file");
  EXPECT_FALSE(shell.Files.count("C:\\Docs\\block.txt.kept2")) << "the second name was used for the run only";
  // Order matters: the user's file moves away before the block file is written, and returns only
  // once the block file has been read and removed.
  EXPECT_EQ(shell.CallsStartingWith("RenameFile"),
            (std::vector<std::string>{"RenameFile(C:\\Docs\\block.txt,C:\\Docs\\block.txt.kept2)",
                                      "RenameFile(C:\\Docs\\block.txt.kept2,C:\\Docs\\block.txt)"}));
}

TEST_F(RunBlockFlow, AKeptFileComesBackAlsoWhenTheRunFails) {
  shell.Files[BlockPath] = "precious";
  Start("abc", 0, 3);
  // Erasing the block file makes the read fail, and the user's file must be put back on that path
  // as well.
  shell.Programs = [this](std::string_view, std::string_view) {
    shell.Files.erase(BlockPath);
    return true;
  };
  RunBlock();
  EXPECT_EQ(All(), "abc");
  EXPECT_EQ(shell.Files[BlockPath], "precious");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(RunBlockFlow, AnExistingFileThatCannotBePutAsideStopsTheCommand) {
  shell.Files[BlockPath] = "held by another program";
  // Locked before the run, the file cannot be renamed, so the command stops before writing a block
  // that would replace it.
  shell.LockedFiles.insert(BlockPath);
  Start("abc", 0, 3);
  Batch(UpperCase);
  RunBlock();
  EXPECT_TRUE(seenLines.empty());
  EXPECT_EQ(All(), "abc");
  EXPECT_EQ(shell.Files[BlockPath], "held by another program");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("убрать его в сторону не удаётся"), std::string::npos) << Boxes()[0];
}

TEST_F(RunBlockFlow, AFolderWithBlanksAndCyrillicLettersIsQuoted) {
  shell.Folders = {"D:\\Мои документы\\Проект 1"};
  SetDocumentPath("D:\\Мои документы\\Проект 1\\отчёт.html");
  Start("x", 0, 1);
  Batch(UpperCase);
  RunBlock();
  EXPECT_EQ(
      shell.CallsStartingWith("StartProcess")[0],
      "StartProcess(C:\\windows\\system32\\cmd.exe /c Block_.bat .html block D: \"\\Мои документы\\Проект 1\\\" | "
      "D:\\Мои документы\\Проект 1\\ | 5)");
  EXPECT_EQ(All(), "X");
}

TEST_F(RunBlockFlow, AnUntitledDocumentUsesBlockInTheCurrentFolder) {
  SetDocumentPath("NoName");
  Start("q", 0, 1);
  shell.Programs = [this](std::string_view line, std::string_view folder) {
    seenLines.push_back(std::string(line) + " | " + std::string(folder));
    // The name is written out by hand: without a folder or an extension the block file is plain
    // "block".
    shell.Files["block"] = "Q";
    return true;
  };
  RunBlock();
  // The empty extension and drive still leave their separating blanks, and the empty folder stays
  // as a pair of quotes.
  EXPECT_EQ(seenLines, std::vector<std::string>{"C:\\windows\\system32\\cmd.exe /c Block_.bat  block  \"\" | "});
  EXPECT_EQ(All(), "Q");
  EXPECT_FALSE(shell.Files.count("block"));
}

TEST_F(RunBlockFlow, WithoutComspecTheInterpreterIsCmd) {
  shell.Environment.clear();
  Start("x", 0, 1);
  Batch([](std::string&) {});
  RunBlock();
  // The first 16 characters reach to the end of "Block", enough to show the bare program name.
  EXPECT_EQ(seenLines[0].substr(0, 16), "cmd.exe /c Block");
}

// ---- Run association -----------------------------------------------------------------------

TEST_F(RunBlockFlow, AssociationSavesThenOpensTheDocument) {
  Start("saved text", 0, 0);
  // The modified mark gives the command something to save before it opens the document.
  text.SetModify(true);
  RunAssociation();
  EXPECT_EQ(shell.Files[Document], "saved text");
  EXPECT_EQ(shell.CallsStartingWith("OpenWithAssociation"),
            std::vector<std::string>{"OpenWithAssociation(C:\\Docs\\letter.txt | C:\\Docs\\)"});
}

TEST_F(RunBlockFlow, AssociationOfAnUntitledDocumentAsksForANameFirst) {
  SetDocumentPath("NoName");
  Start("new text", 0, 0);
  // The queued answer gives the document its name, and the association must then open that new
  // path.
  shell.FileDialogAnswers.push_back({"C:\\Docs\\new.txt", 1});
  RunAssociation();
  EXPECT_EQ(shell.Files["C:\\Docs\\new.txt"], "new text");
  EXPECT_EQ(shell.CallsStartingWith("OpenWithAssociation"),
            std::vector<std::string>{"OpenWithAssociation(C:\\Docs\\new.txt | C:\\Docs\\)"});
}

TEST_F(RunBlockFlow, AssociationAfterACancelledSaveAsOpensNothing) {
  SetDocumentPath("NoName");
  Start("new text", 0, 0);
  // No dialog answer is queued, which counts as a cancel; the unsaved text must not lead to an
  // open.
  RunAssociation();
  EXPECT_TRUE(shell.CallsStartingWith("OpenWithAssociation").empty());
}

}  // namespace
