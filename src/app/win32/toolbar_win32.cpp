#include "app/win32/toolbar_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/win32/status_bar_win32.h"
#include "app/win32/win32_shell.h"
#include "editor/chrome/options_dialog.h"
#include "editor/chrome/toolbar.h"
#include "editor/state/settings.h"

namespace {

constexpr WPARAM CustomizeToolbarCommandNumber = 45;
// Set by a Reset in the customize dialog, which is then opened again.
bool CustomizeAgain = false;

HWND ToolbarHwnd() { return static_cast<HWND>(Editor.ToolbarWindow); }

// The control keeps and reads the layout itself, under the editor's settings key.
TBSAVEPARAMSA LayoutPlace() { return TBSAVEPARAMSA{HKEY_CURRENT_USER, SettingsSubkey, Setting::TBS}; }

void SaveLayout(HWND bar) {
  TBSAVEPARAMSA place = LayoutPlace();
  ::SendMessageA(bar, TB_SAVERESTOREA, TRUE, reinterpret_cast<LPARAM>(&place));
}

void RestoreLayout(HWND bar) {
  TBSAVEPARAMSA place = LayoutPlace();
  ::SendMessageA(bar, TB_SAVERESTOREA, FALSE, reinterpret_cast<LPARAM>(&place));
}

TBBUTTON PlatformButton(const ToolbarButton& button) {
  TBBUTTON out{};
  out.iBitmap = button.Separator() ? 0 : button.Image;
  out.idCommand = button.Command;
  out.fsState = button.Separator() ? 0 : TBSTATE_ENABLED;
  out.fsStyle = BYTE(button.Separator() ? BTNS_SEP : button.CheckButton ? BTNS_CHECK : BTNS_BUTTON);
  return out;
}

void AddDefaultButtons(HWND bar) {
  for (const ToolbarButton& button : DefaultToolbarButtons) {
    TBBUTTON one = PlatformButton(button);
    ::SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&one));
  }
}

std::wstring WideOf(const std::string& ansi) {
  if (ansi.empty()) return {};
  int size = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), size);
  return wide;
}

// The customize dialog's question for the button at an index of the catalogue; the A and W
// records differ only in their text.
template <typename Record, typename Char>
LRESULT FillCatalogueButton(Record& record, void (*copy)(const std::string&, Char*, int)) {
  ToolbarButton button;
  if (!ToolbarCatalogueButton(record.iItem, &button)) return FALSE;
  record.tbButton = PlatformButton(button);
  if (record.pszText && record.cchText > 0)
    copy(ToolbarButtonText(button.Command, size_t(record.cchText)), record.pszText, record.cchText);
  return TRUE;
}

// The layout the customize dialog opened with: its Reset puts it back.
std::vector<TBBUTTON> OpeningLayout;

std::vector<TBBUTTON> CurrentLayout(HWND bar) {
  std::vector<TBBUTTON> buttons(size_t(std::max<LRESULT>(::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 0)));
  for (size_t i = 0; i < buttons.size(); ++i)
    ::SendMessageA(bar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&buttons[i]));
  return buttons;
}

void PutLayout(HWND bar, const std::vector<TBBUTTON>& buttons) {
  for (LRESULT n = ::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0); n > 0; --n)
    ::SendMessageA(bar, TB_DELETEBUTTON, WPARAM(n - 1), 0);
  if (!buttons.empty())
    ::SendMessageA(bar, TB_ADDBUTTONSA, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
}

// Wine's control stores a separator as command 0 and reads a 0 back as a button it then drops
// for want of a catalogue entry: a record of command 0 is made a separator again.
void RestoreSeparator(NMTBRESTORE& record) {
  if (record.iItem < 0 || record.tbButton.idCommand != 0) return;
  record.tbButton.fsStyle = BTNS_SEP;
  record.tbButton.fsState = 0;
  record.tbButton.iBitmap = 0;
}

void CopyAnsi(const std::string& text, char* out, int capacity) { lstrcpynA(out, text.c_str(), capacity); }

void CopyWide(const std::string& text, wchar_t* out, int capacity) { lstrcpynW(out, WideOf(text).c_str(), capacity); }

// The images of disabled buttons, made from the toolbar's own: without them a disabled button is
// drawn from its normal image, which under Wine keeps its full contrast and looks enabled.
HIMAGELIST GreyedImages = nullptr;

