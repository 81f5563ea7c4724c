// The document dialogs on the platform: the common Open and Save As dialogs, Explorer style,
// with the nine file types, the read-only box hidden, and a default extension that follows the
// type the user picks. Wide, so that a file of any name can be chosen.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "editor/files/file_types.h"
#include "platform/win32/wide_text.h"

namespace {

// The hook only tells the dialog a new default extension when the type changes.
UINT_PTR CALLBACK FollowTypeHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  auto* notify = reinterpret_cast<OFNOTIFYW*>(lParam);
  if (notify->hdr.code != CDN_TYPECHANGE || !notify->lpOFN) return 0;
  const char* extension = DefaultExtensionOf(int(notify->lpOFN->nFilterIndex));
  std::wstring wide = Wide(extension ? extension : "");
  ::SendMessageW(::GetParent(dialog), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  return 0;
}

}  // namespace

bool ShowDocumentFileDialog(void* owner, DocumentFileDialog& params) {
  // The filter holds zeros of its own: converted as a whole, not up to the first.
  static const std::wstring filter = Wide(FileDialogFilter());
  // Room for a longer name than a document may have, so that one is refused with a message
  // instead of being cut by the dialog.
  std::wstring name(32768, L'\0');
  std::wstring start = Wide(params.FileName).substr(0, name.size() - 1);
  start.copy(name.data(), start.size());
  std::wstring folder = Wide(params.Folder);
  int type = params.TypeIndex >= 1 && params.TypeIndex <= FileTypeCount ? params.TypeIndex : 1;

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(owner);
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = DWORD(type);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = DWORD(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // Never null: a dialog given no default extension at the start appends none even after the user
  // picks a type that has one (the platform's dialog then takes the type's own extension).
  const char* extension = DefaultExtensionOf(type);
  std::wstring defaultExtension = Wide(extension ? extension : "");
  dialog.lpstrDefExt = defaultExtension.c_str();
  dialog.lpfnHook = FollowTypeHook;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLESIZING;
  bool chosen;
  if (params.Purpose == DocumentFileDialog::SaveAs) {
    dialog.Flags |= OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = ::GetSaveFileNameW(&dialog) != FALSE;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST | OFN_CREATEPROMPT;
    chosen = ::GetOpenFileNameW(&dialog) != FALSE;
  }
  if (!chosen) return false;
  params.FileName = Utf8(name.c_str());
  params.TypeIndex = int(dialog.nFilterIndex);
  return true;
}
