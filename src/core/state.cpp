/*
 * Holds the single Editor instance and the helpers that read or change it: reset, the changed
 * test, the document path and its parts, and the last-error box. SplitPathParts only computes;
 * SplitPath stores its result in Editor.
 */
#include "core/state.h"

#include <algorithm>
#include <cstring>

#include "platform/edit_control.h"
#include "platform/shell.h"

EditorState Editor;

void ResetEditorState() {
  SettingsStore* settings = Editor.Settings;
  Shell* shell = Editor.ShellServices;
  EditControl* edit = Editor.EditWindow;
  // The assignment clears everything, so the three boundary pointers are saved before it and put
  // back after.
  Editor = EditorState{};
  Editor.Settings = settings;
  Editor.ShellServices = shell;
  Editor.EditWindow = edit;
  Editor.UntrackedChanges = !Editor.MultiLevelUndo;
}

bool DocumentChanged() {
  if (!Editor.EditWindow || !Editor.EditWindow->GetModify()) return false;
  return Editor.UntrackedChanges || !Editor.UndoStore.empty();
}

bool DocumentIsUntitled() { return std::strcmp(Editor.DocumentPath, UntitledName) == 0; }

void SetDocumentPath(std::string_view path) {
  // Longer paths are cut to 780 bytes, leaving room for the zero. The view must not point into
  // DocumentPath, as memcpy forbids overlap.
  size_t n = std::min(path.size(), size_t(DocumentPathCapacity - 1));
  std::memcpy(Editor.DocumentPath, path.data(), n);
  Editor.DocumentPath[n] = 0;
}

SplitPathResult SplitPathParts(std::string_view path) {
  SplitPathResult parts;
  if (path.size() < 2 || path[1] != ':') return parts;
  parts.Drive = std::string(path.substr(0, 2));
  std::string_view rest = path.substr(2);
  size_t slash = rest.rfind('\\');
  std::string_view name = rest;
  if (slash != std::string_view::npos) {
    parts.Folder = std::string(rest.substr(0, slash + 1));
    name = rest.substr(slash + 1);
  }
  // Searching only after the last backslash keeps folder dots out: C:\a.b\notes gives folder
  // \a.b\, name notes and no extension.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    parts.Extension = std::string(name.substr(dot));
    name = name.substr(0, dot);
  }
  parts.Name = std::string(name);
  return parts;
}

// The program's drive and folder in PathParts stay as they were.
void SplitPath(std::string_view path) {
  SplitPathResult parts = SplitPathParts(path);
  Editor.PathParts.DocumentDrive = parts.Drive;
  Editor.PathParts.DocumentFolder = parts.Folder;
  Editor.PathParts.Name = parts.Name;
  Editor.PathParts.Extension = parts.Extension;
}

void ReportLastError() {
  if (!Editor.ShellServices) return;
  uint32_t code = Editor.ShellServices->LastErrorCode();
  if (code == 0) code = 10;
  std::string text = Editor.ShellServices->SystemMessageText(code);
  if (text.size() > 255) text.resize(255);
  Editor.ShellServices->ShowMessage(text, AppName, MB_OK | MB_ICONINFORMATION);
}
