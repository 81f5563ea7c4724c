/*
 * Holds the table of file types and derives from it the default extension of a typed name and the
 * filter string of the dialogs. Type indexes count from 1, so each lookup subtracts one.
 */
#include "editor/files/file_types.h"

const FileType FileTypeTable[FileTypeCount] = {
    {"All Files (*.*)", "*.*", nullptr},
    {"Text Files (*.txt,*.diz,*.rtf)", "*.txt;*.diz;*.rtf", "txt"},
    {"Tex Files (*.tex)", "*.tex", "tex"},
    {"HTML Files (*.htm,*.html)", "*.htm;*.html", "htm"},
    {"Pascal Files (*.pas,*.dpr,*.asm,*.pp)", "*.pas;*.dpr;*.asm;*.pp", "pas"},
    {"C Files (*.c,*.cpp,*.h,*.rc)", "*.c;*.h;*.cpp;*.rc", "c"},
    {"OS Files (*.bat,*.log,*.ini)", "*.bat;*.log;*.ini", "bat"},
    {"Fortran Files (*.for)", "*.for", "for"},
    {"Basic Files (*.bas)", "*.bas", "bas"},
};

int FileTypeIndex = 1;

const char* DefaultExtensionOf(int typeIndex) {
  if (typeIndex < 1 || typeIndex > FileTypeCount) return nullptr;
  return FileTypeTable[typeIndex - 1].DefaultExtension;
}

std::string WithDefaultExtension(std::string_view name, int typeIndex) {
  const char* extension = DefaultExtensionOf(typeIndex);
  std::string result(name);
  if (!extension || name.empty()) return result;
  // Only the last path component is searched for a dot: with type 2, "C:\a.b\notes" becomes
  // "C:\a.b\notes.txt", while "notes." already has one and stays. A path ending in a separator has
  // no name to extend.
  size_t folderEnd = name.find_last_of("\\:/");
  std::string_view last = folderEnd == std::string_view::npos ? name : name.substr(folderEnd + 1);
  if (last.empty() || last.find('.') != std::string_view::npos) return result;
  result += '.';
  result += extension;
  return result;
}

std::string FileDialogFilter() {
  std::string filter;
  for (const FileType& type : FileTypeTable) {
    filter += type.Label;
    filter += '\0';
    filter += type.Patterns;
    filter += '\0';
  }
  // The zeros are part of the string's length, so the filter must not be rebuilt from a plain C
  // string, which would stop after the first label.
  filter += '\0';
  return filter;
}
