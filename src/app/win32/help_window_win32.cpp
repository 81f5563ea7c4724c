// The help window: a list of the sections at the left and the help as read-only rich text at the
// right. The text and the headings are resources of the program, made from the Markdown source
// at build time; a section is found in the shown text by its numbered heading.
#include "app/win32/help_window_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "editor/chrome/help_sections.h"
#include "resources/resource_ids.h"

namespace {

constexpr const wchar_t* HelpClass = L"TAVO2Help";
constexpr int SectionListId = 1;
constexpr int HelpTextId = 2;
constexpr int ListWidth = 230;

struct HelpWindowState {
  HWND Window = nullptr;
  HWND List = nullptr;
  HWND Text = nullptr;
  std::vector<std::string> Sections;  // 1251, as in the text
};
HelpWindowState Help;

std::string ResourceBytes(int id) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const char* data = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  return data ? std::string(data, ::SizeofResource(module, found)) : std::string();
}

std::wstring WideFrom1251(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  int length = ::MultiByteToWideChar(1251, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
  wide.resize(length > 0 ? size_t(length) : 0);
  return wide;
}

struct StreamSource {
  const std::string* Bytes;
  size_t Offset;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  size_t left = source->Bytes->size() - source->Offset;
  size_t count = left < size_t(wanted) ? left : size_t(wanted);
  source->Bytes->copy(reinterpret_cast<char*>(buffer), count, source->Offset);
  source->Offset += count;
  *given = LONG(count);
  return 0;
}

// Puts the heading's line at the top of the view: item 0 is the start of the help.
void ShowSection(int item) {
  LONG position = 0;
  if (item > 0 && size_t(item) <= Help.Sections.size()) {
    // Each heading after the one before, so that an earlier number cannot match a later one.
    LONG from = 0;
    for (int i = 1; i <= item; ++i) {
      const std::string& heading = Help.Sections[size_t(i - 1)];
      FINDTEXTA find{{from, -1}, heading.c_str()};
      LONG found = LONG(::SendMessageA(Help.Text, EM_FINDTEXT, FR_DOWN | FR_MATCHCASE, LPARAM(&find)));
      if (found < 0) break;
      position = found;
      from = found + LONG(heading.size());
    }
  }
  ::SendMessageA(Help.Text, EM_SETSEL, WPARAM(position), LPARAM(position));
  const LRESULT line = ::SendMessageA(Help.Text, EM_EXLINEFROMCHAR, 0, LPARAM(position));
  // Wine's control scrolls by pixels, and a heading's space above can leave it a line or two
  // short: scroll on while the line moves nearer, a few times at most.
  for (int step = 0; step < 4; ++step) {
    const LRESULT first = ::SendMessageA(Help.Text, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (first == line) break;
    ::SendMessageA(Help.Text, EM_LINESCROLL, 0, LPARAM(line - first));
    if (::SendMessageA(Help.Text, EM_GETFIRSTVISIBLELINE, 0, 0) == first) break;  // the end of the text
  }
}

// Escape in either child closes the window, as it would a dialog.
LRESULT CALLBACK ChildKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    ::PostMessageW(::GetParent(window), WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->wParam == VK_ESCAPE)
    return DLGC_WANTMESSAGE;
  return ::DefSubclassProc(window, message, wParam, lParam);
}

void CreateChildren(HWND window) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  Help.List = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0,
                                0, 0, 0, window, HMENU(INT_PTR(SectionListId)), instance, nullptr);
  Help.Text = ::CreateWindowExA(
      WS_EX_CLIENTEDGE, "RICHEDIT", nullptr,
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL, 0,
      0, 0, 0, window, HMENU(INT_PTR(HelpTextId)), instance, nullptr);
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  ::SendMessageW(Help.List, WM_SETFONT, WPARAM(font), FALSE);

  ::SendMessageW(Help.List, LB_ADDSTRING, 0, LPARAM(L"Начало"));
  Help.Sections = HelpSectionTitles(ResourceBytes(IDR_HELP_SECTIONS));
  for (const std::string& section : Help.Sections)
    ::SendMessageW(Help.List, LB_ADDSTRING, 0, LPARAM(WideFrom1251(section).c_str()));

  if (Help.Text) {
    std::string rtf = ResourceBytes(IDR_HELP_RTF);
    StreamSource source{&rtf, 0};
    EDITSTREAM stream{DWORD_PTR(&source), 0, ReadRtf};
    ::SendMessageA(Help.Text, EM_STREAMIN, SF_RTF, LPARAM(&stream));
    ::SetWindowSubclass(Help.Text, ChildKeys, 1, 0);
  }
  ::SetWindowSubclass(Help.List, ChildKeys, 1, 0);
}

void LayOut(HWND window) {
  RECT client;
  ::GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  const int listWidth = width / 3 < ListWidth ? width / 3 : ListWidth;
  ::MoveWindow(Help.List, 0, 0, listWidth, height, TRUE);
  if (Help.Text) ::MoveWindow(Help.Text, listWidth, 0, width - listWidth, height, TRUE);
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Help.Window = window;
      CreateChildren(window);
      return 0;
    case WM_SIZE:
      LayOut(window);
      return 0;
    case WM_SETFOCUS:
      ::SetFocus(Help.List);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == SectionListId && HIWORD(wParam) == LBN_SELCHANGE)
        ShowSection(int(::SendMessageW(Help.List, LB_GETCURSEL, 0, 0)));
      return 0;
    case WM_DESTROY:
      Help = HelpWindowState{};
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void OpenAtIndex() {
  ::SendMessageW(Help.List, LB_SETCURSEL, 0, 0);
  ShowSection(0);
  ::SetFocus(Help.List);
}

}  // namespace

void OpenHelpWindow(HWND owner) {
  if (Help.Window) {
    if (::IsIconic(Help.Window)) ::ShowWindow(Help.Window, SW_RESTORE);
    ::SetForegroundWindow(Help.Window);
    OpenAtIndex();
    return;
  }
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  static bool registered = false;
  if (!registered) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HelpWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TAVO2));
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = HelpClass;
    registered = ::RegisterClassW(&windowClass) != 0;
  }
  HWND window = ::CreateWindowExW(0, HelpClass, L"TAVO2 — справка", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  760, 540, owner, nullptr, instance, nullptr);
  if (!window) return;
  ::ShowWindow(window, SW_SHOWNORMAL);
  OpenAtIndex();
}
