// The services a flow asks of the desktop. The Win32 implementation talks to the platform;
// ScriptedShell (tests) answers from a queue filled in advance and records every call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

// Message box styles and answers, as the platform numbers them (windows.h, where it is
// included, defines the same names as macros with the same values).
#ifndef MB_OK
constexpr uint32_t MB_OK = 0x0;
#endif
#ifndef MB_OKCANCEL
constexpr uint32_t MB_OKCANCEL = 0x1;
#endif
#ifndef MB_YESNOCANCEL
constexpr uint32_t MB_YESNOCANCEL = 0x3;
#endif
#ifndef MB_YESNO
constexpr uint32_t MB_YESNO = 0x4;
#endif
#ifndef MB_RETRYCANCEL
constexpr uint32_t MB_RETRYCANCEL = 0x5;
#endif
#ifndef MB_DEFBUTTON2
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
#endif
#ifndef MB_ICONSTOP
constexpr uint32_t MB_ICONSTOP = 0x10;
#endif
#ifndef MB_ICONQUESTION
constexpr uint32_t MB_ICONQUESTION = 0x20;
#endif
#ifndef MB_ICONEXCLAMATION
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
#endif
#ifndef MB_ICONINFORMATION
constexpr uint32_t MB_ICONINFORMATION = 0x40;
#endif
#ifndef IDOK
constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
constexpr int IDCANCEL = 2;
#endif
#ifndef IDRETRY
constexpr int IDRETRY = 4;
#endif
#ifndef IDYES
constexpr int IDYES = 6;
#endif
#ifndef IDNO
constexpr int IDNO = 7;
#endif
// Clipboard formats of text: plain (the ANSI code page), OEM text and UTF-16 text.
#ifndef CF_UNICODETEXT
constexpr uint32_t CF_UNICODETEXT = 13;
#endif
#ifndef CF_TEXT
constexpr uint32_t CF_TEXT = 1;
#endif
#ifndef CF_OEMTEXT
constexpr uint32_t CF_OEMTEXT = 7;
#endif

struct ConvertDialogParams;  // editor/convert/convert_dialog.h
struct FontDialogParams;     // editor/view/font_dialog.h
struct OptionsDialogParams;  // editor/chrome/options_dialog.h
struct FindDialogParams;     // editor/search/find.h
// What ReadFileByte found.
struct FileByte {
  int64_t Size = -1;
  int Byte = -1;
};

// Files as the document flows see them.
using FileHandle = uintptr_t;
constexpr uint32_t FileAttributeReadOnly = 0x01;
constexpr uint32_t FileAttributeDirectory = 0x10;
constexpr uint32_t FileAttributeArchive = 0x20;
struct FileEntry {
  uint32_t Attributes = 0;
  std::string StoredName;  // the name without its folder, spelt as the directory stores it
  int64_t Size = -1;
  uint64_t LastWrite = 0;  // the time of the last write, in the platform's units
};
// What decides whether a save may put a new file in place of an existing one.
struct FileIdentity {
  bool Linked = false;     // the path leads to a file of another name (a symbolic link, a junction)
  uint32_t LinkCount = 1;  // names the file has in the file system (hard links)
  // The owner and the access list, in a form that compares equal for equal rights; empty when
  // they cannot be told.
  std::string AccessRights;
};
struct DocumentFileDialog;  // editor/files/file_types.h

// Every path, and every text that names a file (the caption, ShowUnicodeMessage), is UTF-8;
// other texts are bytes of the ANSI code page, as the editor's literals are.
class Shell {
 public:
  virtual ~Shell() = default;

