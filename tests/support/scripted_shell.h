// A Shell for tests: its answers are queued in advance and every call is recorded in order as
// one readable line, such as "MessageBox(TAVO2): text" or "ActivateKeyboardLayout(00000419)".
// To add a service: override it, Record() the call, answer from a public member or queue.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/chrome/options_dialog.h"
#include "editor/search/find.h"
#include "editor/view/font_dialog.h"
#include "platform/shell.h"

class ScriptedShell : public Shell {
 public:
  int ShowMessage(std::string_view text, std::string_view caption, uint32_t style) override;
  uint32_t LastErrorCode() override;
  void SetLastErrorCode(uint32_t code) override { LastError = code; }
  // Files another program holds locked for a save (LockFileForSave answers false).
  std::set<std::string, std::less<>> HeldForSave;
  // A lock is an open handle of the file, and, as on the platform, a file that is open cannot be
  // replaced by another (ReplaceFileWith fails with 5 while the lock is held).
  bool LockFileForSave(std::string_view path, FileHandle* held) override;
  std::map<FileHandle, std::string> SaveLocks;
  std::string SystemMessageText(uint32_t code) override;
  int ShowUnicodeMessage(std::string_view text, std::string_view caption, uint32_t style) override;
  std::string Utf8FromAnsiText(std::string_view ansi) override;
  bool ClipboardHasText() override;
  bool PutClipboardText(uint32_t format, std::string_view bytes) override;
  bool GetClipboardText(uint32_t format, std::string* bytes) override;
  void ActivateKeyboardLayout(std::string_view name) override;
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

  // Document files, kept in Files (every path spelt exactly as the tests give it).
  bool FindFileEntry(std::string_view path, FileEntry* entry) override;
  FileHandle OpenFileForReading(std::string_view path) override;
  int64_t FileSizeOf(FileHandle file) override;
  int32_t ReadFromFile(FileHandle file, char* buffer, int32_t count) override;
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

  // Find and replace, the byte editor and the tools.
  int RunFindDialog(FindDialogParams& params) override;
  int AskReplaceQuestion() override;
  std::string ReadWindowsProfileString(std::string_view file, std::string_view section, std::string_view key,
                                       size_t maxChars) override;
  bool ChooseByteEditFile(std::string* path) override;
  std::string FileTitleOf(std::string_view path, size_t maxChars) override;
  void RunByteEditDialog(std::string_view path, std::string_view caption) override;
  bool ReadFileByte(std::string_view path, uint32_t offset, bool forWriting, FileByte* found) override;
  bool WriteFileByte(std::string_view path, uint32_t offset, uint8_t byte) override;
  bool WriteNewFile(std::string_view path, std::string_view bytes) override;
  int ShowMessageOver(void* owner, std::string_view text, std::string_view caption, uint32_t style) override;
  std::string EnvironmentVariable(std::string_view name) override;
  bool StartProcess(std::string_view commandLine, std::string_view folder, int showMode, int32_t timeLimit,
                    uintptr_t* handle) override;
  void OpenWithAssociation(std::string_view path, std::string_view folder) override;
  void RunCharacterMap() override;
  void FormatLocalDateTime(std::string* date, std::string* time) override;
  void ShowWaitCursor(bool on) override;
  bool EscapePressed() override;
  void ShowProgress(uint64_t done, uint64_t total) override;
  uint64_t SteadyMilliseconds() override;

  // Window chrome.
  bool RunOptionsDialog(OptionsDialogParams& params) override;
  void CreateToolbar() override;
  void DestroyToolbar() override;
  void CreateStatusBar() override;
  void DestroyStatusBar() override;
  void LayOutMainWindowAgain() override;
  void OpenToolbarCustomizeDialog() override;

  // Answers. A message box with no queued answer answers IDOK.
  std::deque<int> MessageBoxAnswers;
  uint32_t LastError = 0;
  std::map<uint32_t, std::string> SystemMessages;  // an unknown code gives "error <code>"
  bool ClipboardText = false;
  // The system clipboard: the bytes put there in each text format. Reading the other text form
  // gives what the platform makes of it (the 1251 and 866 byte tables). While ClipboardFails is
  // set the clipboard cannot be opened.
  std::map<uint32_t, std::string> Clipboard;
  bool ClipboardFails = false;
  // The status bar's four parts as last set, and which were drawn raised.
  std::string StatusTexts[4];
  bool StatusRaised[4] = {};
  // Check marks set on main-menu items, by command number.
  std::map<uint16_t, bool> CheckedMenuItems;
  // Standard input: the bytes still to be read, then end of input (26), or a read error (-1)
  // once they are used up when StandardInputFails is set.
  std::string StandardInput;
  bool StandardInputFails = false;
  // The active keyboard layout; loading one by name makes it the handle of that name's number
  // (so "00000419" gives 0x419), and the layout's name is that number in eight digits.
  uintptr_t KeyboardLayout = 0x409;
  // The item the last radio mark was put on, 0 before any.
  uint16_t RadioMarkedItem = 0;
  std::string ProgramPath = "C:\\TAVO2\\tavo2.exe";
  std::map<std::string, std::string, std::less<>> Files;  // path -> bytes
  // Answers of the from-to dialog: {source, target} confirmed with "=>"; {-1, -1} or an empty
  // queue closes it without a choice.
  std::deque<std::pair<int, int>> ConvertDialogAnswers;
  // The font dialog: each opening hands its parameters to the next of these, which plays the
  // user (changes them, answers true for "Применить"); with none left it is cancelled.
  // FontDialogOpenings keeps the parameters of every opening as the dialog received them.
  std::deque<std::function<bool(FontDialogParams&)>> FontDialogUsers;
  std::vector<FontDialogParams> FontDialogOpenings;
  // Answers of the colour chooser: a colour, or -1 for Cancel; an empty queue cancels.
  std::deque<int64_t> ColorAnswers;
  ColorRef WindowColor = 0xFFFFFF;

