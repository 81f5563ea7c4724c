// The Shell on the platform. Message boxes and the About box are owned by Editor.MainWindow.
#pragma once

#include "platform/shell.h"

// Implements the Shell interface with Win32 calls, so that code holding a Shell reaches windows,
// files, the clipboard and processes without including a Windows header. The class adds no data
// members: what must last between calls travels through the caller as a FileHandle, a path or an
// integer handle. Text comes in as string_view, which need not end in a zero byte, so a body has
// to make a terminated copy before a Win32 function that expects one. Each method overrides a
// virtual of Shell, so a signature changed here alone no longer compiles.
class Win32Shell : public Shell {
 public:
  int ShowMessage(std::string_view text, std::string_view caption, uint32_t style) override;
  // Win32 keeps this code per thread and later calls may overwrite it, so read it straight after
  // the call that failed, before any cleanup.
  uint32_t LastErrorCode() override;
  bool LockFileForSave(std::string_view path, FileHandle* held) override;
  void SetLastErrorCode(uint32_t code) override;
  std::string SystemMessageText(uint32_t code) override;
  int ShowUnicodeMessage(std::string_view text, std::string_view caption, uint32_t style) override;
  std::string Utf8FromAnsiText(std::string_view ansi) override;
  bool ClipboardHasText() override;
  bool PutClipboardText(uint32_t format, std::string_view bytes) override;
  // The bool is separate from the bytes, so an empty text can be told from a failed fetch.
  bool GetClipboardText(uint32_t format, std::string* bytes) override;
  // Shares its name with a Win32 function, as do CheckMenuItem and CheckMenuRadioItem. Inside the
  // class the member hides the global one, so a body must write :: before the name to reach the
  // system.
  void ActivateKeyboardLayout(std::string_view name) override;
  // Pointer-sized like a Win32 HKL. The value fits ActivateKeyboardLayoutHandle, so a caller can
  // keep it and later put the same layout back without going through a name.
  uintptr_t CurrentKeyboardLayout() override;
  void ActivateKeyboardLayoutHandle(uintptr_t layout) override;
  std::string KeyboardLayoutName() override;
  void SetStatusText(int part, std::string_view text, bool raised) override;
  void CheckMenuItem(uint16_t command, bool checked) override;
  void CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) override;
  std::string ProgramFilePath() override;
  bool ReadWholeFile(std::string_view path, std::string* bytes) override;
  bool RunConvertDialog(ConvertDialogParams& params) override;
  bool RunFontDialog(FontDialogParams& params) override;
  bool RunColorChooser(ColorRef initial, ColorRef* chosen) override;
  ColorRef SystemWindowColor() override;
  int ReadStandardInputChar() override;
  void OpenHelpIndex() override;
  void ShowAbout() override;
  void CloseMainWindow() override;
  void PostCloseMainWindow() override;

  bool FindFileEntry(std::string_view path, FileEntry* entry) override;
  FileHandle OpenFileForReading(std::string_view path) override;
  int64_t FileSizeOf(FileHandle file) override;
  // The count is 32-bit while FileSizeOf is 64-bit: one call covers at most 2147483647 bytes, so a
  // file of 3221225472 bytes (3 GiB) takes at least two reads.
  int32_t ReadFromFile(FileHandle file, char* buffer, int32_t count) override;
  // The name comes back beside the handle because RenameFile, ReplaceFileWith and RemoveFile work
  // on paths, not on handles.
  FileHandle CreateFileBeside(std::string_view path, std::string* created) override;
  bool WriteToFile(FileHandle file, const char* bytes, int32_t count) override;
  bool FlushFile(FileHandle file) override;
  void CloseFile(FileHandle file) override;
  bool RemoveFile(std::string_view path) override;
  bool RenameFile(std::string_view from, std::string_view to) override;
  bool ReplaceFileWith(std::string_view source, std::string_view target) override;
  bool SetFileAttributesOf(std::string_view path, uint32_t attributes) override;
  bool DescribeFile(std::string_view path, FileIdentity* identity) override;
  FileHandle OpenFileForWriting(std::string_view path) override;
  bool CutFileHere(FileHandle file) override;
  FileHandle CreateTemporaryFile(std::string* created) override;
  std::string ShortPathOf(std::string_view path) override;
  bool IsFixedDrive(std::string_view root) override;
  bool RunDocumentFileDialog(DocumentFileDialog& params) override;
  void SetMainWindowCaption(std::string_view text) override;
  void PaintMainWindow() override;
  std::string MainWindowCaption() override;
  void RefreshRecentFileItems() override;

  // Find and replace, the byte editor and the tools (app/win32/tool_services_win32.cpp).
  int RunFindDialog(FindDialogParams& params) override;
  int AskReplaceQuestion() override;
  std::string ReadWindowsProfileString(std::string_view file, std::string_view section, std::string_view key,
                                       size_t maxChars) override;
  bool ChooseByteEditFile(std::string* path) override;
  std::string FileTitleOf(std::string_view path, size_t maxChars) override;
  void RunByteEditDialog(std::string_view path, std::string_view caption) override;
  // Takes a path, so no handle is kept open by the caller between bytes. The 32-bit offset reaches
  // up to 4294967295, the last byte of the first 4 GiB.
  bool ReadFileByte(std::string_view path, uint32_t offset, bool forWriting, FileByte* found) override;
  bool WriteFileByte(std::string_view path, uint32_t offset, uint8_t byte) override;
  bool WriteNewFile(std::string_view path, std::string_view bytes) override;
  int ShowMessageOver(void* owner, std::string_view text, std::string_view caption, uint32_t style) override;
  std::string EnvironmentVariable(std::string_view name) override;
  bool StartProcess(std::string_view commandLine, std::string_view folder, int showMode, int32_t timeLimit,
                    uintptr_t* handle) override;
  void OpenWithAssociation(std::string_view path, std::string_view folder) override;
  void RunCharacterMap() override;
  // Both strings come from one call; asked for separately around midnight, the old date could be
  // paired with a time of 00:00.
  void FormatLocalDateTime(std::string* date, std::string* time) override;

  // Window chrome (app/win32/toolbar_win32.cpp).
  bool RunOptionsDialog(OptionsDialogParams& params) override;
  void CreateToolbar() override;
  void DestroyToolbar() override;
  void CreateStatusBar() override;
  void DestroyStatusBar() override;
  void LayOutMainWindowAgain() override;
  void OpenToolbarCustomizeDialog() override;
  void ShowWaitCursor(bool on) override;
  bool EscapePressed() override;
  void ShowProgress(uint64_t done, uint64_t total) override;
  // A 32-bit count of milliseconds would wrap after about 49.7 days; 64 bits keep differences
  // between two readings right in a long session.
  uint64_t SteadyMilliseconds() override;
};

