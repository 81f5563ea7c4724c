// The owner-drawn menu items: their table, letters, sizes, looks and the menu-letter lookup.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editor/chrome/menus.h"
#include "editor/state/state.h"
#include "engine/codepages/code_page_tables.h"

namespace {

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditorState(); }
  void TearDown() override { ResetEditorState(); }
};

TEST_F(MenusTest, ThirtyThreeItemsWithThirtyLetters) {
  EXPECT_EQ(OwnerDrawnItemCount, 33);
  std::set<uint16_t> seen;
  for (const OwnerDrawnItem& item : OwnerDrawnItems) EXPECT_TRUE(seen.insert(item.Command).second) << item.Command;
  // The texts of the menu resource that the items carry, in Windows-1251 as the menu gives them.
  const std::map<uint16_t, std::string> texts = {{7, std::string(AnsiBytes("&Новый"))},
                                                 {8, std::string(AnsiBytes("&Открыть"))},
                                                 {9, std::string(AnsiBytes("&Сохранить\tCtrl+S или F2"))},
                                                 {4, std::string(AnsiBytes("&Отмена   \t Ctrl+Z"))},
                                                 {1, std::string(AnsiBytes("&Вырезать  \t Ctrl+X"))},
                                                 {2, std::string(AnsiBytes("&Копировать  \t Ctrl+C"))},
                                                 {3, std::string(AnsiBytes("В&ставить  \t Ctrl+V"))},
                                                 {6, std::string(AnsiBytes("У&далить  \t Del"))},
                                                 {19, std::string(AnsiBytes("по &ширине"))},
                                                 {22, std::string(AnsiBytes("по &правой границе"))},
                                                 {21, std::string(AnsiBytes("по &левой границе"))},
                                                 {20, std::string(AnsiBytes("по &центру"))},
                                                 {10, std::string(AnsiBytes("Пред&просмотр"))},
                                                 {15, std::string(AnsiBytes("&Печать"))},
                                                 {13, std::string(AnsiBytes("&Найти \t\t Ctrl+F,F7"))},
                                                 {14, std::string(AnsiBytes("&Заменить \t Ctrl+H,Ctrl+F7"))},
                                                 {17, "&OEM (866,\xc4\xce\xd1)  \t Ctrl+F2"},
                                                 {18, "&KOI8R"},
                                                 {16, "&ANSI(1251, Windows)  \t Ctrl+Alt+F2"},
                                                 {29, "-> ANSI"},
                                                 {31, "-> KOI8"},
                                                 {30, "-> OEM"},
                                                 {12, std::string(AnsiBytes("&Справка"))}};
  for (auto& [command, text] : texts) SetMenuText(command, text);
  for (const OwnerDrawnItem& item : OwnerDrawnItems) RecordMnemonic(item.Popup, item.Command);
  ASSERT_EQ(Editor.MenuMnemonicCount, 30) << "29, 30 and 31 have no letter";
  // In the order made: File's three, then the ten digits, then Edit.
  EXPECT_EQ(Editor.MenuMnemonics[0].Command, 7u);
  EXPECT_EQ(Editor.MenuMnemonics[2].Letter, uint8_t(AnsiBytes("С").Data[0]));
  EXPECT_EQ(Editor.MenuMnemonics[2].Command, 9u);
  EXPECT_EQ(Editor.MenuMnemonics[3].Letter, '0');
  EXPECT_EQ(Editor.MenuMnemonics[3].Command, 900u);
  EXPECT_EQ(Editor.MenuMnemonics[12].Letter, '9');
  EXPECT_EQ(Editor.MenuMnemonics[12].Command, 909u);
  EXPECT_EQ(Editor.MenuMnemonics[13].Popup, 1);
  EXPECT_EQ(Editor.MenuMnemonics[16].Command, 3u);
  EXPECT_EQ(Editor.MenuMnemonics[16].Letter, uint8_t(AnsiBytes("с").Data[0])) << "the letter as the text spells it";
  EXPECT_EQ(Editor.MenuMnemonics[26].Command, 17u);
  EXPECT_EQ(Editor.MenuMnemonics[26].Letter, 'O');
  EXPECT_EQ(Editor.MenuMnemonics[28].Command, 16u);
  EXPECT_EQ(Editor.MenuMnemonics[29].Command, 12u);
  EXPECT_EQ(Editor.MenuMnemonics[29].Popup, 7);
}

