#include "editor/state/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "editor/commands/startup.h"
#include "editor/state/state.h"
#include "platform/portable/file_settings.h"
#include "platform/portable/memory_settings.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.Settings = &store;
    ResetEditorState();
  }
  void TearDown() override { Editor.Settings = nullptr; }
  MemorySettingsStore store;
};

TEST_F(SettingsTest, FirstStartReadsDefaultsAndCreatesNothing) {
  EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
  EXPECT_EQ(ReadSettingInt(Setting::RI), 80);
  EXPECT_EQ(ReadSettingInt(Setting::CP2), 2);
  EXPECT_EQ(ReadSettingInt(RecentCaretSetting(3), Setting::RecentCaretDefault), -1);
  EXPECT_EQ(ReadSettingString(Setting::LIST.Name, 11), "");
  std::string placement;
  EXPECT_FALSE(ReadWindowPlacement(&placement));
  EXPECT_FALSE(store.KeyExists);  // a read never creates the key
  // The placement write does not create the key either.
  EXPECT_FALSE(WriteWindowPlacement(EncodePlacement({})));
  EXPECT_FALSE(store.KeyExists);
  // Any other write creates it.
  WriteSettingInt("FI", 4);
  EXPECT_TRUE(store.KeyExists);
  EXPECT_EQ(ReadSettingInt(Setting::FI), 4);
  EXPECT_TRUE(WriteWindowPlacement(EncodePlacement({})));
  EXPECT_TRUE(ReadWindowPlacement(&placement));
  EXPECT_EQ(placement.size(), 44u);
}

TEST_F(SettingsTest, EveryAccessOpensAndClosesTheKey) {
  store.KeyExists = true;
  WriteSettingInt("NO", 5);
  ReadSettingInt(Setting::NO);
  ReadSettingString("FontW", 32);
  ReadSettingString("FontW", 32);
  EXPECT_EQ(store.Opens, 4);
  EXPECT_EQ(store.Closes, 4);
}

// Through the store itself; what the editor accepts of each of its own values is checked by
// their rows (stored_settings_test.cpp).
TEST_F(SettingsTest, IntegersRoundTripIncludingNegativeAndLargeValues) {
  for (int32_t value : {0, 1, -1, 1048704, 16711680, INT32_MIN, INT32_MAX}) {
    WriteSettingInt("Unlisted", value);
    EXPECT_EQ(ReadSettingInt("Unlisted", 8), value);
  }
  EXPECT_EQ(store.Values["Unlisted"].Type, SettingType::Dword);
  EXPECT_EQ(store.Values["Unlisted"].Data.size(), 4u);
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeOrSizeReadAsTheDefault) {
  store.KeyExists = true;
  store.Values["WW"] = {SettingType::String, std::string("\0\0\0\0", 4)};
  store.Values["NO"] = {SettingType::Dword, std::string("\1\0", 2)};
  store.Values["ST"] = {SettingType::Dword, std::string("\1\0\0\0\0\0\0\0", 8)};
  store.Values["FontW"] = {SettingType::Dword, std::string("Ab\0\0", 4)};
  store.Values["DEF"] = {SettingType::Binary, std::string(40, 'x')};
  EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
  EXPECT_EQ(ReadSettingInt(Setting::NO), 0);
  EXPECT_EQ(ReadSettingInt(Setting::ST), 1);
  EXPECT_EQ(ReadSettingString("FontW", 32), "");
  std::string placement;
  EXPECT_FALSE(ReadWindowPlacement(&placement));
  store.Values["DEF"] = {SettingType::String, std::string(44, 'x')};
  EXPECT_FALSE(ReadWindowPlacement(&placement));
}

