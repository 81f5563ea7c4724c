// The document dialogs on the platform: the common Open and Save As dialogs, Explorer style,
// with the nine file types, the read-only box hidden, and a default extension that follows the
// type the user picks.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "files/file_types.h"

namespace {

// The hook only tells the dialog a new default extension when the type changes.
UINT_PTR CALLBACK FollowTypeHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
  if (notify->hdr.code != CDN_TYPECHANGE || !notify->lpOFN) return 0;
  const char* extension = DefaultExtensionOf(int(notify->lpOFN->nFilterIndex));
  ::SendMessageA(::GetParent(dialog), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension ? extension : ""));
  return 0;
}

}  // namespace

bool ShowDocumentFileDialog(void* owner, DocumentFileDialog& params) {
  static const std::string filter = FileDialogFilter();
  char name[DocumentPathMaxChars + 1] = {};
  params.FileName.copy(name, DocumentPathMaxChars);
  int type = params.TypeIndex >= 1 && params.TypeIndex <= FileTypeCount ? params.TypeIndex : 1;

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(owner);
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = DWORD(type);
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  // Never null: a dialog given no default extension at the start appends none even after the user
  // picks a type that has one (the platform's dialog then takes the type's own extension).
  const char* extension = DefaultExtensionOf(type);
  dialog.lpstrDefExt = extension ? extension : "";
  dialog.lpfnHook = FollowTypeHook;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLESIZING;
  bool chosen;
  if (params.Purpose == DocumentFileDialog::SaveAs) {
    dialog.Flags |= OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = ::GetSaveFileNameA(&dialog) != FALSE;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST | OFN_CREATEPROMPT;
    chosen = ::GetOpenFileNameA(&dialog) != FALSE;
  }
  if (!chosen) return false;
  params.FileName = name;
  params.TypeIndex = int(dialog.nFilterIndex);
  return true;
}
