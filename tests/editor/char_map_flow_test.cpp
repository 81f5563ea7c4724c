// The character map's Insert and Copy and the date and time insertion, with their undo steps and
// clipboard formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/tools/char_map.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

// Checks the character map and the date insertion on an in-memory text control, with settings and
// shell held in memory too. Picked bytes go into the document through the undo store, and Copy
// also hands them to the clipboard in a format chosen by the code page mode. The tested functions
// reach control, settings and shell through the global Editor, so SetUp connects the three and
// TearDown disconnects them before the members are destroyed.
class CharMapFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
  }
  void TearDown() override {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
  }
  void Start(const std::string& bytes, int32_t start, int32_t end) {
    text.SetText(bytes);
    // Clears what loading the text left behind, so that a test starts with an unmodified document;
    // the selection is set last, on the final text.
    text.EmptyUndoBuffer();
    text.SetModify(false);
    text.SetSel(start, end);
  }
  std::string All() { return text.GetTextRange({0, -1}); }
  // The bytes of the map between two positions, as a user selects them there.
  static std::string Picked(int32_t from, int32_t to) {
    // The end position is not included, as in a selection of the control.
    return CharacterMapText().substr(size_t(from), size_t(to - from));
  }
  // Where a byte stands in the map: rows of 32 bytes, each but the first after a break.
  static int32_t MapPosition(int byte) { return (byte - 32) + 2 * ((byte - 32) / 32); }

  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
};

TEST_F(CharMapFlow, TheMapShowsTheTextInTheDocumentsFontAndCodePage) {
  Editor.CodePageMode = CodePageOem;
  CharFormat documentFormat;
  documentFormat.Mask = CFM_SIZE | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_COLOR;
  documentFormat.Effects = CFE_BOLD;
  documentFormat.Height = 240;
  documentFormat.CharSet = 255;
  documentFormat.TextColor = 0x102030;
  std::snprintf(documentFormat.FaceName, sizeof documentFormat.FaceName, "Terminal");
  text.SetCharFormat(SCF_ALL, documentFormat);
  settings.KeyExists = true;
  WriteSettingInt("Bk", 0xCCDDEE);

  TextModel map;
  // The second argument is the window colour, used only when no Bk is stored; here Bk is, and
  // wins.
  PrepareCharacterMap(map, 0xFFFFFF);
  EXPECT_EQ(map.GetTextRange({0, -1}), CharacterMapText());
  EXPECT_EQ(map.GetCodePage(), CodePageOem);
  EXPECT_EQ(map.BackgroundColor(), 0xCCDDEEu);
  ASSERT_FALSE(map.FormatCalls().empty());
  const auto& applied = map.FormatCalls().back();
  EXPECT_EQ(applied.Scope, SCF_ALL);
  EXPECT_EQ(applied.Format.Height, 240);
  EXPECT_EQ(applied.Format.CharSet, 255);
  EXPECT_EQ(applied.Format.TextColor, 0x102030u);
  EXPECT_EQ(applied.Format.Effects & CFE_BOLD, CFE_BOLD);
  EXPECT_STREQ(applied.Format.FaceName, "Terminal");

  settings.Values.clear();
  TextModel plain;
  PrepareCharacterMap(plain, 0xFFFFFF);
  EXPECT_EQ(plain.BackgroundColor(), 0xFFFFFFu) << "without Bk: the system's window colour";
}

TEST_F(CharMapFlow, InsertPutsTheBytesInAsTheyAreOneUndoStepEach) {
  Editor.CodePageMode = CodePageOem;
  Start("[]", 1, 1);
  // 0xC9 is the double-line corner of 866.
  const int32_t at = MapPosition(0xC9);
  // Proves the computed position first, so that a failure further on points to the insertion and
  // not to the helper.
  ASSERT_EQ(Picked(at, at + 1), "\xC9");
  InsertFromCharacterMap(Picked(at, at + 1));
  EXPECT_EQ(All(), "[\xC9]");
  // The first three bytes of the map are 32 to 34: space, exclamation mark and quote. They land
  // behind the corner, as the caret moved past it.
  InsertFromCharacterMap(Picked(0, 3));
  EXPECT_EQ(All(), "[\xC9 !\"]");
  EXPECT_EQ(Editor.UndoStore.size(), 2u);
  UndoLastChange();
  EXPECT_EQ(All(), "[\xC9]");
  UndoLastChange();
  EXPECT_EQ(All(), "[]");
}

TEST_F(CharMapFlow, ARowBreakPickedInTheMapInsertsALineBreak) {
  Start("", 0, 0);
  // Position 30 up to 35: the two last bytes of the first row, the line break, and the first byte
  // of the second row.
  InsertFromCharacterMap(Picked(MapPosition(62), MapPosition(64) + 1));  // the end of a row and the next row's start
  EXPECT_EQ(All(), ">?\r\n@");
  InsertFromCharacterMap("");
  EXPECT_EQ(All(), ">?\r\n@") << "an empty pick does nothing";
  // Still one step: the empty pick must not leave an undo step that would undo nothing.
  EXPECT_EQ(Editor.UndoStore.size(), 1u);
}