  // A message box owned by the main window; returns the answer (IDOK, IDYES, ...).
  virtual int ShowMessage(std::string_view text, std::string_view caption, uint32_t style) = 0;
  // The platform's last error code and its message text (at most 255 characters).
  virtual uint32_t LastErrorCode() = 0;
  // Puts back a last error code that a look-up on the side (one that may fail) would change.
  virtual void SetLastErrorCode(uint32_t code) = 0;
  virtual std::string SystemMessageText(uint32_t code) = 0;
  // A message box as ShowMessage, its text in UTF-8 (it names a file, in any script).
  virtual int ShowUnicodeMessage(std::string_view text, std::string_view caption, uint32_t style) = 0;
  // A text of the ANSI code page (such as SystemMessageText) in UTF-8, to go with a file name.
  virtual std::string Utf8FromAnsiText(std::string_view ansi) = 0;

  // Document files. A handle is non-zero; 0 means the file could not be opened or created, and
  // LastErrorCode tells why. Closing and removing keep the last error code, so that the failure
  // before them can still be reported.
  virtual bool FindFileEntry(std::string_view path, FileEntry* entry) = 0;  // the directory's entry
  virtual FileHandle OpenFileForReading(std::string_view path) = 0;
  virtual int64_t FileSizeOf(FileHandle file) = 0;  // -1 when it cannot be told
  virtual int32_t ReadFromFile(FileHandle file, char* buffer, int32_t count) = 0;  // 0 at the end, -1 on an error
  // A new empty file with a name of its own in the folder of path (so it can be renamed over
  // path), open for writing; its full name goes to created.
  virtual FileHandle CreateFileBeside(std::string_view path, std::string* created) = 0;
  virtual bool WriteToFile(FileHandle file, const char* bytes, int32_t count) = 0;  // false unless all were written
  virtual bool FlushFile(FileHandle file) = 0;  // to the disk, not only to the system's cache
  virtual void CloseFile(FileHandle file) = 0;
  virtual bool RemoveFile(std::string_view path) = 0;
  virtual bool RenameFile(std::string_view from, std::string_view to) = 0;  // fails when to exists
  // Puts the file source in place of target in one step (target may be missing); source's name
  // is gone afterwards. Fails, touching neither, when target cannot be replaced.
  virtual bool ReplaceFileWith(std::string_view source, std::string_view target) = 0;
  virtual bool SetFileAttributesOf(std::string_view path, uint32_t attributes) = 0;
  // A lock of the existing file at path for the time of a save, released by CloseFile: the one
  // tavo2-cli and programs that lock files take while they rewrite it. False when another
  // holds it; true otherwise, *held 0 when there was nothing to lock.
  virtual bool LockFileForSave(std::string_view path, FileHandle* held) = 0;
  // Links and rights of an existing file; false when it cannot be looked at.
  virtual bool DescribeFile(std::string_view path, FileIdentity* identity) = 0;
  // An existing file opened for writing at its start, nothing of it cut yet; CutFileHere ends the
  // file where the writing has reached.
  virtual FileHandle OpenFileForWriting(std::string_view path) = 0;
  virtual bool CutFileHere(FileHandle file) = 0;
  // A new empty file in the system's folder of temporary files, open for writing.
  virtual FileHandle CreateTemporaryFile(std::string* created) = 0;
  // The short (8.3) form of an existing file's path; empty when it cannot be made.
  virtual std::string ShortPathOf(std::string_view path) = 0;
  // Whether the root ("C:\") is a local fixed disk.
  virtual bool IsFixedDrive(std::string_view root) = 0;
  // The Open, Insert and Save As dialog of documents: true on OK, params then holding the
  // chosen path and type.
  virtual bool RunDocumentFileDialog(DocumentFileDialog& params) = 0;
  virtual void SetMainWindowCaption(std::string_view text) = 0;
  virtual std::string MainWindowCaption() = 0;
  // Paints at once what of the main window waits to be painted (after a dialog closed, before
  // long work that handles no message).
  virtual void PaintMainWindow() = 0;
  // Makes the menu measure the ten recent-file items 900 to 909 again.
  virtual void RefreshRecentFileItems() = 0;

