// tavo2-peek.dll: read inside the editor's process what another process cannot read.
// Menus live in the memory of the process that made them, so GetMenuStringA from the driver
// finds nothing; the driver installs this hook on the editor's thread, sends it a request and
// gets the answer back as WM_COPYDATA. The hook reads only; it changes nothing in the editor,
// except that it can hand the text control a file drop, whose record the shell, too, makes in
// the receiving process.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "../driver/peek_protocol.h"

namespace {

// Answer lines are the ANSI texts of the editor's process; the driver converts them.
std::string MenuBarLines(HMENU bar) {
  std::string lines;
  int count = ::GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    ::GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
    lines += text;
    lines += '\n';
  }
  return lines;
}

// One line per item: command number, "popup" or "separator", a tab, the text.
std::string PopupLines(HMENU popup) {
  std::string lines;
  int count = ::GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    ::GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
    ::GetMenuItemInfoA(popup, UINT(i), TRUE, &info);
    if (info.hSubMenu) lines += "popup";
    else if (info.fType & MFT_SEPARATOR) lines += "separator";
    else lines += std::to_string(info.wID);
    lines += '\t';
    lines += text;
    lines += '\n';
  }
  return lines;
}

HWND ChildOfClass(HWND window, const char* className) { return ::FindWindowExA(window, nullptr, className, nullptr); }

// The text of a status bar part, or the one byte PeekNoMenu when there is no status bar.
std::string StatusPartText(HWND window, int part) {
  HWND bar = ChildOfClass(window, STATUSCLASSNAMEA);
  if (!bar) return std::string(1, PeekNoMenu);
  // In UTF-16 and handed on as UTF-8: a part may hold more than the ANSI code page has.
  LRESULT length = ::SendMessageW(bar, SB_GETTEXTLENGTHW, WPARAM(part), 0);
  std::wstring wide(size_t(LOWORD(length)) + 1, L'\0');
  ::SendMessageW(bar, SB_GETTEXTW, WPARAM(part), reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(std::wcslen(wide.c_str()));
  std::string text(wide.size() * 3, '\0');
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), int(text.size()), nullptr, nullptr);
  text.resize(size_t(n > 0 ? n : 0));
  return text;
}

std::string SelectionText(HWND window) {
  HWND edit = ChildOfClass(window, "RICHEDIT");
  if (!edit) return std::string(1, PeekNoMenu);
  CHARRANGE selection{};
  ::SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  return std::to_string(selection.cpMin) + " " + std::to_string(selection.cpMax);
}

