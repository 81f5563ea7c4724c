// The options dialog on the platform: shows OptionsDialogParams and hands back what the user
// left in it. The decisions are in options_dialog.cpp.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "editor/chrome/options_dialog.h"
#include "editor/state/state.h"
#include "resources/options_dialog_ids.h"

namespace {

// Ties a check box to the bool it stands for through a pointer to member, so one row in Checks
// serves both the filling of the dialog and the reading back.
struct CheckBinding {
  int Id;
  bool OptionsDialogParams::*Flag;
};
constexpr CheckBinding Checks[] = {
    {IDC_OPTIONS_TOOLBAR, &OptionsDialogParams::Toolbar},
    {IDC_OPTIONS_STATUS, &OptionsDialogParams::StatusBar},
    {IDC_OPTIONS_UNDO, &OptionsDialogParams::MultiLevelUndo},
    {IDC_OPTIONS_PLACEMENT, &OptionsDialogParams::RestorePlacement},
    {IDC_OPTIONS_BIG, &OptionsDialogParams::BigButtons},
    {IDC_OPTIONS_IGNORE, &OptionsDialogParams::IgnoreBreaks},
};

// Range supplies the limits of the spin control only; ReadDialog takes the field's text as it
// stands, without comparing it with Range.
struct FieldBinding {
  int Field, Spin;
  IndentField OptionsDialogParams::*Value;
  const IndentRange* Range;
};
constexpr FieldBinding Fields[] = {
    {IDC_OPTIONS_FIRST, IDC_OPTIONS_FIRST_SPIN, &OptionsDialogParams::FirstIndent, &FirstIndentRange},
    {IDC_OPTIONS_LEFT, IDC_OPTIONS_LEFT_SPIN, &OptionsDialogParams::LeftIndent, &LeftIndentRange},
    {IDC_OPTIONS_RIGHT, IDC_OPTIONS_RIGHT_SPIN, &OptionsDialogParams::RightIndent, &RightIndentRange},
};

void OpenDialog(HWND dialog, const OptionsDialogParams& params) {
  for (const CheckBinding& check : Checks)
    ::CheckDlgButton(dialog, check.Id, params.*check.Flag ? BST_CHECKED : BST_UNCHECKED);
  // The fields must exist by now, since each spin control takes its field as buddy and writes the
  // starting value into it. UDS_NOTHOUSANDS keeps separators out of that text: 1200 appears as
  // "1200", not "1,200".
  for (const FieldBinding& field : Fields) {
    // Attached to the right edge of its field, it shows its position there and answers the arrows.
    ::CreateUpDownControl(
        WS_CHILD | WS_BORDER | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0,
        0, dialog, field.Spin, static_cast<HINSTANCE>(Editor.InstanceHandle), ::GetDlgItem(dialog, field.Field),
        field.Range->Max, field.Range->Min, int((params.*field.Value).Value));
  }
}

// Overwrites the caller's params in place, so it runs on OK alone; after Cancel they still hold
// what the dialog was opened with.
void ReadDialog(HWND dialog, OptionsDialogParams& params) {
  for (const CheckBinding& check : Checks) params.*check.Flag = ::IsDlgButtonChecked(dialog, check.Id) == BST_CHECKED;
  for (const FieldBinding& field : Fields) {
    // Holds 31 characters and the terminator; longer text is cut there, and an empty field reaches
    // ReadIndentField as "".
    char text[32] = {};
    ::GetDlgItemTextA(dialog, field.Field, text, int(sizeof text));
    params.*field.Value = ReadIndentField(text);
  }
}

// The params pointer arrives only with WM_INITDIALOG, so it is kept in DWLP_USER for the later
// IDOK. Messages answered with FALSE get the dialog manager's default handling.
INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      OpenDialog(dialog, *reinterpret_cast<OptionsDialogParams*>(lParam));
      return TRUE;  // the platform sets the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          ReadDialog(dialog, *reinterpret_cast<OptionsDialogParams*>(::GetWindowLongPtrA(dialog, DWLP_USER)));
          ::EndDialog(dialog, IDOK);
          return TRUE;
        // Esc and the close box arrive here too, as the dialog manager turns both into IDCANCEL.
        case IDCANCEL:
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

// The call is modal, so the address of params stays valid while the dialog is open. A dialog that
// could not be created returns 0 or -1, which gives false just as Cancel does.
bool ShowOptionsDialog(void* owner, OptionsDialogParams& params) {
  return ::DialogBoxParamA(static_cast<HINSTANCE>(Editor.InstanceHandle), MAKEINTRESOURCEA(IDD_OPTIONS),
                           static_cast<HWND>(owner), OptionsDialogProc, reinterpret_cast<LPARAM>(&params)) == IDOK;
}
