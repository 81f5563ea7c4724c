#include "app/win32/menus_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/win32/toolbar_win32.h"
#include "editor/chrome/menus.h"
#include "editor/commands/commands.h"
#include "editor/files/recent_files.h"
#include "editor/state/state.h"
#include "platform/win32/wide_text.h"

namespace {

HMENU Popup(int position) { return static_cast<HMENU>(Editor.SubMenus[size_t(position)]); }

// Owner-drawn items keep their command as item data, so the drawing code never needs the text
// the platform no longer has.
void MakeItemOwnerDrawn(HMENU popup, uint16_t command, UINT extraFlags) {
  ::ModifyMenuA(popup, command, MF_BYCOMMAND | MF_OWNERDRAW | extraFlags, command,
                reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(command)));
}

void MakeOwnerDrawn(uint8_t popup, uint16_t command) {
  // Item 29 starts the second column of the code-page menu and keeps its bar.
  MakeItemOwnerDrawn(Popup(popup), command, command == 29 ? MF_MENUBARBREAK : 0);
  RecordMnemonic(popup, command);
}

COLORREF TextColorOf(MenuTextColor color) {
  switch (color) {
    case MenuTextColor::HighlightText:
      return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    case MenuTextColor::GreyText:
      return ::GetSysColor(COLOR_GRAYTEXT);
    case MenuTextColor::MenuText:
      break;
  }
  return ::GetSysColor(COLOR_MENUTEXT);
}

