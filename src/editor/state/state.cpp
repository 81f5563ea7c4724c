/*
 * Defines the one Editor instance the editing code shares, with small operations that reset it,
 * judge whether the document changed and report system errors. The control and shell pointers
 * start null, so they are tested before use.
 */
#include "editor/state/state.h"

#include <algorithm>
#include <cstring>

#include "platform/edit_control.h"
#include "platform/shell.h"

EditorState Editor;

void ResetEditorState() {
  SettingsStore* settings = Editor.Settings;
  Shell* shell = Editor.ShellServices;
  EditControl* edit = Editor.EditWindow;
  // This nulls the boundary pointers too, hence the copies before and after; a further one needs
  // both.
  Editor = EditorState{};
  Editor.Settings = settings;
  Editor.ShellServices = shell;
  Editor.EditWindow = edit;
  Editor.UntrackedChanges = !Editor.MultiLevelUndo;
}

bool DocumentChanged() {
  if (!Editor.EditWindow || !Editor.EditWindow->GetModify()) return false;
  // With UntrackedChanges false, an empty UndoStore means unchanged even while the control's flag
  // is set.
  return Editor.UntrackedChanges || !Editor.UndoStore.empty();
}

bool DocumentIsUntitled() { return std::strcmp(Editor.DocumentPath, UntitledName) == 0; }

void SetDocumentPath(std::string_view path) {
  // At most 780 bytes are kept, leaving the last for the terminator.
  size_t n = std::min(path.size(), size_t(DocumentPathCapacity - 1));
  std::memcpy(Editor.DocumentPath, path.data(), n);
  Editor.DocumentPath[n] = 0;
}

void SplitPath(std::string_view path) {
  SplitPathResult parts = SplitPathParts(path);
  Editor.PathParts.DocumentDrive = parts.Drive;
  Editor.PathParts.DocumentFolder = parts.Folder;
  Editor.PathParts.Name = parts.Name;
  Editor.PathParts.Extension = parts.Extension;
}

void ReportSystemError(uint32_t code) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  if (code == 0) code = 10;
  std::string text = shell->SystemMessageText(code);
  if (text.size() > 255) text.resize(255);
  shell->ShowMessage(text, AppName, MB_OK | MB_ICONINFORMATION);
}

void ReportLastError() {
  if (Editor.ShellServices) ReportSystemError(Editor.ShellServices->LastErrorCode());
}
