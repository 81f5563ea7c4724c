// The text control's host: creating the control and the filter in front of its procedure.
#include <windows.h>

#include <memory>

#include "core/settings.h"
#include "core/state.h"
#include "platform/win32/app_win32.h"
#include "platform/win32/rich_edit_control.h"

namespace {

std::unique_ptr<RichEditControl> Control;

// Styles of the first-generation control.
constexpr DWORD ES_SELECTIONBAR_ = 0x01000000;
constexpr DWORD ES_NOOLEDRAGDROP_ = 0x00000008;

}  // namespace

HWND EditHwnd() { return Control ? Control->Window() : nullptr; }

bool CreateEditWindow() {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_SELECTIONBAR_ | ES_AUTOVSCROLL | ES_NOOLEDRAGDROP_ |
                ES_MULTILINE | Editor.WordWrap;
  HWND edit = ::CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, "RICHEDIT", "", style, 0, 0, 100, 100,
                                MainHwnd(), nullptr, static_cast<HINSTANCE>(Editor.InstanceHandle), nullptr);
  if (!edit) return false;
  Control = std::make_unique<RichEditControl>(edit);
  Editor.EditWindow = Control.get();
  Editor.EditDefaultProc =
      reinterpret_cast<void*>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditWindowProc)));
  // Focusing a child of the still hidden main window leaves its frame drawn inactive; at
  // start-up the main window passes the focus on when it is shown and activated.
  if (::IsWindowVisible(MainHwnd())) ::SetFocus(edit);
  Control->ExLimitText(Editor.TextLimit);
  Control->SetBkgndColor(ColorRef(ReadSettingInt(Setting::Bk, int32_t(::GetSysColor(COLOR_WINDOW)))));
  Editor.OverwriteMode = false;
  Editor.ShownSelection.cpMin = -1;
  RECT client;
  ::GetClientRect(MainHwnd(), &client);
  LayOutMainWindow(client.right, client.bottom);
  return true;
}

void DestroyEditWindow() {
  if (!Control) return;
  HWND edit = Control->Window();
  Editor.EditWindow = nullptr;
  ::DestroyWindow(edit);
  Control.reset();
}

void RegisterHotKeys() {
  HWND edit = EditHwnd();
  ATOM altSpace = ::GlobalAddAtomA("AltSpace");
  ::RegisterHotKey(edit, altSpace, MOD_ALT, VK_SPACE);
  ATOM ctrlSpace = ::GlobalAddAtomA("Ctrl_1");
  ::RegisterHotKey(edit, ctrlSpace, MOD_CONTROL, VK_SPACE);
  Editor.HotKeyAtom = ctrlSpace;
}

void UnregisterHotKeys() {
  ::UnregisterHotKey(EditHwnd(), Editor.HotKeyAtom);
  ::GlobalDeleteAtom(Editor.HotKeyAtom);
}

LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto defaultProc = reinterpret_cast<WNDPROC>(Editor.EditDefaultProc);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: {
      // The editor's keys first, translated for the main window: they act only while the text
      // has the focus, and a key of a greyed menu item does nothing.
      MSG translated{MainHwnd(), message, wParam, lParam, 0, {}};
      if (Editor.Accelerators &&
          ::TranslateAcceleratorA(MainHwnd(), static_cast<HACCEL>(Editor.Accelerators), &translated)) {
        // The character that the loop's TranslateMessage made of this key must not reach the
        // text (or open a menu by its letter).
        MSG pending;
        while (::PeekMessageA(&pending, window, WM_CHAR, WM_DEADCHAR, PM_REMOVE)) {
        }
        while (::PeekMessageA(&pending, window, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
        }
        // The default handling counts the keys pressed with Alt; without seeing this one it takes
        // the release of Alt for Alt pressed alone and opens the menu bar.
        if (message == WM_SYSKEYDOWN && wParam != VK_F4) ::DefWindowProcA(window, message, wParam, lParam);
        return 0;
      }
      break;
    }
  }
  return ::CallWindowProcA(defaultProc, window, message, wParam, lParam);
}
