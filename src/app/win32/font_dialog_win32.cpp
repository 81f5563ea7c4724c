// The font dialog's procedure: fills the three lists, keeps the face picture in the chosen font
// and hands the controls' state back on "Применить". Every decision is in editor/view/font_dialog.cpp.
#include "editor/view/font_dialog.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/state/settings.h"
#include "platform/win32/rich_edit_control.h"
#include "resources/font_dialog_ids.h"

namespace {

// ShowFontDialog opens the template by the editor's constant, while the procedure addresses the
// controls by the resource ids, so both names must mean the same number.
static_assert(FontDialogResource == IDD_FONT && FontSampleBox == IDC_FONT_SAMPLE && FontFaceList == IDC_FONT_FACE &&
                  FontCharSetList == IDC_FONT_CHARSET && FontSizeList == IDC_FONT_SIZE &&
                  FontBoldBox == IDC_FONT_BOLD && FontItalicBox == IDC_FONT_ITALIC,
              "the template and the code name the same ids");

// What the dialog's DWLP_USER points to. Params is the working copy made by ShowFontDialog, not
// the caller's own; Sample wraps the template's picture control and lives from WM_INITDIALOG to
// WM_DESTROY.
struct FontDialogRun {
  FontDialogParams* Params;
  std::unique_ptr<RichEditControl> Sample;
};

// Collects one name for each call; returning 0 instead of 1 would end the enumeration at the first
// font.
int CALLBACK AddFontFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM faces) {
  reinterpret_cast<std::vector<std::string>*>(faces)->push_back(font->lfFaceName);
  return 1;
}

// The empty entry, then every font family of the screen once, in alphabetical order.
void FillFaceList(HWND dialog, const std::string& stored) {
  HWND list = ::GetDlgItem(dialog, IDC_FONT_FACE);
  ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  std::vector<std::string> faces;
  HDC screen = ::GetDC(nullptr);
  ::EnumFontFamiliesA(screen, nullptr, AddFontFace, reinterpret_cast<LPARAM>(&faces));
  ::ReleaseDC(nullptr, screen);
  for (const std::string& face : FontFaceListEntries(std::move(faces)))
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  if (stored.empty()) return;  // the empty entry is never the stored face: nothing is selected
  const LRESULT count = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
  // Entry 0 is the empty one, so the search starts at 1. A stored face that is not among the
  // screen's fonts matches nothing and leaves the list without a selection.
  for (LRESULT i = 1; i < count; ++i) {
    char face[LF_FACESIZE + 1] = {};
    // CB_GETLBTEXT takes no buffer size, so the length is asked first. The buffer holds
    // LF_FACESIZE characters and a zero; a longer name is skipped. An error (-1) passes this test,
    // but the text then stays empty and cannot equal the stored face, which is not empty here.
    if (::SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(i), 0) > LF_FACESIZE) continue;
    ::SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(face));
    if (::lstrcmpiA(face, stored.c_str()) == 0) {
      ::SendMessageA(list, CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
  }
}

// The names go in by their order in the array, since the selection is later handed on as a bare
// index. A negative selected leaves the list with nothing chosen.
void FillList(HWND dialog, int id, const char* const* names, int count, int selected) {
  HWND list = ::GetDlgItem(dialog, id);
  for (int i = 0; i < count; ++i) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
  if (selected >= 0) ::SendMessageA(list, CB_SETCURSEL, WPARAM(selected), 0);
}

int Selection(HWND dialog, int id) {
  LRESULT index = ::SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : int(index);
}

// Takes a snapshot of the controls without judging it. The face is read as text, the size and the
// character set as list positions, where -1 means that nothing is selected; FontDialogChoice turns
// the snapshot into params.
FontDialogControls ReadControls(HWND dialog) {
  FontDialogControls controls;
  char face[LF_FACESIZE + 1] = {};
  ::GetWindowTextA(::GetDlgItem(dialog, IDC_FONT_FACE), face, sizeof face);
  controls.FaceText = face;
  controls.SizeIndex = Selection(dialog, IDC_FONT_SIZE);
  controls.CharSetIndex = Selection(dialog, IDC_FONT_CHARSET);
  controls.Bold = ::IsDlgButtonChecked(dialog, IDC_FONT_BOLD) == BST_CHECKED;
  controls.Italic = ::IsDlgButtonChecked(dialog, IDC_FONT_ITALIC) == BST_CHECKED;
  return controls;
}

