// --in-place on Windows. The new text goes into a file created exclusively (CREATE_NEW) under
// a fresh name in the file's own folder, held open without delete sharing while the run lives,
// and then replaces the file with ReplaceFileW, which keeps its attributes and security; just
// before, the file's size and last write time are compared with those it had when it was read,
// so that a change made meanwhile by another program is not lost. From its reading to its
// replacement the file is locked (one byte far beyond any text, the lock the editor takes to
// save it): a second run waits for the first. Names are UTF-8 here and go to the system
// through the wide-character calls. A leftover of a killed run has a recognisable name and is
// removed by the next run on the file (a live run's file cannot be deleted). A file with
// several hard links is written through after its old text is copied aside.
#include <windows.h>

#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/wide_names_win32.h"

namespace {

constexpr const wchar_t* Marker = L".tavo2-";
constexpr const wchar_t* AsideMarker = L".tavo2-old-";
// Characters of the name kept in a temporary file's name: a name has 255 at most.
constexpr size_t KeptNameChars = 255 - 1 - 11 - 6;

std::string Reason(DWORD error) {
  wchar_t text[256] = L"";
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                             sizeof text / sizeof text[0], nullptr);
  while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L'.')) text[--n] = L'\0';
  return n ? Utf8Name(text) : "error " + std::to_string(error);
}

std::wstring NameStem(const std::wstring& base) {
  std::wstring stem(1, L'.');
  stem.append(base, 0, std::min(base.size(), KeptNameChars));
  return stem;
}

std::wstring RandomLetters() {
  static const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  unsigned long long seed = counter.QuadPart ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
  std::wstring letters;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    letters += alphabet[(seed >> 33) % 36];
  }
  return letters;
}

// Writes at the handle's current position and advances it, so successive pieces follow one another
// without an offset. WriteFile takes a 32-bit length, hence the chunks: 2.5 GiB goes out as 1, 1
// and 0.5 GiB.
bool WriteAll(HANDLE file, BytesView bytes, DWORD* error) {
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 30)), written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      *error = ::GetLastError();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void RemoveLeftovers(const std::wstring& folder, const std::wstring& base) {
  std::wstring pattern = folder + NameStem(base) + Marker + L"??????";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
      ::DeleteFileW((folder + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

HANDLE CreateTemporary(const std::wstring& folder, const std::wstring& base, const wchar_t* marker, std::wstring* name,
                       DWORD* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = folder + NameStem(base) + marker + RandomLetters();
    HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    *error = ::GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

int64_t WriteTime(const FILETIME& time) {
  return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Nobody changed the file since it was read: it is still there, with the size and the last
// write time it had then.
bool Unchanged(const InPlaceFile& file, const std::wstring& path, std::string* why) {
  WIN32_FILE_ATTRIBUTE_DATA now;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now)) {
    DWORD error = ::GetLastError();
    *why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "it was removed or renamed during the run"
                                                                            : Reason(error);
    return false;
  }
  const int64_t size = int64_t((uint64_t(now.nFileSizeHigh) << 32) | now.nFileSizeLow);
  if (size != file.Size || WriteTime(now.ftLastWriteTime) != file.Modified) {
    *why = "it was changed during the run";
    return false;
  }
  return true;
}

// Locks the file against other runs and the editor's save, waiting InPlaceWaitSeconds at most
// for one that holds it; true too where the file system has no locks.
bool LockAgainstOthers(HANDLE lock, std::string* why) {
  OVERLAPPED at{};
  at.OffsetHigh = 0x40000000;
  const ULONGLONG deadline = ::GetTickCount64() + ULONGLONG(InPlaceWaitSeconds) * 1000;
  for (;;) {
    if (::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
    if (::GetLastError() != ERROR_LOCK_VIOLATION) return true;
    if (::GetTickCount64() >= deadline) {
      *why = "another program holds it (waited " + std::to_string(InPlaceWaitSeconds) + " s)";
      return false;
    }
    ::Sleep(10);
  }
}

}  // namespace

void CloseInPlaceHandle(intptr_t handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

bool OpenInPlace(const char* path, InPlaceFile* file, std::string* why, bool) {
  file->Given = file->Target = path;
  const std::wstring wide = WideName(path);
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *why = Reason(::GetLastError());
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    file->NotRegular = true;
    *why = "not a regular file";
    return false;
  }
  // The lock has a handle of its own, kept until the new text has taken the file's place.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE lock = ::CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lock != INVALID_HANDLE_VALUE) {
    file->LockHandle = reinterpret_cast<intptr_t>(lock);
    if (::GetFileType(lock) == FILE_TYPE_DISK && !LockAgainstOthers(lock, why)) return false;
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *why = Reason(::GetLastError());
    return false;
  }
  file->Handle = reinterpret_cast<intptr_t>(handle);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    file->NotRegular = true;
    *why = "not a regular file";
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle, &info)) {
    file->Links = info.nNumberOfLinks;
    file->Size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    file->Modified = WriteTime(info.ftLastWriteTime);
  }
  file->WritesInPlace = file->Links > 1;
  char buffer[1 << 16];
  DWORD n = 0;
  while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) file->Contents.append(buffer, n);
  if (n != 0) {
    *why = Reason(::GetLastError());
    return false;
  }
  return true;
}

