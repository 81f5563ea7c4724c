// File names in any script: the recent list's two stored forms, names the file system refuses,
// and where the document dialogs start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "editor/chrome/menus.h"
#include "editor/commands/commands.h"
#include "editor/files/document.h"
#include "editor/files/recent_files.h"
#include "engine/files/path_names.h"

namespace {

using FileNames = DocumentFlow;

std::string Caption(const std::string& name) { return "[" + name + "] - TAVO2.962 UMO"; }

// ---- UTF-8 and UTF-16 ----------------------------------------------------------------------

TEST(PathText, Utf16LengthsAndRoundTrips) {
  struct Case {
    const char* utf8;
    size_t units;
  } cases[] = {
      {"", 0}, {"C:\\a.txt", 8}, {"Отчёт — май.txt", 15}, {"αβγ.txt", 7}, {"报告", 2}, {"\xF0\x9F\x93\x84.txt", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16Length(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(Utf16FromUtf8(c.utf8).size(), c.units) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(c.utf8)), c.utf8) << c.utf8;
  }
  // What is not UTF-8 reads as the replacement character, one for each bad byte.
  EXPECT_EQ(Utf16FromUtf8("a\xFF\xC0\x80z"), (std::u16string{u'a', 0xFFFD, 0xFFFD, 0xFFFD, u'z'}));
  EXPECT_EQ(Utf8FromUtf16(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx") << "a lone surrogate";
}

TEST(PathText, AnsiTextAndBack) {
  // «Отчёт — май» in Windows-1251, as the ANSI interfaces of the current version store it.
  const std::string ansi = "\xCE\xF2\xF7\xB8\xF2 \x97 \xEC\xE0\xE9";
  EXPECT_EQ(Utf8FromAnsi(ansi), "Отчёт — май");
  bool exact = false;
  EXPECT_EQ(AnsiFromUtf8("Отчёт — май", &exact), ansi);
  EXPECT_TRUE(exact);
  EXPECT_EQ(AnsiFromUtf8("αβγ Café.txt", &exact), "??? Caf?.txt");
  EXPECT_FALSE(exact);
}

// ---- The recent list's stored forms ---------------------------------------------------------

// The current version wrote each path through the ANSI interface: 1251 bytes. They read as what
// they spell, and the file opens under its name.
TEST_F(FileNames, ARecentListStoredAsAnsiTextIsReadAsWhatItSpells) {
  const std::string name = "C:\\Docs\\Отчёт — май.txt";
  shell.Files[name] = "old list's file";
  settings.KeyExists = true;
  settings.Values["LIST"] = {SettingType::String, std::string("0\0", 2)};
  settings.Values["0F"] = {SettingType::String,
                           std::string("C:\\Docs\\\xCE\xF2\xF7\xB8\xF2 \x97 \xEC\xE0\xE9.txt\0", 24)};
  settings.Values["0FC"] = {SettingType::Dword, std::string("\x05\0\0\0", 4)};

  EXPECT_EQ(RecentFileLabel(0).Path, name);
  EXPECT_EQ(RecentFileLabel(0).Label, "&0 Отчёт — май....") << "15 characters: cut to 12";
  RunCommand(900);
  EXPECT_STREQ(Editor.DocumentPath, name.c_str());
  EXPECT_EQ(shell.Caption, Caption("Отчёт — май.txt"));
  EXPECT_EQ(text.ExGetSel(), (CharRange{5, 5})) << "its caret comes back";
  // Opening it again by its name finds the old entry: one file, one entry.
  AddRecentFile(name, false);
  EXPECT_EQ(List(), "0");
}

// Paths are written in the registry's own Unicode form, so any name survives a restart; the
// ANSI reading that an older version makes of them is still the same path wherever 1251 can
// spell it.
TEST_F(FileNames, NewEntriesAreStoredSoThatAnyNameSurvives) {
  const std::vector<std::string> names = {"C:\\Docs\\Café.txt", "C:\\Docs\\αβγ.txt", "C:\\Docs\\Отчёт — май.txt",
                                          "C:\\Docs\\Звіт.txt", "C:\\Docs\\报告.txt"};
  for (const std::string& name : names) AddRecentFile(name, false);
  for (int i = 0; i < int(names.size()); ++i) {
    EXPECT_EQ(RecentFilePath(i), names[size_t(i)]);
    EXPECT_TRUE(settings.Values[RecentPathSetting(i)].Unicode) << names[size_t(i)];
  }
  EXPECT_EQ(ReadSettingString("2F", 261), "C:\\Docs\\\xCE\xF2\xF7\xB8\xF2 \x97 \xEC\xE0\xE9.txt")
      << "an older version reads a 1251 name as it wrote it";
  EXPECT_EQ(ReadSettingString("1F", 261), "C:\\Docs\\???.txt") << "and the rest as a name it cannot open";
}

// A store that keeps bytes only (the settings file of portable builds) keeps a name 1251 cannot
// spell after a marker, and still reads the plain 1251 texts.
class ByteStore : public SettingsStore {
 public:
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override {
    auto found = values.find(std::string(name));
    if (found == values.end() || found->second.second.size() > capacity) return false;
    *type = found->second.first;
    *data = found->second.second;
    return true;
  }
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool) override {
    values[std::string(name)] = {type, std::string(data)};
    return true;
  }
  std::map<std::string, std::pair<SettingType, std::string>> values;
};

TEST(SettingsTexts, AByteStoreKeepsEveryName) {
  ByteStore store;
  ASSERT_TRUE(store.SetText("a", "C:\\Мои\\Отчёт.txt", true));
  EXPECT_EQ(store.values["a"].second, std::string("C:\\\xCC\xEE\xE8\\\xCE\xF2\xF7\xB8\xF2.txt\0", 17))
      << "what 1251 spells is kept as 1251";
  ASSERT_TRUE(store.SetText("b", "C:\\αβγ.txt", true));
  EXPECT_EQ(store.values["b"].second, std::string("\xEF\xBB\xBF") + "C:\\αβγ.txt" + '\0');
  std::string text;
  for (const char* name : {"a", "b"}) ASSERT_TRUE(store.QueryText(name, 261, &text)) << name;
  EXPECT_EQ(text, "C:\\αβγ.txt");
  ASSERT_TRUE(store.QueryText("a", 261, &text));
  EXPECT_EQ(text, "C:\\Мои\\Отчёт.txt");
  EXPECT_FALSE(store.QueryText("a", 16, &text)) << "16 units do not hold 16 characters and the zero";
  EXPECT_TRUE(store.QueryText("a", 17, &text));
}

// ---- Names in any script through the document flows -------------------------------------------

TEST_F(FileNames, DocumentsNamedInAnyScriptOpenSaveAndShowTheirNames) {
  for (std::string name : {"Café.txt", "αβγ.txt", "Отчёт — май.txt"}) {
    const std::string path = "C:\\Docs\\" + name;
    shell.Files[path] = "old\r\n";
    ASSERT_TRUE(OpenDocument(path)) << name;
    EXPECT_EQ(shell.Caption, Caption(name));
    text.SetSel(0, 0);
    text.ReplaceSel(true, "new ");
    RunCommand(9);
    EXPECT_EQ(shell.Files[path], "new old\r\n") << name;
    ASSERT_TRUE(SaveWithBackup()) << name;
    EXPECT_EQ(shell.Files[path + ".BAK"], "new old\r\n") << name;
  }
  shell.MessageBoxAnswers = {IDYES};
  text.ReplaceSel(true, "!");
  Editor.UntrackedChanges = true;
  EXPECT_TRUE(AskSaveChanges());
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "MessageBox(TAVO2): Save changes to C:\\Docs\\Отчёт — май.txt?");
}

// ---- Names the file system refuses ----------------------------------------------------------

TEST_F(FileNames, RefusedNamesAreSaidSo) {
  struct Case {
    std::string path;
    PathProblem problem;
  } cases[] = {
      {"C:\\Docs\\nul.txt", PathProblem::DeviceName},
      {"C:\\Docs\\con", PathProblem::DeviceName},
      {"C:\\Docs\\AUX", PathProblem::DeviceName},
      {"C:\\Docs\\Com1.log", PathProblem::DeviceName},
      {"C:\\Docs\\lpt9 .txt", PathProblem::DeviceName},
      {"C:\\nul\\a.txt", PathProblem::DeviceName},
      {"\\\\.\\nul", PathProblem::DeviceName},  // what the platform makes a full path of «nul.txt»
      {"\\\\?\\C:\\Docs\\a.txt", PathProblem::DeviceName},
      {"C:\\Docs\\a<b.txt", PathProblem::RefusedCharacter},
      {"C:\\Docs\\what?.txt", PathProblem::RefusedCharacter},
      {"C:\\Docs\\a:b.txt", PathProblem::RefusedCharacter},
      {"C:\\Docs\\tab\there.txt", PathProblem::RefusedCharacter},
      {"C:\\Docs\\ends.", PathProblem::EndsBadly},
      {"C:\\Docs\\ends ", PathProblem::EndsBadly},
      {"C:\\Docs\\" + std::string(260, 'x') + ".txt", PathProblem::TooLong},
      {"C:\\Docs\\" + std::string(251, 'x'), PathProblem::None},  // 259 characters
  };
  // 259 units is the most a document's path may have, whatever the bytes.
  const std::string cyrillic259 = "C:\\Docs\\" + [] {
    std::string s;
    for (int i = 0; i < 251; ++i) s += "ж";
    return s;
  }();
  ASSERT_EQ(Utf16Length(cyrillic259), 259u);
  EXPECT_EQ(CheckDocumentPath(cyrillic259), PathProblem::None);
  EXPECT_EQ(CheckDocumentPath(cyrillic259 + "ж"), PathProblem::TooLong);
  for (const char* fine : {"C:\\Docs\\console.txt", "C:\\Docs\\nul2.txt", "C:\\Docs\\com10", "C:\\Docs\\.profile",
                           "C:\\Docs\\αβγ.txt", "\\\\server\\share\\a.txt", "C:\\a\\..\\b.txt"})
    EXPECT_EQ(CheckDocumentPath(fine), PathProblem::None) << fine;

  for (const Case& c : cases) {
    EXPECT_EQ(CheckDocumentPath(c.path), c.problem) << c.path;
    if (c.problem == PathProblem::None) continue;
    shell.Calls.clear();
    shell.Files[c.path] = "a device reads as empty";
    text.SetText("kept");
    SetDocumentPath(UntitledName);
    EXPECT_FALSE(OpenDocument(c.path)) << c.path;
    EXPECT_EQ(All(), "kept");
    EXPECT_TRUE(shell.CallsStartingWith("OpenFileForReading").empty()) << c.path << ": nothing is opened";
    ASSERT_EQ(Boxes().size(), 1u) << c.path;
    EXPECT_EQ(Boxes()[0], "MessageBox(TAVO2): " + PathProblemText(c.path, c.problem));

    // Save As to such a name writes nothing and the document keeps its name.
    shell.Calls.clear();
    SetDocumentPath("C:\\Docs\\mine.txt");
    shell.FileDialogAnswers = {{c.path, 1}};
    EXPECT_FALSE(SaveDocumentAs()) << c.path;
    EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\mine.txt");
    EXPECT_TRUE(shell.CallsStartingWith("CreateFileBeside").empty()) << c.path;
    EXPECT_EQ(Boxes().size(), 1u) << c.path;
    shell.Files.erase(c.path);
  }
  EXPECT_NE(PathProblemText("C:\\Docs\\nul.txt", PathProblem::DeviceName).find("NUL"), std::string::npos);
}

// The program speaks Russian: each refusal says why in Russian after the name it refuses.
TEST_F(FileNames, RefusalsOfNamesAreInRussian) {
  const struct {
    PathProblem problem;
    const char* reason;
  } cases[] = {
      {PathProblem::TooLong, "Слишком длинный путь"},
      {PathProblem::DeviceName, "имена устройств"},
      {PathProblem::RefusedCharacter, "< > : \" | ? *"},
      {PathProblem::EndsBadly, "пробелом или точкой"},
  };
  for (const auto& c : cases) {
    const std::string text = PathProblemText("C:\\Docs\\x", c.problem);
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    if (c.problem != PathProblem::TooLong) {
      EXPECT_EQ(text.rfind("C:\\Docs\\x\rТакое имя файлу дать нельзя: ", 0), 0u) << text;
    }
    for (const char* english : {"cannot", "The path", "name"})
      EXPECT_EQ(text.find(english), std::string::npos) << text;
  }
}

// ---- Where the dialogs start ------------------------------------------------------------------

TEST_F(FileNames, DialogsStartInTheDocumentsFolderOrTheLastOneUsed) {
  std::vector<std::string> folders;
  auto opened = [&] { return shell.CallsStartingWith("FileDialog").size(); };
  shell.Files["C:\\Other\\a.txt"] = "a";
  shell.Files["C:\\Docs\\b.txt"] = "b";
  shell.Files["C:\\top.txt"] = "t";

  struct Step {
    void (*run)();
    const char* answer;
    const char* folder;  // where the dialog started
  } steps[] = {
      {[] { ChooseAndOpenDocument(); }, "C:\\Other\\a.txt", ""},  // nothing used yet
      {[] { ChooseAndOpenDocument(); }, "", "C:\\Other"},         // the document's folder; cancelled
      {[] { InsertFile(); }, "C:\\Docs\\b.txt", "C:\\Other"},
      {[] { SaveDocumentAs(); }, "", "C:\\Other"},  // still the document's, not the inserted file's
      {[] { NewDocument(); }, nullptr, nullptr},
      {[] { SaveDocumentAs(); }, "", "C:\\Docs"},  // untitled: the folder last used (by Insert)
      {[] { ChooseAndOpenDocument(); }, "C:\\top.txt", "C:\\Docs"},
      {[] { NewDocument(); }, nullptr, nullptr},
      {[] { ChooseAndOpenDocument(); }, "", "C:\\"},  // a root keeps its backslash
  };
  for (const Step& step : steps) {
    if (step.answer) shell.FileDialogAnswers = {{step.answer, 1}};
    size_t before = opened();
    step.run();
    if (!step.folder) continue;
    ASSERT_EQ(opened(), before + 1);
    folders.push_back(step.folder);
  }
  EXPECT_EQ(shell.DialogFolders, folders);
}

}  // namespace

namespace {

// The menu draws a recent file's label as UTF-8 and its own texts in the ANSI code page.
TEST_F(FileNames, RecentItemsAreDrawnAsUnicodeTextAndMenuTextsAreNot) {
  AddRecentFile("C:\\Docs\\αβγ.txt", false);
  MenuItemContent recent = MenuItemContentOf(FirstRecentFileCommand);
  EXPECT_EQ(recent.Text, "&0 αβγ.txt");
  EXPECT_TRUE(recent.Unicode);
  EXPECT_EQ(recent.Icon, MenuIcon::TextFile);
  EXPECT_FALSE(MenuItemContentOf(8).Unicode);
}

}  // namespace
