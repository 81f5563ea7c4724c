// The file types that the document dialogs (Open, Insert, Save As) offer, and the one dialog
// description they share: the type confirmed in any of them is where the next one starts.
#pragma once

#include <string>
#include <string_view>

#include "engine/files/path_names.h"

struct FileType {
  const char* Label;
  const char* Patterns;          // separated by ";"
  const char* DefaultExtension;  // without the dot; nullptr for none
};

constexpr int FileTypeCount = 9;
// Index 1 to 9 is entry index - 1.
extern const FileType FileTypeTable[FileTypeCount];

// The 1-based index of the type last confirmed in a document dialog; 1 at every start, never
// stored.
extern int FileTypeIndex;

// The default extension of a 1-based type index; nullptr for none and for an index out of range.
const char* DefaultExtensionOf(int typeIndex);

// A name typed without an extension gets the type's default one: the part after the last
// backslash (or colon) holds no ".", so ".ext" is appended. Anything else stays as typed.
std::string WithDefaultExtension(std::string_view name, int typeIndex);

// The type list in the form of the platform's filter: label, zero, patterns, zero, ... and a
// closing zero.
std::string FileDialogFilter();


// The parameter object of the document dialogs.
struct DocumentFileDialog {
  enum Kind { Open, Insert, SaveAs };
  Kind Purpose = Open;
  std::string FileName;  // in: the name the dialog starts with; out: the chosen full path
  int TypeIndex = 1;     // in: the type it starts with; out: the type confirmed
  std::string Folder;    // in: the folder it shows first (no closing backslash); empty: the platform's choice
};

// The platform's dialog (app/win32/file_dialog_win32.cpp), owned by `owner`; Win32Shell runs it.
bool ShowDocumentFileDialog(void* owner, DocumentFileDialog& params);