void OpenDialog(HWND dialog, FontDialogRun& run) {
  const FontDialogParams& params = *run.Params;
  FillFaceList(dialog, params.Face);
  FillList(dialog, IDC_FONT_CHARSET, FontCharSetNames, 3, FontCharSetIndex(params.CharSet));
  // A position is one less than the size it shows: index 0 is "1" and index 9 is "10".
  // FontSizeIndexOfHeight has to give positions of this same list.
  static const char* const sizes[FontSizeCount] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                                   "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
  FillList(dialog, IDC_FONT_SIZE, sizes, FontSizeCount, FontSizeIndexOfHeight(params.Height));
  ::CheckDlgButton(dialog, IDC_FONT_BOLD, (params.Effects & CFE_BOLD) ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(dialog, IDC_FONT_ITALIC, (params.Effects & CFE_ITALIC) ? BST_CHECKED : BST_UNCHECKED);
  // The picture is the code page's bytes shown in that code page, as the document shows them.
  run.Sample = std::make_unique<RichEditControl>(::GetDlgItem(dialog, IDC_FONT_SAMPLE));
  // The code page is set before the text, so that it is in force when the bytes go in. The format
  // follows the text, because SCF_ALL formats what the control already holds.
  run.Sample->SetCodePage(params.CodePage);
  run.Sample->SetText(params.Sample);
  run.Sample->SetCharFormat(SCF_ALL, FontSampleFormat(params, true));
  run.Sample->SetBkgndColor(ShownBackgroundColor(ColorRef(::GetSysColor(COLOR_WINDOW))));
}

// Every change in a list or a box shows at once; the picture keeps its colour.
void UpdateSample(HWND dialog, FontDialogRun& run) {
  // The picture exists only between OpenDialog and WM_DESTROY; a change outside that time has
  // nothing to show.
  if (!run.Sample) return;
  // Each change is worked out from the params the dialog opened with and the controls as they
  // stand now. Params is not touched before IDOK, so passing through several fonts leaves no trace
  // of the earlier ones.
  run.Sample->SetCharFormat(SCF_ALL, FontSampleFormat(FontDialogChoice(*run.Params, ReadControls(dialog)), false));
}

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer. That is why WM_INITDIALOG takes the run from
  // lParam and WM_DESTROY tests it first.
  auto* run = reinterpret_cast<FontDialogRun*>(::GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      OpenDialog(dialog, *reinterpret_cast<FontDialogRun*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // The same calculation as for the picture, now written to Params, so the accepted font
        // follows the controls and not the last drawn sample.
        case IDOK:
          *run->Params = FontDialogChoice(*run->Params, ReadControls(dialog));
          ::EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IDC_FONT_FACE:
        case IDC_FONT_CHARSET:
        case IDC_FONT_SIZE:
          // The lists send other notifications as well, such as opening and closing; only a new
          // selection redraws the sample.
          if (HIWORD(wParam) == CBN_SELCHANGE) UpdateSample(dialog, *run);
          return TRUE;
        case IDC_FONT_BOLD:
        case IDC_FONT_ITALIC:
          if (HIWORD(wParam) == BN_CLICKED) UpdateSample(dialog, *run);
          return TRUE;
      }
      break;
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children are destroyed, so the wrapper goes while the
      // picture's window still exists.
      if (run) run->Sample.reset();
      break;
  }
  return FALSE;
}

}  // namespace

bool ShowFontDialog(void* owner, FontDialogParams& params) {
  // The dialog works on a copy, and run lives on this stack frame; both outlast the dialog because
  // DialogBoxParamA returns only after it has closed.
  FontDialogParams chosen = params;
  FontDialogRun run{&chosen, nullptr};
  INT_PTR answer = ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(FontDialogResource),
                                     static_cast<HWND>(owner), FontDialogProc, reinterpret_cast<LPARAM>(&run));
  // A cancel and a dialog that could not be created (0 or -1) end alike: false, with the caller's
  // params unchanged.
  if (answer != IDOK) return false;
  params = chosen;
  return true;
}
