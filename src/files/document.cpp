#include "files/document.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/edit_ops.h"
#include "core/settings.h"
#include "core/state.h"
#include "files/code_page_guess.h"
#include "files/file_types.h"
#include "files/recent_files.h"
#include "files/undo.h"
#include "platform/edit_control.h"
#include "platform/shell.h"
#include "ui/code_page_mode.h"

namespace {

constexpr uint32_t NotEnoughMemory = 8;  // the platform's error code for a failed allocation
constexpr int32_t ReadChunk = 1 << 20;

// ReportLastError with a code taken before the clean-up that followed the failure.
void ReportError(uint32_t code) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  if (code == 0) code = 10;
  std::string text = shell->SystemMessageText(code);
  if (text.size() > 255) text.resize(255);
  shell->ShowMessage(text, AppName, MB_OK | MB_ICONINFORMATION);
}

uint32_t LastError() { return Editor.ShellServices->LastErrorCode(); }

enum class FileRead { Read, CannotOpen, TooLarge, Failed };

// The whole file in memory before anything of the current text is touched: a read that fails
// half-way then leaves the document as it was, instead of a partly replaced text under the old
// document's name that a save would write over the old file. *code is the error to report.
FileRead ReadWholeDocumentFile(std::string_view path, Bytes* bytes, uint32_t* code) {
  Shell& shell = *Editor.ShellServices;
  *code = 0;
  if (path.size() > DocumentPathMaxChars) return FileRead::CannotOpen;
  FileHandle file = shell.OpenFileForReading(path);
  if (!file) return FileRead::CannotOpen;
  int64_t size = shell.FileSizeOf(file);
  if (size > int64_t(Editor.TextLimit)) {
    shell.CloseFile(file);
    *code = LastError();
    return FileRead::TooLarge;
  }
  FileRead result = FileRead::Read;
  try {
    bytes->clear();
    bytes->reserve(size_t(std::max<int64_t>(size, 0)));
    std::string chunk(size_t(ReadChunk), '\0');
    for (;;) {
      int32_t got = shell.ReadFromFile(file, chunk.data(), ReadChunk);
      if (got < 0) {
        *code = LastError();
        result = FileRead::Failed;
        break;
      }
      if (got == 0) break;
      // A file that grew since its size was read must still keep within the limit.
      if (bytes->size() + size_t(got) > Editor.TextLimit) {
        *code = LastError();
        result = FileRead::TooLarge;
        break;
      }
      bytes->append(chunk.data(), size_t(got));
    }
  } catch (const std::bad_alloc&) {
    *code = NotEnoughMemory;
    result = FileRead::Failed;
  }
  shell.CloseFile(file);
  if (result != FileRead::Read) bytes->clear();
  return result;
}

int32_t StreamBytesIn(Bytes& bytes, uint32_t format) {
  MemoryStream stream;
  stream.Buffer = bytes.data();
  stream.Count = int32_t(bytes.size());
  return StreamInFromMemory(stream, format);
}

struct FileSink {
  Shell* Desktop;
  FileHandle File;
  uint32_t Error = 0;
};

uint32_t WriteChunk(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* sink = reinterpret_cast<FileSink*>(cookie);
  if (count > 0 && !sink->Desktop->WriteToFile(sink->File, buffer, count)) {
    sink->Error = sink->Desktop->LastErrorCode();
    *done = 0;
    return 1;
  }
  *done = count;
  return 0;
}

// The whole text into a new file beside path, complete and flushed to the disk. Returns 0 and
// the new file's name, or the error code (the new file is then gone again).
uint32_t WriteTextBeside(const std::string& path, std::string* written) {
  Shell& shell = *Editor.ShellServices;
  FileHandle file = shell.CreateFileBeside(path, written);
  if (!file) return std::max<uint32_t>(LastError(), 1);
  FileSink sink{&shell, file};
  EditStream stream;
  stream.Cookie = reinterpret_cast<uintptr_t>(&sink);
  stream.Callback = WriteChunk;
  Editor.EditWindow->StreamOut(SF_TEXT, stream);
  uint32_t code = 0;
  if (stream.Error != 0)
    code = std::max<uint32_t>(sink.Error, 1);
  else if (!shell.FlushFile(file))
    code = std::max<uint32_t>(LastError(), 1);
  shell.CloseFile(file);
  if (code != 0) shell.RemoveFile(*written);
  return code;
}