uint32_t RgbOf(COLORREF colour) {
  return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

void MakeGreyedImages(HWND bar, int size) {
  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
  const int count = images ? ::ImageList_GetImageCount(images) : 0;
  if (count <= 0) return;
  HIMAGELIST greyed = ::ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, 0);
  if (!greyed) return;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  void* imageBits = nullptr;
  void* maskBits = nullptr;  // the image on black
  HBITMAP image = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &imageBits, nullptr, 0);
  HBITMAP mask = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &maskBits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  const uint32_t shadow = RgbOf(::GetSysColor(COLOR_3DSHADOW)), light = RgbOf(::GetSysColor(COLOR_3DHILIGHT));
  constexpr COLORREF Key = RGB(255, 0, 255);  // the clear pixels, taken out by the list's mask
  const size_t pixels = size_t(size) * size_t(size);
  for (int i = 0; image && mask && i < count; ++i) {
    // Drawn once on white and once on black: how far the two differ is how much of the
    // background shows through, whether the list keeps a mask or an alpha channel; a pixel more
    // than half covered is the picture's, in its colour before the blend.
    HGDIOBJ old = ::SelectObject(dc, image);
    ::PatBlt(dc, 0, 0, size, size, WHITENESS);
    ::ImageList_Draw(images, i, dc, 0, 0, ILD_TRANSPARENT);
    ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, size, size, BLACKNESS);
    ::ImageList_Draw(images, i, dc, 0, 0, ILD_TRANSPARENT);
    ::SelectObject(dc, old);
    ::GdiFlush();
    const auto* onWhite = static_cast<const uint32_t*>(imageBits);
    const auto* onBlack = static_cast<const uint32_t*>(maskBits);
    std::vector<uint32_t> picture(pixels);
    for (size_t p = 0; p < pixels; ++p) {
      uint32_t seen = 0, alpha = 255;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t white = (onWhite[p] >> shift) & 0xFF, black = (onBlack[p] >> shift) & 0xFF;
        alpha = std::min(alpha, 255 - (white > black ? white - black : 0));
      }
      for (int shift = 0; shift < 24 && alpha > 0; shift += 8)
        seen |= std::min<uint32_t>(255, ((onBlack[p] >> shift) & 0xFF) * 255 / alpha) << shift;
      picture[p] = alpha < 128 ? ToolbarClearPixel : seen;
    }
    const std::vector<uint32_t> grey = GreyedToolbarImage(picture, size, size, shadow, light);
    auto* out = static_cast<uint32_t*>(imageBits);
    for (size_t p = 0; p < pixels; ++p) out[p] = (grey[p] & ToolbarClearPixel) ? RgbOf(Key) : grey[p];
    ::ImageList_AddMasked(greyed, image, Key);
  }
  ::DeleteDC(dc);
  if (image) ::DeleteObject(image);
  if (mask) ::DeleteObject(mask);
  ::SendMessageA(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(greyed));
  if (GreyedImages) ::ImageList_Destroy(GreyedImages);
  GreyedImages = greyed;
}

}  // namespace

void LoadProgramBitmap(int index, GdiHandle* place) {
  if (*place) ::DeleteObject(static_cast<HGDIOBJ>(*place));
  *place = nullptr;
  char program[MAX_PATH + 1] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string path = ProgramBitmapPath(std::string_view(program, length), index);
  if (path.empty()) return;
  *place = ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS);
}

void CreateToolbar() {
  if (Editor.ToolbarWindow) return;
  HWND bar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_ADJUSTABLE | CCS_TOP, 0, 0,
                               0, 0, static_cast<HWND>(Editor.MainWindow), reinterpret_cast<HMENU>(0),
                               static_cast<HINSTANCE>(Editor.InstanceHandle), nullptr);
  if (!bar) return;
  Editor.ToolbarWindow = bar;
  ::SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  const int size = Editor.BigButtons ? LargeImageSize : SmallImageSize;
  ::SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));

  TBADDBITMAP standard{HINST_COMMCTRL, UINT_PTR(Editor.BigButtons ? IDB_STD_LARGE_COLOR : IDB_STD_SMALL_COLOR)};
  ::SendMessageA(bar, TB_ADDBITMAP, StandardImageCount, reinterpret_cast<LPARAM>(&standard));
  LoadProgramBitmap(Editor.BigButtons ? 1 : 0, &Editor.ToolbarBitmap);
  // Without the file the images from 15 on stay empty; the buttons still work.
  if (Editor.ToolbarBitmap) {
    TBADDBITMAP own{nullptr, reinterpret_cast<UINT_PTR>(Editor.ToolbarBitmap)};
    ::SendMessageA(bar, TB_ADDBITMAP, ProgramImageCount, reinterpret_cast<LPARAM>(&own));
  }
  MakeGreyedImages(bar, size);

  RestoreLayout(bar);
  std::vector<ToolbarButton> restored;
  for (const TBBUTTON& b : CurrentLayout(bar))
    restored.push_back({uint16_t((b.fsStyle & BTNS_SEP) ? 0 : b.idCommand), b.iBitmap, (b.fsStyle & BTNS_CHECK) != 0});
  if (NeedsDefaultButtons(restored)) {
    PutLayout(bar, {});
    AddDefaultButtons(bar);
  }
  ::SendMessageA(bar, TB_AUTOSIZE, 0, 0);
}