bool ReplaceInPlace(InPlaceFile* file, const ContentsMaker& make, std::string* why) {
  const std::wstring target = WideName(file->Target);
  size_t slash = target.find_last_of(L"\\/:");
  std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  std::wstring base = target.substr(slash == std::wstring::npos ? 0 : slash + 1);
  RemoveLeftovers(folder, base);
  // Windows would refuse to replace a file this process still holds open.
  ::CloseHandle(reinterpret_cast<HANDLE>(file->Handle));
  file->Handle = -1;
  DWORD error = 0;
  std::wstring temporary;
  if (file->WritesInPlace) {
    HANDLE aside = CreateTemporary(folder, base, AsideMarker, &temporary, &error);
    if (aside == INVALID_HANDLE_VALUE) {
      *why = "cannot copy it aside: " + Reason(error);
      return false;
    }
    bool copied = WriteAll(aside, file->Contents, &error) && ::FlushFileBuffers(aside);
    ::CloseHandle(aside);
    if (!copied) {
      ::DeleteFileW(temporary.c_str());
      *why = "cannot copy it aside: " + Reason(error);
      return false;
    }
    if (!Unchanged(*file, target, why)) {
      ::DeleteFileW(temporary.c_str());
      return false;
    }
    HANDLE out = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      *why = Reason(::GetLastError());
      ::DeleteFileW(temporary.c_str());
      return false;
    }
    bool ok = make([&](BytesView piece) { return WriteAll(out, piece, &error); }) && ::SetEndOfFile(out) &&
              ::FlushFileBuffers(out);
    bool whole = ok;
    if (!ok) {
      *why = Reason(error ? error : ::GetLastError());
      DWORD ignored = 0;
      ::SetFilePointer(out, 0, nullptr, FILE_BEGIN);
      whole = WriteAll(out, file->Contents, &ignored) && ::SetEndOfFile(out) && ::FlushFileBuffers(out);
      if (!whole) {
        file->Damaged = true;
        *why += "; its old text is kept in " + Utf8Name(temporary);
      }
    }
    ::CloseHandle(out);
    if (whole) ::DeleteFileW(temporary.c_str());
    return ok;
  }
  HANDLE out = CreateTemporary(folder, base, Marker, &temporary, &error);
  if (out == INVALID_HANDLE_VALUE) {
    *why = "cannot create a temporary file beside it: " + Reason(error);
    return false;
  }
  bool ok = make([&](BytesView piece) { return WriteAll(out, piece, &error); }) && ::FlushFileBuffers(out);
  if (!ok) *why = Reason(error ? error : ::GetLastError());
  ::CloseHandle(out);
  if (ok && !Unchanged(*file, target, why)) ok = false;
  auto replace = [&] {
    return ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr) != 0;
  };
  bool replaced = ok && replace();
  // A system that will not replace a file open elsewhere gets it with the lock let go just before.
  if (ok && !replaced && file->LockHandle != -1) {
    ::CloseHandle(reinterpret_cast<HANDLE>(file->LockHandle));
    file->LockHandle = -1;
    if (!Unchanged(*file, target, why))
      ok = false;
    else
      replaced = replace();
  }
  if (ok && !replaced) {
    // Wine and some file systems refuse ReplaceFile; a plain replacing move still never leaves
    // half a file.
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ok = false;
      *why = Reason(::GetLastError());
    }
  }
  if (!ok) ::DeleteFileW(temporary.c_str());
  return ok;
}

int64_t ReadInPlaceFile(const InPlaceFile&, int64_t, char*, size_t) { return -1; }  // the text is always read whole here

// Windows ends a console program on Ctrl+C by its own handler; the in-place runs there take no
// signals of their own.
void CatchStopSignals() {}
int StopSignalCaught() { return 0; }
void EndByCaughtSignal() {}
