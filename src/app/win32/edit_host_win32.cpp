// The text control's host: creating the control and the filter in front of its procedure. The
// procedure decodes each message and leaves the decisions to the editor logic (editor/commands/edit_filter.h).
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "app/win32/app_win32.h"
#include "app/win32/ole_callback_win32.h"
#include "editor/commands/edit_filter.h"
#include "editor/commands/edit_host.h"
#include "editor/state/state.h"
#include "platform/win32/rich_edit_control.h"
#include "platform/win32/wide_text.h"

namespace {

std::unique_ptr<RichEditControl> Control;
ATOM AltSpaceAtom = 0;

// Styles and a message of the first-generation control (richedit.h would redefine the stream
// formats the text-control contract names).
constexpr DWORD ES_SELECTIONBAR_ = 0x01000000;
constexpr DWORD ES_NOOLEDRAGDROP_ = 0x00000008;
constexpr DWORD ES_DISABLENOSCROLL_ = 0x00002000;
constexpr UINT EM_SETOLECALLBACK_ = WM_USER + 70;

constexpr int EditMenuIndex = 1;

void RegisterHotKeysOf(HWND edit) {
  if (AltSpaceAtom) ::RegisterHotKey(edit, AltSpaceAtom, MOD_ALT, VK_SPACE);
  if (Editor.HotKeyAtom) ::RegisterHotKey(edit, Editor.HotKeyAtom, MOD_CONTROL, VK_SPACE);
}

// The main window's layout places the control, as after any change of size.
void SendMainWindowItsSize() {
  RECT client;
  ::GetClientRect(MainHwnd(), &client);
  ::SendMessageA(MainHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void DestroyForToggle() { DestroyEditWindow(); }

// The characters that the loop's TranslateMessage made of a key the editor took must not reach
// the text (nor open a menu by its letter).
void DropCharactersOfKey(HWND window) {
  MSG pending;
  while (::PeekMessageA(&pending, window, WM_CHAR, WM_DEADCHAR, PM_REMOVE)) {
  }
  while (::PeekMessageA(&pending, window, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
  }
}

// The editor's keys first, translated for the main window: they act only while the text has the
// focus, and a key of a greyed menu item does nothing.
bool TranslateEditorKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG translated{MainHwnd(), message, wParam, lParam, 0, {}};
  if (!Editor.Accelerators ||
      !::TranslateAcceleratorA(MainHwnd(), static_cast<HACCEL>(Editor.Accelerators), &translated))
    return false;
  DropCharactersOfKey(window);
  // The default handling counts the keys pressed with Alt; without seeing this one it takes the
  // release of Alt for Alt pressed alone and opens the menu bar.
  if (message == WM_SYSKEYDOWN && wParam != VK_F4) ::DefWindowProcA(window, message, wParam, lParam);
  return true;
}

// Alt with a letter opens the menu of that letter. The default handling of an ANSI window hands
// the menu search the typed byte as it stands (0xF4 for «ф»), and Wine's menus read it as a
// Unicode character, so no menu of a Cyrillic letter opens; the search gets the letter itself.
bool OpenMenuByLetter(HWND window, WPARAM command, LPARAM letter) {
  if ((command & 0xFFF0) != SC_KEYMENU || letter < 0x80 || letter > 0xFF) return false;
  const char byte = char(letter);
  wchar_t wide = 0;
  if (::MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1) != 1) return false;
  ::DefWindowProcW(window, WM_SYSCOMMAND, command, LPARAM(wide));
  return true;
}

EditKey KeyOf(WPARAM key) {
  switch (key) {
    case VK_BACK:
      return EditKey::Backspace;
    case VK_RETURN:
      return EditKey::Enter;
    case VK_CONTROL:
      return EditKey::Control;
    case VK_INSERT:
      return EditKey::Insert;
    case VK_DELETE:
      return EditKey::Delete;
  }
  return EditKey::Other;
}

// The keys the control handles itself; they go to it through the contract, which keeps the
// caret out of line breaks.
bool ControlKeyOf(WPARAM key, ControlKey* control) {
  switch (key) {
    case VK_LEFT:
      *control = ControlKey::Left;
      return true;
    case VK_RIGHT:
      *control = ControlKey::Right;
      return true;
    case VK_UP:
      *control = ControlKey::Up;
      return true;
    case VK_DOWN:
      *control = ControlKey::Down;
      return true;
    case VK_HOME:
      *control = ControlKey::Home;
      return true;
    case VK_END:
      *control = ControlKey::End;
      return true;
    case VK_PRIOR:
      *control = ControlKey::PageUp;
      return true;
    case VK_NEXT:
      *control = ControlKey::PageDown;
      return true;
    case VK_DELETE:
      *control = ControlKey::Delete;
      return true;
    case VK_BACK:
      *control = ControlKey::Backspace;
      return true;
  }
  return false;
}

// The Edit popup at the mouse, centred on it; the control never sees the click, so the caret
// stays where it was.
void ShowEditMenu(HWND window, LPARAM lParam) {
  POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
  ::ClientToScreen(window, &at);
  if (HMENU edit = static_cast<HMENU>(Editor.SubMenus[EditMenuIndex]))
    ::TrackPopupMenu(edit, TPM_CENTERALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, MainHwnd(), nullptr);
}

// The first dropped file's name, wide (any script); a drop without one goes on to the control.
// A name too long for a document is refused with a message by the open.
bool OpenDroppedFile(HDROP drop) {
  UINT needed = ::DragQueryFileW(drop, 0, nullptr, 0);
  if (needed == 0) return false;
  std::wstring name(size_t(needed) + 1, L'\0');
  if (::DragQueryFileW(drop, 0, name.data(), needed + 1) == 0) return false;
  name.resize(needed);
  ::DragFinish(drop);
  FilesDropped(Utf8(name));
  return true;
}

// A control window with the editor's styles and Editor.WordWrap's wrapping, its messages going
// through the editor's filter first and its drops and pastes asking the editor's OLE callback.
HWND MakeEditWindow(int x, int y, int width, int height, bool visible = true) {
  // The scroll bars stay shown while not needed: Wine's control lays the whole text out again
  // whenever its client area changes, so a bar appearing after a load would double its time
  // (4 MB: 8.3 s against 3.7 s).
  // Only the two wrapping styles ever reach the control's style bits.
  const DWORD wrapping = Editor.WordWrap == WordWrapAtEdge ? 0 : WordWrapNone;
  DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0) | WS_VSCROLL | ES_SELECTIONBAR_ | ES_AUTOVSCROLL |
                ES_NOOLEDRAGDROP_ | ES_MULTILINE | ES_DISABLENOSCROLL_ | wrapping;
  HWND edit = ::CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, "RICHEDIT", "", style, x, y, width, height,
                                MainHwnd(), nullptr, static_cast<HINSTANCE>(Editor.InstanceHandle), nullptr);
  if (!edit) return nullptr;
  Editor.EditDefaultProc =
      reinterpret_cast<void*>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditWindowProc)));
  Editor.EditOleCallback = EditOleCallbackObject();
  ::SendMessageA(edit, EM_SETOLECALLBACK_, 0, reinterpret_cast<LPARAM>(EditOleCallbackObject()));
  return edit;
}