TEST_F(MenusTest, LetterAfterTheFirstSingleAmpersand) {
  struct Case {
    const char* text;
    uint8_t letter;
  } cases[] = {
      {"&Open", 'O'}, {"Save &As", 'A'}, {"no letter", 0}, {"&&x&y", 'x'}, {"&&", 0}, {"end&", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MnemonicLetter(c.text), c.letter) << c.text;
}

TEST_F(MenusTest, MenuTextsAreKeptWhole) {
  SetMenuText(53, std::string(40, 'x'));
  EXPECT_EQ(MenuText(53), std::string(40, 'x'));
  const std::string longest(AnsiBytes("ANSI(1251, Windows)  \tCtrl+Alt+A"));
  SetMenuText(29, longest);
  EXPECT_EQ(MenuText(29), longest) << "the hint's last letters stay";
  EXPECT_EQ(MenuItemContentOf(29).Text, longest);
  SetMenuText(0, "nothing");
  SetMenuText(54, "nothing");
  EXPECT_EQ(MenuText(0), "");
  EXPECT_EQ(MenuText(54), "");
}

// The part after the tab is the key hint, drawn in a column of its own at the right; the blanks
// that the resource puts around the tab do not count.
TEST_F(MenusTest, TheKeyHintIsThePartAfterTheTab) {
  const struct {
    const char* text;
    const char* name;
    const char* hint;
  } cases[] = {
      {"&Save\tCtrl+S or F2", "&Save", "Ctrl+S or F2"},
      {"&Undo   \t Ctrl+Z", "&Undo", "Ctrl+Z"},
      {"&Open", "&Open", ""},
      {"Trailing  ", "Trailing  ", ""},  // no tab: the text is drawn as it stands
      {"\tF1", "", "F1"},
      {"Two\tA\tB", "Two", "A\tB"},  // only the first tab parts
      {"", "", ""},
  };
  for (const auto& c : cases) {
    MenuTextParts parts = SplitMenuText(c.text);
    EXPECT_EQ(parts.Name, c.name) << c.text;
    EXPECT_EQ(parts.Hint, c.hint) << c.text;
  }
}

TEST_F(MenusTest, AHintWidensTheItemByItsColumn) {
  const MenuItemSize plain = MenuItemSizeFor(false, 50, 14, 19);
  const MenuItemSize hinted = MenuItemSizeFor(false, 50, 14, 19, 40);
  EXPECT_EQ(hinted.Width, plain.Width + MenuHintGap + 40 + MenuHintRightMargin);
  EXPECT_EQ(hinted.Height, plain.Height);
  EXPECT_EQ(MenuItemSizeFor(true, 50, 14, 19, 40).Width, 0) << "an empty item takes no room";
}

TEST_F(MenusTest, RecentFileIcons) {
  struct Case {
    const char* path;
    MenuIcon icon;
  } cases[] = {
      {"C:\\a\\page.htm", MenuIcon::HtmlFile},  {"C:\\a\\PAGE.HTML", MenuIcon::HtmlFile},
      {"C:\\a\\notes.TXT", MenuIcon::TextFile}, {"C:\\a\\notes.txt.bak", MenuIcon::None},
      {"C:\\a\\prog.c", MenuIcon::None},        {"C:\\a\\htm", MenuIcon::None},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentFileIconOf(c.path), c.icon) << c.path;
}

TEST_F(MenusTest, SizesKeepAMinimumAndEmptyTakesNoRoom) {
  struct Case {
    bool empty;
    int width, height, itemHeight;
    int expectWidth, expectHeight;
  } cases[] = {
      {true, 50, 14, 19, 0, 0},    {false, 50, 14, 0, 68, 18}, {false, 50, 14, 19, 68, 19},
      {false, 50, 25, 19, 68, 25}, {false, 0, 0, 0, 18, 18},
  };
  for (const Case& c : cases) {
    MenuItemSize size = MenuItemSizeFor(c.empty, c.width, c.height, c.itemHeight);
    EXPECT_EQ(size.Width, c.expectWidth);
    EXPECT_EQ(size.Height, c.expectHeight);
  }
}

TEST_F(MenusTest, LooksOfTheItems) {
  using enum ImageFrame;
  struct Case {
    const char* name;
    uint16_t command;
    MenuIcon icon;
    bool selected, greyed, checked;
    bool imageShown;
    ImageFrame frame;
    MenuTextColor color;
    MenuPicture picture;
    int image;
    bool twice;
  } cases[] = {
      {"New, plain", 7, MenuIcon::None, false, false, false, true, Flat, MenuTextColor::MenuText,
       MenuPicture::StandardImage, 6, false},
      {"New, selected", 7, MenuIcon::None, true, false, false, true, Raised, MenuTextColor::HighlightText,
       MenuPicture::StandardImage, 6, false},
      {"Undo greyed", 4, MenuIcon::None, false, true, false, false, None, MenuTextColor::GreyText, MenuPicture::None, 0,
       true},
      {"Save greyed and selected", 9, MenuIcon::None, true, true, false, false, None, MenuTextColor::GreyText,
       MenuPicture::None, 0, false},
      {"current mode, selected", 17, MenuIcon::None, true, false, true, true, Sunken, MenuTextColor::HighlightText,
       MenuPicture::MenuBitmapImage, 1, false},
      {"current mode", 16, MenuIcon::None, false, false, true, true, Flat, MenuTextColor::MenuText,
       MenuPicture::MenuBitmapImage, 0, false},
      {"other mode: no picture", 18, MenuIcon::None, false, false, false, false, None, MenuTextColor::MenuText,
       MenuPicture::None, 0, false},
      {"conversion item", 30, MenuIcon::None, true, false, false, false, None, MenuTextColor::HighlightText,
       MenuPicture::None, 0, false},
      {"justify", 19, MenuIcon::None, false, false, false, true, Flat, MenuTextColor::MenuText,
       MenuPicture::MenuBitmapImage, 3, false},
      {"print", 15, MenuIcon::None, false, false, false, true, Flat, MenuTextColor::MenuText,
       MenuPicture::StandardImage, 14, false},
      {"recent text file", 903, MenuIcon::TextFile, false, false, false, true, Flat, MenuTextColor::MenuText,
       MenuPicture::Icon, 0, false},
      {"recent file without icon", 900, MenuIcon::None, true, false, false, false, None, MenuTextColor::HighlightText,
       MenuPicture::None, 0, false},
  };
  for (const Case& c : cases) {
    MenuItemLook look = DecideMenuItemLook(c.command, c.icon, c.selected, c.greyed, c.checked);
    EXPECT_EQ(look.ImageShown, c.imageShown) << c.name;
    EXPECT_EQ(look.Frame, c.frame) << c.name;
    EXPECT_EQ(look.TextColor, c.color) << c.name;
    EXPECT_EQ(look.Picture, c.picture) << c.name;
    if (c.picture == MenuPicture::StandardImage || c.picture == MenuPicture::MenuBitmapImage) {
      EXPECT_EQ(look.ImageNumber, c.image) << c.name;
    }
    EXPECT_EQ(look.DrawnTwice, c.twice) << c.name;
    EXPECT_EQ(look.Highlighted, c.selected) << c.name;
    EXPECT_EQ(look.FillLeft, c.imageShown ? 19 : 0) << c.name;
    EXPECT_EQ(look.TextLeft, 21) << c.name << ": the text always starts 21 pixels in";
  }
}

// Keys of a pretend layout: a Latin key for each letter in either case; the Russian layout puts
// the Cyrillic letters (Windows-1251) on the same keys.
int EnglishKey(uint8_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return -1;
}
int RussianKey(uint8_t c) {
  switch (c) {
    case 0xCD:  // Н
    case 0xED:  // н
      return 'Y';
    case 0xCE:  // О
    case 0xEE:  // о
      return 'J';
    case 0xD1:  // С
    case 0xF1:  // с
      return 'C';
  }
  return c >= '0' && c <= '9' ? c : -1;
}

TEST_F(MenusTest, MenuLetterByKeyInTheCurrentLayout) {
  Editor.MenuMnemonics[0] = {0, 0xCD, 7};   // File: Н New
  Editor.MenuMnemonics[1] = {0, 0xCE, 8};   // File: О Open
  Editor.MenuMnemonics[2] = {0, '3', 903};  // File: the digit of a recent item
  Editor.MenuMnemonics[3] = {1, 0xCE, 4};   // Edit: О Undo
  Editor.MenuMnemonics[4] = {1, 0xD1, 3};   // Edit: с Paste
  Editor.MenuMnemonics[5] = {1, 0xF1, 2};   // a second item on the same key
  Editor.MenuMnemonicCount = 6;
  std::set<uint16_t> greyedItems;
  auto greyed = [&](uint16_t command) { return greyedItems.count(command) != 0; };
  EXPECT_EQ(FindMenuMnemonic(0, 0xED, RussianKey, greyed), 7) << "small н on the key of Н";
  EXPECT_EQ(FindMenuMnemonic(0, 'y', RussianKey, greyed), 0) << "a character of no key in the layout";
  EXPECT_EQ(FindMenuMnemonic(0, 'y', EnglishKey, greyed), 0) << "English layout: Н lies on no key";
  EXPECT_EQ(FindMenuMnemonic(0, '3', EnglishKey, greyed), 903);
  EXPECT_EQ(FindMenuMnemonic(1, 0xEE, RussianKey, greyed), 4) << "the open popup decides";
  EXPECT_EQ(FindMenuMnemonic(2, 0xEE, RussianKey, greyed), 0);
  EXPECT_EQ(FindMenuMnemonic(1, 0xF1, RussianKey, greyed), 3) << "the first entry wins";
  greyedItems = {3};
  EXPECT_EQ(FindMenuMnemonic(1, 0xF1, RussianKey, greyed), 2) << "a greyed item is passed over";
  greyedItems = {3, 2};
  EXPECT_EQ(FindMenuMnemonic(1, 0xF1, RussianKey, greyed), 0);
}

}  // namespace