// A 16 x 16 cell of an image strip.
void CopyStripCell(HDC target, HBITMAP strip, int number, int x, int y) {
  if (!strip) return;
  HDC source = ::CreateCompatibleDC(target);
  if (!source) return;
  HGDIOBJ old = ::SelectObject(source, strip);
  ::BitBlt(target, x, y, MenuPictureSize, MenuPictureSize, source, MenuPictureSize * number, 0, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

// A further tab inside a hint shows as a space (the font would draw it as a box).
std::string TabsAsSpaces(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (c == '\t') c = ' ';
  return shown;
}

// One piece of an item's text. A recent file's name is UTF-8 and is drawn wide, so that a name
// in any script shows as it is; the menu texts are the ANSI code page's.
int DrawPiece(HDC dc, const std::string& text, bool unicode, RECT* box, UINT format) {
  if (!unicode) return ::DrawTextA(dc, text.c_str(), int(text.size()), box, format);
  std::wstring wide = Wide(text);
  return ::DrawTextW(dc, wide.c_str(), int(wide.size()), box, format);
}

// The width and height of a text drawn on one line in the menu font.
SIZE MeasureMenuText(HDC dc, const std::string& text, bool unicode, UINT flags) {
  if (text.empty()) return {0, 0};
  RECT box{0, 0, 0, 0};
  DrawPiece(dc, text, unicode, &box, DT_SINGLELINE | DT_CALCRECT | flags);
  return {box.right - box.left, box.bottom - box.top};
}

// The name from the left of the text box, the hint right-aligned at its right end.
void DrawMenuTexts(HDC dc, const MenuTextParts& parts, bool unicode, RECT box) {
  const UINT format = DT_SINGLELINE | DT_VCENTER;
  const std::string name(parts.Name);
  if (!name.empty()) DrawPiece(dc, name, unicode, &box, format);
  if (parts.Hint.empty()) return;
  box.right -= MenuHintRightMargin;
  DrawPiece(dc, TabsAsSpaces(parts.Hint), unicode, &box, format | DT_RIGHT | DT_NOPREFIX);
}

}  // namespace

void SetUpOwnerDrawnMenus() {
  HMENU menu = static_cast<HMENU>(Editor.MainMenu);
  if (!menu) return;
  for (uint16_t command = 1; command <= MenuTextCount; ++command) {
    // The whole text, however long: its length first, then the text.
    const int length = ::GetMenuStringA(menu, command, nullptr, 0, MF_BYCOMMAND);
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    const int got = length > 0 ? ::GetMenuStringA(menu, command, text.data(), length + 1, MF_BYCOMMAND) : 0;
    text.resize(size_t(std::clamp(got, 0, length)));
    SetMenuText(command, text);
  }
  Editor.MenuMnemonicCount = 0;
  for (const OwnerDrawnItem& item : OwnerDrawnItems)
    if (Editor.SubMenus[item.Popup]) MakeOwnerDrawn(item.Popup, item.Command);
}

// The strip of small standard images is bitmap resource 120 of the common controls; the
// IDB_STD_SMALL_COLOR of the headers (0) is only what TB_ADDBITMAP understands.
constexpr int StandardSmallImagesResource = 120;

void LoadMenuImages() {
  if (Editor.StandardImages) return;
  HMODULE controls = ::GetModuleHandleA("comctl32.dll");
  if (controls) Editor.StandardImages = ::CreateMappedBitmap(controls, StandardSmallImagesResource, 0, nullptr, 0);
  LoadProgramBitmap(0, &Editor.MenuBitmap);
}

void RefreshRecentFileMenuItems() {
  HMENU popup = Editor.SubMenus[0] ? Popup(0) : nullptr;
  if (!popup) return;
  for (int command = FirstRecentFileCommand + RecentFileCount - 1; command >= FirstRecentFileCommand; --command) {
    ::ModifyMenuA(popup, UINT(command), MF_BYCOMMAND | MF_STRING, UINT(command), "");
    MakeItemOwnerDrawn(popup, uint16_t(command), 0);
  }
}

void MeasureMenuItem(MEASUREITEMSTRUCT& measure) {
  if (measure.CtlType != ODT_MENU) return;
  MenuItemContent content = MenuItemContentOf(uint16_t(measure.itemID));
  const MenuTextParts parts = SplitMenuText(content.Text);
  SIZE name{0, 0}, hint{0, 0};
  if (!content.Text.empty()) {
    HDC dc = ::GetDC(static_cast<HWND>(Editor.MainWindow));
    HGDIOBJ old = Editor.MenuFont ? ::SelectObject(dc, static_cast<HFONT>(Editor.MenuFont)) : nullptr;
    name = MeasureMenuText(dc, std::string(parts.Name), content.Unicode, 0);
    hint = MeasureMenuText(dc, TabsAsSpaces(parts.Hint), content.Unicode, DT_NOPREFIX);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(static_cast<HWND>(Editor.MainWindow), dc);
  }
  MenuItemSize size =
      MenuItemSizeFor(content.Text.empty(), name.cx, std::max(name.cy, hint.cy), Editor.MenuItemHeight, hint.cx);
  measure.itemWidth = UINT(size.Width);
  measure.itemHeight = UINT(size.Height);
}

void DrawMenuItem(const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU) return;
  uint16_t command = uint16_t(draw.itemID);
  MenuItemContent content = MenuItemContentOf(command);
  if (content.Text.empty()) return;
  const MenuTextParts parts = SplitMenuText(content.Text);
  bool selected = draw.itemState & ODS_SELECTED;
  bool greyed = draw.itemState & (ODS_GRAYED | ODS_DISABLED);
  bool checked = draw.itemState & ODS_CHECKED;
  MenuItemLook look = DecideMenuItemLook(command, content.Icon, selected, greyed, checked);

  HDC dc = draw.hDC;
  int saved = ::SaveDC(dc);
  const RECT& item = draw.rcItem;
  int pictureTop = (item.top + item.bottom - MenuPictureSize) / 2;

  RECT area = item;
  area.left += look.FillLeft;
  ::FillRect(dc, &area, ::GetSysColorBrush(look.Highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
  RECT cell{item.left, item.top, item.left + MenuImageColumn, item.bottom};
  switch (look.Frame) {
    case ImageFrame::Flat:
      ::DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
      break;
    case ImageFrame::Raised:
      ::DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
      break;
    case ImageFrame::Sunken:
      ::DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT);
      break;
    case ImageFrame::None:
      break;
  }

  switch (look.Picture) {
    case MenuPicture::Icon: {
      GdiHandle icon = content.Icon == MenuIcon::HtmlFile ? Editor.HtmlFileIcon : Editor.TextFileIcon;
      if (icon)
        ::DrawIconEx(dc, item.left, pictureTop, static_cast<HICON>(icon), MenuPictureSize, MenuPictureSize, 0, nullptr,
                     DI_NORMAL);
      break;
    }
    case MenuPicture::StandardImage:
      CopyStripCell(dc, static_cast<HBITMAP>(Editor.StandardImages), look.ImageNumber, item.left + 1, pictureTop);
      break;
    case MenuPicture::MenuBitmapImage:
      // No picture until the toolbar's bitmap file has been loaded.
      CopyStripCell(dc, static_cast<HBITMAP>(Editor.MenuBitmap), look.ImageNumber, item.left + 1, pictureTop);
      break;
    case MenuPicture::None:
      break;
  }

  RECT textBox = item;
  textBox.left += look.TextLeft;
  if (Editor.MenuFont) ::SelectObject(dc, static_cast<HFONT>(Editor.MenuFont));
  ::SetBkMode(dc, TRANSPARENT);
  if (look.DrawnTwice) {
    RECT embossed = textBox;
    ::OffsetRect(&embossed, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawMenuTexts(dc, parts, content.Unicode, embossed);
  }
  ::SetTextColor(dc, TextColorOf(look.TextColor));
  DrawMenuTexts(dc, parts, content.Unicode, textBox);
  ::RestoreDC(dc, saved);
}

LRESULT AnswerMenuCharacter(WPARAM wParam, LPARAM lParam) {
  HMENU open = reinterpret_cast<HMENU>(lParam);
  int popup = -1;
  for (size_t i = 0; i < Editor.SubMenus.size(); ++i)
    if (Editor.SubMenus[i] && static_cast<HMENU>(Editor.SubMenus[i]) == open) popup = int(i);
  if (popup < 0 || (HIWORD(wParam) & MF_SYSMENU)) return MAKELRESULT(0, MNC_IGNORE);
  HKL layout = ::GetKeyboardLayout(0);
  auto keyOf = [layout](uint8_t character) {
    SHORT key = ::VkKeyScanExA(char(character), layout);
    return key == -1 ? -1 : int(LOBYTE(key));
  };
  auto greyed = [open](uint16_t command) {
    UINT state = ::GetMenuState(open, command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED));
  };
  uint16_t command = FindMenuMnemonic(uint8_t(popup), uint8_t(LOWORD(wParam)), keyOf, greyed);
  if (command == 0) return MAKELRESULT(0, MNC_IGNORE);
  // Posted, so that it runs once the menu has closed, as a chosen item does.
  ::PostMessageA(static_cast<HWND>(Editor.MainWindow), WM_COMMAND, command, 0);
  return MAKELRESULT(0, MNC_CLOSE);
}