// A window for the control's renewal, empty and hidden in the old one's place.
HWND MakeEditWindowLike(HWND old) {
  RECT place;
  ::GetWindowRect(old, &place);
  ::MapWindowPoints(nullptr, MainHwnd(), reinterpret_cast<POINT*>(&place), 2);
  HWND edit = MakeEditWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, false);
  if (!edit) return nullptr;
  // Wine's control sizes itself to its parent's client area when it is made; shown there, it
  // would draw its scroll bar over the status bar, which nothing draws again.
  ::MoveWindow(edit, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
  return edit;
}

// The made window takes the old one's place, focus and system-wide keys; the old one goes.
void PutEditWindowInPlace(HWND edit, HWND old) {
  ::ShowWindow(edit, SW_SHOWNA);
  const bool focused = ::GetFocus() == old;
  ::UnregisterHotKey(old, AltSpaceAtom);
  ::UnregisterHotKey(old, Editor.HotKeyAtom);
  RegisterHotKeysOf(edit);
  if (focused) ::SetFocus(edit);
  ::DestroyWindow(old);
}

HWND RenewEditWindow(HWND old) {
  HWND edit = MakeEditWindowLike(old);
  if (edit) PutEditWindowInPlace(edit, old);
  return edit;
}

}  // namespace

HWND EditHwnd() { return Control ? Control->Window() : nullptr; }

