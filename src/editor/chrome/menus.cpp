/*
 * Decides what the owner-drawn menu items say, how large they are and how they look, working from
 * the command number. The texts and mnemonic records are shared through Editor: SetMenuText has to
 * fill an entry before RecordMnemonic reads its letter, and FindMenuMnemonic later searches the
 * records. Commands from 900 up take their text and icon from the recent-file list instead. Size
 * and look depend on the arguments alone.
 */
#include "editor/chrome/menus.h"

#include <algorithm>
#include <cstring>

#include "editor/files/recent_files.h"
#include "editor/state/state.h"

const OwnerDrawnItem OwnerDrawnItems[OwnerDrawnItemCount] = {
    {0, 7},   {0, 8},   {0, 9},  {0, 900}, {0, 901}, {0, 902}, {0, 903}, {0, 904}, {0, 905}, {0, 906}, {0, 907},
    {0, 908}, {0, 909}, {1, 4},  {1, 1},   {1, 2},   {1, 3},   {1, 6},   {2, 19},  {2, 22},  {2, 21},  {2, 20},
    {3, 10},  {3, 15},  {4, 13}, {4, 14},  {5, 17},  {5, 18},  {5, 16},  {5, 29},  {5, 31},  {5, 30},  {7, 12},
};

std::string_view MenuText(uint16_t command) {
  // Command 0 must be turned away too: command - 1 would become a huge index once cast to size_t.
  if (command < 1 || command > MenuTextCount) return {};
  return Editor.MenuTexts[size_t(command - 1)];
}

void SetMenuText(uint16_t command, std::string_view text) {
  if (command < 1 || command > MenuTextCount) return;
  Editor.MenuTexts[size_t(command - 1)] = std::string(text);
}

// Both parts are views into the caller's text and last no longer than it does. "Open \t Ctrl+O"
// gives "Open" and "Ctrl+O".
MenuTextParts SplitMenuText(std::string_view text) {
  const size_t tab = text.find('\t');
  if (tab == std::string_view::npos) return {text, {}};
  std::string_view name = text.substr(0, tab);
  std::string_view hint = text.substr(tab + 1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!hint.empty() && hint.front() == ' ') hint.remove_prefix(1);
  return {name, hint};
}

uint8_t MnemonicLetter(std::string_view text) {
  // Written as i + 1 < size so that an empty text does not wrap around; a trailing "&" marks
  // nothing.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&' && text[i + 1] != '&') return uint8_t(text[i + 1]);
  return 0;
}

bool RecordMnemonic(uint8_t popup, uint16_t command) {
  // Recent files take their digit from the command, not from a text: 903 gives '3'.
  uint8_t letter = command >= FirstRecentFileCommand && command < FirstRecentFileCommand + RecentFileCount
                       ? uint8_t('0' + (command - FirstRecentFileCommand))
                       : MnemonicLetter(MenuText(command));
  constexpr size_t capacity = sizeof Editor.MenuMnemonics / sizeof Editor.MenuMnemonics[0];
  if (letter == 0 || Editor.MenuMnemonicCount >= capacity) return false;
  Editor.MenuMnemonics[Editor.MenuMnemonicCount++] = MenuMnemonic{popup, letter, command};
  return true;
}

MenuIcon RecentFileIconOf(std::string_view path) {
  std::string folded = FoldPathCase(path);
  auto endsWith = [&](std::string_view end) {
    // The length is compared first, since the subtraction would wrap for a path shorter than the
    // ending.
    return folded.size() >= end.size() && std::string_view(folded).substr(folded.size() - end.size()) == end;
  };
  if (endsWith(".htm") || endsWith(".html")) return MenuIcon::HtmlFile;
  if (endsWith(".txt")) return MenuIcon::TextFile;
  return MenuIcon::None;
}

MenuItemContent MenuItemContentOf(uint16_t command) {
  MenuItemContent content;
  if (command < FirstRecentFileCommand) {
    content.Text = std::string(MenuText(command));
    return content;
  }
  RecentFileItem item = RecentFileLabel(int(command) - FirstRecentFileCommand);
  content.Text = item.Label;
  content.Unicode = true;
  if (!item.Label.empty()) content.Icon = RecentFileIconOf(item.Path);
  return content;
}

MenuItemSize MenuItemSizeFor(bool emptyText, int textWidth, int textHeight, int menuItemHeight, int hintWidth) {
  if (emptyText) return {};
  // The gap and margin count only when there is a hint: a name of 100 with a hint of 40 is 100 +
  // 18 + 24 + 40 + 8 = 190 wide.
  const int hintColumn = hintWidth > 0 ? MenuHintGap + hintWidth + MenuHintRightMargin : 0;
  return {textWidth + MenuImageColumn + hintColumn, std::max({textHeight, MenuImageColumn, menuItemHeight})};
}

namespace {

bool IsCodePageItem(uint16_t command) { return (command >= 16 && command <= 18) || (command >= 29 && command <= 31); }

}  // namespace

MenuItemLook DecideMenuItemLook(uint16_t command, MenuIcon icon, bool selected, bool greyed, bool checked) {
  MenuItemLook look;
  bool recent = command >= FirstRecentFileCommand;
  // Code-page items show their image only while checked, and recent files only when they have an
  // icon. FillLeft, Frame and the choice of a strip image below all follow from this flag, so it
  // has to be settled first.
  look.ImageShown = !greyed && (!IsCodePageItem(command) || checked) && (!recent || icon != MenuIcon::None);
  look.FillLeft = look.ImageShown ? MenuImageColumn + 1 : 0;
  look.Highlighted = selected;
  if (selected)
    look.TextColor = greyed ? MenuTextColor::GreyText : MenuTextColor::HighlightText;
  else
    look.TextColor = greyed ? MenuTextColor::GreyText : MenuTextColor::MenuText;
  if (!greyed && look.ImageShown)
    look.Frame = !selected ? ImageFrame::Flat : checked ? ImageFrame::Sunken : ImageFrame::Raised;
  look.DrawnTwice = greyed && !selected;
  if (recent && icon != MenuIcon::None) {
    look.Picture = MenuPicture::Icon;
  } else if (look.ImageShown && command >= 1 && command <= 15) {
    look.Picture = MenuPicture::StandardImage;
    look.ImageNumber = command - 1;
  } else if (look.ImageShown && command >= 16) {
    // Recent files do not get here: without an icon their ImageShown is false. Command 22 takes
    // cell 6 of the strip.
    look.Picture = MenuPicture::MenuBitmapImage;
    look.ImageNumber = command - 16;
  }
  return look;
}

uint16_t FindMenuMnemonic(uint8_t popup, uint8_t typed, const std::function<int(uint8_t)>& keyOf,
                          const std::function<bool(uint16_t)>& greyed) {
  int typedKey = keyOf(typed);
  // Without this return, a character that has no key would match every recorded letter that has
  // none either, as both give -1.
  if (typedKey < 0) return 0;
  for (uint8_t i = 0; i < Editor.MenuMnemonicCount; ++i) {
    const MenuMnemonic& entry = Editor.MenuMnemonics[i];
    if (entry.Popup != popup || keyOf(entry.Letter) != typedKey) continue;
    // The search goes on past a greyed item, so a later one on the same key can still answer.
    if (greyed(uint16_t(entry.Command))) continue;
    return uint16_t(entry.Command);
  }
  return 0;
}
