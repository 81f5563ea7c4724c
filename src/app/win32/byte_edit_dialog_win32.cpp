// The byte dialog's procedure: the address field shows the byte on disk whenever it gets the
// focus or changes, "Применить" writes. The decisions are in editor/tools/byte_edit.cpp.
#include <windows.h>

#include <string>

#include "editor/tools/byte_edit.h"
#include "platform/win32/wide_text.h"
#include "resources/byte_edit_dialog_ids.h"

namespace {

static_assert(ByteEditDialogResource == IDD_BYTE_EDIT, "the template and the code name the same dialog");

std::string FieldText(HWND dialog, int id) {
  char text[64] = {};
  ::GetDlgItemTextA(dialog, id, text, int(sizeof text));
  return text;
}

void Show(HWND dialog, const ByteDialogUpdate& update) {
  if (update.SetValue) ::SetDlgItemTextA(dialog, IDC_BYTE_VALUE, update.Value.c_str());
  if (update.Apply == ByteDialogUpdate::Button::Keep) return;
  HWND apply = ::GetDlgItem(dialog, IDC_BYTE_APPLY);
  bool enable = update.Apply == ByteDialogUpdate::Button::Enable;
  // A disabled button cannot keep the focus: it goes on to the value field.
  if (!enable && ::GetFocus() == apply)
    ::SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dialog, IDC_BYTE_VALUE)), TRUE);
  ::EnableWindow(apply, enable);
}

INT_PTR CALLBACK ByteEditDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The caption names the file: UTF-8, any script.
      SetWindowTextWide(dialog, reinterpret_cast<const char*>(lParam));
      ::SetDlgItemTextA(dialog, IDC_BYTE_VALUE, "0");
      ::SetDlgItemTextA(dialog, IDC_BYTE_ADDRESS, "0");
      ::SetFocus(::GetDlgItem(dialog, IDC_BYTE_ADDRESS));  // which shows the byte at address 0
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BYTE_ADDRESS:
          if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_CHANGE)
            Show(dialog, ShowByteAtAddress(FieldText(dialog, IDC_BYTE_ADDRESS)));
          return TRUE;
        case IDC_BYTE_APPLY:
          if (HIWORD(wParam) == BN_CLICKED)
            Show(dialog,
                 ApplyByteChange(FieldText(dialog, IDC_BYTE_ADDRESS), FieldText(dialog, IDC_BYTE_VALUE), dialog));
          return TRUE;
        case IDCANCEL:  // "Закрыть" and Escape
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void RunByteEditDialogBox(void* owner, std::string_view caption) {
  std::string text(caption);
  // A Unicode dialog: an ANSI one paints its caption through the ANSI code page, and a file
  // name in another script showed as question marks.
  ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_BYTE_EDIT), static_cast<HWND>(owner),
                    ByteEditDialogProc, reinterpret_cast<LPARAM>(text.c_str()));
}