void DestroyToolbar() {
  if (!Editor.ToolbarWindow) return;
  HWND bar = ToolbarHwnd();
  Editor.ToolbarWindow = nullptr;
  ::DestroyWindow(bar);
  if (GreyedImages) ::ImageList_Destroy(GreyedImages);
  GreyedImages = nullptr;
}

void IdleUpdate() {
  HWND bar = ToolbarHwnd();
  if (!bar) return;
  for (const ToolbarButtonState& wanted : IdleButtonStates(TakeToolbarSnapshot())) {
    LRESULT current = ::SendMessageA(bar, TB_GETSTATE, wanted.Command, 0);
    if (current == -1) continue;
    constexpr BYTE decided = TBSTATE_ENABLED | TBSTATE_INDETERMINATE | TBSTATE_CHECKED;
    BYTE state = BYTE((current & ~decided) | (wanted.Enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE) |
                      (wanted.Pressed ? TBSTATE_CHECKED : 0));
    // Set only on a change: every setting repaints the button, and a paint makes the loop idle again.
    if (state != BYTE(current)) ::SendMessageA(bar, TB_SETSTATE, wanted.Command, MAKELPARAM(state, 0));
  }
}

bool AnswerToolbarNotification(const NMHDR& header, LPARAM lParam, LRESULT* result) {
  switch (header.code) {
    case TTN_GETDISPINFOA: {
      auto& tip = *reinterpret_cast<NMTTDISPINFOA*>(lParam);
      lstrcpynA(tip.szText, ToolbarTipText(uint16_t(header.idFrom), sizeof tip.szText).c_str(),
                int(sizeof tip.szText));
      return false;  // and the default handling
    }
    case TTN_GETDISPINFOW: {
      auto& tip = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
      CopyWide(ToolbarTipText(uint16_t(header.idFrom), 80), tip.szText, 80);
      return false;
    }
  }
  if (!Editor.ToolbarWindow || header.hwndFrom != ToolbarHwnd()) return false;
  switch (header.code) {
    case TBN_GETBUTTONINFOA:
      *result = FillCatalogueButton(*reinterpret_cast<NMTOOLBARA*>(lParam), CopyAnsi);
      return true;
    case TBN_GETBUTTONINFOW:
      *result = FillCatalogueButton(*reinterpret_cast<NMTOOLBARW*>(lParam), CopyWide);
      return true;
    case TBN_CUSTHELP:
      ::PostMessageA(static_cast<HWND>(Editor.MainWindow), WM_COMMAND, 12, 0);
      *result = TRUE;
      return true;
    case TBN_TOOLBARCHANGE:
      SaveLayout(ToolbarHwnd());
      *result = TRUE;
      return true;
    case TBN_BEGINADJUST:
      OpeningLayout = CurrentLayout(ToolbarHwnd());
      *result = TRUE;
      return true;
    case TBN_ENDADJUST:
      // Posted: it runs once the closed dialog's own loop has ended, however it was opened.
      if (CustomizeAgain)
        ::PostMessageA(static_cast<HWND>(Editor.MainWindow), WM_COMMAND, CustomizeToolbarCommandNumber, 0);
      CustomizeAgain = false;
      *result = TRUE;
      return true;
    case TBN_RESET:
      // Every change is stored at once, so the stored layout is the current one: Reset goes
      // back to the layout the dialog opened with, and stores that.
      PutLayout(ToolbarHwnd(), OpeningLayout);
      SaveLayout(ToolbarHwnd());
      // Wine's dialog keeps showing the lists it had; it is closed and opened again on them.
      if (HWND dialog = ::GetActiveWindow(); dialog && dialog != Editor.MainWindow) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        CustomizeAgain = true;
      }
      *result = TRUE;
      return true;
    case TBN_RESTORE:
      RestoreSeparator(*reinterpret_cast<NMTBRESTORE*>(lParam));
      *result = FALSE;  // anything else would cancel the restoring
      return true;
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
    case TBN_BEGINDRAG:
    case TBN_ENDDRAG:
      *result = TRUE;
      return true;
  }
  return false;
}

// ---- The window chrome of the Shell -----------------------------------------------------------

bool Win32Shell::RunOptionsDialog(OptionsDialogParams& params) { return ShowOptionsDialog(Editor.MainWindow, params); }
void Win32Shell::CreateToolbar() { ::CreateToolbar(); }
void Win32Shell::DestroyToolbar() { ::DestroyToolbar(); }
void Win32Shell::CreateStatusBar() { ::CreateStatusBar(); }
void Win32Shell::DestroyStatusBar() { ::DestroyStatusBar(); }

void Win32Shell::LayOutMainWindowAgain() {
  HWND main = static_cast<HWND>(Editor.MainWindow);
  RECT client;
  if (!::GetClientRect(main, &client)) return;
  ::PostMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void Win32Shell::OpenToolbarCustomizeDialog() {
  if (Editor.ToolbarWindow) ::SendMessageA(ToolbarHwnd(), TB_CUSTOMIZE, 0, 0);
}
