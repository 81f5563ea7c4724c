#include "editor/files/document.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "editor/files/file_forms.h"
#include "editor/files/file_types.h"
#include "editor/files/recent_files.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "editor/undo/undo.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/unicode_text.h"
#include "engine/files/code_page_guess.h"
#include "engine/files/file_form.h"
#include "engine/files/path_names.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr int32_t ReadChunk = 1 << 20;


uint32_t LastError() { return Editor.ShellServices->LastErrorCode(); }

// The platform's codes for a file, or a folder on its path, that is not there.
bool MissingFileCode(uint32_t code) { return code == 2 || code == 3; }

enum class FileRead { Read, CannotOpen, TooLarge, Failed };

// The whole file in memory before anything of the current text is touched: a read that fails
// half-way then leaves the document as it was, instead of a partly replaced text under the old
// document's name that a save would write over the old file. *code is the error to report.
// beforeRead runs once the file is open and within the limit, before its bytes are read.
FileRead ReadWholeDocumentFile(std::string_view path, Bytes* bytes, uint32_t* code,
                               const std::function<void()>& beforeRead = {}) {
  Shell& shell = *Editor.ShellServices;
  *code = 0;
  if (Utf16Length(path) > DocumentPathMaxChars) return FileRead::CannotOpen;
  FileHandle file = shell.OpenFileForReading(path);
  if (!file) {
    *code = LastError();
    return FileRead::CannotOpen;
  }
  int64_t size = shell.FileSizeOf(file);
  if (size > int64_t(Editor.TextLimit)) {
    shell.CloseFile(file);
    *code = LastError();
    return FileRead::TooLarge;
  }
  if (beforeRead) beforeRead();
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

struct FileSink {
  Shell* Desktop = nullptr;
  FileHandle File = 0;
  uint32_t Error = 0;
  LongWork* Work = nullptr;
  uint64_t Written = 0;
  // The document's file form: each byte of the page has its character, so every piece of the
  // text is translated on its own.
  FileForm Form = FileForm::CodePage;
  uint8_t Page = CodePageAnsi;
  Bytes Translated;
};

uint32_t WriteChunk(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* sink = reinterpret_cast<FileSink*>(cookie);
  const char* bytes = buffer;
  int32_t length = count;
  if (sink->Form != FileForm::CodePage && count > 0) {
    sink->Translated.clear();
    EncodeFromPage(BytesView(buffer, size_t(count)), sink->Page, UnicodeFormOf(sink->Form), &sink->Translated);
    bytes = sink->Translated.data();
    length = int32_t(sink->Translated.size());
  }
  if (count > 0 && !sink->Desktop->WriteToFile(sink->File, bytes, length)) {
    sink->Error = sink->Desktop->LastErrorCode();
    *done = 0;
    return 1;
  }
  *done = count;
  sink->Written += uint64_t(std::max(count, 0));
  if (sink->Work) sink->Work->Advance(sink->Written);
  return 0;
}

// A failure whose box was shown already: nothing more to report.
constexpr uint32_t AlreadyReported = 0xFFFFFFFF;

// The whole text into an open file from where it stands, flushed to the disk. Returns 0 or the
// error code.
uint32_t StreamTextInto(FileHandle file) {
  Shell& shell = *Editor.ShellServices;
  // A save is never stopped: it may be the answer to the question before the text goes (closing,
  // opening another file), and one that writes into the file itself has overwritten its start
  // by the time a key could stop it.
  LongWork work(&shell, uint64_t(std::max(Editor.EditWindow->GetTextLength(), 0)), false);
  FileSink sink;
  sink.Desktop = &shell;
  sink.File = file;
  sink.Work = &work;
  sink.Form = Editor.DocumentForm;
  sink.Page = Editor.CodePageMode;
  // The form's mark, as WriteFileForm begins it.
  const Bytes mark = WriteFileForm({}, sink.Page, sink.Form);
  if (!mark.empty() && !shell.WriteToFile(file, mark.data(), int32_t(mark.size())))
    return std::max<uint32_t>(LastError(), 1);
  EditStream stream;
  stream.Cookie = reinterpret_cast<uintptr_t>(&sink);
  stream.Callback = WriteChunk;
  Editor.EditWindow->StreamOut(SF_TEXT, stream);
  if (stream.Error != 0) return std::max<uint32_t>(sink.Error, 1);
  if (!shell.FlushFile(file)) return std::max<uint32_t>(LastError(), 1);
  return 0;
}

// The whole text into the new file opened beside the document, which is closed afterwards (and
// gone again on a failure).
uint32_t WriteTextInto(FileHandle file, const std::string& written) {
  Shell& shell = *Editor.ShellServices;
  uint32_t code = StreamTextInto(file);
  shell.CloseFile(file);
  if (code != 0) shell.RemoveFile(written);
  return code;
}

// The read-only question of a plain save. False: the answer was No.
bool MayOverwriteReadOnly(const std::string& path) {
  std::string question = path + ": READ ONLY!\rOverwrite?";
  return Editor.ShellServices->ShowUnicodeMessage(question, AppName, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The file is locked for the time of the save, against tavo2-cli and programs that lock what
// they rewrite; while another holds it the user is asked to try again (Locked() false: Cancel).
// The platform cannot put a new file in place of one that is open, so the lock is let go just
// before that (a run that took the file meanwhile finds another file there and gives up).
FileHandle HeldSaveLock = 0;

void LetGoOfSaveLock() {
  if (HeldSaveLock) Editor.ShellServices->CloseFile(HeldSaveLock);
  HeldSaveLock = 0;
}

class SaveLock {
 public:
  explicit SaveLock(const std::string& path) {
    Shell& shell = *Editor.ShellServices;
    LetGoOfSaveLock();
    while (!shell.LockFileForSave(path, &HeldSaveLock)) {
      const std::string question = path +
                                   ":\rфайл сейчас переписывает другая программа (tavo2-cli или другой редактор), "
                                   "записать его нельзя.\rПопробовать ещё раз?";
      if (shell.ShowUnicodeMessage(question, AppName, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) return;
    }
    locked_ = true;
  }
  ~SaveLock() { LetGoOfSaveLock(); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool Locked() const { return locked_; }

 private:
  bool locked_ = false;
};

// Puts the written file in place of the document's file and gives it the attributes kept (a
// read-only file is made writable only for the moment of the replacement). On a failure the old
// file stays as it was and the new one is removed.
uint32_t PutInPlace(const std::string& written, const std::string& path, bool existed, uint32_t keep) {
  Shell& shell = *Editor.ShellServices;
  bool cleared = existed && (keep & FileAttributeReadOnly) && shell.SetFileAttributesOf(path, FileAttributeArchive);
  LetGoOfSaveLock();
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

// A link, a file of several names or one whose rights a new file would not have must be written
// where it is: a new file put in its place would leave the link's target with the old text,
// split the names, or change who may read it.
bool NeedsWritingInPlace(const std::string& path) {
  FileIdentity identity;
  if (!Editor.ShellServices->DescribeFile(path, &identity)) return true;
  return identity.Linked || identity.LinkCount > 1 || identity.AccessRights.empty();
}
bool SameRights(const std::string& path, const std::string& fresh) {
  FileIdentity old, made;
  Shell& shell = *Editor.ShellServices;
  return shell.DescribeFile(path, &old) && shell.DescribeFile(fresh, &made) && !old.AccessRights.empty() &&
         old.AccessRights == made.AccessRights;
}

// Every byte of the file at path into the open file, flushed. Returns 0 or the error code.
// Every byte from the open file `from` on into the open file; *copied counts them. Returns 0 or
// the error code.
uint32_t CopyOpenFile(FileHandle from, FileHandle into, int64_t* copied) {
  Shell& shell = *Editor.ShellServices;
  std::string chunk(size_t(ReadChunk), '\0');
  for (;;) {
    int32_t got = shell.ReadFromFile(from, chunk.data(), ReadChunk);
    if (got < 0) return std::max<uint32_t>(LastError(), 1);
    if (got == 0) return 0;
    if (!shell.WriteToFile(into, chunk.data(), got)) return std::max<uint32_t>(LastError(), 1);
    *copied += got;
  }
}

uint32_t CopyBytes(const std::string& path, FileHandle into) {
  Shell& shell = *Editor.ShellServices;
  FileHandle from = shell.OpenFileForReading(path);
  if (!from) return std::max<uint32_t>(LastError(), 1);
  int64_t copied = 0;
  uint32_t code = CopyOpenFile(from, into, &copied);
  shell.CloseFile(from);
  if (code == 0 && !shell.FlushFile(into)) code = std::max<uint32_t>(LastError(), 1);
  return code;
}

// The journal of a save that writes into the file itself: the file's old contents with a
// header naming the file, flushed and then marked complete before the first byte of the file
// changes. It lies beside the file under the file's name and ".tavo2-journal", where the next
// open of the file finds it should the save have been cut short.
constexpr std::string_view JournalMagic = "TAVO2 journal 1\r\n";
constexpr std::string_view JournalComplete = "complete\r\n";

std::string JournalPathOf(const std::string& path) { return path + ".tavo2-journal"; }

uint32_t WriteJournal(const std::string& path, FileHandle into) {
  Shell& shell = *Editor.ShellServices;
  FileHandle from = shell.OpenFileForReading(path);
  if (!from) return std::max<uint32_t>(LastError(), 1);
  const int64_t size = shell.FileSizeOf(from);
  const std::string header = std::string(JournalMagic) + path + "\r\n" + std::to_string(size) + "\r\n";
  uint32_t code = size < 0 || !shell.WriteToFile(into, header.data(), int32_t(header.size()))
                      ? std::max<uint32_t>(LastError(), 1)
                      : 0;
  int64_t copied = 0;
  if (code == 0) code = CopyOpenFile(from, into, &copied);
  shell.CloseFile(from);
  if (code == 0 && copied != size) code = 30;  // the file changed while it was copied (a read fault)
  if (code == 0 && !shell.FlushFile(into)) code = std::max<uint32_t>(LastError(), 1);
  if (code == 0 && !shell.WriteToFile(into, JournalComplete.data(), int32_t(JournalComplete.size())))
    code = std::max<uint32_t>(LastError(), 1);
  if (code == 0 && !shell.FlushFile(into)) code = std::max<uint32_t>(LastError(), 1);
  return code;
}

enum class JournalKind { NotOurs, Incomplete, Complete };
JournalKind ReadJournal(std::string_view journal, const std::string& path, std::string* old);

// The old contents a complete journal of the file at path holds, written into the open file.
uint32_t WriteJournalContents(const std::string& journalPath, const std::string& path, FileHandle into);

// What a journal's bytes say about the file at path; *old gets its old contents when complete.
JournalKind ReadJournal(std::string_view journal, const std::string& path, std::string* old) {
  const std::string head = std::string(JournalMagic) + path + "\r\n";
  if (journal.size() < head.size() || journal.substr(0, head.size()) != head) return JournalKind::NotOurs;
  journal.remove_prefix(head.size());
  const size_t lineEnd = journal.find("\r\n");
  if (lineEnd == std::string_view::npos || lineEnd == 0 || lineEnd > 19) return JournalKind::NotOurs;
  uint64_t size = 0;
  for (char c : journal.substr(0, lineEnd)) {
    if (c < '0' || c > '9') return JournalKind::NotOurs;
    size = size * 10 + uint64_t(c - '0');
  }
  journal.remove_prefix(lineEnd + 2);
  if (journal.size() != size + JournalComplete.size() || journal.substr(size) != JournalComplete)
    return JournalKind::Incomplete;
  old->assign(journal.substr(0, size));
  return JournalKind::Complete;
}

uint32_t WriteAllInto(FileHandle file, std::string_view bytes) {
  Shell& shell = *Editor.ShellServices;
  for (size_t at = 0; at < bytes.size(); at += size_t(ReadChunk)) {
    const int32_t count = int32_t(std::min(bytes.size() - at, size_t(ReadChunk)));
    if (!shell.WriteToFile(file, bytes.data() + at, count)) return std::max<uint32_t>(LastError(), 1);
  }
  return 0;
}

// The journal file at journalPath read and looked at for the file at path; NotOurs too when it
// cannot be read.
JournalKind ReadJournalFile(const std::string& journalPath, const std::string& path, std::string* old) {
  Bytes journal;
  uint32_t code = 0;
  if (ReadWholeDocumentFile(journalPath, &journal, &code) != FileRead::Read) return JournalKind::NotOurs;
  return ReadJournal(journal, path, old);
}

uint32_t WriteJournalContents(const std::string& journalPath, const std::string& path, FileHandle into) {
  std::string old;
  if (ReadJournalFile(journalPath, path, &old) != JournalKind::Complete) return 13;  // the data is invalid
  return WriteAllInto(into, old);
}

// The file at path rewritten from its start with what `write` puts there, and cut after it.
template <typename Write>
uint32_t RewriteFile(const std::string& path, Write write) {
  Shell& shell = *Editor.ShellServices;
  FileHandle file = shell.OpenFileForWriting(path);
  if (!file) return std::max<uint32_t>(LastError(), 1);
  uint32_t code = write(file);
  if (code == 0 && !shell.CutFileHere(file)) code = std::max<uint32_t>(LastError(), 1);
  if (code == 0 && !shell.FlushFile(file)) code = std::max<uint32_t>(LastError(), 1);
  shell.CloseFile(file);
  return code;
}

// The save that keeps the file it writes: a complete copy of the old contents goes aside first
// (beside the document, or in the folder of temporary files when the document's folder takes no
// new files; as the backup itself for F12), then the text is written into the file itself. A
// write that fails puts the old contents back from the copy. The copy goes only after success,
// so there is never a moment without either the whole old or the whole new text.
uint32_t SaveInPlace(const std::string& path, const std::string* backup) {
  Shell& shell = *Editor.ShellServices;
  std::string copy;
  FileHandle aside = shell.CreateFileBeside(path, &copy);
  // Beside the file the copy is its journal (F12's is the backup itself); in the folder of
  // temporary files it is a plain copy that no open would find.
  const bool journal = aside && !backup;
  if (!aside && !backup) aside = shell.CreateTemporaryFile(&copy);
  if (!aside) return std::max<uint32_t>(LastError(), 1);
  uint32_t code = journal ? WriteJournal(path, aside) : CopyBytes(path, aside);
  shell.CloseFile(aside);
  if (code == 0 && journal) {
    FileEntry entry;
    const std::string named = JournalPathOf(path);
    if (!shell.FindFileEntry(named, &entry) && shell.RenameFile(copy, named)) copy = named;
  }
  if (code == 0 && backup) {
    FileEntry entry;
    if (shell.FindFileEntry(*backup, &entry)) shell.RemoveFile(*backup);
    if (shell.RenameFile(copy, *backup))
      copy = *backup;
    else
      code = std::max<uint32_t>(LastError(), 1);
  }
  if (code != 0) {
    shell.RemoveFile(copy);
    return code;
  }
  code = RewriteFile(path, StreamTextInto);
  if (code == 0) {
    if (!backup) shell.RemoveFile(copy);
    return 0;
  }
  // Back from the copy: a journal's old contents, without its header and mark.
  const uint32_t restored = RewriteFile(path, [&](FileHandle file) {
    if (!journal) return CopyBytes(copy, file);
    return WriteJournalContents(copy, path, file);
  });
  if (restored == 0) {
    if (!backup) shell.RemoveFile(copy);
    return code;
  }
  // Neither the new text nor the old one could be written: the copy is all there is.
  ReportFileError(path, code, "Файл не удалось ни записать, ни вернуть в прежний вид.\rЕго прежнее содержимое сохранено в " + copy);
  return AlreadyReported;
}

// Writes the text to the existing or new file at path, the attributes kept restored afterwards.
// backup: F12, the previous contents go there. Returns 0, the error code to report, or
// AlreadyReported when the failure was shown already.
uint32_t WriteDocumentFile(const std::string& path, const Target& target, const std::string* backup) {
  Shell& shell = *Editor.ShellServices;
  bool inPlace = target.Exists && NeedsWritingInPlace(path);
  std::string written;
  FileHandle file = 0;
  if (!inPlace) {
    file = shell.CreateFileBeside(path, &written);
    // A folder where the user may write the file but not make new ones.
    if (!file && !target.Exists) return std::max<uint32_t>(LastError(), 1);
    if (!file || (target.Exists && !SameRights(path, written))) {
      if (file) {
        shell.CloseFile(file);
        shell.RemoveFile(written);
      }
      inPlace = true;
    }
  }
  if (inPlace) {
    // F12 asks no read-only question when it moves the file aside; writing into it is another matter.
    if (backup && (target.Keep & FileAttributeReadOnly) && !MayOverwriteReadOnly(path)) return AlreadyReported;
    bool cleared = (target.Keep & FileAttributeReadOnly) && shell.SetFileAttributesOf(path, FileAttributeArchive);
    uint32_t code = SaveInPlace(path, backup);
    if (cleared || code == 0) shell.SetFileAttributesOf(path, target.Keep);
    return code;
  }
  uint32_t code = WriteTextInto(file, written);
  if (code != 0) return code;
  if (!backup) return PutInPlace(written, path, target.Exists, target.Keep);
  // F12: the old file becomes the backup, the new one takes its name with the archive attribute.
  FileEntry entry;
  if (shell.FindFileEntry(*backup, &entry)) shell.RemoveFile(*backup);
  shell.RenameFile(path, *backup);  // fails for a document that has no file yet; that is fine
  Target left = LookUp(path);
  if ((left.Keep & FileAttributeReadOnly) && !MayOverwriteReadOnly(path)) {
    shell.RemoveFile(written);
    return AlreadyReported;
  }
  return PutInPlace(written, path, left.Exists, left.Keep);
}

bool Usable() { return Editor.EditWindow && Editor.ShellServices; }

// What the document's file is on disk now that this editor read or wrote it.
void RememberFileOnDisk(const std::string& path) {
  FileEntry entry;
  Editor.OnDiskPath.clear();
  if (!Editor.ShellServices->FindFileEntry(path, &entry)) return;
  Editor.OnDiskPath = path;
  Editor.OnDiskSize = entry.Size;
  Editor.OnDiskLastWrite = entry.LastWrite;
}

// A save over a file that another program changed since this editor read or wrote it would
// throw that change away: asked first, the default keeping the file. True: go on.
bool MayWriteOverForeignChange(const std::string& path) {
  FileEntry entry;
  if (Editor.OnDiskPath != path || !Editor.ShellServices->FindFileEntry(path, &entry)) return true;
  if (entry.Size == Editor.OnDiskSize && entry.LastWrite == Editor.OnDiskLastWrite) return true;
  const std::string question = path +
                               ":\rфайл изменён на диске другой программой после того, как редактор его открыл "
                               "или сохранил.\rЗаписать текст поверх этих изменений?";
  return Editor.ShellServices->ShowUnicodeMessage(question, AppName, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
         IDYES;
}

// A name the file system would not take, or would take for a device, is refused with a box
// before anything is opened or created: a file named «nul.txt» reads as empty and swallows
// every save.
bool NameUsable(std::string_view path) {
  PathProblem problem = CheckDocumentPath(path);
  if (problem == PathProblem::None) return true;
  Editor.ShellServices->ShowUnicodeMessage(PathProblemText(path, problem), AppName, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Where the document dialogs start: the document's folder, or for an untitled text the folder
// last used.
std::string FolderOfPath(std::string_view path) {
  size_t slash = path.rfind('\\');
  if (slash == std::string_view::npos || path.size() < 3 || path[1] != ':') {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\' && slash != std::string_view::npos)
      return std::string(path.substr(0, slash));
    return {};
  }
  // "C:" alone would be the drive's current folder; its root keeps the backslash.
  return std::string(path.substr(0, slash == 2 ? 3 : slash));
}

void RememberFolderOf(std::string_view path) {
  std::string folder = FolderOfPath(path);
  if (!folder.empty()) Editor.LastDocumentFolder = folder;
}

std::string DialogFolder() {
  return DocumentIsUntitled() ? Editor.LastDocumentFolder : FolderOfPath(Editor.DocumentPath);
}

}  // namespace

namespace {

// "[name] - TAVO2.962 UMO" for a path, the name as the directory spells it.
std::string CaptionFor(const std::string& path, bool untitled) {
  std::string name = path;
  FileEntry entry;
  if (!untitled && Editor.ShellServices->FindFileEntry(name, &entry) && !entry.StoredName.empty())
    name = entry.StoredName;
  return "[" + name + TitleSuffix;
}

// A save into the file itself that was cut short (the program ended in the middle) left the
// file half-written and its complete journal beside it: the old contents go back before the
// file is read, and the user is told. An incomplete journal means the file was not touched
// yet; it goes. A file of the journal's name that is not this file's journal stays.
// *bytes, the file as it was read, then become its old contents.
void PutRightInterruptedSave(const std::string& path, Bytes* bytes) {
  Shell& shell = *Editor.ShellServices;
  const std::string named = JournalPathOf(path);
  FileEntry entry;
  // Almost always there is none: the look-up leaves the platform's last error as it found it.
  const uint32_t error = shell.LastErrorCode();
  const bool found = shell.FindFileEntry(named, &entry);
  shell.SetLastErrorCode(error);
  if (!found || (entry.Attributes & FileAttributeDirectory)) return;
  std::string old;
  switch (ReadJournalFile(named, path, &old)) {
    case JournalKind::NotOurs:
      return;
    case JournalKind::Incomplete:
      shell.RemoveFile(named);
      return;
    case JournalKind::Complete:
      break;
  }
  const uint32_t code = RewriteFile(path, [&](FileHandle file) { return WriteAllInto(file, old); });
  if (code != 0) {
    ReportFileError(path, code, "Запись этого файла прервалась, и его прежний текст вернуть не удалось; он сохранён в " + named);
    return;
  }
  shell.RemoveFile(named);
  *bytes = std::move(old);
  shell.ShowUnicodeMessage(path + ":\rзапись этого файла прервалась на середине (программа была закрыта); "
                                  "его прежний текст восстановлен.",
                           AppName, MB_OK | MB_ICONEXCLAMATION);
}

enum class Load { Done, LeftAsItWas };

// OpenDocument. The caption names the file and the window is painted before the file is read
// (a large file takes seconds): an open that then fails or is stopped puts the caption back.
Load LoadDocument(std::string_view path, MissingFile missing) {
  Shell& shell = *Editor.ShellServices;
  EditControl& edit = *Editor.EditWindow;
  Bytes bytes;
  uint32_t code = 0;
  auto nameTheFile = [&] {
    shell.SetMainWindowCaption(CaptionFor(std::string(path), false));
    shell.PaintMainWindow();
  };
  switch (ReadWholeDocumentFile(path, &bytes, &code, nameTheFile)) {
    case FileRead::Read:
      break;
    case FileRead::CannotOpen:
      // A file that is there but cannot be read (no right to it, held by another program, a
      // folder) is said so; only a file that is not there at all may fail quietly.
      if (!MissingFileCode(code) || missing == MissingFile::Say) ReportFileError(path, code);
      return Load::LeftAsItWas;
    case FileRead::TooLarge:
    case FileRead::Failed:
      ReportSystemError(code);
      return Load::LeftAsItWas;
  }
  PutRightInterruptedSave(std::string(path), &bytes);
  // A UTF-8 or UTF-16 file is shown in its letters only where a save can give back its very bytes;
  // otherwise the user may take it as its bytes, as any other file.
  FileForm form = DetectFileForm(bytes);
  uint8_t guess = CodePageAnsi;
  if (form != FileForm::CodePage) {
    FormReading reading = ReadFileForm(bytes, form);
    if (reading.Exact) {
      bytes = std::move(reading.Text);
      guess = reading.Page;
    } else {
      const uint8_t asBytes = DetectCodePage(std::string_view(bytes).substr(0, CodePageSampleSize));
      if (shell.ShowUnicodeMessage(FormProblemQuestion(path, form, reading, asBytes), AppName,
                                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return Load::LeftAsItWas;
      form = FileForm::CodePage;
    }
  }
  // The text control cannot hold a zero byte (a text ends at its first one): they are left out,
  // and the user is told so before a save can write the file without them.
  size_t zeros = std::erase(bytes, '\0');
  // The file's code page is given to the new text as it goes in: switching it after the load
  // would make the control take in the whole text a second time.
  if (form == FileForm::CodePage) guess = DetectCodePage(std::string_view(bytes).substr(0, CodePageSampleSize));
  // A line the control would lay out for minutes would leave the window unanswering.
  if (!LinesCanBeLaidOut(bytes, guess, std::string(path) + ":\rФайл не открыт")) return Load::LeftAsItWas;
  // A control that runs out of memory part-way may take the program down with it. The text
  // there stays (with its memory) until the new one is whole.
  if (!edit.HasRoomFor(bytes, guess, edit.GetTextLength() == 0)) {
    ReportSystemError(NotEnoughMemory);
    return Load::LeftAsItWas;
  }
  {
    // The new text is whole in the control before it takes the old one's place, so Escape can
    // stop the load and leave the document as it was.
    LongWork work(&shell, bytes.size(), true);
    MemoryStream stream;
    stream.Buffer = bytes.data();
    stream.Count = int32_t(bytes.size());
    stream.Work = &work;
    // A format that names a character set may switch the keyboard layout.
    const uintptr_t layout = shell.CurrentKeyboardLayout();
    const int32_t taken = StreamWholeFromMemory(stream, guess, CodePageCharFormat(guess), false);
    shell.ActivateKeyboardLayoutHandle(layout);
    if (taken < 0) return Load::LeftAsItWas;
  }
  if (guess != Editor.CodePageMode) {
    Editor.CodePageMode = guess;
    ShowCodePageMark();
  }
  ClearUndoStore();
  edit.SetModify(false);
  SetDocumentPath(path);
  Editor.DocumentForm = form;
  ShowFileFormMark();
  RememberFolderOf(path);
  AddRecentFile(Editor.DocumentPath, true);
  UpdateTitle();
  RememberFileOnDisk(Editor.DocumentPath);
  Editor.LostBytesPath = zeros > 0 ? std::string(Editor.DocumentPath) : std::string();
  Editor.LostBytesCount = zeros;
  if (zeros > 0) {
    std::string warning = std::string(Editor.DocumentPath) + ": нулевых байтов: " + std::to_string(zeros) +
                          ".\rВ тексте их быть не может, они пропущены;\r"
                          "перед записью поверх этого файла редактор спросит ещё раз.";
    shell.ShowUnicodeMessage(warning, AppName, MB_OK | MB_ICONEXCLAMATION);
  }
  return Load::Done;
}

}  // namespace

void ReportFileError(std::string_view path, uint32_t code, std::string_view more) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  std::string text = shell->Utf8FromAnsiText(shell->SystemMessageText(code == 0 ? 10 : code));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  text += "\r" + std::string(path);
  if (!more.empty()) text += "\r" + std::string(more);
  shell->ShowUnicodeMessage(text, AppName, MB_OK | MB_ICONSTOP);
}

bool OpenDocument(std::string_view path, MissingFile missing) {
  if (!Usable()) return false;
  if (!NameUsable(path)) return false;
  const std::string caption = Editor.ShellServices->MainWindowCaption();
  switch (LoadDocument(path, missing)) {
    case Load::Done:
      return true;
    case Load::LeftAsItWas:
      if (Editor.ShellServices->MainWindowCaption() != caption) Editor.ShellServices->SetMainWindowCaption(caption);
      return false;
  }
  return false;
}

void ChooseAndOpenDocument() {
  if (!Usable()) return;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::Open;
  dialog.TypeIndex = FileTypeIndex;
  dialog.Folder = DialogFolder();
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return;
  FileTypeIndex = dialog.TypeIndex;
  RememberFolderOf(dialog.FileName);
  OpenDocument(dialog.FileName);
}

void OpenRecentFile(int position) {
  if (!AskSaveChanges()) return;
  std::string list = ReadSettingString(Setting::LIST.Name, Setting::LIST.MaxChars + 1);
  if (position < 0 || size_t(position) >= list.size()) return;
  char digit = list[size_t(position)];
  if (digit < '0' || digit > '9') return;
  std::string path = RecentFilePath(digit - '0');
  if (OpenDocument(path)) return;
  ForgetRecentFile(digit - '0');
  ResetRecentFileItems();
}

void InsertFile() {
  if (!Usable()) return;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::Insert;
  dialog.TypeIndex = FileTypeIndex;
  dialog.Folder = DialogFolder();
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return;
  FileTypeIndex = dialog.TypeIndex;
  RememberFolderOf(dialog.FileName);
  if (!NameUsable(dialog.FileName)) return;
  Bytes bytes;
  uint32_t code = 0;
  const FileRead read = ReadWholeDocumentFile(dialog.FileName, &bytes, &code);
  // As with Open, a file that is there but cannot be read is said so.
  if (read == FileRead::CannotOpen && !MissingFileCode(code)) ReportFileError(dialog.FileName, code);
  if (read != FileRead::Read) return;
  std::erase(bytes, '\0');
  if (!Editor.EditWindow->HasRoomFor(bytes, Editor.EditWindow->GetCodePage(), false)) {
    ReportSystemError(NotEnoughMemory);
    return;
  }
  EditControl& edit = *Editor.EditWindow;
  const size_t records = Editor.UndoStore.size();
  TakeUndoSnapshot(WholeText, 0);
  const CharRange selection = edit.ExGetSel();
  const int32_t rest = edit.GetTextLength() - (selection.cpMax - selection.cpMin);
  if (int64_t(bytes.size()) < int64_t(rest)) {
    // Into a longer text the file goes alone; laying out the rest again would cost more than
    // being able to stop it is worth. (Its lines are looked at alone, not joined to the line
    // around the caret.)
    if (!LinesCanBeLaidOut(bytes, edit.GetCodePage(), "Файл не вставлен")) {
      Editor.UndoStore.resize(records);
      return;
    }
    LongWork work(Editor.ShellServices, bytes.size(), false);
    MemoryStream stream;
    stream.Buffer = bytes.data();
    stream.Count = int32_t(bytes.size());
    stream.Work = &work;
    StreamInFromMemory(stream, SF_TEXT | SFF_SELECTION);
    return;
  }
  // The whole new text goes in as one, so that Escape can stop it with nothing changed.
  Bytes whole = edit.GetTextRange({0, selection.cpMin});
  whole += bytes;
  bytes = Bytes();
  whole += edit.GetTextRange({selection.cpMax, -1});
  const int32_t inserted = int32_t(whole.size()) - rest;
  if (!ReplaceWholeTextInMode(whole, true, false, "Файл не вставлен")) {
    Editor.UndoStore.resize(records);
    return;
  }
  edit.SetSel(selection.cpMin + inserted, selection.cpMin + inserted);
}

void NewDocument() {
  if (!Editor.EditWindow) return;
  Editor.EditWindow->SetText("");
  ClearUndoStore();
  Editor.EditWindow->SetModify(false);
  SetDocumentPath(UntitledName);
  Editor.OnDiskPath.clear();
  Editor.DocumentForm = FileForm::CodePage;
  ShowFileFormMark();
  UpdateTitle();
}

bool SaveDocument() {
  if (!Usable()) return false;
  std::string path = Editor.DocumentPath;
  // The file still holds the zero bytes the text lost on loading: written over, they are gone.
  // Asked once; the default keeps the file and saves under a new name.
  const bool overLostBytes = !Editor.LostBytesPath.empty() && path == Editor.LostBytesPath;
  if (overLostBytes) {
    const std::string question = path + ":\rв этом файле есть нулевые байты (" +
                                 std::to_string(Editor.LostBytesCount) +
                                 "), которых нет в тексте.\rЗаписать текст поверх файла без них?\r"
                                 "«Нет» — сохранить под новым именем, а файл оставить как есть.";
    switch (Editor.ShellServices->ShowUnicodeMessage(question, AppName,
                                                     MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2)) {
      case IDYES:
        break;
      case IDNO:
        return SaveDocumentAs();
      default:
        return false;
    }
  }
  SaveLock lock(path);
  if (!lock.Locked() || !MayWriteOverForeignChange(path)) return false;
  Target target = LookUp(path);
  if ((target.Keep & FileAttributeReadOnly) && !MayOverwriteReadOnly(path)) return false;
  uint32_t code = WriteDocumentFile(path, target, nullptr);
  if (code != 0) {
    if (code != AlreadyReported) ReportSystemError(code);
    return false;
  }
  if (overLostBytes) Editor.LostBytesPath.clear();
  RememberFileOnDisk(path);
  Editor.EditWindow->SetModify(false);
  return true;
}

bool SaveDocumentAs() {
  if (!Usable()) return false;
  DocumentFileDialog dialog;
  dialog.Purpose = DocumentFileDialog::SaveAs;
  dialog.FileName = Editor.DocumentPath;
  dialog.TypeIndex = FileTypeIndex;
  dialog.Folder = DialogFolder();
  if (!Editor.ShellServices->RunDocumentFileDialog(dialog)) return false;
  FileTypeIndex = dialog.TypeIndex;
  RememberFolderOf(dialog.FileName);
  // A name no file can have (too long for DocumentPath, a device, refused characters): the
  // document keeps its own.
  if (!NameUsable(dialog.FileName)) return false;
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
  std::string path = Editor.DocumentPath;
  std::string backup = path + ".BAK";
  SaveLock lock(path);
  if (!lock.Locked() || !MayWriteOverForeignChange(path)) return false;
  // The new text is complete on disk before the old file and the old backup are touched.
  uint32_t code = WriteDocumentFile(path, LookUp(path), &backup);
  if (code != 0) {
    if (code != AlreadyReported) ReportSystemError(code);
    return false;
  }
  RememberFileOnDisk(path);
  Editor.EditWindow->SetModify(false);
  return true;
}

bool SaveCommandFlow() { return DocumentIsUntitled() ? SaveDocumentAs() : SaveDocument(); }

bool AskSaveChanges() {
  if (!DocumentIsUntitled()) RecordCaretForRecentFile();
  if (!DocumentChanged()) return true;
  std::string question = std::string("Save changes to ") + Editor.DocumentPath + "?";
  switch (Editor.ShellServices->ShowUnicodeMessage(question, AppName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // Only a save that succeeded lets the text go.
      return SaveCommandFlow();
    case IDNO:
      return true;
    default:
      return false;
  }
}

bool MainWindowMayClose() {
  if (LongWorkRunning()) {
    HoldCloseUntilLongWorkEnds();
    return false;
  }
  return !Editor.EditWindow || AskSaveChanges();
}

void UpdateTitle() {
  if (!Editor.ShellServices) return;
  Editor.ShellServices->SetMainWindowCaption(CaptionFor(Editor.DocumentPath, DocumentIsUntitled()));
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
