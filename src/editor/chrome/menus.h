// The owner-drawn menu items: 33 items that carry a picture beside their text (the file, edit,
// alignment, print, search, code-page and help items with a toolbar image, and the ten
// recent-file items with an icon for text and HTML files). Their texts live in
// Editor.MenuTexts, their letters in Editor.MenuMnemonics; what an item shows and how it is
// laid out is decided here, the Win32 side (menus_win32.cpp) only measures and paints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct OwnerDrawnItem {
  uint8_t Popup;
  uint16_t Command;
};
// In the order they are made; item 29 keeps its column break.
constexpr int OwnerDrawnItemCount = 33;
extern const OwnerDrawnItem OwnerDrawnItems[OwnerDrawnItemCount];

constexpr int MenuTextCount = 53;  // commands 1 to 53

// Entry command - 1 of MenuTexts (empty for a command outside 1 to 53), and filling it with the
// whole text: a cut one would lose the end of a long name or of its key hint.
std::string_view MenuText(uint16_t command);
void SetMenuText(uint16_t command, std::string_view text);

// An item's text split at its first tab: the name, drawn from the left, and the key hint, drawn
// right-aligned in a column of its own at the item's right edge, as the platform draws the
// hints of its own items. The blanks around the tab belong to neither; without a tab the text
// is all name.
struct MenuTextParts {
  std::string_view Name;
  std::string_view Hint;
};
MenuTextParts SplitMenuText(std::string_view text);

// The letter after the first "&" that is not followed by another "&"; 0 when there is none.
uint8_t MnemonicLetter(std::string_view text);

// The record of one owner-drawn item: its letter from its MenuTexts entry (the recent-file
// items take the digit command - 900) appended to MenuMnemonics. False when it has no letter.
bool RecordMnemonic(uint8_t popup, uint16_t command);

enum class MenuIcon { None, TextFile, HtmlFile };
// ".htm" and ".html" files get the HTML icon, ".txt" files the text icon, in any case.
MenuIcon RecentFileIconOf(std::string_view path);

// What an item shows: MenuTexts for commands below 900, the recent-file label otherwise.
struct MenuItemContent {
  std::string Text;
  MenuIcon Icon = MenuIcon::None;
  bool Unicode = false;  // Text is UTF-8 (a file name), not a menu text of the ANSI code page
};
MenuItemContent MenuItemContentOf(uint16_t command);

// Image column and sizes, in pixels.
constexpr int MenuImageColumn = 18;
constexpr int MenuTextIndent = 21;
constexpr int MenuPictureSize = 16;

// Between the name and the hint column, and after the hint.
constexpr int MenuHintGap = 24;
constexpr int MenuHintRightMargin = 8;

// The size of an item from its name measured as one line and the width of its key hint (0 for
// none); an empty text takes no room.
struct MenuItemSize {
  int Width = 0;
  int Height = 0;
};
MenuItemSize MenuItemSizeFor(bool emptyText, int textWidth, int textHeight, int menuItemHeight, int hintWidth = 0);

enum class ImageFrame { None, Flat, Raised, Sunken };
enum class MenuTextColor { MenuText, HighlightText, GreyText };
enum class MenuPicture { None, Icon, StandardImage, MenuBitmapImage };

struct MenuItemLook {
  bool ImageShown = false;
  ImageFrame Frame = ImageFrame::None;  // around the image cell (left, top, left + 18, bottom)
  MenuTextColor TextColor = MenuTextColor::MenuText;
  bool Highlighted = false;  // the text area is filled with the highlight colour, else the menu's
  int FillLeft = 0;          // the text area starts this far right of the item's left edge
  int TextLeft = MenuTextIndent;
  MenuPicture Picture = MenuPicture::None;
  int ImageNumber = 0;      // the 16 x 16 cell of the strip
  bool DrawnTwice = false;  // a greyed item that is not selected: embossed, then grey
};
MenuItemLook DecideMenuItemLook(uint16_t command, MenuIcon icon, bool selected, bool greyed, bool checked);

// A character typed in the open popup that the platform found no item for: the first entry of
// MenuMnemonics of that popup whose letter lies on the same key (keyOf gives the key of a
// character in the current keyboard layout, -1 for none) and whose item is not greyed. 0: none.
uint16_t FindMenuMnemonic(uint8_t popup, uint8_t typed, const std::function<int(uint8_t)>& keyOf,
                          const std::function<bool(uint16_t)>& greyed);

// The Win32 side (app/win32/menus_win32.cpp).
void SetUpOwnerDrawnMenus();  // MenuTexts, the owner-drawn items and MenuMnemonics
void LoadMenuImages();        // StandardImages (the platform's small toolbar images) and MenuBitmap
void RefreshRecentFileMenuItems();