bool CreateEditWindow() {
  EditWindowLifecycle = {CreateEditWindow, DestroyForToggle, SendMainWindowItsSize};
  HWND edit = MakeEditWindow(0, 0, 100, 100);
  if (!edit) return false;
  Control = std::make_unique<RichEditControl>(edit);
  Control->SetRenewal(RenewEditWindow);
  Control->SetRenewalSteps(MakeEditWindowLike, PutEditWindowInPlace);
  Editor.EditWindow = Control.get();
  // Focusing a child of the still hidden main window leaves its frame drawn inactive; at
  // start-up the main window passes the focus on when it is shown and activated.
  if (::IsWindowVisible(MainHwnd())) ::SetFocus(edit);
  ConfigureEditWindow(ColorRef(::GetSysColor(COLOR_WINDOW)));
  // The system-wide keys belong to the control's window; a control made anew by the word-wrap
  // switch takes them over.
  RegisterHotKeysOf(edit);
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
  AltSpaceAtom = ::GlobalAddAtomA("AltSpace");
  Editor.HotKeyAtom = ::GlobalAddAtomA("Ctrl_1");
  RegisterHotKeysOf(EditHwnd());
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
    case WM_SYSCHAR:
      if (TranslateEditorKey(window, message, wParam, lParam)) return 0;
      break;
  }
  switch (message) {
    case WM_INPUTLANGCHANGE:
      InputLanguageChanged();
      return 0;
    case WM_KEYDOWN: {
      const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
      if (FilterKeyDown(KeyOf(wParam), ctrl)) {
        DropCharactersOfKey(window);
        return 0;
      }
      ControlKey key;
      if (Control && ControlKeyOf(wParam, &key)) {
        Control->PressKey(key, ::GetKeyState(VK_SHIFT) < 0, ctrl);
        return 0;
      }
      if (!Control) break;
      // The control's own keys (its select-all, Ctrl+A) follow the same rule as the caret keys.
      const CharRange before = Control->ExGetSel();
      const LRESULT result = ::CallWindowProcA(defaultProc, window, message, wParam, lParam);
      Control->KeepSelectionOutOfBreaks(before, true);
      return result;
    }
    case WM_KEYUP:
      CaretMayHaveMoved();
      break;
    case WM_CHAR: {
      TypedCharOutcome outcome = FilterTypedChar(uint32_t(wParam));
      if (outcome.Consumed) return 0;
      wParam = outcome.Char;
      // Typed over a long selection the control would first delete it inside its window. Enter
      // comes here as 13 and makes the break the control makes, 13 10.
      const bool enter = outcome.Char == '\r';
      if (Control && (enter || IsTypingCharacter(outcome.Char)) && Control->SelectionGoesWithItsWindow()) {
        const char typed = char(outcome.Char);
        Control->ReplaceSel(true, enter ? std::string_view("\r\n") : std::string_view(&typed, 1));
        CaretMayHaveMoved();
        return 0;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
      if (message == WM_LBUTTONDOWN) ::PostMessageA(MainHwnd(), WM_TAVO_CARET, 0, 0);
      if (!Control || (message == WM_MOUSEMOVE && !(wParam & MK_LBUTTON))) break;
      // A click or a drag puts the caret where the control finds it; never inside a break.
      const CharRange before = Control->ExGetSel();
      const LRESULT result = ::CallWindowProcA(defaultProc, window, message, wParam, lParam);
      Control->KeepSelectionOutOfBreaks(before, false);
      return result;
    }
    case WM_RBUTTONDOWN:
      ShowEditMenu(window, lParam);
      return 0;
    case WM_DROPFILES:
      if (OpenDroppedFile(reinterpret_cast<HDROP>(wParam))) return 0;
      break;
    case WM_HOTKEY:
      HotKeyPressed(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_SYSCOMMAND:
      if (OpenMenuByLetter(window, wParam, lParam)) return 0;
      break;
  }
  return ::CallWindowProcA(defaultProc, window, message, wParam, lParam);
}
