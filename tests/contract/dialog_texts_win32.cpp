// Every dialog template of the editor (resources/*_dialog.rc, built into this program too), made
// into a real dialog: each label's, button's, check box's and frame's text fits whole in its
// control, measured in the control's own font as the system draws it. A text cut off shows a
// user half a word ("Многоуровневый о…") where the template meant the whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectDialog(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto* names = reinterpret_cast<std::vector<std::wstring>*>(found);
  names->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(name)) : name);
  return TRUE;
}

std::vector<std::wstring> DialogTemplates() {
  std::vector<std::wstring> names;
  ::EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(5) /* RT_DIALOG */, CollectDialog, reinterpret_cast<LONG_PTR>(&names));
  return names;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string Utf8(const std::wstring& text) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// What a control's text has for itself: the client width less what the control draws beside
// the text (the box of a check box, the edges of a push button, the frame's line before its
// caption), and whether the text may break into lines within the height.
struct TextRoom {
  int Width = 0, Height = 0;
  bool Wraps = false;
};

// Whether the control shows its text at all, and the room for it.
bool RoomOf(HWND control, TextRoom* room) {
  wchar_t cls[32] = {};
  ::GetClassNameW(control, cls, 32);
  const LONG style = ::GetWindowLongW(control, GWL_STYLE);
  RECT client{};
  ::GetClientRect(control, &client);
  room->Width = client.right;
  room->Height = client.bottom;
  if (::lstrcmpiW(cls, L"Static") == 0) {
    const LONG kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP &&
        kind != SS_SIMPLE)
      return false;  // a picture, a frame or a drawing of its own
    room->Wraps = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
    return true;
  }
  if (::lstrcmpiW(cls, L"Button") != 0) return false;
  const LONG kind = style & BS_TYPEMASK;
  room->Wraps = (style & BS_MULTILINE) != 0;
  switch (kind) {
    case BS_OWNERDRAW:
      return false;
    case BS_GROUPBOX:
      // The frame's line runs a little way in before the caption, and after it.
      room->Width -= 2 * ::GetSystemMetrics(SM_CXEDGE) + 12;
      room->Height = INT_MAX;
      room->Wraps = false;
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      if (!(style & BS_PUSHLIKE)) {
        // The box, the gap after it, and the focus rectangle drawn round the text.
        room->Width -= ::GetSystemMetrics(SM_CXMENUCHECK) + 6;
        return true;
      }
      [[fallthrough]];
    default:
      // A push button's raised edges and the focus rectangle inside them.
      room->Width -= 2 * (::GetSystemMetrics(SM_CXEDGE) + 2);
      room->Height -= 2 * (::GetSystemMetrics(SM_CYEDGE) + 1);
      return true;
  }
}

TEST(DialogTexts, EveryTemplateIsHereToBeMeasured) {
  // The editor's dialogs: the byte editor, the character map, the from-to dialog, find and the
  // replace question, the font dialog, the options and the preview.
  EXPECT_EQ(DialogTemplates().size(), 8u);
}

TEST(DialogTexts, EveryTextFitsWholeInItsControlInTheControlsFont) {
  ASSERT_TRUE(::LoadLibraryA("riched32.dll"));  // the templates' text controls
  const std::vector<std::wstring> names = DialogTemplates();
  ASSERT_FALSE(names.empty());
  for (const std::wstring& name : names) {
    LPCWSTR resource = name[0] == L'#' ? MAKEINTRESOURCEW(std::stoi(name.substr(1))) : name.c_str();
    HWND dialog = ::CreateDialogParamW(::GetModuleHandleW(nullptr), resource, nullptr, QuietDialog, 0);
    ASSERT_NE(dialog, nullptr) << "template " << Utf8(name) << " made no dialog: " << ::GetLastError();
    int measured = 0;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
      TextRoom room;
      wchar_t text[256] = {};
      const int length = ::GetWindowTextW(control, text, 256);
      if (length == 0 || !RoomOf(control, &room)) continue;
      HDC dc = ::GetDC(control);
      HGDIOBJ old = ::SelectObject(dc, HGDIOBJ(::SendMessageW(control, WM_GETFONT, 0, 0)));
      // The text as drawn: "&" marks the next letter underlined and takes no room itself.
      RECT drawn{0, 0, room.Width, 0};
      ::DrawTextW(dc, text, length, &drawn, DT_CALCRECT | (room.Wraps ? DT_WORDBREAK : DT_SINGLELINE));
      ::SelectObject(dc, old);
      ::ReleaseDC(control, dc);
      const std::string what = Utf8(name) + " control " + std::to_string(::GetDlgCtrlID(control)) + " «" +
                               Utf8(text) + "»";
      EXPECT_LE(drawn.right, room.Width) << what << " needs " << drawn.right << " pixels, has " << room.Width;
      EXPECT_LE(drawn.bottom, room.Height) << what << " needs " << drawn.bottom << " pixels of height, has "
                                           << room.Height;
      ++measured;
    }
    EXPECT_GT(measured, 0) << "template " << Utf8(name) << " has no text to measure";
    ::DestroyWindow(dialog);
  }
}

}  // namespace
