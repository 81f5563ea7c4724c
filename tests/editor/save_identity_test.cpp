// A save keeps the file it saves: links, hard links and rights stay, and the old contents are
// never lost, even when the file has to be written where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "editor/files/document.h"

namespace {

using SaveIdentity = DocumentFlow;

const std::string Doc = "C:\\Docs\\doc.txt";
const std::string Other = "C:\\Other\\target.txt";

void Edit(TextModel& text, const std::string& contents) {
  text.SetText(contents);
  text.ReplaceSel(true, "!");
}

struct Case {
  const char* name;
  void (*arrange)(ScriptedShell&);
  std::vector<std::string> sameFile;  // every name that must end with the new text
};

const Case Cases[] = {
    {"symbolic link",
     [](ScriptedShell& s) {
       s.Files[Other] = "old";
       s.Identities[Doc] = FileIdentity{true, 1, "owner:rw others:r"};
       s.LinkedNames = {{Doc, Other}};
     },
     {Doc, Other}},
    {"hard link",
     [](ScriptedShell& s) {
       s.Files[Other] = "old";
       s.Identities[Doc] = s.Identities[Other] = FileIdentity{false, 2, "owner:rw others:r"};
       s.LinkedNames = {{Doc, Other}};
     },
     {Doc, Other}},
    {"rights a new file would not have",
     [](ScriptedShell& s) {
       s.Identities[Doc] = FileIdentity{false, 1, "owner:rw"};
     },
     {Doc}},
    {"rights that cannot be told",
     [](ScriptedShell& s) {
       s.Identities[Doc] = FileIdentity{false, 1, ""};
     },
     {Doc}},
    {"folder that takes no new files", [](ScriptedShell& s) { s.ReadOnlyFolders = {"C:\\Docs"}; }, {Doc}},
};

TEST_F(SaveIdentity, FilesThatANewFileCannotStandForAreWrittenInPlace) {
  for (const Case& c : Cases) {
    shell = ScriptedShell();
    shell.Folders = {"C:\\Docs", "C:\\Other"};
    shell.Files[Doc] = "old";
    c.arrange(shell);
    const auto identities = shell.Identities;
    SetDocumentPath(Doc);
    Editor.OnDiskPath.clear();  // a file of its own for each case, not one changed behind the editor
    Edit(text, "the new text");
    ASSERT_TRUE(SaveDocument()) << c.name;
    for (const std::string& name : c.sameFile) EXPECT_EQ(shell.Files[name], "!the new text") << c.name << ": " << name;
    EXPECT_TRUE(shell.CallsStartingWith("ReplaceFileWith").empty()) << c.name << ": no new file in its place";
    EXPECT_EQ(shell.Identities.size(), identities.size()) << c.name << ": the file is still what it was";
    EXPECT_EQ(shell.Files.size(), c.sameFile.size()) << c.name << ": the copy aside is gone";
    EXPECT_FALSE(text.GetModify()) << c.name;
    EXPECT_TRUE(Boxes().empty()) << c.name;
    // The copy of the old contents was complete and on disk before the file was touched.
    const auto& calls = shell.Calls;
    auto at = [&](const std::string& prefix) {
      for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return i;
      return calls.size();
    };
    EXPECT_LT(at("FlushFile("), at("OpenFileForWriting(" + Doc)) << c.name;
  }
}

TEST_F(SaveIdentity, AnOrdinaryFileIsStillReplacedByACompleteNewOne) {
  shell.Files[Doc] = "old";
  SetDocumentPath(Doc);
  Edit(text, "new");
  ASSERT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Doc], "!new");
  EXPECT_EQ(shell.CallsStartingWith("ReplaceFileWith").size(), 1u);
  EXPECT_TRUE(shell.CallsStartingWith("OpenFileForWriting").empty());
}

TEST_F(SaveIdentity, SaveWithBackupOfALinkKeepsTheLinkAndTheOldText) {
  shell.Files[Doc] = shell.Files[Other] = "old";
  shell.Identities[Doc] = FileIdentity{true, 1, "owner:rw others:r"};
  shell.LinkedNames = {{Doc, Other}};
  shell.Files[Doc + ".BAK"] = "older";
  SetDocumentPath(Doc);
  Edit(text, "new");
  ASSERT_TRUE(SaveWithBackup());
  EXPECT_EQ(shell.Files[Doc], "!new");
  EXPECT_EQ(shell.Files[Other], "!new") << "the link's target has the new text";
  EXPECT_EQ(shell.Files[Doc + ".BAK"], "old");
  EXPECT_EQ(shell.Identities.count(Doc), 1u) << "still a link";
  EXPECT_EQ(shell.Files.size(), 3u);
}

// The disk fills while the file is written where it is: the old contents go back from the copy.
TEST_F(SaveIdentity, AFailedWriteInPlacePutsTheOldContentsBack) {
  shell.Files[Doc] = shell.Files[Other] = "the old contents";
  shell.Identities[Doc] = shell.Identities[Other] = FileIdentity{false, 2, "owner:rw others:r"};
  shell.LinkedNames = {{Doc, Other}};
  // Room for the copy (16 bytes) and a little more, not for the new text beyond the old length.
  shell.DiskRoom = 20;
  SetDocumentPath(Doc);
  Edit(text, std::string(100, 'n'));
  EXPECT_FALSE(SaveDocument());
  EXPECT_EQ(shell.Files[Doc], "the old contents");
  EXPECT_EQ(shell.Files[Other], "the old contents");
  EXPECT_EQ(shell.Files.size(), 2u) << "the copy is removed once the file is whole again";
  EXPECT_TRUE(text.GetModify());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): There is not enough space on the disk."});
}