  // Clipboard.
  virtual bool ClipboardHasText() = 0;
  // Empties the clipboard and hands it the bytes in a text format (CF_TEXT or CF_OEMTEXT), the
  // main window as its owner. False when the clipboard cannot be opened or no block can be had.
  virtual bool PutClipboardText(uint32_t format, std::string_view bytes) = 0;
  // The clipboard's data in a text format up to its first zero byte, for CF_UNICODETEXT its UTF-16LE
  // bytes up to the first zero unit (the platform makes each text form from the others itself).
  // False when the clipboard cannot be opened or holds no such data.
  virtual bool GetClipboardText(uint32_t format, std::string* bytes) = 0;

  // Keyboard layouts: load and activate a layout by its eight-digit name ("00000419").
  virtual void ActivateKeyboardLayout(std::string_view name) = 0;
  // The thread's active layout as an opaque handle, and activating one again by that handle:
  // a format change that names a character set may switch the layout, and the user's is kept.
  virtual uintptr_t CurrentKeyboardLayout() = 0;
  virtual void ActivateKeyboardLayoutHandle(uintptr_t layout) = 0;
  // The name of the thread's active layout: eight hexadecimal digits ("00000419").
  virtual std::string KeyboardLayoutName() = 0;

  // A part of the status bar (Editor.StatusBarWindow, which the caller knows to exist), the text
  // UTF-8; raised draws the part with a raised border. The code-page part widens to hold its text.
  virtual void SetStatusText(int part, std::string_view text, bool raised) = 0;
  // The check mark of a main-menu item, by command number.
  virtual void CheckMenuItem(uint16_t command, bool checked) = 0;