  // The file system of the document flows: Files above, and for each path what the platform
  // would tell. A missing attribute entry is the archive attribute alone; a missing stored name
  // is the path's last part; a missing short name is the path itself (for a path that exists).
  std::map<std::string, uint32_t, std::less<>> Attributes;
  std::set<std::string, std::less<>> Folders;
  std::map<std::string, std::string, std::less<>> StoredNames;
  std::map<std::string, std::string, std::less<>> ShortNames;
  std::set<char> FixedDrives{'C', 'D'};  // drive letters, upper case
  // Faults: a file another program holds (it cannot be opened, removed, renamed or replaced:
  // error 32), folders in which nothing can be created, renamed or replaced (error 5), reads that
  // fail once so many bytes were delivered (error 23), and the room left on the disk (-1: no
  // end; a write beyond it stores what fits and fails with error 112).
  std::set<std::string, std::less<>> LockedFiles;
  std::set<std::string, std::less<>> ReadOnlyFolders;  // spelt without the closing backslash
  std::map<std::string, size_t, std::less<>> ReadFailsAfter;
  int64_t DiskRoom = -1;
  // Links and rights as DescribeFile tells them: a path missing here is an ordinary file with
  // one link and the rights NewFileRights, which every file created here gets as well. Writing
  // through one name of LinkedNames writes the file of every name of the group (a symbolic link
  // and its target, or hard links), which Files then keeps in step.
  std::map<std::string, FileIdentity, std::less<>> Identities;
  std::vector<std::vector<std::string>> LinkedNames;
  std::string NewFileRights = "owner:rw others:r";
  // The folder of temporary files; TemporaryFolderFails makes every creation there fail (error 5).
  std::string TemporaryFolder = "C:\\Temp";
  bool TemporaryFolderFails = false;
  // How many more times OpenFileForWriting succeeds (-1: always); then the file is held (error 32).
  int OpensForWritingLeft = -1;
  // Answers of the document dialogs: a path (the type's default extension is added as the
  // platform's dialog adds it) and a type; an empty path or an empty queue is Cancel.
  struct FileDialogAnswer {
    std::string Path;
    int TypeIndex = 1;
  };
  std::deque<FileDialogAnswer> FileDialogAnswers;
  std::vector<std::string> DialogFolders;  // the folder each document dialog started in
  std::string Caption;
  // Files opened and not yet closed.
  size_t OpenFileCount() const { return openFiles_.size(); }

  // The find dialog: each opening hands its parameters to the next of these, which plays the
  // user (changes the fields, answers 1 for "Ok"/"All" or 2); with none left it is cancelled.
  // FindDialogOpenings keeps the parameters of every opening as the dialog received them.
  std::deque<std::function<int(FindDialogParams&)>> FindDialogUsers;
  std::vector<FindDialogParams> FindDialogOpenings;
  // Answers of the replace question; with none left it is answered "Нет" (as Escape does).
  // WhileReplaceQuestion runs while the question is shown.
  std::deque<int> ReplaceAnswers;
  std::function<void()> WhileReplaceQuestion;
  // Profile files of the Windows folder: "file|section|key" -> text.
  std::map<std::string, std::string, std::less<>> ProfileStrings;
  // The byte editor's open dialog: the paths chosen, one per opening; none left: cancelled.
  std::deque<std::string> ByteEditFileChoices;
  // Runs while the byte dialog is open, with the file's path.
  std::function<void(std::string_view path)> WhileByteEditDialog;
  std::map<std::string, std::string, std::less<>> Environment;
  // The programs: started with the command line and the folder, a program may change Files;
  // it answers false when it cannot be started. None: nothing can be started.
  std::function<bool(std::string_view commandLine, std::string_view folder)> Programs;
  // Runs while the character map is open.
  std::function<void()> WhileCharacterMap;
  // The local date and time as the platform formats them; empty: it cannot.
  std::string LocalDate = "22.12.2024";
  std::string LocalTime = "3:20:05";
  // The options dialog: each opening hands its parameters to the next of these, which plays the
  // user (changes them, answers true for OK); with none left it is cancelled. OptionsDialogOpenings
  // keeps the parameters of every opening as the dialog received them.
  std::deque<std::function<bool(OptionsDialogParams&)>> OptionsDialogUsers;
  std::vector<OptionsDialogParams> OptionsDialogOpenings;

  // The calls so far, one line each.
  // Answers of EscapePressed, one a question; none queued answers false.
  std::deque<bool> EscapeAnswers;
  // The clock SteadyMilliseconds reads (not recorded: long work reads it often); each reading
  // then moves it on by ClockStepMs, so that work seems to take time.
  uint64_t ClockMs = 0;
  uint64_t ClockStepMs = 0;
  std::vector<std::string> Calls;
  // The lines that begin with prefix, in order.
  std::vector<std::string> CallsStartingWith(std::string_view prefix) const;

 protected:
  void Record(std::string line) { Calls.push_back(std::move(line)); }

 private:
  size_t inputRead_ = 0;
  struct OpenFile {
    std::string Path;
    size_t Position = 0;
    bool InPlace = false;  // opened by OpenFileForWriting: writes go over the bytes at Position
  };
  // Files keeps every name of a link group holding the same bytes.
  void SpreadToLinks(const std::string& path);
  std::map<FileHandle, OpenFile> openFiles_;
  FileHandle nextFile_ = 1;
  int nextTemporary_ = 1;
  // Whether an existing file of Files may be opened for the byte editor; sets LastError if not.
  bool OpenableForBytes(std::string_view path, bool forWriting);
};