// The read-only question of a plain save. False: the answer was No.
bool MayOverwriteReadOnly(const std::string& path) {
  std::string question = path + ": READ ONLY!\rOverwrite?";
  return Editor.ShellServices->ShowMessage(question, AppName, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Puts the written file in place of the document's file and gives it the attributes kept (a
// read-only file is made writable only for the moment of the replacement). On a failure the old
// file stays as it was and the new one is removed.
uint32_t PutInPlace(const std::string& written, const std::string& path, bool existed, uint32_t keep) {
  Shell& shell = *Editor.ShellServices;
  bool cleared = existed && (keep & FileAttributeReadOnly) && shell.SetFileAttributesOf(path, FileAttributeArchive);
  if (!shell.ReplaceFileWith(written, path)) {
    uint32_t code = std::max<uint32_t>(LastError(), 1);
    if (cleared) shell.SetFileAttributesOf(path, keep);
    shell.RemoveFile(written);
    return code;
  }
  shell.SetFileAttributesOf(path, keep);
  return 0;
}

// What a plain save finds: the attributes to restore afterwards (archive for a new file).
struct Target {
  bool Exists = false;
  uint32_t Keep = FileAttributeArchive;
};
Target LookUp(const std::string& path) {
  Target target;
  FileEntry entry;
  if (Editor.ShellServices->FindFileEntry(path, &entry)) {
    target.Exists = true;
    target.Keep = entry.Attributes;
  }
  return target;
}

bool Usable() { return Editor.EditWindow && Editor.ShellServices; }

}  // namespace

bool OpenDocument(std::string_view path) {
  if (!Usable()) return false;
  Bytes bytes;
  uint32_t code = 0;
  switch (ReadWholeDocumentFile(path, &bytes, &code)) {
    case FileRead::Read:
      break;
    case FileRead::CannotOpen:
      return false;
    case FileRead::TooLarge:
    case FileRead::Failed:
      ReportError(code);
      return false;
  }
  // The text control cannot hold a zero byte (a text ends at its first one): they are left out,
  // and the user is told so before a save can write the file without them.
  size_t zeros = std::erase(bytes, '\0');
  // The file's code page is set while the control is empty: switching it after the load would
  // make the control take in the whole text a second time.
  const uint8_t guess = DetectCodePage(std::string_view(bytes).substr(0, CodePageSampleSize));
  // A control that runs out of memory part-way may take the program down with it.
  if (!Editor.EditWindow->HasRoomFor(bytes, guess, true)) {
    ReportError(NotEnoughMemory);
    return false;
  }
  if (guess != Editor.CodePageMode) {
    Editor.EditWindow->SetText("");
    Editor.CodePageMode = guess;
    ApplyCodePage();
  }
  StreamBytesIn(bytes, SF_TEXT);
  if (Editor.EditWindow->GetTextLength() != int32_t(bytes.size())) {
    // The control ran out of room part-way: it now holds a piece of the new file, which must not
    // be saved under the name of the document it replaced, nor undone by that document's steps.
    ClearUndoStore();
    SetDocumentPath(UntitledName);
    UpdateTitle();
    ReportError(NotEnoughMemory);
    return false;
  }
  ClearUndoStore();
  Editor.EditWindow->SetModify(false);
  SetDocumentPath(path);
  AddRecentFile(Editor.DocumentPath, true);
  UpdateTitle();
  if (zeros > 0) {
    std::string warning = std::string(Editor.DocumentPath) + ": " + std::to_string(zeros) +
                          " ZERO BYTE(S)!\rThey cannot be kept in the text and were left out;\r"
                          "saving writes the file without them.";
    Editor.ShellServices->ShowMessage(warning, AppName, MB_OK | MB_ICONEXCLAMATION);
  }
  return true;
}

void ChooseAndOpenDocument() {
  if (!Usable()) return;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::Open;
  dialog.TypeIndex = FileTypeIndex;
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return;
  FileTypeIndex = dialog.TypeIndex;
  OpenDocument(dialog.FileName);
}

void OpenRecentFile(int position) {
  if (!AskSaveChanges()) return;
  std::string list = ReadSettingString(Setting::LIST.Name, Setting::LIST.MaxChars + 1);
  if (position < 0 || size_t(position) >= list.size()) return;
  char digit = list[size_t(position)];
  if (digit < '0' || digit > '9') return;
  std::string slot = RecentPathSetting(digit - '0');
  std::string path = ReadSettingString(slot, Setting::RecentPathMaxChars + 1);
  if (OpenDocument(path)) return;
  WriteSettingString(slot, "");
  ResetRecentFileItems();
}

void InsertFile() {
  if (!Usable()) return;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::Insert;
  dialog.TypeIndex = FileTypeIndex;
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return;
  FileTypeIndex = dialog.TypeIndex;
  Bytes bytes;
  uint32_t code = 0;
  if (ReadWholeDocumentFile(dialog.FileName, &bytes, &code) != FileRead::Read) return;
  std::erase(bytes, '\0');
  if (!Editor.EditWindow->HasRoomFor(bytes, Editor.EditWindow->GetCodePage(), false)) {
    ReportError(NotEnoughMemory);
    return;
  }
  TakeUndoSnapshot(WholeText, 0);
  StreamBytesIn(bytes, SF_TEXT | SFF_SELECTION);
}

void NewDocument() {
  if (!Editor.EditWindow) return;
  Editor.EditWindow->SetText("");
  ClearUndoStore();
  Editor.EditWindow->SetModify(false);
  SetDocumentPath(UntitledName);
  UpdateTitle();
}

bool SaveDocument() {
  if (!Usable()) return false;
  std::string path = Editor.DocumentPath;
  Target target = LookUp(path);
  if ((target.Keep & FileAttributeReadOnly) && !MayOverwriteReadOnly(path)) return false;
  std::string written;
  uint32_t code = WriteTextBeside(path, &written);
  if (code == 0) code = PutInPlace(written, path, target.Exists, target.Keep);
  if (code != 0) {
    ReportError(code);
    return false;
  }
  Editor.EditWindow->SetModify(false);
  return true;
}

bool SaveDocumentAs() {
  if (!Usable()) return false;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::SaveAs;
  dialog.FileName = Editor.DocumentPath;
  dialog.TypeIndex = FileTypeIndex;
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return false;
  FileTypeIndex = dialog.TypeIndex;
  // DocumentPath cannot hold a longer name: the document keeps its own.
  if (dialog.FileName.size() > DocumentPathMaxChars) {
    ReportError(206);  // the file name is too long
    return false;
  }
  SetDocumentPath(dialog.FileName);
  bool saved = SaveDocument();
  if (saved) {
    AddRecentFile(Editor.DocumentPath, false);
    ClearUndoStore();
  }
  UpdateTitle();
  return saved;
}

bool SaveWithBackup() {
  if (!Usable()) return false;
  if (DocumentIsUntitled()) return SaveCommandFlow();
  Shell& shell = *Editor.ShellServices;
  std::string path = Editor.DocumentPath;
  std::string backup = path + ".BAK";
  // The new text is complete on disk before the old file and the old backup are touched.
  std::string written;
  uint32_t code = WriteTextBeside(path, &written);
  if (code != 0) {
    ReportError(code);
    return false;
  }
  FileEntry entry;
  if (shell.FindFileEntry(backup, &entry)) shell.RemoveFile(backup);
  shell.RenameFile(path, backup);  // fails for a document that has no file yet; that is fine
  // Then as the plain save: normally the old file has just moved away and the new one gets the
  // archive attribute; if it could not be moved, it is replaced as a plain save replaces it.
  Target target = LookUp(path);
  if ((target.Keep & FileAttributeReadOnly) && !MayOverwriteReadOnly(path)) {
    shell.RemoveFile(written);
    return false;
  }
  code = PutInPlace(written, path, target.Exists, target.Keep);
  if (code != 0) {
    ReportError(code);
    return false;
  }
  Editor.EditWindow->SetModify(false);
  return true;
}

bool SaveCommandFlow() { return DocumentIsUntitled() ? SaveDocumentAs() : SaveDocument(); }

bool AskSaveChanges() {
  if (!DocumentIsUntitled()) RecordCaretForRecentFile();
  if (!DocumentChanged()) return true;
  std::string question = std::string("Save changes to ") + Editor.DocumentPath + "?";
  switch (Editor.ShellServices->ShowMessage(question, AppName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // Only a save that succeeded lets the text go.
      return SaveCommandFlow();
    case IDNO:
      return true;
    default:
      return false;
  }
}

void UpdateTitle() {
  if (!Editor.ShellServices) return;
  std::string name = Editor.DocumentPath;
  FileEntry entry;
  if (!DocumentIsUntitled() && Editor.ShellServices->FindFileEntry(name, &entry) && !entry.StoredName.empty())
    name = entry.StoredName;
  Editor.ShellServices->SetMainWindowCaption("[" + name + TitleSuffix);
}

void NewCommand(uint16_t) {
  if (AskSaveChanges()) NewDocument();
}
void OpenCommand(uint16_t) {
  if (AskSaveChanges()) ChooseAndOpenDocument();
}
void SaveCommand(uint16_t) { SaveCommandFlow(); }
void SaveAsCommand(uint16_t) { SaveDocumentAs(); }
void InsertFileCommand(uint16_t) { InsertFile(); }
void SaveWithBackupCommand(uint16_t) { SaveWithBackup(); }
void RecentFileCommand(uint16_t command) { OpenRecentFile(int(command) - FirstRecentFileCommand); }