TEST_F(CharMapFlow, InsertReplacesTheDocumentsSelection) {
  Start("abcdef", 1, 4);
  InsertFromCharacterMap("XY");
  EXPECT_EQ(All(), "aXYef");
  // Removing the old selection and inserting the new text are one step, so a single undo brings
  // back "bcd".
  UndoLastChange();
  EXPECT_EQ(All(), "abcdef");
}

TEST_F(CharMapFlow, CopyUsesTheClipboardFormatOfTheCodePage) {
  struct Case {
    uint8_t Mode;
    uint32_t Format;
    std::string OnClipboard;
  };
  // The KOI8-R bytes of «Ж» and a box corner, and their 866 equivalents.
  const std::string koi8 = "\xF6\x81";
  const std::string koi8AsOem = "\x86\xB3";
  const Case cases[] = {
      {CodePageAnsi, CF_TEXT, "\xC6\xE0"},
      {CodePageOem, CF_OEMTEXT, "\xC6\xE0"},
      {CodePageKoi8, CF_OEMTEXT, koi8AsOem},
  };
  for (const Case& c : cases) {
    Editor.CodePageMode = c.Mode;
    shell.Clipboard.clear();
    Start("", 0, 0);
    // For KOI8 the clipboard and the document must differ: F6 81 is inserted as it is, while the
    // clipboard gets 86 B3, the same characters in code page 866.
    const std::string picked = c.Mode == CodePageKoi8 ? koi8 : "\xC6\xE0";
    EXPECT_TRUE(CopyFromCharacterMap(picked));
    // Exactly one format may be on the clipboard; the check also guards the use of begin() below.
    ASSERT_EQ(shell.Clipboard.size(), 1u) << int(c.Mode);
    EXPECT_EQ(shell.Clipboard.begin()->first, c.Format) << int(c.Mode);
    EXPECT_EQ(shell.Clipboard.begin()->second, c.OnClipboard) << int(c.Mode);
    EXPECT_EQ(All(), picked) << "the document receives the map's own bytes";
  }
}

TEST_F(CharMapFlow, CopyWithAnEmptyPickKeepsTheDialogOpenAndAClosedClipboardStillInserts) {
  Start("", 0, 0);
  EXPECT_FALSE(CopyFromCharacterMap(""));
  EXPECT_TRUE(shell.CallsStartingWith("PutClipboardText").empty());
  shell.ClipboardFails = true;
  // True means that the dialog may close: the failed clipboard does not hold back the insertion.
  EXPECT_TRUE(CopyFromCharacterMap("#"));
  EXPECT_EQ(All(), "#");
}

TEST_F(CharMapFlow, DateAndTimeReplaceTheSelectionAndGoBackInOneStep) {
  Start("Written: XX.", 9, 11);
  shell.LocalDate = "22.12.2024";
  shell.LocalTime = "3:20:05";
  InsertDateTime();
  EXPECT_EQ(All(), "Written: 22.12.2024 3:20:05.");
  // Date and time come from one call, so they cannot fall on two sides of midnight.
  EXPECT_EQ(shell.CallsStartingWith("FormatLocalDateTime").size(), 1u) << "one moment read once";
  ASSERT_EQ(Editor.UndoStore.size(), 1u) << "date and time are one step";
  UndoLastChange();
  EXPECT_EQ(All(), "Written: XX.") << "both go, and the selection comes back";
  EXPECT_EQ(text.ExGetSel(), (CharRange{9, 11}));
}

TEST_F(CharMapFlow, DateAndTimeAreInsertedWithoutConversionInOemMode) {
  Editor.CodePageMode = CodePageOem;
  Start("", 0, 0);
  shell.LocalDate = std::string(AnsiBytes("22 дек 2024").View());
  shell.LocalTime = "03:20";
  // The inserted bytes stay Windows-1251 although the document is in OEM mode; unlike the
  // clipboard text of the KOI8 mode, they go through no table.
  InsertDateTime();
  EXPECT_EQ(All(), std::string(AnsiBytes("22 дек 2024 03:20").View()))
      << "Windows-1251 bytes as the platform gave them";
}

TEST_F(CharMapFlow, APartThatCannotBeFormattedInsertsNothing) {
  Start("", 0, 0);
  shell.LocalDate = "";
  shell.LocalTime = "12:00";
  InsertDateTime();
  // With the date empty the separating space is left out too, and the time alone makes the one
  // undo step.
  EXPECT_EQ(All(), "12:00");
  EXPECT_EQ(Editor.UndoStore.size(), 1u);
}

}  // namespace