// When even putting it back fails, the copy stays and the box says where it is.
TEST_F(SaveIdentity, WhenTheOldContentsCannotGoBackTheCopyStaysAndIsNamed) {
  shell.Files[Doc] = "the old contents";
  shell.Identities[Doc] = FileIdentity{false, 2, "owner:rw others:r"};
  shell.ReadOnlyFolders = {"C:\\Docs"};  // the copy goes to the folder of temporary files
  shell.DiskRoom = 16;                   // exactly the copy
  SetDocumentPath(Doc);
  Edit(text, std::string(10000, 'n'));
  // The write stops at the full disk; by the time the old text should go back, another program
  // holds the file.
  shell.OpensForWritingLeft = 1;
  EXPECT_FALSE(SaveDocument());
  const std::string copy = "C:\\Temp\\~tv1.tmp";
  ASSERT_EQ(shell.Files.count(copy), 1u);
  EXPECT_EQ(shell.Files[copy], "the old contents");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("Его прежнее содержимое сохранено в " + copy), std::string::npos) << Boxes()[0];
}

// The disk fills while the new text goes into the file itself: the old contents go back from
// the journal beside it, without its header and mark, and the journal goes.
TEST_F(SaveIdentity, AFailedWriteIntoTheFileGetsItsOldContentsBackFromTheJournal) {
  const std::string journal = "TAVO2 journal 1\r\n" + Doc + "\r\n16\r\nthe old contents" + "complete\r\n";
  shell.Files[Doc] = "the old contents";
  shell.Identities[Doc] = FileIdentity{false, 2, "owner:rw others:r"};
  shell.DiskRoom = int64_t(journal.size());  // the journal, and no more
  SetDocumentPath(Doc);
  Edit(text, std::string(10000, 'n'));
  EXPECT_FALSE(SaveDocument());
  EXPECT_EQ(shell.Files[Doc], "the old contents");
  EXPECT_EQ(shell.Files.count(Doc + ".tavo2-journal"), 0u);
  EXPECT_EQ(Boxes().size(), 1u);
}

// Beside the file the copy is a journal under a name of the file's own: a save cut short in
// the middle is found by the next open of the file, which puts the old contents back and says
// so. Only a complete journal of this very file counts.
TEST_F(SaveIdentity, ASaveCutShortIsPutRightByTheNextOpen) {
  const std::string journal = Doc + ".tavo2-journal";
  shell.Files[Doc] = "the old contents";
  shell.Identities[Doc] = FileIdentity{false, 2, "owner:rw others:r"};
  shell.DiskRoom = int64_t(std::string("TAVO2 journal 1\r\n" + Doc + "\r\n16\r\nthe old contents" + "complete\r\n").size());
  SetDocumentPath(Doc);
  Edit(text, std::string(10000, 'n'));
  // The disk fills during the write; by then another program holds the file: it stays cut,
  // and the journal is all there is.
  shell.OpensForWritingLeft = 1;
  EXPECT_FALSE(SaveDocument());
  ASSERT_EQ(shell.Files.count(journal), 1u);
  EXPECT_EQ(shell.Files[journal], "TAVO2 journal 1\r\n" + Doc + "\r\n16\r\nthe old contents" + "complete\r\n");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(journal), std::string::npos) << Boxes()[0];
  EXPECT_NE(shell.Files[Doc], "the old contents");

  shell.DiskRoom = -1;
  shell.OpensForWritingLeft = -1;
  shell.Calls.clear();
  ASSERT_TRUE(OpenDocument(Doc));
  EXPECT_EQ(All(), "the old contents");
  EXPECT_EQ(shell.Files[Doc], "the old contents");
  EXPECT_EQ(shell.Files.count(journal), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): " + Doc +
                                              ":\rзапись этого файла прервалась на середине (программа была "
                                              "закрыта); его прежний текст восстановлен."});

  // An incomplete journal (cut before the file was touched) goes quietly; one that names
  // another file stays, and so does a user's own file of that name.
  for (const auto& [contents, stays] : std::vector<std::pair<std::string, bool>>{
           {"TAVO2 journal 1\r\n" + Doc + "\r\n16\r\nthe old con", false},
           {"TAVO2 journal 1\r\nC:\\Docs\\other.txt\r\n3\r\nabccomplete\r\n", true},
           {"my notes", true}}) {
    shell.Files[journal] = contents;
    shell.Calls.clear();
    ASSERT_TRUE(OpenDocument(Doc));
    EXPECT_EQ(All(), "the old contents");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(shell.Files.count(journal), stays ? 1u : 0u) << contents;
  }
}

// No copy can be made anywhere: nothing is written at all.
TEST_F(SaveIdentity, WithoutRoomForACopyTheFileIsNotTouched) {
  shell.Files[Doc] = "the old contents";
  shell.Identities[Doc] = FileIdentity{false, 2, "owner:rw others:r"};
  shell.ReadOnlyFolders = {"C:\\Docs"};
  shell.TemporaryFolderFails = true;
  SetDocumentPath(Doc);
  Edit(text, "new");
  EXPECT_FALSE(SaveDocument());
  EXPECT_EQ(shell.Files[Doc], "the old contents");
  EXPECT_TRUE(shell.CallsStartingWith("OpenFileForWriting").empty());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Access denied."});
}

}  // namespace
