/*
 * Stands in for the platform during tests: every service is answered from plain members a test
 * fills beforehand, and most calls leave a line in a log through Record. Dialogs and questions
 * take their answers from the front of a queue, and an empty queue gives a fixed default. The file
 * methods share one in-memory disk: Files holds the bytes by path, while other members say which
 * paths are folders, locked, read-only, linked or short of room. A file handle is a number that
 * leads through openFiles_ to a path and a position, so reads and writes go straight to Files.
 * Failing file calls mostly leave their reason in LastError, which LastErrorCode then reports.
 */
#include "support/scripted_shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editor/convert/convert_dialog.h"
#include "editor/files/file_types.h"
#include "editor/state/state.h"
#include "editor/view/status_bar.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/files/path_names.h"

namespace {

// The cast makes the argument fit %llx whatever the width of uintptr_t.
std::string Hex(uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// The style is ignored, so an answer need not match the buttons asked for. With no answer queued
// the result is IDOK.
int ScriptedShell::ShowMessage(std::string_view text, std::string_view caption, uint32_t) {
  Record("MessageBox(" + std::string(caption) + "): " + std::string(text));
  if (MessageBoxAnswers.empty()) return IDOK;
  int answer = MessageBoxAnswers.front();
  MessageBoxAnswers.pop_front();
  return answer;
}

// Logged under the same "MessageBox(" prefix and fed from the same answers as ShowMessage, so a
// test sees both kinds in one sequence.
int ScriptedShell::ShowUnicodeMessage(std::string_view text, std::string_view caption, uint32_t style) {
  return ShowMessage(text, caption, style);
}

// The platform's messages of the tests are ASCII, except where a test gives 1251 bytes.
std::string ScriptedShell::Utf8FromAnsiText(std::string_view ansi) { return Utf8FromAnsi(ansi); }

// The reading itself is logged, so a test can check when the code asked for the error. The value
// is not cleared by it.
uint32_t ScriptedShell::LastErrorCode() {
  Record("LastErrorCode");
  return LastError;
}

// A code without a scripted text still gives a distinct one: 5 becomes "error 5".
std::string ScriptedShell::SystemMessageText(uint32_t code) {
  Record("SystemMessageText(" + std::to_string(code) + ")");
  auto found = SystemMessages.find(code);
  return found != SystemMessages.end() ? found->second : "error " + std::to_string(code);
}

bool ScriptedShell::ClipboardHasText() {
  Record("ClipboardHasText");
  return ClipboardText || !Clipboard.empty();
}

bool ScriptedShell::PutClipboardText(uint32_t format, std::string_view bytes) {
  Record("PutClipboardText(" + std::to_string(format) + ")");
  if (ClipboardFails) return false;
  // Old forms are dropped first, so after a put the clipboard holds this one format. Otherwise
  // GetClipboardText could return a stale form of an earlier text.
  Clipboard.clear();
  Clipboard[format] = std::string(bytes.substr(0, bytes.find('\0')));
  return true;
}

bool ScriptedShell::GetClipboardText(uint32_t format, std::string* bytes) {
  Record("GetClipboardText(" + std::to_string(format) + ")");
  if (ClipboardFails) return false;
  if (auto found = Clipboard.find(format); found != Clipboard.end()) {
    if (format == CF_UNICODETEXT) {
      // Two-byte units are counted up to the first whose bytes are both zero. A single zero byte
      // does not end the text: 41 00 42 00 00 00 gives two units, so four bytes are returned.
      size_t units = 0;
      while (2 * units + 1 < found->second.size() && (found->second[2 * units] || found->second[2 * units + 1])) ++units;
      *bytes = found->second.substr(0, 2 * units);
    } else {
      *bytes = found->second.substr(0, found->second.find('\0'));
    }
    return true;
  }
  // The platform makes each text form from the other.
  const uint32_t other = format == CF_TEXT ? CF_OEMTEXT : CF_TEXT;
  auto found = Clipboard.find(other);
  // Any format that is neither CF_TEXT nor CF_OEMTEXT also got CF_TEXT as its other form above, so
  // it has to be refused here. Without this a request for CF_UNICODETEXT would receive converted
  // single bytes.
  if ((format != CF_TEXT && format != CF_OEMTEXT) || found == Clipboard.end()) return false;
  *bytes = found->second.substr(0, found->second.find('\0'));
  // The table runs from the stored form to the requested one: a request for CF_TEXT found only
  // CF_OEMTEXT, so the bytes go from OEM to ANSI.
  ApplyTable(*bytes, format == CF_TEXT ? OemToAnsiNumber : AnsiToOemNumber);
  return true;
}

void ScriptedShell::ActivateKeyboardLayout(std::string_view name) {
  Record("ActivateKeyboardLayout(" + std::string(name) + ")");
  // The name is read as hexadecimal digits: "00000419" becomes 0x419, and KeyboardLayoutName turns
  // that back into the same eight digits.
  KeyboardLayout = std::strtoul(std::string(name).c_str(), nullptr, 16);
}

// Reading the layout is not recorded: it changes nothing.
uintptr_t ScriptedShell::CurrentKeyboardLayout() { return KeyboardLayout; }

void ScriptedShell::ActivateKeyboardLayoutHandle(uintptr_t layout) {
  Record("ActivateKeyboardLayoutHandle(" + Hex(layout) + ")");
  KeyboardLayout = layout;
}

// Reading the name is not recorded either.
std::string ScriptedShell::KeyboardLayoutName() {
  char name[32];
  std::snprintf(name, sizeof name, "%08llX", static_cast<unsigned long long>(KeyboardLayout));
  return name;
}

void ScriptedShell::SetStatusText(int part, std::string_view text, bool raised) {
  Record("SetStatusText(" + std::to_string(part) + "): " + std::string(text));
  // The call is logged before this check, so a part outside 0 to 3 still shows in the log but
  // never reaches the arrays.
  if (part < 0 || part >= 4) return;
  StatusTexts[part] = std::string(text);
  StatusRaised[part] = raised;
}

void ScriptedShell::CheckMenuItem(uint16_t command, bool checked) {
  Record("CheckMenuItem(" + std::to_string(command) + "," + (checked ? "on" : "off") + ")");
  CheckedMenuItems[command] = checked;
}

// Only the marked item is kept. The range appears in the log alone, and nothing checks that the
// item lies within it.
void ScriptedShell::CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) {
  Record("CheckMenuRadioItem(" + std::to_string(first) + "," + std::to_string(last) + "," + std::to_string(checked) +
         ")");
  RadioMarkedItem = checked;
}

std::string ScriptedShell::ProgramFilePath() { return ProgramPath; }

bool ScriptedShell::ReadWholeFile(std::string_view path, std::string* bytes) {
  Record("ReadWholeFile(" + std::string(path) + ")");
  auto found = Files.find(path);
  if (found == Files.end()) return false;
  // A locked file must also have its entry in Files, because the test for a missing file comes
  // first and returns without touching LastError.
  if (LockedFiles.count(path)) {
    LastError = 32;
    return false;
  }
  *bytes = found->second;
  return true;
}

bool ScriptedShell::RunConvertDialog(ConvertDialogParams& params) {
  Record("ConvertDialog(" + std::to_string(params.Source) + "," + std::to_string(params.Target) + ")");
  if (ConvertDialogAnswers.empty()) return false;
  auto [source, target] = ConvertDialogAnswers.front();
  ConvertDialogAnswers.pop_front();
  // Only a pair with both numbers negative means cancel; a pair with one negative number is passed
  // on as an answer. A cancel leaves params unchanged.
  if (source < 0 && target < 0) return false;
  params.Source = source;
  params.Target = target;
  return true;
}

// Reads are not recorded one by one: a text of input would flood the log.
int ScriptedShell::ReadStandardInputChar() {
  // The cast keeps bytes from 0x80 up positive: 0xFF comes back as 255 and cannot be mistaken for
  // the -1 of an error.
  if (inputRead_ < StandardInput.size()) return static_cast<unsigned char>(StandardInput[inputRead_++]);
  if (StandardInputFails) {
    Record("ReadStandardInputChar: error");
    return -1;
  }
  Record("ReadStandardInputChar: end");
  // The end of input is told by 26, not by -1, and every further call gives it again. A byte 26
  // within StandardInput looks the same to the caller; only the log tells them apart.
  return 26;
}

void ScriptedShell::OpenHelpIndex() { Record("OpenHelpIndex"); }
void ScriptedShell::ShowAbout() { Record("ShowAbout"); }
void ScriptedShell::CloseMainWindow() { Record("CloseMainWindow"); }
void ScriptedShell::PostCloseMainWindow() { Record("PostCloseMainWindow"); }

// Lines come back in the order of the calls. A prefix with the opening bracket, such as
// "RenameFile(", keeps out other calls whose names merely begin alike; an empty prefix returns the
// whole log.
std::vector<std::string> ScriptedShell::CallsStartingWith(std::string_view prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : Calls)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) lines.push_back(line);
  return lines;
}

