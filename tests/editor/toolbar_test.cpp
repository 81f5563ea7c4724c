// The toolbar's catalogue, default buttons, bitmap files and texts, the button states of the idle
// refresh as a function of a snapshot of the editor, and the customize command.
#include "editor/chrome/toolbar.h"

#include <set>
#include <string>

#include "editor/chrome/menus.h"
#include "editor/commands/commands.h"
#include "editor/state/settings.h"
#include "text_flow_fixture.h"

namespace {

// Pins the toolbar's data and rules by comparing them with literal tables, so a changed command
// number, image or order shows up here. The plain tests call functions on values built by hand:
// catalogue, defaults, bitmap paths, greyed pictures and button states. The ToolbarFlow tests go
// through the editor's global state instead, with its menu texts, settings, text control and
// scripted shell. There a snapshot is first taken from the editor and then handed to the function
// that decides the button states.
TEST(ToolbarCatalogue, IndexGivesCommandImageAndKind) {
  const struct {
    int Index;
    uint16_t Command;
    int Image;
  } rows[] = {
      {0, 1, 0},    {1, 2, 1},    {2, 3, 2},    {3, 4, 3},    {4, 38, 7},   {5, 6, 5},    {6, 7, 6},    {7, 8, 7},
      {8, 9, 8},    {9, 10, 9},   {10, 11, 10}, {11, 12, 11}, {12, 13, 12}, {13, 14, 13}, {14, 15, 14}, {15, 29, 15},
      {16, 30, 16}, {17, 31, 17}, {18, 19, 18}, {19, 20, 19}, {20, 21, 20}, {21, 22, 21}, {22, 23, 10}, {23, 24, 10},
      {24, 25, 10}, {25, 26, 8},  {26, 37, 10}, {27, 32, 22}, {28, 33, 22}, {29, 34, 22}, {30, 35, 22}, {31, 36, 22},
  };
  // A change in the catalogue's size stops the build here until the table has a row for each
  // index.
  static_assert(std::size(rows) == ToolbarCatalogueSize);
  std::set<uint16_t> commands;
  for (const auto& row : rows) {
    ToolbarButton button;
    ASSERT_TRUE(ToolbarCatalogueButton(row.Index, &button)) << row.Index;
    EXPECT_EQ(button.Command, row.Command) << row.Index;
    // Images may repeat, unlike commands: indexes 10, 22, 23, 24 and 26 all use image 10.
    EXPECT_EQ(button.Image, row.Image) << row.Index;
    EXPECT_EQ(button.CheckButton, row.Index == 24) << "only word wrap is a check button; index " << row.Index;
    EXPECT_LT(button.Image, FirstProgramImage + ProgramImageCount) << "an image the strips hold";
    commands.insert(button.Command);
  }
  EXPECT_EQ(commands.size(), size_t(ToolbarCatalogueSize)) << "each command is offered once";
}

TEST(ToolbarCatalogue, NoButtonsBeyondTheLastIndex) {
  for (int index : {32, 33, 100, -1}) {
    // Starting values that are not the defaults make a partial write visible. Index 32 is the
    // first one past the end.
    ToolbarButton button{77, 5, true};
    EXPECT_FALSE(ToolbarCatalogueButton(index, &button)) << index;
    EXPECT_EQ(button, (ToolbarButton{77, 5, true})) << "left alone for index " << index;
  }
}

TEST(ToolbarDefaults, NewOpenSaveCutCopyPasteUndoWithTwoSeparators) {
  const uint16_t commands[] = {7, 8, 9, 0, 1, 2, 3, 0, 4};
  ASSERT_EQ(DefaultToolbarButtons.size(), std::size(commands));
  for (size_t i = 0; i < std::size(commands); ++i) {
    const ToolbarButton& button = DefaultToolbarButtons[i];
    EXPECT_EQ(button.Command, commands[i]) << i;
    EXPECT_FALSE(button.CheckButton) << i;
    // A separator has command 0, for which the rule below, image equals command less one, would
    // ask for -1.
    if (button.Separator()) continue;
    EXPECT_EQ(button.Image, button.Command - 1) << i;
    // A stored layout is restored through the catalogue: each default button must be offered
    // there with the same image, or a restart would change its picture or drop it.
    bool offered = false;
    for (int index = 0; index < ToolbarCatalogueSize; ++index) {
      ToolbarButton entry;
      ToolbarCatalogueButton(index, &entry);
      // The search goes by command because index and command do not run in step: command 4 is at
      // index 3, while index 4 holds command 38. An entry with another image leaves offered false,
      // the same as no entry.
      if (entry.Command == button.Command) offered = entry.Image == button.Image;
    }
    EXPECT_TRUE(offered) << button.Command;
  }
}

TEST(ToolbarDefaults, GivenWhenTheRestoredLayoutHasNoButtonButSeparators) {
  // The open and wrap buttons repeat catalogue entries, with the image and check flag they have
  // there. One such button is enough, even between separators, and a layout with no entries counts
  // as having none.
  const ToolbarButton separator{0, 0}, open{8, 7}, wrap{25, 10, true};
  EXPECT_TRUE(NeedsDefaultButtons({}));
  EXPECT_TRUE(NeedsDefaultButtons({separator}));
  EXPECT_TRUE(NeedsDefaultButtons({separator, separator}));
  EXPECT_FALSE(NeedsDefaultButtons({open}));
  EXPECT_FALSE(NeedsDefaultButtons({separator, wrap, separator}));
}

TEST(ToolbarBitmaps, FilesBesideTheProgramFile) {
  // The folder ends at the last backslash, so spaces, a dot in a folder name and a network share
  // make no difference. Of the indexes tried, only 0 and 1 name a file.
  const struct {
    const char* Program;
    int Index;
    const char* Path;
  } cases[] = {
      {"C:\\TAVO2\\tavo2.exe", 0, "C:\\TAVO2\\toolbar2.bmp"},
      {"C:\\TAVO2\\tavo2.exe", 1, "C:\\TAVO2\\largebar.bmp"},
      {"Z:\\a b\\c.d\\tavo2.exe", 0, "Z:\\a b\\c.d\\toolbar2.bmp"},
      {"\\\\server\\share\\tavo2.exe", 1, "\\\\server\\share\\largebar.bmp"},
      {"tavo2.exe", 0, "toolbar2.bmp"},  // no folder: the name alone
      {"C:\\TAVO2\\tavo2.exe", 2, ""},
      {"C:\\TAVO2\\tavo2.exe", -1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramBitmapPath(c.Program, c.Index), c.Path) << c.Program << " " << c.Index;
}

// Menu texts, settings and the document belong to the editor's state, which the fixture resets
// around each test. GoogleTest does not let TEST and TEST_F share a suite name, hence a name of
// its own.
class ToolbarFlow : public TextFlow {};

// The capacity counts the terminating zero, so 1 leaves no room for a character. The ampersand
// stays in this text, unlike in a tip.
TEST_F(ToolbarFlow, ButtonTextIsTheMenuTextCutToItsFieldWithTheTabAsASpace) {
  SetMenuText(9, "&Save\tCtrl+S or F2");
  EXPECT_EQ(ToolbarButtonText(9, 80), "&Save Ctrl+S or F2");
  EXPECT_EQ(ToolbarButtonText(9, 5), "&Sav") << "four bytes and the terminating zero";
  EXPECT_EQ(ToolbarButtonText(9, 1), "");
  EXPECT_EQ(ToolbarButtonText(9, 0), "");
  SetMenuText(37, std::string(40, 'x'));
  EXPECT_EQ(ToolbarButtonText(37, 80), std::string(40, 'x')) << "a long menu text is kept whole";
  EXPECT_EQ(ToolbarButtonText(54, 80), "") << "no menu text beyond command 53";
}

TEST_F(ToolbarFlow, TipTextIsTheMenuTextWithoutItsMarkers) {
  // Markers go first and the cut comes after: "&Save\tCtrl+S" with capacity 5 gives "Save", where
  // cutting first would give "Sav". Ampersands are paired from the left, so "&&&Copy" is one
  // literal ampersand and then a marker, and gives "&Copy".
  const struct {
    const char* Menu;
    size_t Capacity;
    const char* Tip;
  } cases[] = {
      {"&Save\tCtrl+S or F2", 80, "Save Ctrl+S or F2"},
      {"\xce\xf2&\xea\xf0\xfb\xf2\xfc...\tCtrl+O", 80, "\xce\xf2\xea\xf0\xfb\xf2\xfc... Ctrl+O"},
      {"Find && &replace", 80, "Find & replace"},
      {"&&&Copy", 80, "&Copy"},
      {"Trailing &", 80, "Trailing "},
      {"No marker", 80, "No marker"},
      {"&Save\tCtrl+S", 5, "Save"},
      {"&Save", 1, ""},
      {"&Save", 0, ""},
  };
  for (const auto& c : cases) {
    SetMenuText(9, c.Menu);
    EXPECT_EQ(ToolbarTipText(9, c.Capacity), c.Tip) << c.Menu << " in " << c.Capacity;
  }
  SetMenuText(37, std::string(40, 'x'));
  EXPECT_EQ(ToolbarTipText(37, 80), std::string(40, 'x')) << "a long menu text is kept whole";
  EXPECT_EQ(ToolbarTipText(54, 80), "") << "no menu text beyond command 53";
}

TEST(ToolbarGreyedImage, TheShapeInShadowWithItsHighlightBelowRightTheRestClear) {
  // S and H have the same values as Grey and White, so a number means different things on the two
  // sides: grey in the source is shape, and white in the result is highlight, not a white pixel
  // carried over.
  constexpr uint32_t C = ToolbarClearPixel, S = 0x808080, H = 0xFFFFFF;
  constexpr uint32_t Black = 0x000000, Red = 0xC00000, White = 0xFFFFFF, Pale = 0xFFFF80, Grey = 0x808080;
  // In the first row the dot is pixel 4 of a 3 by 3 image, and its highlight lands at 4 + 3 + 1 =
  // 8. Shape wins over highlight: in the all-black 2 by 2 image pixel 0 would light pixel 3, which
  // is shape itself.
  const struct {
    const char* What;
    int Width, Height;
    std::vector<uint32_t> Image, Greyed;
  } cases[] = {
      {"a dark dot: shadow, highlight below right", 3, 3,
       {C, C, C, C, Black, C, C, C, C}, {C, C, C, C, S, C, C, C, H}},
      {"every dark colour is shape, whatever its hue", 3, 1, {Red, Grey, Black}, {S, S, S}},
      {"white and pale pixels are not", 2, 2, {White, Pale, C, White}, {C, C, C, C}},
      {"the highlight under the shape is the shape's", 2, 2, {Black, Black, Black, Black}, {S, S, S, S}},
      {"a shape at the right and bottom edges has its highlight cut off", 2, 2, {C, C, C, Black}, {C, C, C, S}},
      {"a pale pixel below right of the shape takes the highlight", 2, 2, {Black, C, C, Pale}, {S, C, C, H}},
      {"no pixels", 0, 0, {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GreyedToolbarImage(c.Image, c.Width, c.Height, S, H), c.Greyed) << c.What;
  // One pixel is given for a size of 2 by 1. The result still has both pixels, and even the black
  // one is not drawn.
  EXPECT_EQ(GreyedToolbarImage({Black}, 2, 1, S, H), (std::vector<uint32_t>{C, C}))
      << "an image shorter than its size is left clear";
}

TEST(ToolbarIdleStates, FollowTheSnapshotInTheirOrder) {
  auto states = [](ToolbarSnapshot s) { return IdleButtonStates(s); };
  // The order matters to callers that pick a state by position, as a later test does with Save at
  // index 4.
  const uint16_t order[] = {3, 6, 1, 2, 9, 4, 25};  // Paste, Delete, Cut, Copy, Save, Undo, word wrap

  ToolbarSnapshot nothing;  // empty selection, no clipboard text, unchanged, empty history
  auto quiet = states(nothing);
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(quiet[i].Command, order[i]) << i;
    EXPECT_EQ(quiet[i].Enabled, order[i] == 25) << "only word wrap is enabled on an idle empty text; " << order[i];
    EXPECT_FALSE(quiet[i].Pressed) << order[i];
  }

  // Fields not named keep their defaults. In the two rows where Undo stays greyed, the source of
  // the other regime says the opposite: with the history on, CanUndo is ignored, and with it off,
  // a filled store is.
  const struct {
    const char* What;
    ToolbarSnapshot Snapshot;
    uint16_t Command;
    bool Enabled, Pressed;
  } cases[] = {
      {"clipboard text", {.ClipboardHasText = true}, 3, true, false},
      {"a selection: Delete", {.SelectionEmpty = false}, 6, true, false},
      {"a selection: Cut", {.SelectionEmpty = false}, 1, true, false},
      {"a selection: Copy", {.SelectionEmpty = false}, 2, true, false},
      {"no selection: Copy", {.ClipboardHasText = true, .SelectionEmpty = true}, 2, false, false},
      {"changed", {.DocumentChanged = true}, 9, true, false},
      {"history", {.MultiLevelUndo = true, .UndoStoreEmpty = false}, 4, true, false},
      {"history empty, control could undo",
       {.MultiLevelUndo = true, .UndoStoreEmpty = true, .CanUndo = true},
       4,
       false,
       false},
      {"one-step undo", {.MultiLevelUndo = false, .UndoStoreEmpty = true, .CanUndo = true}, 4, true, false},
      {"one-step undo, nothing to undo",
       {.MultiLevelUndo = false, .UndoStoreEmpty = false, .CanUndo = false},
       4,
       false,
       false},
      {"wrapping", {.WordWrapOn = true}, 25, true, true},
      {"not wrapping", {.WordWrapOn = false}, 25, true, false},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (const ToolbarButtonState& state : states(c.Snapshot)) {
      if (state.Command != c.Command) continue;
      // Without this flag a command missing from the states would pass with no check made.
      found = true;
      EXPECT_EQ(state.Enabled, c.Enabled) << c.What;
      EXPECT_EQ(state.Pressed, c.Pressed) << c.What;
    }
    EXPECT_TRUE(found) << c.What;
  }
}

TEST_F(ToolbarFlow, SnapshotReadsTheEditor) {
  Start("abc def", 0, 0);
  shell.ClipboardText = true;
  ToolbarSnapshot s = TakeToolbarSnapshot();
  EXPECT_TRUE(s.ClipboardHasText);
  EXPECT_TRUE(s.SelectionEmpty);
  EXPECT_FALSE(s.DocumentChanged);
  EXPECT_FALSE(s.WordWrapOn) << "the editor starts without wrapping";
  text.SetSel(1, 3);
  Editor.WordWrap = WordWrapAtEdge;
  // The snapshot is a copy, so the two changes above show only in one taken after them.
  s = TakeToolbarSnapshot();
  EXPECT_FALSE(s.SelectionEmpty);
  EXPECT_TRUE(s.WordWrapOn);
}

TEST_F(ToolbarFlow, UndoingEveryChangeGreysSaveAlthoughTheControlIsModified) {
  Start("abc", 3, 3);
  Type("d");
  auto save = [] { return IdleButtonStates(TakeToolbarSnapshot())[4]; };
  ASSERT_EQ(save().Command, 9);
  EXPECT_TRUE(save().Enabled);
  UndoLastChange();
  EXPECT_EQ(All(), "abc");
  // Putting the text back is itself an edit to the control, so its flag stays set and the
  // toolbar's Save cannot rest on that flag alone.
  EXPECT_TRUE(text.GetModify()) << "the control still counts a change";
  EXPECT_FALSE(save().Enabled);
  EXPECT_TRUE(CommandEnabled(9, TakeEnableSnapshot())) << "the menu's Save follows the control's flag";
}

TEST_F(ToolbarFlow, CustomizeMakesAHiddenToolbarForThisRunOnly) {
  ASSERT_EQ(Editor.ToolbarWindow, nullptr);
  WriteSettingInt("TL", 0);
  ASSERT_TRUE(RunCommand(45));
  EXPECT_NE(Editor.ToolbarWindow, nullptr);
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"CreateToolbar", "LayOutMainWindowAgain", "CustomizeDialog"}));
  // The default of 1 tells a stored 0 that was kept from a value that is gone.
  EXPECT_EQ(ReadSettingInt("TL", 1), 0) << "the setting stays as it was";
  // The list is compared whole, so the first run's calls have to go. On the second run the window
  // already exists and CreateToolbar is not called again.
  shell.Calls.clear();
  ASSERT_TRUE(RunCommand(45));
  EXPECT_EQ(shell.Calls, (std::vector<std::string>{"LayOutMainWindowAgain", "CustomizeDialog"}));
}

}  // namespace