TEST_F(SettingsTest, TextsAreStoredWithTheirZeroAndTooLongOnesReadEmpty) {
  WriteSettingString("FontW", "Courier New");
  EXPECT_EQ(store.Values["FontW"].Data, std::string("Courier New\0", 12));
  EXPECT_EQ(ReadSettingString("FontW", 32), "Courier New");
  EXPECT_EQ(ReadSettingString("FontW", 12), "Courier New");  // exactly fits with its zero
  EXPECT_EQ(ReadSettingString("FontW", 11), "");             // one short: empty, not cut
  WriteSettingString("FontW", std::string(40, 'a'));
  EXPECT_EQ(ReadSettingString("FontW", 32), "");
  char buffer[8] = "garbage";
  ReadSettingString("missing", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

TEST_F(SettingsTest, StartupSettingsFillTheEditorState) {
  store.KeyExists = true;
  WriteSettingInt("NO", 7);  // any non-zero value selects single-step undo
  WriteSettingInt("WW", 0);
  WriteSettingInt("AU", 0);
  ReadStartupSettings();
  EXPECT_FALSE(Editor.MultiLevelUndo);
  EXPECT_TRUE(Editor.UntrackedChanges);
  EXPECT_EQ(Editor.WordWrap, 0u);
  EXPECT_FALSE(Editor.RestorePlacement);
  EXPECT_FALSE(Editor.BigButtons);
}

TEST(PerCodePageSettings, NamesFollowTheModeLetter) {
  EXPECT_STREQ(PerCodePageSetting(SizeGroup, CodePageAnsi), "SizeW");
  EXPECT_STREQ(PerCodePageSetting(EffGroup, CodePageOem), "EffD");
  EXPECT_STREQ(PerCodePageSetting(SetGroup, CodePageKoi8), "SetK");
  EXPECT_STREQ(PerCodePageSetting(FontGroup, CodePageOem), "FontD");
  EXPECT_EQ(RecentPathSetting(0), "0F");
  EXPECT_EQ(RecentCaretSetting(9), "9FC");
  EXPECT_EQ(FindHistorySetting(4), "4");
}

class FileSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tavo2-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    path = (dir / "sub" / "Tavo2c.settings").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(FileSettingsTest, ValuesPersistAcrossInstancesWithTheirTypes) {
  {
    FileSettingsStore store(path);
    EXPECT_FALSE(store.SetValue("DEF", SettingType::Binary, std::string(44, '\xff'), false));
    EXPECT_FALSE(std::filesystem::exists(path));  // the key (file) is not created by that write
    EXPECT_TRUE(store.SetValue("WW", SettingType::Dword, std::string("\0\0\0\0", 4), true));
    EXPECT_TRUE(store.SetValue("FontW", SettingType::String, std::string("Lucida\tConsole\n\0", 16), true));
    EXPECT_TRUE(store.SetValue("DEF", SettingType::Binary, std::string(44, '\xff'), false));
  }
  FileSettingsStore again(path);
  SettingType type;
  std::string data;
  ASSERT_TRUE(again.QueryValue("FontW", 32, &type, &data));
  EXPECT_EQ(type, SettingType::String);
  EXPECT_EQ(data, std::string("Lucida\tConsole\n\0", 16));  // tabs and breaks in a value survive
  ASSERT_TRUE(again.QueryValue("DEF", 44, &type, &data));
  EXPECT_EQ(data, std::string(44, '\xff'));
  EXPECT_FALSE(again.QueryValue("DEF", 43, &type, &data));  // longer than the capacity
  EXPECT_FALSE(again.QueryValue("missing", 10, &type, &data));
}

TEST_F(FileSettingsTest, ADamagedLineIsSkippedAndTheRestStillReads) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("garbage line\nRI\t4\t30000000\nFI\t4\tzz\n", f);
  std::fclose(f);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
  store.SetValue("FI", SettingType::Dword, std::string("\x05\0\0\0", 4), true);
  EXPECT_EQ(ReadSettingInt(Setting::FI), 5);  // the bad line was dropped, the good one kept
  WriteSettingInt("RI", 72);
  EXPECT_EQ(ReadSettingInt(Setting::RI), 72);
  Editor.Settings = nullptr;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void PutFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file cut while it was written: its last line has no line feed, and its value would come
// back shortened ("Couri" of "Courier New").
TEST_F(FileSettingsTest, ALastLineWithoutItsLineFeedReadsAsAbsent) {
  for (const std::string& cut : {std::string("FontW\t1\t436f757269"), std::string("FontW\t1\t436f75726965"),
                                 std::string("FontW\t1"), std::string("FontW")}) {
    SCOPED_TRACE(cut);
    PutFile(path, "RI\t4\t30000000\n" + cut);
    FileSettingsStore store(path);
    Editor.Settings = &store;
    EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
    EXPECT_EQ(ReadSettingString("FontW", 32), "");
    Editor.Settings = nullptr;
  }
}

TEST_F(FileSettingsTest, ABinaryFileGivesTheDefaultsAndIsLeftAsItIs) {
  std::mt19937 random(21);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = char(random());
  PutFile(path, noise);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  for (size_t k = 0; k < SettingRuleCount(); ++k) {
    const SettingRule& rule = SettingRuleAt(k);
    std::string name = rule.Name;
    for (char& c : name)
      if (c == '#') c = '3';
    if (rule.Type == SettingType::Dword) {
      EXPECT_EQ(ReadSettingInt(name, -12345), -12345) << name;
    } else if (rule.Type == SettingType::String) {
      EXPECT_EQ(ReadSettingString(name, 300), "") << name;
    }
  }
  std::string placement;
  EXPECT_FALSE(ReadWindowPlacement(&placement));
  EXPECT_EQ(FileBytes(path), noise);  // reading never rewrites the file
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  Editor.Settings = nullptr;
}

// Only the first MaxFileSize bytes are read, so a huge file costs no more than a normal one;
// what lies beyond reads as absent.
TEST_F(FileSettingsTest, AnOversizedFileIsReadOnlyAsFarAsItsLimit) {
  std::string bytes = "RI\t4\t30000000\n";
  while (bytes.size() < FileSettingsStore::MaxFileSize - 100) bytes += "Filler\t1\t" + std::string(64, '4') + "00\n";
  bytes += "LI\t4\t05000000\n";  // still inside
  while (bytes.size() < FileSettingsStore::MaxFileSize + 1000) bytes += "Filler\t1\t" + std::string(64, '4') + "00\n";
  bytes += "FI\t4\t06000000\n";  // beyond the limit
  PutFile(path, bytes);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
  EXPECT_EQ(ReadSettingInt(Setting::LI), 5);
  EXPECT_EQ(ReadSettingInt(Setting::FI), 0);
  Editor.Settings = nullptr;
}

// A damaged file is never replaced by one that holds less: reads leave it alone, and the first
// real write keeps it whole beside the new file, which holds every value that could be read.
TEST_F(FileSettingsTest, TheFirstWriteKeepsADamagedFileAside) {
  const std::string damaged = "RI\t4\t30000000\n\x01\xff garbage" + std::string(1, '\0') +
                              " line\nSizeW\t4\t2c010000\nRI\t4\t31000000\nFontW\t1\t4c75";
  PutFile(path, damaged);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
  std::string placement;
  EXPECT_FALSE(ReadWindowPlacement(&placement));
  EXPECT_FALSE(WriteWindowPlacement(std::string(3, 'x')));  // refused before the store: not a real write
  EXPECT_EQ(FileBytes(path), damaged);

  WriteSettingInt("FI", 5);
  EXPECT_EQ(FileBytes(path + ".damaged"), damaged);
  EXPECT_EQ(ReadSettingInt(Setting::FI), 5);
  EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
  EXPECT_EQ(ReadSettingInt("SizeW", 0), 300);
  EXPECT_EQ(FileBytes(path), "FI\t4\t05000000\nRI\t4\t30000000\nSizeW\t4\t2c010000\n");

  // The file is whole now: the next write keeps nothing aside, and the damaged copy stays.
  std::filesystem::remove(path + ".damaged");
  WriteSettingInt("LI", 2);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  EXPECT_EQ(ReadSettingInt(Setting::FI), 5);
  Editor.Settings = nullptr;
}

// The window placement is written without creating the key, also into a damaged file that
// exists; the old file is kept aside all the same.
TEST_F(FileSettingsTest, ThePlacementWriteIntoADamagedFileKeepsItAside) {
  PutFile(path, "broken");
  FileSettingsStore store(path);
  Editor.Settings = &store;
  EXPECT_TRUE(WriteWindowPlacement(EncodePlacement({})));
  EXPECT_EQ(FileBytes(path + ".damaged"), "broken");
  std::string placement;
  EXPECT_TRUE(ReadWindowPlacement(&placement));
  Editor.Settings = nullptr;
}

}  // namespace