// ---- Document files ---------------------------------------------------------------------------

namespace {

// The folder part of a path, without its closing backslash.
std::string_view FolderOf(std::string_view path) {
  size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// A path without a backslash is its own last part, whereas FolderOf gives an empty folder for it.
// A forward slash separates nothing here, unlike in FileTitleOf.
std::string_view LastPartOf(std::string_view path) {
  size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ScriptedShell::FindFileEntry(std::string_view path, FileEntry* entry) {
  // Folders are looked up first, so a path listed as both counts as a folder. Size and LastWrite
  // are not set for a folder and keep what the caller had in them.
  if (Folders.count(path)) {
    entry->Attributes = FileAttributeDirectory;
    entry->StoredName = std::string(LastPartOf(path));
    return true;
  }
  if (!Files.count(path)) {
    LastError = 2;
    return false;
  }
  auto attributes = Attributes.find(path);
  entry->Attributes = attributes != Attributes.end() ? attributes->second : FileAttributeArchive;
  auto stored = StoredNames.find(path);
  entry->StoredName = stored != StoredNames.end() ? stored->second : std::string(LastPartOf(path));
  // Any change of the bytes is a new last write, as a file system's clock would tell.
  const std::string& bytes = Files.find(path)->second;
  entry->Size = int64_t(bytes.size());
  // The hash depends on the bytes alone, so writing the same bytes again leaves the time as it
  // was, and putting old bytes back brings the old time back.
  entry->LastWrite = std::hash<std::string>{}(bytes);
  return true;
}

// Returns 0 for failure, with 5 for a folder, 32 for a locked file and 2 for a missing one, tested
// in that order. The read-only attribute does not matter for reading.
FileHandle ScriptedShell::OpenFileForReading(std::string_view path) {
  Record("OpenFileForReading(" + std::string(path) + ")");
  if (Folders.count(path)) {
    LastError = 5;
    return 0;
  }
  if (LockedFiles.count(path)) {
    LastError = 32;
    return 0;
  }
  if (!Files.count(path)) {
    LastError = 2;
    return 0;
  }
  // LockFileForSave draws from the same counter, so a number never stands for both an open file
  // and a save lock. CloseFile relies on this.
  FileHandle file = nextFile_++;
  openFiles_[file] = OpenFile{std::string(path), 0};
  return file;
}

int64_t ScriptedShell::FileSizeOf(FileHandle file) {
  auto open = openFiles_.find(file);
  if (open == openFiles_.end()) return -1;
  return int64_t(Files[open->second.Path].size());
}

int32_t ScriptedShell::ReadFromFile(FileHandle file, char* buffer, int32_t count) {
  auto open = openFiles_.find(file);
  if (open == openFiles_.end() || count < 0) return -1;
  OpenFile& reading = open->second;
  const std::string& bytes = Files[reading.Path];
  size_t end = bytes.size();
  // ReadFailsAfter sets how many bytes of a path can be read before the failure. With 10 bytes
  // stored and a limit of 4, a first read of 8 returns 4 bytes, and the next finds Position at 4
  // and fails with 23. A limit of 0 fails the first read.
  auto fails = ReadFailsAfter.find(reading.Path);
  if (fails != ReadFailsAfter.end()) {
    if (reading.Position >= fails->second) {
      LastError = 23;
      return -1;
    }
    end = std::min(end, fails->second);
  }
  size_t n = std::min(size_t(count), end - std::min(end, reading.Position));
  bytes.copy(buffer, n, reading.Position);
  reading.Position += n;
  return int32_t(n);
}

FileHandle ScriptedShell::CreateFileBeside(std::string_view path, std::string* created) {
  std::string folder(FolderOf(path));
  // A folder ending in a colon, as in "C:" from "C:\a.txt", is a drive root and needs no entry in
  // Folders; neither does an empty one. A read-only folder gives 5 even if it is also missing from
  // Folders; WriteNewFile decides that case the other way.
  if (ReadOnlyFolders.count(folder) || (!folder.empty() && folder.back() != ':' && !Folders.count(folder))) {
    LastError = ReadOnlyFolders.count(folder) ? 5 : 3;
    Record("CreateFileBeside(" + std::string(path) + "): error " + std::to_string(LastError));
    return 0;
  }
  std::string name;
  // The counter is shared with CreateTemporaryFile and moves on with each try, so a name a test
  // has already put in Files is skipped and not overwritten.
  do name = folder + "\\~tv" + std::to_string(nextTemporary_++) + ".tmp";
  while (Files.count(name));
  // Indexing creates an empty entry, so the file exists from now on, even if nothing is ever
  // written to it.
  Files[name];
  *created = name;
  FileHandle file = nextFile_++;
  openFiles_[file] = OpenFile{name, 0};
  Record("CreateFileBeside(" + std::string(path) + "): " + name);
  return file;
}

// A handle from OpenFileForWriting writes over the bytes at its position; the others append.
// DiskRoom below 0 means no limit. Otherwise only growth is paid for: with 10 bytes stored,
// position 8, 5 bytes to write and DiskRoom 1, two bytes overwrite and three would be new. One
// fits, so three bytes are written, the file has 11, DiskRoom falls to 0 and the call fails with
// 112.
bool ScriptedShell::WriteToFile(FileHandle file, const char* bytes, int32_t count) {
  auto open = openFiles_.find(file);
  if (open == openFiles_.end() || count < 0) return false;
  size_t n = size_t(count);
  OpenFile& writing = open->second;
  std::string& stored = Files[writing.Path];
  // Bytes written over existing ones take no new room.
  const size_t over = writing.InPlace ? std::min(n, stored.size() - std::min(stored.size(), writing.Position)) : 0;
  bool fits = DiskRoom < 0 || int64_t(n - over) <= DiskRoom;
  // As on a full disk, the part that fits is still stored although the call fails, so callers meet
  // a half-written file.
  if (!fits) n = over + size_t(DiskRoom);
  if (writing.InPlace) {
    // The file grows before the replacement, and a position past the end leaves zero bytes in the
    // gap.
    if (stored.size() < writing.Position + n) stored.resize(writing.Position + n);
    stored.replace(writing.Position, n, bytes, n);
  } else {
    stored.append(bytes, n);
  }
  writing.Position += n;
  if (DiskRoom >= 0) DiskRoom -= int64_t(n - over);
  if (!fits) LastError = 112;
  SpreadToLinks(writing.Path);
  return fits;
}

// Writes reach Files at once, so there is nothing to flush. The log line lets a test check that
// the flush comes before a rename or replacement.
bool ScriptedShell::FlushFile(FileHandle file) {
  auto open = openFiles_.find(file);
  if (open == openFiles_.end()) return false;
  Record("FlushFile(" + open->second.Path + ")");
  return true;
}

// Takes handles from both the open calls and LockFileForSave. Erasing a number that is absent does
// nothing, so neither table needs a check first.
void ScriptedShell::CloseFile(FileHandle file) {
  openFiles_.erase(file);
  SaveLocks.erase(file);
}

bool ScriptedShell::LockFileForSave(std::string_view path, FileHandle* held) {
  Record("LockFileForSave(" + std::string(path) + ")");
  *held = 0;
  if (HeldForSave.count(path)) {
    LastError = 33;
    return false;
  }
  // A missing file counts as success with *held at 0: there is nothing to hold yet, so callers
  // must not read 0 as a failure here.
  if (!Files.count(path)) return true;
  *held = nextFile_++;
  // While this entry stands, ReplaceFileWith refuses the path as a target with 5. The lock has to
  // be released through CloseFile before the replacement.
  SaveLocks[*held] = std::string(path);
  return true;
}

// LastError is the same after the call as before it, so code that cleans up after a failure can
// still report that first failure. The result is the only sign that nothing was removed.
bool ScriptedShell::RemoveFile(std::string_view path) {
  Record("RemoveFile(" + std::string(path) + ")");
  uint32_t kept = LastError;
  bool removable = Files.count(path) && !LockedFiles.count(path) && !ReadOnlyFolders.count(FolderOf(path)) &&
                   !(Attributes.count(path) && (Attributes.find(path)->second & FileAttributeReadOnly));
  if (removable) {
    Files.erase(Files.find(path));
    if (Attributes.count(path)) Attributes.erase(Attributes.find(path));
    if (StoredNames.count(path)) StoredNames.erase(StoredNames.find(path));
  }
  LastError = kept;
  return removable;
}

bool ScriptedShell::RenameFile(std::string_view from, std::string_view to) {
  Record("RenameFile(" + std::string(from) + "," + std::string(to) + ")");
  if (!Files.count(from)) LastError = 2;
  else if (Files.count(to) || Folders.count(to)) LastError = 183;
  else if (LockedFiles.count(from) || ReadOnlyFolders.count(FolderOf(from)) || ReadOnlyFolders.count(FolderOf(to)))
    LastError = LockedFiles.count(from) ? 32 : 5;
  else {
    // The iterator is used again after the insertion under the new name. That needs a container
    // whose insertions keep iterators valid, as std::map does; one that rehashes would break the
    // erase.
    auto bytes = Files.find(from);
    Files[std::string(to)] = std::move(bytes->second);
    Files.erase(bytes);
    if (auto attributes = Attributes.find(from); attributes != Attributes.end()) {
      Attributes[std::string(to)] = attributes->second;
      Attributes.erase(attributes);
    }
    // The stored name belonged to the old path. Without it FindFileEntry takes the last part of
    // the new path.
    if (auto stored = StoredNames.find(from); stored != StoredNames.end()) StoredNames.erase(stored);
    return true;
  }
  return false;
}

// The tests run in a fixed order and the first that holds sets LastError. The target need not
// exist. On failure both files stay as they were; on success the source name is gone and the
// target has its bytes and attributes.
bool ScriptedShell::ReplaceFileWith(std::string_view source, std::string_view target) {
  Record("ReplaceFileWith(" + std::string(source) + "," + std::string(target) + ")");
  auto targetAttributes = Attributes.find(target);
  if (!Files.count(source)) LastError = 2;
  else if (Folders.count(target) || ReadOnlyFolders.count(FolderOf(target)) ||
           (targetAttributes != Attributes.end() && (targetAttributes->second & FileAttributeReadOnly)))
    LastError = 5;
  else if (LockedFiles.count(target)) LastError = 32;
  else if (std::any_of(SaveLocks.begin(), SaveLocks.end(), [&](const auto& lock) { return lock.second == target; }))
    LastError = 5;
  else {
    auto bytes = Files.find(source);
    Files[std::string(target)] = std::move(bytes->second);
    Files.erase(bytes);
    // The name now stands for the new file: a link it was is gone, and so is its identity.
    for (auto& group : LinkedNames) std::erase(group, std::string(target));
    if (auto identity = Identities.find(target); identity != Identities.end()) Identities.erase(identity);
    auto attributes = Attributes.find(source);
    // The target's own attributes are lost here, so a caller who wants to keep them has to set
    // them again with SetFileAttributesOf.
    Attributes[std::string(target)] = attributes != Attributes.end() ? attributes->second : FileAttributeArchive;
    if (attributes != Attributes.end()) Attributes.erase(attributes);
    return true;
  }
  return false;
}

// A read-only file is accepted, since this is also the way to clear that attribute. A path that is
// only a folder fails with 2.
bool ScriptedShell::SetFileAttributesOf(std::string_view path, uint32_t attributes) {
  Record("SetFileAttributesOf(" + std::string(path) + "," + std::to_string(attributes) + ")");
  if (!Files.count(path)) {
    LastError = 2;
    return false;
  }
  Attributes[std::string(path)] = attributes;
  return true;
}

bool ScriptedShell::DescribeFile(std::string_view path, FileIdentity* identity) {
  Record("DescribeFile(" + std::string(path) + ")");
  if (!Files.count(path)) {
    LastError = 2;
    return false;
  }
  auto found = Identities.find(path);
  if (found != Identities.end()) {
    *identity = found->second;
  } else {
    *identity = FileIdentity{};
    // A file without a scripted identity gets the rights a newly made file would have, which is
    // also what ReplaceFileWith leaves behind when it drops the target's identity.
    identity->AccessRights = NewFileRights;
  }
  return true;
}

FileHandle ScriptedShell::OpenFileForWriting(std::string_view path) {
  Record("OpenFileForWriting(" + std::string(path) + ")");
  auto attributes = Attributes.find(path);
  if (!Files.count(path)) LastError = 2;
  else if (LockedFiles.count(path) || OpensForWritingLeft == 0) LastError = 32;
  else if (attributes != Attributes.end() && (attributes->second & FileAttributeReadOnly)) LastError = 5;
  else {
    if (OpensForWritingLeft > 0) --OpensForWritingLeft;
    FileHandle file = nextFile_++;
    // The third value marks the handle as writing in place. The old bytes stay, so a shorter text
    // needs CutFileHere after its last write.
    openFiles_[file] = OpenFile{std::string(path), 0, true};
    return file;
  }
  return 0;
}

// Ends the file at the handle's position. If 6 bytes were written over a file of 10, the last 4
// are dropped and DiskRoom, where limited, gets 4 back. A file that already ends there or earlier
// is not lengthened.
bool ScriptedShell::CutFileHere(FileHandle file) {
  auto open = openFiles_.find(file);
  if (open == openFiles_.end()) return false;
  Record("CutFileHere(" + open->second.Path + "," + std::to_string(open->second.Position) + ")");
  std::string& bytes = Files[open->second.Path];
  if (bytes.size() > open->second.Position) {
    if (DiskRoom >= 0) DiskRoom += int64_t(bytes.size() - open->second.Position);
    bytes.resize(open->second.Position);
  }
  SpreadToLinks(open->second.Path);
  return true;
}

FileHandle ScriptedShell::CreateTemporaryFile(std::string* created) {
  if (TemporaryFolderFails) {
    LastError = 5;
    Record("CreateTemporaryFile: error 5");
    return 0;
  }
  std::string name;
  do name = TemporaryFolder + "\\~tv" + std::to_string(nextTemporary_++) + ".tmp";
  while (Files.count(name));
  Files[name];
  *created = name;
  FileHandle file = nextFile_++;
  openFiles_[file] = OpenFile{name, 0};
  Record("CreateTemporaryFile: " + name);
  return file;
}

// Hard links are separate entries in Files, so each write in WriteToFile and CutFileHere has to be
// copied to the other names of the group. Names no longer in Files are passed over, so a removed
// link does not come back.
void ScriptedShell::SpreadToLinks(const std::string& path) {
  for (const auto& group : LinkedNames) {
    if (std::find(group.begin(), group.end(), path) == group.end()) continue;
    for (const std::string& name : group)
      if (name != path && Files.count(name)) Files[name] = Files[path];
  }
}

// A path without a scripted short name is returned unchanged if it exists. An empty result means a
// missing path, with 2 in LastError.
std::string ScriptedShell::ShortPathOf(std::string_view path) {
  auto found = ShortNames.find(path);
  if (found != ShortNames.end()) return found->second;
  if (Files.count(path) || Folders.count(path)) return std::string(path);
  LastError = 2;
  return {};
}

bool ScriptedShell::IsFixedDrive(std::string_view root) {
  // Only the exact form of a root passes, such as "c:\"; "c:" and longer paths are refused. The
  // letter is raised to upper case, so FixedDrives has to hold capitals.
  if (root.size() != 3 || root[1] != ':' || root[2] != '\\') return false;
  char letter = root[0] >= 'a' && root[0] <= 'z' ? char(root[0] - 'a' + 'A') : root[0];
  return FixedDrives.count(letter) != 0;
}

bool ScriptedShell::RunDocumentFileDialog(DocumentFileDialog& params) {
  // Purpose is used as the index, so these names must stay in the order of its values.
  static const char* const kinds[] = {"Open", "Insert", "SaveAs"};
  Record("FileDialog(" + std::string(kinds[params.Purpose]) + "," + params.FileName + "," +
         std::to_string(params.TypeIndex) + ")");
  // The starting folder is kept before any answer is looked at, so a test can check it for a
  // cancelled dialog too.
  DialogFolders.push_back(params.Folder);
  if (FileDialogAnswers.empty()) return false;
  FileDialogAnswer answer = FileDialogAnswers.front();
  FileDialogAnswers.pop_front();
  if (answer.Path.empty()) return false;
  params.TypeIndex = answer.TypeIndex;
  params.FileName = WithDefaultExtension(answer.Path, answer.TypeIndex);
  return true;
}

void ScriptedShell::PaintMainWindow() { Record("PaintMainWindow"); }

std::string ScriptedShell::MainWindowCaption() { return Caption; }

void ScriptedShell::SetMainWindowCaption(std::string_view text) {
  Caption = std::string(text);
  Record("SetMainWindowCaption(" + Caption + ")");
}

void ScriptedShell::RefreshRecentFileItems() { Record("RefreshRecentFileItems"); }

// ---- Find and replace, the byte editor and the tools ----------------------------------------

int ScriptedShell::RunFindDialog(FindDialogParams& params) {
  Record(std::string("FindDialog(") + (params.ReplaceMode ? "replace" : "find") + ")");
  // This is a copy of what the dialog was opened with, taken before the scripted user below
  // changes params.
  FindDialogOpenings.push_back(params);
  if (FindDialogUsers.empty()) return FindDialogCancel;
  // The user is taken off the queue before it runs, so it may itself open another dialog or queue
  // further users without meeting its own entry again.
  auto user = std::move(FindDialogUsers.front());
  FindDialogUsers.pop_front();
  return user(params);
}

int ScriptedShell::AskReplaceQuestion() {
  Record("ReplaceQuestion");
  // The hook runs before the queue is looked at, so it can still add the answer to this very
  // question.
  if (WhileReplaceQuestion) WhileReplaceQuestion();
  if (ReplaceAnswers.empty()) return ReplaceAnswerNo;
  int answer = ReplaceAnswers.front();
  ReplaceAnswers.pop_front();
  return answer;
}

std::string ScriptedShell::ReadWindowsProfileString(std::string_view file, std::string_view section,
                                                    std::string_view key, size_t maxChars) {
  // ProfileStrings is keyed by file, section and key joined with bars, and a test has to write its
  // keys in that form. A missing entry reads as an empty string.
  std::string name = std::string(file) + "|" + std::string(section) + "|" + std::string(key);
  auto found = ProfileStrings.find(name);
  return found == ProfileStrings.end() ? std::string() : found->second.substr(0, maxChars);
}

bool ScriptedShell::ChooseByteEditFile(std::string* path) {
  Record("ChooseByteEditFile");
  if (ByteEditFileChoices.empty()) return false;
  *path = ByteEditFileChoices.front();
  ByteEditFileChoices.pop_front();
  return true;
}

std::string ScriptedShell::FileTitleOf(std::string_view path, size_t maxChars) {
  size_t slash = path.find_last_of("\\/");
  // The last part is found first and cut afterwards: "C:\docs\a.txt" with maxChars 3 gives "a.t".
  return std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1).substr(0, maxChars));
}

void ScriptedShell::RunByteEditDialog(std::string_view path, std::string_view caption) {
  Record("ByteEditDialog(" + std::string(caption) + ")");
  if (WhileByteEditDialog) WhileByteEditDialog(path);
}

// The byte editor's files follow the document files: a file another program holds cannot be
// opened (error 32), a read-only one cannot be opened for writing (error 5).
bool ScriptedShell::ReadFileByte(std::string_view path, uint32_t offset, bool forWriting, FileByte* found) {
  Record(std::string("ReadFileByte(") + std::string(path) + "," + std::to_string(offset) +
         (forWriting ? ",write)" : ")"));
  if (!OpenableForBytes(path, forWriting)) return false;
  const std::string& bytes = Files.find(path)->second;
  found->Size = int64_t(bytes.size());
  // An offset at or past the end is no failure: the call succeeds with -1. The cast to uint8_t
  // keeps a real 0xFF at 255, apart from that -1.
  found->Byte = offset < bytes.size() ? uint8_t(bytes[offset]) : -1;
  return true;
}

bool ScriptedShell::WriteFileByte(std::string_view path, uint32_t offset, uint8_t byte) {
  Record("WriteFileByte(" + std::string(path) + "," + std::to_string(offset) + "," + std::to_string(byte) + ")");
  if (!OpenableForBytes(path, true)) return false;
  std::string& bytes = Files.find(path)->second;
  // Writing past the end fills the gap with zeros: offset 5 in a file of 3 bytes makes it 6 long,
  // with zeros at 3 and 4. Widening before adding 1 keeps the largest 32-bit offset from wrapping
  // to 0 where size_t is wider.
  if (bytes.size() <= offset) bytes.resize(size_t(offset) + 1, '\0');
  bytes[offset] = char(byte);
  return true;
}

// The reason is chosen in a fixed order: 2 for missing, 32 for locked, 5 for read-only. The
// read-only attribute counts only when writing is asked for.
bool ScriptedShell::OpenableForBytes(std::string_view path, bool forWriting) {
  auto attributes = Attributes.find(path);
  bool readOnly = attributes != Attributes.end() && (attributes->second & FileAttributeReadOnly);
  if (!Files.count(path))
    LastError = 2;
  else if (LockedFiles.count(path))
    LastError = 32;
  else if (forWriting && readOnly)
    LastError = 5;
  else
    return true;
  return false;
}

bool ScriptedShell::WriteNewFile(std::string_view path, std::string_view bytes) {
  Record("WriteNewFile(" + std::string(path) + ")");
  std::string folder(FolderOf(path));
  bool folderMissing = !folder.empty() && folder.back() != ':' && !Folders.count(folder);
  if (ReadOnlyFolders.count(folder) || folderMissing || Folders.count(path)) {
    LastError = folderMissing ? 3 : 5;
    return false;
  }
  // The check applies only to an existing file, because OpenableForBytes would refuse a new name
  // as missing. A file that passes is replaced whole.
  if (Files.count(path) && !OpenableForBytes(path, true)) return false;
  Files[std::string(path)] = std::string(bytes);
  return true;
}

int ScriptedShell::ShowMessageOver(void*, std::string_view text, std::string_view caption, uint32_t style) {
  return ShowMessage(text, caption, style);
}

std::string ScriptedShell::EnvironmentVariable(std::string_view name) {
  auto found = Environment.find(name);
  return found == Environment.end() ? std::string() : found->second;
}

bool ScriptedShell::StartProcess(std::string_view commandLine, std::string_view folder, int showMode, int32_t,
                                 uintptr_t*) {
  Record("StartProcess(" + std::string(commandLine) + " | " + std::string(folder) + " | " + std::to_string(showMode) +
         ")");
  // An empty Programs means that no program can be started. Otherwise the scripted function
  // decides, and the last parameter is never written to.
  return Programs && Programs(commandLine, folder);
}

void ScriptedShell::OpenWithAssociation(std::string_view path, std::string_view folder) {
  Record("OpenWithAssociation(" + std::string(path) + " | " + std::string(folder) + ")");
}

void ScriptedShell::RunCharacterMap() {
  Record("CharacterMap");
  if (WhileCharacterMap) WhileCharacterMap();
}

void ScriptedShell::ShowWaitCursor(bool on) { Record(on ? "WaitCursor(on)" : "WaitCursor(off)"); }

// With no answer queued the key counts as not pressed, so a long task runs to its end. Each poll
// uses up one answer, so queueing false, false, true stops the task at its third poll.
bool ScriptedShell::EscapePressed() {
  Record("EscapePressed");
  if (EscapeAnswers.empty()) return false;
  bool answer = EscapeAnswers.front();
  EscapeAnswers.pop_front();
  return answer;
}

void ScriptedShell::ShowProgress(uint64_t done, uint64_t total) {
  Record("Progress(" + std::to_string(done) + "/" + std::to_string(total) + ")");
}

// Time moves only by being read: with ClockMs at 1000 and ClockStepMs at 50, successive calls give
// 1000, 1050 and 1100. Tests of timing therefore depend on the number of readings, not on the
// machine's speed.
uint64_t ScriptedShell::SteadyMilliseconds() {
  uint64_t now = ClockMs;
  ClockMs += ClockStepMs;
  return now;
}

void ScriptedShell::FormatLocalDateTime(std::string* date, std::string* time) {
  Record("FormatLocalDateTime");
  *date = LocalDate;
  *time = LocalTime;
}

bool ScriptedShell::RunOptionsDialog(OptionsDialogParams& params) {
  Record("OptionsDialog");
  OptionsDialogOpenings.push_back(params);
  if (OptionsDialogUsers.empty()) return false;
  auto user = std::move(OptionsDialogUsers.front());
  OptionsDialogUsers.pop_front();
  return user(params);
}

// The bars are windows the tests never look into: any address that is not null stands for one.
namespace {
// The result is a mark to compare with null and must not be dereferenced.
WindowHandle ScriptedBar(uintptr_t tag) { return reinterpret_cast<WindowHandle>(tag); }
}  // namespace

void ScriptedShell::CreateToolbar() {
  Record("CreateToolbar");
  Editor.ToolbarWindow = ScriptedBar(0x7B);
}

void ScriptedShell::DestroyToolbar() {
  Record("DestroyToolbar");
  Editor.ToolbarWindow = nullptr;
}

void ScriptedShell::CreateStatusBar() {
  Record("CreateStatusBar");
  // The handle is set before the filling, so the bar already counts as present while
  // FillNewStatusBar runs.
  Editor.StatusBarWindow = ScriptedBar(0x5B);
  FillNewStatusBar();
}

void ScriptedShell::DestroyStatusBar() {
  Record("DestroyStatusBar");
  Editor.StatusBarWindow = nullptr;
}

void ScriptedShell::LayOutMainWindowAgain() { Record("LayOutMainWindowAgain"); }

void ScriptedShell::OpenToolbarCustomizeDialog() { Record("CustomizeDialog"); }

bool ScriptedShell::RunFontDialog(FontDialogParams& params) {
  Record("FontDialog(" + std::to_string(params.CodePage) + ")");
  FontDialogOpenings.push_back(params);
  if (FontDialogUsers.empty()) return false;
  auto user = std::move(FontDialogUsers.front());
  FontDialogUsers.pop_front();
  return user(params);
}

bool ScriptedShell::RunColorChooser(ColorRef initial, ColorRef* chosen) {
  Record("ColorChooser(" + std::to_string(initial) + ")");
  if (ColorAnswers.empty()) return false;
  // The answer is wider than a colour and signed, so a negative value can mean cancel without
  // taking any colour away. On cancel *chosen is left alone.
  const int64_t answer = ColorAnswers.front();
  ColorAnswers.pop_front();
  if (answer < 0) return false;
  *chosen = ColorRef(answer);
  return true;
}

ColorRef ScriptedShell::SystemWindowColor() { return WindowColor; }
