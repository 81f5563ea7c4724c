// The find dialog's and the replace question's procedures: they show FindDialogParams and hand
// back what the user left in the fields. The decisions are in editor/search/find.cpp.
#include <windows.h>

#include <string>

#include "editor/search/find.h"
#include "engine/search/search_text.h"
#include "resources/find_dialog_ids.h"

namespace {

// The dialog is created and read through the resource ids, while the editor logic uses constants
// of its own; a change on one side alone stops the build here.
static_assert(FindDialogResource == IDD_FIND && ReplaceQuestionResource == IDD_REPLACE_QUESTION,
              "the templates and the code name the same dialogs");
// The pressed button's id travels unchanged through EndDialog to the caller of
// RunReplaceQuestionBox. No table translates ids into answers, so the two sets of numbers must
// stay equal.
static_assert(ReplaceAnswerYes == IDC_REPLACE_YES && ReplaceAnswerNo == IDC_REPLACE_NO &&
                  ReplaceAnswerAll == IDC_REPLACE_ALL && ReplaceAnswerCancel == IDC_REPLACE_CANCEL,
              "the question's buttons are its answers");
static_assert(FindDialogOk == IDOK && FindDialogCancel == IDCANCEL, "the dialog's results");

// Open hides these in find mode. They still exist as windows then, so Leave reads their values
// only in replace mode.
constexpr int ReplaceOnlyControls[] = {IDC_FIND_TO_LABEL, IDC_FIND_PROMPT, IDC_FIND_HEX_REPLACEMENT,
                                       IDC_FIND_REPLACEMENT, IDC_FIND_ALL};

// Gives the params that WM_INITDIALOG stored in the dialog. They belong to the caller of
// RunFindDialogBox, who waits in the modal call, so the pointer holds while the dialog is up.
FindDialogParams* ParamsOf(HWND dialog) {
  return reinterpret_cast<FindDialogParams*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

void Check(HWND dialog, int id, bool on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The fields are read up to 96 characters, as the history holds them.
std::string FieldText(HWND dialog, int id) {
  // The extra byte is for the terminating zero, which GetDlgItemTextA counts in the size it is
  // given. The zero fill makes a failed read an empty string.
  char text[SearchFieldMaxChars + 1] = {};
  ::GetDlgItemTextA(dialog, id, text, int(sizeof text));
  return text;
}

// Switches the fields between text and hexadecimal entry. The focus moves last, because a disabled
// window cannot take it and the field just disabled may be the one that had it. Leave later reads
// the mode back from the enabled state set here.
void ShowEntry(HWND dialog, bool replaceMode, bool hexOn) {
  FindEntryControls state = FindEntryState(replaceMode, hexOn);
  ::EnableWindow(::GetDlgItem(dialog, IDC_FIND_PATTERN), state.Pattern);
  ::EnableWindow(::GetDlgItem(dialog, IDC_FIND_REPLACEMENT), state.Replacement);
  ::EnableWindow(::GetDlgItem(dialog, IDC_FIND_HEX_PATTERN), state.HexPattern);
  ::EnableWindow(::GetDlgItem(dialog, IDC_FIND_HEX_REPLACEMENT), state.HexReplacement);
  ::SetFocus(::GetDlgItem(dialog, state.FocusOnHex ? IDC_FIND_HEX_PATTERN : IDC_FIND_PATTERN));
}

void Open(HWND dialog, FindDialogParams& params) {
  ::SetWindowTextA(dialog, FindDialogCaption(params.ReplaceMode));
  if (!params.ReplaceMode)
    for (int id : ReplaceOnlyControls) ::ShowWindow(::GetDlgItem(dialog, id), SW_HIDE);
  // The boxes start as the params have them; the prompt box is set only in replace mode, the one
  // mode where Leave reads it back.
  Check(dialog, IDC_FIND_WHOLE_WORD, params.WholeWord);
  Check(dialog, IDC_FIND_MATCH_CASE, params.MatchCase);
  Check(dialog, IDC_FIND_ENTIRE_SCOPE, params.EntireScope);
  Check(dialog, IDC_FIND_BACKWARD, params.SearchBackward);
  if (params.ReplaceMode) Check(dialog, IDC_FIND_PROMPT, params.PromptOnReplace);

  HWND combo = ::GetDlgItem(dialog, IDC_FIND_PATTERN);
  for (const std::string& entry : params.History)
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  // Typing stops where the buffers end; a longer history entry picked from the list is cut when
  // it is taken.
  ::SendMessageA(combo, CB_LIMITTEXT, SearchPatternMaxBytes, 0);
  ::SendDlgItemMessageA(dialog, IDC_FIND_REPLACEMENT, EM_LIMITTEXT, ReplaceTextMaxBytes, 0);
  ::SendDlgItemMessageA(dialog, IDC_FIND_HEX_PATTERN, EM_LIMITTEXT, SearchFieldMaxChars, 0);
  ::SendDlgItemMessageA(dialog, IDC_FIND_HEX_REPLACEMENT, EM_LIMITTEXT, SearchFieldMaxChars, 0);
  ::SetWindowTextA(combo, params.PatternText.c_str());
  // The dialog opens in text entry whatever params.HexEntry holds from an earlier run. The button
  // and the fields must agree, so both are set here.
  Check(dialog, IDC_FIND_HEX_BUTTON, false);
  ShowEntry(dialog, params.ReplaceMode, false);
}

// "Ok" and "All": the fields into params; the dialog closes only on an entry that is not empty.
void Leave(HWND dialog, FindDialogParams& params, bool all) {
  // The fields are gathered in a copy, so an entry that is refused, or a Cancel after it, leaves
  // the caller's params as they were.
  FindDialogParams left = params;
  // The entry mode is taken from the pattern field itself: ShowEntry disables it for hexadecimal
  // entry. Code that disables this field for another reason would turn the entry into a
  // hexadecimal one.
  left.HexEntry = !::IsWindowEnabled(::GetDlgItem(dialog, IDC_FIND_PATTERN));
  left.PatternText = FieldText(dialog, IDC_FIND_PATTERN);
  left.HexPattern = FieldText(dialog, IDC_FIND_HEX_PATTERN);
  // In find mode these three keep the values copied from params, so a plain search does not wipe
  // the last replacement.
  if (params.ReplaceMode) {
    left.ReplaceField = FieldText(dialog, IDC_FIND_REPLACEMENT);
    left.HexReplace = FieldText(dialog, IDC_FIND_HEX_REPLACEMENT);
    left.PromptOnReplace = Checked(dialog, IDC_FIND_PROMPT);
  }
  left.WholeWord = Checked(dialog, IDC_FIND_WHOLE_WORD);
  left.MatchCase = Checked(dialog, IDC_FIND_MATCH_CASE);
  left.EntireScope = Checked(dialog, IDC_FIND_ENTIRE_SCOPE);
  left.SearchBackward = Checked(dialog, IDC_FIND_BACKWARD);
  left.AllPressed = all;
  // On a refusal the dialog stays open with its fields untouched, and the user can go on typing.
  if (!FindDialogCanClose(left)) return;
  params = left;
  ::EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Open(dialog, *reinterpret_cast<FindDialogParams*>(lParam));
      // TRUE would let the dialog manager set the focus to its own default control and undo the
      // choice ShowEntry made.
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      FindDialogParams* params = ParamsOf(dialog);
      switch (LOWORD(wParam)) {
        case IDC_FIND_HEX_BUTTON:
          if (HIWORD(wParam) == BN_CLICKED)
            ShowEntry(dialog, params->ReplaceMode, Checked(dialog, IDC_FIND_HEX_BUTTON));
          return TRUE;
        case IDOK:
          Leave(dialog, *params, false);
          return TRUE;
        case IDC_FIND_ALL:
          // In find mode the button is hidden; a command with its id is then swallowed without
          // closing the dialog.
          if (params->ReplaceMode) Leave(dialog, *params, true);
          return TRUE;
        // Escape and the close box arrive here too. Leave is not called, so nothing typed reaches
        // params.
        case IDCANCEL:
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK ReplaceQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // No focus was set here, so the dialog manager gives it to the default control.
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_REPLACE_YES:
        case IDC_REPLACE_NO:  // also Escape and the close box
        case IDC_REPLACE_ALL:
        case IDC_REPLACE_CANCEL:
          ::EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int RunFindDialogBox(void* owner, FindDialogParams& params) {
  INT_PTR result = ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FIND), static_cast<HWND>(owner),
                                     FindDialogProc, reinterpret_cast<LPARAM>(&params));
  // DialogBoxParamA returns 0 or -1 when the dialog cannot be made; like every result but IDOK,
  // these count as a cancel.
  return result == IDOK ? FindDialogOk : FindDialogCancel;
}

int RunReplaceQuestionBox(void* owner) {
  INT_PTR result = ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_REPLACE_QUESTION),
                                     static_cast<HWND>(owner), ReplaceQuestionProc, 0);
  // An answer is a button's id, above zero. A failed call gives 0 or -1 and becomes "No", so a
  // question that could not be shown replaces nothing at that place.
  return result > 0 ? int(result) : ReplaceAnswerNo;
}