// The control is an ANSI window: its WM_GETTEXT, even asked for in UTF-16, goes through the ANSI
// code page and loses every character that page lacks (box drawing in OEM mode).
std::string UnicodeText(HWND window) {
  HWND edit = ChildOfClass(window, "RICHEDIT");
  if (!edit) return std::string(1, PeekNoMenu);
  GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200};
  LRESULT length = ::SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
  std::wstring text(size_t(length > 0 ? length : 0) + 1, L'\0');
  GETTEXTEX get{DWORD(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
  LRESULT got =
      ::SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? size_t(got) : 0);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// "face|height|effects|colour" of the selection, the colour as RRGGBB.
std::string SelectionFormat(HWND window) {
  HWND edit = ChildOfClass(window, "RICHEDIT");
  if (!edit) return std::string(1, PeekNoMenu);
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  ::SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  char color[8];
  std::snprintf(color, sizeof color, "%02x%02x%02x", GetRValue(format.crTextColor), GetGValue(format.crTextColor),
                GetBValue(format.crTextColor));
  return std::string(format.szFaceName) + "|" + std::to_string(format.yHeight) + "|" +
         std::to_string(format.dwEffects & (CFE_BOLD | CFE_ITALIC)) + "|" + color;
}

// The names are the answer window's text, one a line. Answers "posted" or PeekNoMenu.
std::string PostDrop(HWND window, HWND receiver) {
  HWND edit = ChildOfClass(window, "RICHEDIT");
  int length = ::GetWindowTextLengthW(receiver);
  if (!edit || length <= 0) return std::string(1, PeekNoMenu);
  std::wstring names(size_t(length) + 1, L'\0');
  names.resize(size_t(::GetWindowTextW(receiver, names.data(), length + 1)));
  // The drop record, wide as the shell makes it: the names, each ended by a zero, then one more.
  for (wchar_t& c : names)
    if (c == wchar_t(PeekDropSeparator)) c = L'\0';
  names += std::wstring(2, L'\0');
  const size_t bytes = names.size() * sizeof(wchar_t);
  HGLOBAL drop = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  if (!drop) return std::string(1, PeekNoMenu);
  auto* record = static_cast<DROPFILES*>(::GlobalLock(drop));
  record->pFiles = sizeof(DROPFILES);
  record->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(record) + sizeof(DROPFILES), names.data(), bytes);
  ::GlobalUnlock(drop);
  if (!::PostMessageA(edit, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    ::GlobalFree(drop);
    return std::string(1, PeekNoMenu);
  }
  return "posted";
}

// One line per button: command (0 for a separator), tab, state bits, tab, the button's rectangle
// on the screen (left top right bottom). PeekNoMenu when there is no toolbar.
std::string ToolbarLines(HWND window) {
  HWND bar = ChildOfClass(window, TOOLBARCLASSNAMEA);
  if (!bar) return std::string(1, PeekNoMenu);
  std::string lines;
  LRESULT count = ::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    TBBUTTON button{};
    RECT r{};
    ::SendMessageA(bar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
    ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    int command = (button.fsStyle & BTNS_SEP) ? 0 : button.idCommand;
    lines += std::to_string(command) + '\t' + std::to_string(button.fsState) + '\t' + std::to_string(r.left) + ' ' +
             std::to_string(r.top) + ' ' + std::to_string(r.right) + ' ' + std::to_string(r.bottom) + '\n';
  }
  return lines;
}

BOOL CALLBACK FindOpenMenuWindow(HWND window, LPARAM found) {
  char name[16] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, "#32768") != 0 || !::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The popup open on the editor's thread, as its position in the menu bar.
std::string OpenPopupPosition(HMENU bar) {
  HWND menuWindow = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindOpenMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
  if (!menuWindow) return "none";
  constexpr UINT MN_GETHMENU_ = 0x01E1;
  auto open = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU_, 0, 0));
  for (int i = 0, count = ::GetMenuItemCount(bar); i < count; ++i)
    if (open && ::GetSubMenu(bar, i) == open) return std::to_string(i);
  return "other";
}

std::string Answer(HWND window, HWND receiver, LPARAM request) {
  switch (PeekKind(request)) {
    case PeekToolbar:
      return ToolbarLines(window);
    case PeekDrop:
      return PostDrop(window, receiver);
    case PeekStatusPart:
      return StatusPartText(window, PeekPosition(request));
    case PeekSelection:
      return SelectionText(window);
    case PeekUnicodeText:
      return UnicodeText(window);
    case PeekCharFormat:
      return SelectionFormat(window);
  }
  HMENU bar = ::GetMenu(window);
  if (!bar) return std::string(1, PeekNoMenu);
  int position = PeekPosition(request);
  switch (PeekKind(request)) {
    case PeekMenuBar:
      return MenuBarLines(bar);
    case PeekOpenPopup:
      return OpenPopupPosition(bar);
    case PeekPopup: {
      HMENU popup = ::GetSubMenu(bar, position);
      return popup ? PopupLines(popup) : std::string(1, PeekNoMenu);
    }
  }
  return std::string(1, PeekNoMenu);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK PeekHook(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT request = ::RegisterWindowMessageA(PeekMessageName);
  auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == request) {
    std::string answer = Answer(message->hwnd, reinterpret_cast<HWND>(message->wParam), message->lParam);
    COPYDATASTRUCT data{PeekAnswerTag, DWORD(answer.size()), answer.data()};
    ::SendMessageA(reinterpret_cast<HWND>(message->wParam), WM_COPYDATA, 0, LPARAM(&data));
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
