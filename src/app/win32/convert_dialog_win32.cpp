// The from-to conversion dialog's procedure: fills both lists, shows the opening positions and
// hands the positions back when "=>" is pressed. Every decision is in editor/convert/convert_dialog.cpp.
#include <windows.h>

#include "editor/convert/convert_dialog.h"
#include "engine/types.h"
#include "resources/convert_dialog_ids.h"

namespace {

// The procedure finds the dialog and its lists through the Convert constants, so a number changed
// on one side alone stops the build.
static_assert(ConvertDialogResource == IDD_CONVERT && ConvertSourceList == IDC_CONVERT_SOURCE &&
                  ConvertTargetList == IDC_CONVERT_TARGET,
              "the template and the code name the same ids");
static_assert(ConvertButton == IDOK, "\"=>\" is the dialog's OK button");

// Rows go in by the order of ConvertListNames, so in an unsorted list box a row's index is its
// index in that array. A selected of -1 leaves no row selected.
void FillList(HWND dialog, int list, int selected) {
  HWND box = ::GetDlgItem(dialog, list);
  for (const char* name : ConvertListNames) ::SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ::SendMessageA(box, LB_SETCURSEL, WPARAM(selected), 0);
}

// With no row selected the result is -1, which goes into Source or Target unchecked.
int ListPosition(HWND dialog, int list) {
  LRESULT position = ::SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
  return position == LB_ERR ? -1 : int(position);
}

INT_PTR CALLBACK ConvertDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Points to the copy in ShowConvertDialog; kept in DWLP_USER because WM_COMMAND does not
      // carry it.
      auto* params = reinterpret_cast<ConvertDialogParams*>(lParam);
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      FillList(dialog, ConvertSourceList, params->Source);
      FillList(dialog, ConvertTargetList, params->Target);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          auto* params = reinterpret_cast<ConvertDialogParams*>(::GetWindowLongPtrA(dialog, DWLP_USER));
          params->Source = ListPosition(dialog, ConvertSourceList);
          params->Target = ListPosition(dialog, ConvertTargetList);
          ::EndDialog(dialog, IDOK);
          return TRUE;
        }
        // Escape also arrives as IDCANCEL; the positions are not read.
        case IDCANCEL:
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

bool ShowConvertDialog(void* owner, ConvertDialogParams& params) {
  // The dialog writes to this copy, which outlives it because the call is modal; params changes
  // only after OK.
  ConvertDialogParams chosen = params;
  INT_PTR answer = ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ConvertDialogResource),
                                     static_cast<HWND>(owner), ConvertDialogProc, reinterpret_cast<LPARAM>(&chosen));
  // Also covers a dialog that could not be created, where the answer is 0 or -1.
  if (answer != IDOK) return false;
  params = chosen;
  return true;
}