  // The radio mark of the main menu among the items first to last (by command number), on one.
  virtual void CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) = 0;

  // The program file's full path; the bytes of a whole file (false when it cannot be read).
  virtual std::string ProgramFilePath() = 0;
  virtual bool ReadWholeFile(std::string_view path, std::string* bytes) = 0;

  // The from-to conversion dialog (dialog resource 8), owned by the main window: true when the
  // user confirmed with "=>", params then holding the chosen pages.
  virtual bool RunConvertDialog(ConvertDialogParams& params) = 0;

  // Standard input, one byte at a time: the byte, 26 at the end of the input, -1 on an error.
  virtual int ReadStandardInputChar() = 0;

  // Help viewer at the index of the help file, and the About box.
  virtual void OpenHelpIndex() = 0;
  virtual void ShowAbout() = 0;

  // Asks the main window to close (the closing asks to save first).
  virtual void CloseMainWindow() = 0;
  // The same request, queued: it is handled once the current command has returned.
  virtual void PostCloseMainWindow() = 0;

  // ---- Find and replace, the byte editor and the tools -------------------------------------
  // The find dialog (dialog resource 1) in the mode params names, owned by the main window:
  // 1 when it was left with "Ok" or "All" (params then holding what the user left there), 2
  // otherwise.
  virtual int RunFindDialog(FindDialogParams& params) = 0;
  // The replace question (dialog resource 3): 1 "Да", 2 "Нет" (also Escape), 6 "Все", 7 "Отменить".
  virtual int AskReplaceQuestion() = 0;
  // A key of a profile (INI) file in the system's Windows folder, at most maxChars characters;
  // empty when the file, the section or the key is missing.
  virtual std::string ReadWindowsProfileString(std::string_view file, std::string_view section,
                                               std::string_view key, size_t maxChars) = 0;
  // The byte editor's own open dialog (program files first, the file must exist and be
  // writable): true with the chosen path.
  virtual bool ChooseByteEditFile(std::string* path) = 0;
  // The file's title as the system shows it (GetFileTitleA), at most maxChars characters.
  virtual std::string FileTitleOf(std::string_view path, size_t maxChars) = 0;
  // The byte dialog (dialog resource 2) on the file, modal, owned by the main window.
  virtual void RunByteEditDialog(std::string_view path, std::string_view caption) = 0;
  // One byte of an existing file, the file opened for this call only (for reading, or for
  // reading and writing with forWriting): its size, and the byte at the offset or -1 when the
  // offset is not below the size or the byte cannot be read. False when it cannot be opened.
  virtual bool ReadFileByte(std::string_view path, uint32_t offset, bool forWriting, FileByte* found) = 0;
  // Opens an existing file for writing, writes the byte at the offset and closes it again.
  virtual bool WriteFileByte(std::string_view path, uint32_t offset, uint8_t byte) = 0;
  // Creates the file, or empties an existing one, with the bytes; false on any failure, with
  // LastErrorCode telling why.
  virtual bool WriteNewFile(std::string_view path, std::string_view bytes) = 0;
  // A message box owned by the given window (a dialog), not by the main window.
  virtual int ShowMessageOver(void* owner, std::string_view text, std::string_view caption, uint32_t style) = 0;
  // The value of an environment variable of the process, empty when it is not set.
  virtual std::string EnvironmentVariable(std::string_view name) = 0;
  // Starts the command line in a new console (no window with show mode 0), in the folder (the
  // editor's own when empty), and waits at most timeLimit milliseconds (-1: no limit). True when
  // it was started and ended in time; a process still running is handed out through handle when
  // one is given, otherwise its handle is closed.
  virtual bool StartProcess(std::string_view commandLine, std::string_view folder, int showMode, int32_t timeLimit,
                            uintptr_t* handle) = 0;
  // Opens the file with the program the system associates with its type ("open", normal window,
  // no owner window), in the folder.
  virtual void OpenWithAssociation(std::string_view path, std::string_view folder) = 0;
  // The character map (dialog resource 6), modal, owned by the main window.
  virtual void RunCharacterMap() = 0;
  // The local date and time of one moment in the user's default short date and time formats, each
  // at most 32 characters; a part the platform cannot format is left empty.
  virtual void FormatLocalDateTime(std::string* date, std::string* time) = 0;

  // ---- Window chrome -----------------------------------------------------------------------
  // The options dialog (dialog resource 5), modal, owned by the main window: true on OK, params
  // then holding what the user left there.
  virtual bool RunOptionsDialog(OptionsDialogParams& params) = 0;
  // The toolbar and the status bar made (each sets its window in Editor) or destroyed.
  virtual void CreateToolbar() = 0;
  virtual void DestroyToolbar() = 0;
  virtual void CreateStatusBar() = 0;
  virtual void DestroyStatusBar() = 0;
  // Posts the main window a size message with its client size, so that the layout runs.
  virtual void LayOutMainWindowAgain() = 0;
  // The toolbar's own customize dialog (the toolbar exists).
  virtual void OpenToolbarCustomizeDialog() = 0;

  // A long calculation (Alt+=): the wait cursor on or back off, and whether Esc was
  // pressed since the last question (keys typed meanwhile are taken out of the queue).
  virtual void ShowWaitCursor(bool on) = 0;
  virtual bool EscapePressed() = 0;
  // Long work on a large text (editor/text/long_work.h decides when to show it): the status bar's first
  // part becomes a progress bar at done of total and is repainted at once, nothing else of the
  // window; total 0 gives the part back to its text. Without a status bar it shows nothing.
  virtual void ShowProgress(uint64_t done, uint64_t total) = 0;
  // Milliseconds of a clock that only goes forward, for telling how long work has run.
  virtual uint64_t SteadyMilliseconds() = 0;

  // ---- Fonts and colours ------------------------------------------------------------------
  // The font dialog of a code page (dialog resource 4), owned by the main window: true when the
  // user applied the choice, params then holding it.
  virtual bool RunFontDialog(FontDialogParams& params) = 0;
  // The colour chooser, fully open, on the initial colour, with the system colours 0 to 15 as its
  // custom colours: true with the colour the user confirmed.
  virtual bool RunColorChooser(ColorRef initial, ColorRef* chosen) = 0;
  // The system's window colour (the default background of the text).
  virtual ColorRef SystemWindowColor() = 0;
};
