// tavo2-peek.dll: read inside the editor's process what another process cannot read.
// Menus live in the memory of the process that made them, so GetMenuStringA from the driver
// finds nothing; the driver installs this hook on the editor's thread, sends it a request and
// gets the answer back as WM_COPYDATA. The hook reads only; it changes nothing in the editor.
#include <windows.h>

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

std::string Answer(HWND window, LPARAM request) {
  HMENU bar = ::GetMenu(window);
  if (!bar) return std::string(1, PeekNoMenu);
  int position = PeekPosition(request);
  switch (PeekKind(request)) {
    case PeekMenuBar:
      return MenuBarLines(bar);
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
    std::string answer = Answer(message->hwnd, message->lParam);
    COPYDATASTRUCT data{PeekAnswerTag, DWORD(answer.size()), answer.data()};
    ::SendMessageA(reinterpret_cast<HWND>(message->wParam), WM_COPYDATA, 0, LPARAM(&data));
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
