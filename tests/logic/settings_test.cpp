/*
 * Checks that settings survive a trip through the store that Editor.Settings points to, and that
 * absent or malformed values read as defaults. Named reads and writes go through that global
 * pointer, so each test sets it before the first access and clears it before its store goes away.
 * The first group uses a store in memory, whose values and open counts can be inspected or spoiled
 * directly. The last group uses a store kept in a file and calls it mostly without the named
 * helpers, to check what reaches the disk.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/startup.h"
#include "core/state.h"
#include "platform/portable/file_settings.h"
#include "platform/portable/memory_settings.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.Settings = &store;
    // The reset must leave Editor.Settings in place, since the tests go on to read and write
    // through it.
    ResetEditorState();
  }
  void TearDown() override { Editor.Settings = nullptr; }
  MemorySettingsStore store;
};

TEST_F(SettingsTest, FirstStartReadsDefaultsAndCreatesNothing) {
  EXPECT_EQ(ReadSettingInt(Setting::WW), 1048704);
  EXPECT_EQ(ReadSettingInt(Setting::RI), 80);
  EXPECT_EQ(ReadSettingInt(Setting::CP2), 2);
  // The name is built from an index, so the default is passed beside it.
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
  // The same write that failed above now succeeds, because writing FI has created the key.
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
  // Two writes or reads of different kinds and two equal reads make four opens: nothing is cached,
  // and a missing text still closes the key.
  EXPECT_EQ(store.Opens, 4);
  EXPECT_EQ(store.Closes, 4);
}

TEST_F(SettingsTest, IntegersRoundTripIncludingNegativeAndLargeValues) {
  for (int32_t value : {0, 1, -1, 1048704, 16711680, INT32_MIN, INT32_MAX}) {
    WriteSettingInt("Cl", value);
    EXPECT_EQ(ReadSettingInt(Setting::Cl), value);
  }
  EXPECT_EQ(store.Values["Cl"].Type, SettingType::Dword);
  EXPECT_EQ(store.Values["Cl"].Data.size(), 4u);
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeOrSizeReadAsTheDefault) {
  store.KeyExists = true;
  // Each entry breaks one condition: right size but wrong type, too short, too long, a number
  // where a text is expected, and a placement of 40 bytes instead of 44.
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
  // Now the size of 44 is right and the type alone must cause the refusal.
  store.Values["DEF"] = {SettingType::String, std::string(44, 'x')};
  EXPECT_FALSE(ReadWindowPlacement(&placement));
}

TEST_F(SettingsTest, TextsAreStoredWithTheirZeroAndTooLongOnesReadEmpty) {
  WriteSettingString("FontW", "Courier New");
  // Eleven letters and the zero make 12 bytes; the capacities passed to the reads below count that
  // zero too.
  EXPECT_EQ(store.Values["FontW"].Data, std::string("Courier New\0", 12));
  EXPECT_EQ(ReadSettingString("FontW", 32), "Courier New");
  EXPECT_EQ(ReadSettingString("FontW", 12), "Courier New");  // exactly fits with its zero
  EXPECT_EQ(ReadSettingString("FontW", 11), "");             // one short: empty, not cut
  WriteSettingString("FontW", std::string(40, 'a'));
  EXPECT_EQ(ReadSettingString("FontW", 32), "");
  // The buffer starts filled to show that a missing value overwrites old contents with an empty
  // text.
  char buffer[8] = "garbage";
  ReadSettingString("missing", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

TEST_F(SettingsTest, StartupSettingsFillTheEditorState) {
  store.KeyExists = true;
  WriteSettingInt("NO", 7);  // any non-zero value selects single-step undo
  // Zero differs from the default of 1048704, so the WordWrap checked below cannot come from that
  // default.
  WriteSettingInt("WW", 0);
  WriteSettingInt("AU", 0);
  ReadStartupSettings();
  EXPECT_FALSE(Editor.MultiLevelUndo);
  EXPECT_TRUE(Editor.UntrackedChanges);
  EXPECT_EQ(Editor.WordWrap, 0u);
  EXPECT_FALSE(Editor.RestorePlacement);
  EXPECT_FALSE(Editor.BigButtons);
}

// The suffix is W, D or K by code page; the recent and find names put the index first.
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
    // The seed and the test's name are part of the directory, so tests running side by side do not
    // share files.
    dir = std::filesystem::temp_directory_path() /
          ("tavo2-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // The "sub" directory is not created here, so a store's first creating write has to make it.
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
  // Built after the first store is gone, so what it returns can have come from the file alone.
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
  // A line holds name, type and data in hex, parted by tabs. The bytes 30 00 00 00 are read lowest
  // first, giving 48; "zz" is not hex.
  std::fputs("garbage line\nRI\t4\t30000000\nFI\t4\tzz\n", f);
  std::fclose(f);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  EXPECT_EQ(ReadSettingInt(Setting::RI), 48);
  store.SetValue("FI", SettingType::Dword, std::string("\x05\0\0\0", 4), true);
  EXPECT_EQ(ReadSettingInt(Setting::FI), 5);  // the bad line was dropped, the good one kept
  WriteSettingInt("RI", 72);
  EXPECT_EQ(ReadSettingInt(Setting::RI), 72);
  // The store is local to this test, so the global pointer must be cleared before it is destroyed.
  Editor.Settings = nullptr;
}

}  // namespace
