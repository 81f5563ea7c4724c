// The process-wide state of the editor: one struct, one instance (Editor). Operations are free
// functions that read and write it; tests reset it between cases with ResetEditorState.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/state/undo_record.h"
#include "engine/files/file_form.h"
#include "engine/files/path_names.h"
#include "engine/types.h"

class EditControl;
class SettingsStore;
class Shell;

// Platform handles, opaque to the portable code.
using WindowHandle = void*;
using MenuHandle = void*;
using ModuleHandle = void*;
using GdiHandle = void*;

inline constexpr const char* AppName = "TAVO2";
inline constexpr const char* UntitledName = "NoName";
inline constexpr const char* CodePageNames[CodePageModeCount] = {"ANSI (1251)", "OEM (866)", "KOI8 R"};

constexpr uint32_t WordWrapAtEdge = 0;
constexpr uint32_t WordWrapNone = 1048704;  // horizontal scroll bar plus automatic horizontal scrolling

// The record behind the two memory streams.
class LongWork;
struct MemoryStream {
  int32_t Position = 0;  // bytes already delivered when streaming in
  int32_t Count = 0;     // bytes held in the buffer
  char* Buffer = nullptr;
  // Long work the stream is part of: it advances with the bytes delivered, and Escape stopping
  // it stops the stream.
  LongWork* Work = nullptr;
  uint64_t WorkDoneBefore = 0;  // of that work, done before this stream
};

// What SplitPath and its callers leave behind; a folder ends with a backslash, an extension
// begins with its dot.
struct PathPartsRecord {
  std::string DocumentDrive, DocumentFolder;
  std::string ProgramDrive, ProgramFolder;
  std::string Name, Extension;
};

struct MenuMnemonic {
  uint8_t Popup = 0;
  uint8_t Letter = 0;
  uint32_t Command = 0;
};

constexpr int ClipboardSlotCount = 5;
// 260 UTF-16 units of a path and the terminator, held as UTF-8 (at most three bytes a unit).
constexpr int DocumentPathCapacity = 260 * 3 + 1;

struct EditorState {
  // Windows and resources (start-up).
  WindowHandle MainWindow = nullptr;
  EditControl* EditWindow = nullptr;  // absent before start-up, after shutdown and inside ToggleWordWrap
  WindowHandle StatusBarWindow = nullptr;
  WindowHandle ToolbarWindow = nullptr;
  MenuHandle MainMenu = nullptr;
  std::array<MenuHandle, 8> SubMenus{};
  ModuleHandle RichEditLibrary = nullptr;
  ModuleHandle InstanceHandle = nullptr;
  void* Accelerators = nullptr;
  void* EditDefaultProc = nullptr;
  void* EditOleCallback = nullptr;
  uint16_t HotKeyAtom = 0;
  GdiHandle MenuFont = nullptr;
  int MenuItemHeight = 0;
  GdiHandle StandardImages = nullptr, MenuBitmap = nullptr, ToolbarBitmap = nullptr;
  GdiHandle TextFileIcon = nullptr, HtmlFileIcon = nullptr;

  // Document.
  char DocumentPath[DocumentPathCapacity] = "NoName";  // UTF-8
  std::string LastDocumentFolder;                      // where the document dialogs start for an untitled text
  // The file whose load left zero bytes out of the text, and how many: the first save over it
  // asks once more. Empty when the document lost nothing.
  std::string LostBytesPath;
  size_t LostBytesCount = 0;
  // The document's file as this editor last read or wrote it, its size and its last write: a
  // save over a file another program changed since then asks first. Empty path: not known.
  std::string OnDiskPath;
  int64_t OnDiskSize = -1;
  uint64_t OnDiskLastWrite = 0;
  uint8_t CodePageMode = CodePageAnsi;
  // The form of the document's file besides its code page: the page's own bytes, or UTF-8 or
  // UTF-16 that the document's bytes are translated from on opening and into on saving.
  FileForm DocumentForm = FileForm::CodePage;
  UndoHistory UndoStore;
  bool UntrackedChanges = false;  // start-up sets it to !MultiLevelUndo
  uint32_t TextLimit = 0;

  // Editing modes.
  uint32_t WordWrap = WordWrapNone;
  bool MultiLevelUndo = true;
  bool OverwriteMode = false;
  int32_t PendingCodePage = -1;
  bool RussianLayoutToggle = false;
  bool UkrainianLayoutToggle = false;

  // Window chrome.
  bool RestorePlacement = true;
  bool PlacementTracked = false;
  bool BigButtons = false;
  bool ToolbarWanted = false, StatusBarWanted = false;
  CharRange ShownSelection{-1, -1};
  std::array<std::string, 53> MenuTexts;  // whole, however long
  MenuMnemonic MenuMnemonics[54] = {};
  uint8_t MenuMnemonicCount = 0;

  // Shared texts.
  std::array<Bytes, ClipboardSlotCount + 1> ClipboardSlots;  // slots 1 to 5; 0 unused
  Bytes WorkText;
  PathPartsRecord PathParts;

  // The platform boundary in use.
  SettingsStore* Settings = nullptr;
  Shell* ShellServices = nullptr;
};

extern EditorState Editor;

// Puts every variable back to its initial value (keeps the boundary objects).
void ResetEditorState();

// The document counts as changed when the control's modified flag is set and either
// UntrackedChanges is true or the undo history is not empty.
bool DocumentChanged();

bool DocumentIsUntitled();
void SetDocumentPath(std::string_view path);

// SplitPathParts (engine/files/path_names.h) of a path, into PathParts (document fields).
void SplitPath(std::string_view path);

// The platform's last error (10 when it is 0) in an information box captioned "TAVO2".
void ReportLastError();
// The system's text for an error code (10, "the environment is incorrect", for 0) in a «TAVO2»
// box; ReportLastError shows the last error's.
void ReportSystemError(uint32_t code);
// The platform's error code for a failed allocation.
inline constexpr uint32_t NotEnoughMemory = 8;
