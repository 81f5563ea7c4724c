// The recent-files list in the settings: slots, order, caret memory, labels.
#include <gtest/gtest.h>

#include <string>

#include "document_fixture.h"
#include "editor/files/document.h"
#include "editor/files/recent_files.h"
#include "engine/codepages/code_page_tables.h"

namespace {

using RecentFiles = DocumentFlow;

std::string DocPath(int n) { return "C:\\Docs\\file" + std::to_string(n) + ".txt"; }

TEST_F(RecentFiles, OnlyLocalFixedDisksAndNoDollar) {
  for (const char* path :
       {"E:\\Removable\\a.txt", "\\\\server\\share\\a.txt", "C:\\Docs\\price$.txt", "C$\\a.txt", "Docs\\a.txt", "C:"}) {
    AddRecentFile(path, false);
    EXPECT_EQ(List(), "") << path;
  }
  AddRecentFile("d:\\Work\\a.txt", false);
  EXPECT_EQ(List(), "0") << "a drive letter in lower case is the same drive";
  EXPECT_EQ(SlotPath(0), "d:\\Work\\a.txt") << "the path as it was given";
}

TEST_F(RecentFiles, NewEntriesTakeFreeSlotsMostRecentFirst) {
  for (int n = 0; n < 3; ++n) AddRecentFile(DocPath(n), false);
  EXPECT_EQ(List(), "210");
  EXPECT_EQ(SlotPath(2), DocPath(2));
  EXPECT_EQ(SlotCaret(2), 0);
  EXPECT_EQ(shell.CallsStartingWith("RefreshRecentFileItems").size(), 3u);
}

TEST_F(RecentFiles, ReopeningTheFirstChangesNothingAndTheThirdMovesUp) {
  for (int n = 0; n < 3; ++n) AddRecentFile(DocPath(n), false);
  auto before = settings.Values;
  shell.Calls.clear();
  AddRecentFile(DocPath(2), true);
  EXPECT_EQ(List(), "210");
  EXPECT_TRUE(shell.CallsStartingWith("RefreshRecentFileItems").empty()) << "the menu is not reset";
  EXPECT_EQ(settings.Values.size(), before.size());
  for (auto& [name, value] : before) EXPECT_EQ(settings.Values[name].Data, value.Data) << name;

  AddRecentFile(DocPath(0), false);
  EXPECT_EQ(List(), "021") << "the others keep their order";
  EXPECT_EQ(SlotPath(0), DocPath(0)) << "the entry keeps its slot";
  EXPECT_EQ(shell.CallsStartingWith("RefreshRecentFileItems").size(), 1u);
}

TEST_F(RecentFiles, AFullListReusesTheLeastRecentSlot) {
  for (int n = 0; n < 10; ++n) AddRecentFile(DocPath(n), false);
  ASSERT_EQ(List(), "9876543210");
  WriteSettingInt(RecentCaretSetting(0), 77);
  AddRecentFile(DocPath(10), false);
  EXPECT_EQ(List(), "0987654321");
  EXPECT_EQ(SlotPath(0), DocPath(10));
  EXPECT_EQ(SlotCaret(0), 0) << "a new entry starts at the beginning";
  AddRecentFile(DocPath(11), false);
  EXPECT_EQ(List(), "1098765432");
}

TEST_F(RecentFiles, TwoSpellingsOfOneFileAreOneEntry) {
  shell.ShortNames["C:\\Docs\\Long Report.txt"] = "C:\\DOCS\\LONGRE~1.TXT";
  shell.ShortNames["c:\\docs\\long report.TXT"] = "C:\\DOCS\\LONGRE~1.TXT";
  AddRecentFile("C:\\Docs\\Long Report.txt", false);
  AddRecentFile(DocPath(1), false);
  AddRecentFile("c:\\docs\\long report.TXT", false);
  AddRecentFile("C:\\DOCS\\LONGRE~1.TXT", false);
  EXPECT_EQ(List(), "01");
  EXPECT_EQ(SlotPath(0), "C:\\Docs\\Long Report.txt") << "the first spelling stays";
  // Names in other scripts, in either case, are one file too (paths are UTF-8).
  AddRecentFile("C:\\Docs\\ОТЧЁТ.txt", false);
  AddRecentFile("C:\\Docs\\отчёт.txt", false);
  EXPECT_EQ(List(), "201");
  AddRecentFile("C:\\Docs\\ΑΒΓ Café.txt", false);
  AddRecentFile("C:\\Docs\\αβγ café.TXT", false);
  EXPECT_EQ(List(), "3201");
}

TEST_F(RecentFiles, TheCaretComesBackWhenAsked) {
  text.SetText("0123456789abcdefghij");
  AddRecentFile(DocPath(1), false);
  AddRecentFile(DocPath(2), false);
  SetDocumentPath(DocPath(1));
  text.SetSel(12, 15);
  RecordCaretForRecentFile();
  EXPECT_EQ(SlotCaret(0), 12) << "the selection's start";
  text.SetSel(3, 3);
  AddRecentFile(DocPath(1), false);
  EXPECT_EQ(text.ExGetSel(), (CharRange{3, 3})) << "no caret restoring";
  AddRecentFile(DocPath(2), true);
  EXPECT_EQ(text.ExGetSel(), (CharRange{0, 0})) << "a new entry's caret is 0";
  AddRecentFile(DocPath(1), true);
  EXPECT_EQ(text.ExGetSel(), (CharRange{12, 12}));
  // A slot without a caret setting leaves the caret alone.
  settings.Values.erase("1FC");
  text.SetSel(5, 5);
  AddRecentFile(DocPath(2), true);
  EXPECT_EQ(text.ExGetSel(), (CharRange{5, 5}));
}

TEST_F(RecentFiles, CaretIsRecordedBySlotDigitEvenOutsideTheList) {
  WriteSettingString("4F", DocPath(4));
  WriteSettingString(Setting::LIST.Name, "0");
  WriteSettingString("0F", DocPath(0));
  SetDocumentPath(DocPath(4));
  text.SetText("some text here");
  text.SetSel(9, 9);
  RecordCaretForRecentFile();
  EXPECT_EQ(SlotCaret(4), 9);
  EXPECT_EQ(SlotCaret(0), -1);
}

TEST_F(RecentFiles, Labels) {
  struct Case {
    const char* path;
    int position;
    std::string label;
  } cases[] = {
      {"C:\\DOCS\\README.TXT", 0, "&0 Readme.txt"},
      {"C:\\a\\MyVeryLongName.txt", 3, "&3 Myverylongna..."},
      {"C:\\a\\ThirteenChars", 5, "&5 Thirteenchars"},     // 13 characters: whole
      {"C:\\a\\FourteenLetter", 5, "&5 Fourteenlett..."},  // 14: cut
      {"C:NOTES.TXT", 9, "&9 Notes.txt"},
      {"C:\\", 1, "&1 "},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentFileLabelFor(c.path, c.position), c.label) << c.path;
  // Characters, not bytes, are lowered and counted: the names are UTF-8.
  struct Named {
    const char* path;
    const char* label;
  } named[] = {
      {"C:\\Мои\\ОТЧЁТ.TXT", "&2 Отчёт.txt"},
      {"C:\\x\\ΑΒΓ.TXT", "&2 Αβγ.txt"},
      {"C:\\x\\CAFÉ NAÏVE.TXT", "&2 Café naïve.t..."},   // 14 characters, 16 bytes: cut
      {"C:\\x\\Звіт за травень", "&2 Звіт за трав..."},  // 16 characters
      {"C:\\x\\ЁЖИКИ В ТУМАН", "&2 Ёжики в туман"},      // 13 characters, 25 bytes: whole
      {"C:\\x\\报告.txt", "&2 报告.txt"},
  };
  for (const Named& c : named) EXPECT_EQ(RecentFileLabelFor(c.path, 2), c.label) << c.path;
}

TEST_F(RecentFiles, LabelOfAPositionReadsTheListAfresh) {
  AddRecentFile("C:\\Docs\\First.txt", false);
  AddRecentFile("C:\\Docs\\Second.htm", false);
  RecentFileItem top = RecentFileLabel(0);
  EXPECT_EQ(top.Label, "&0 Second.htm") << "the position's digit, not the slot's";
  EXPECT_EQ(top.Path, "C:\\Docs\\Second.htm");
  EXPECT_EQ(RecentFileLabel(1).Label, "&1 First.txt");
  EXPECT_EQ(RecentFileLabel(2).Label, "");
  EXPECT_EQ(RecentFileLabel(2).Path, "");
  WriteSettingString("1F", "");
  EXPECT_EQ(RecentFileLabel(0).Label, "") << "an emptied slot shows nothing";
  WriteSettingString(Setting::LIST.Name, "x0");
  EXPECT_EQ(RecentFileLabel(0).Label, "") << "a stored order with a stray character";
  EXPECT_EQ(RecentFileLabel(1).Label, "&1 First.txt");
}

TEST_F(RecentFiles, ADeletedFileDisappearsAndItsSlotIsReusedFirst) {
  for (int n = 0; n < 3; ++n) shell.Files[DocPath(n)] = "text " + std::to_string(n);
  for (int n = 0; n < 3; ++n) AddRecentFile(DocPath(n), false);  // "210"
  shell.Files.erase(DocPath(1));
  text.SetText("current");
  SetDocumentPath(DocPath(0));
  shell.Calls.clear();
  OpenRecentFile(1);
  EXPECT_EQ(All(), "current") << "the current document stays";
  EXPECT_EQ(SlotPath(1), "");
  EXPECT_EQ(List(), "210") << "the digit stays in the order";
  EXPECT_EQ(RecentFileLabel(1).Label, "") << "the item shows nothing";
  EXPECT_EQ(shell.CallsStartingWith("RefreshRecentFileItems").size(), 1u);
  EXPECT_TRUE(Boxes().empty()) << "no message";
  AddRecentFile(DocPath(5), false);
  EXPECT_EQ(SlotPath(1), DocPath(5)) << "the emptied slot is the first to be reused";
  EXPECT_EQ(List(), "120");
}

}  // namespace
