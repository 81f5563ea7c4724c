#include "app/win32/win32_shell.h"
// Before the platform headers: the colour chooser's header names the find flags as macros.
#include "app/win32/help_window_win32.h"
#include "editor/view/font_dialog.h"

#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <sddl.h>
#include <shellapi.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "editor/chrome/menus.h"
#include "editor/convert/convert_dialog.h"
#include "editor/files/file_types.h"
#include "editor/state/state.h"
#include "editor/view/status_bar.h"
#include "platform/win32/wide_text.h"
#include "resources/resource_ids.h"

namespace {

HWND MainWindowHandle() { return static_cast<HWND>(Editor.MainWindow); }

std::wstring Widen(const char* utf8) { return Wide(utf8); }

// The program file's path in UTF-8; empty when it cannot be told.
std::string ProgramPath() {
  std::wstring path(32768, L'\0');
  DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return Utf8(path);
}

}  // namespace

int Win32Shell::ShowMessage(std::string_view text, std::string_view caption, uint32_t style) {
  return ::MessageBoxA(MainWindowHandle(), std::string(text).c_str(), std::string(caption).c_str(), style);
}

int Win32Shell::ShowUnicodeMessage(std::string_view text, std::string_view caption, uint32_t style) {
  return ::MessageBoxW(MainWindowHandle(), Wide(text).c_str(), Wide(caption).c_str(), style);
}

std::string Win32Shell::Utf8FromAnsiText(std::string_view ansi) { return Utf8FromAnsiCodePage(ansi); }

uint32_t Win32Shell::LastErrorCode() { return ::GetLastError(); }

void Win32Shell::SetLastErrorCode(uint32_t code) { ::SetLastError(code); }

bool Win32Shell::LockFileForSave(std::string_view path, FileHandle* held) {
  *held = 0;
  const std::wstring name = Wide(path);
  // Read access alone and shared every way: the save itself opens the file to write into it
  // (sharing only reading) or moves it aside meanwhile. Under Wine the lock is the system's all
  // the same.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  // One byte far beyond any text: another program's lock of the whole file covers it (under
  // Wine the lock is the system's own, which tavo2-cli takes), and the save's own writes through
  // other handles are not held up by it.
  OVERLAPPED at{};
  at.OffsetHigh = 0x40000000;
  if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    *held = reinterpret_cast<FileHandle>(file);
    return true;
  }
  const DWORD error = ::GetLastError();
  ::CloseHandle(file);
  ::SetLastError(error);
  return error != ERROR_LOCK_VIOLATION;
}

std::string Win32Shell::SystemMessageText(uint32_t code) {
  // The system allocates, so a long text is not lost to a small buffer; it is cut afterwards.
  char* buffer = nullptr;
  DWORD n =
      ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text;
  if (n && buffer) text.assign(buffer, n < 255 ? n : 255);
  if (buffer) ::LocalFree(buffer);
  return text;
}

bool Win32Shell::ClipboardHasText() { return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

// The block is the clipboard's once it is handed over; until then it is ours to free.
bool Win32Shell::PutClipboardText(uint32_t format, std::string_view bytes) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes.size() + 1);
  if (!block) return false;
  char* data = static_cast<char*>(::GlobalLock(block));
  if (!data) {
    ::GlobalFree(block);
    return false;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  ::GlobalUnlock(block);
  if (!::OpenClipboard(MainWindowHandle())) {
    ::GlobalFree(block);
    return false;
  }
  ::EmptyClipboard();
  bool handed = ::SetClipboardData(format, block) != nullptr;
  ::CloseClipboard();
  if (!handed) ::GlobalFree(block);
  return handed;
}

bool Win32Shell::GetClipboardText(uint32_t format, std::string* bytes) {
  if (!::OpenClipboard(MainWindowHandle())) return false;
  bool got = false;
  if (HANDLE data = ::GetClipboardData(format)) {
    if (const char* text = static_cast<const char*>(::GlobalLock(data))) {
      // A block without a terminating zero is read no further than its own size.
      size_t size = ::GlobalSize(data);
      if (format == CF_UNICODETEXT)
        bytes->assign(text, 2 * ::wcsnlen(reinterpret_cast<const wchar_t*>(text), size / 2));
      else
        bytes->assign(text, ::strnlen(text, size));
      ::GlobalUnlock(data);
      got = true;
    }
  }
  ::CloseClipboard();
  return got;
}

void Win32Shell::ActivateKeyboardLayout(std::string_view name) {
  ::LoadKeyboardLayoutA(std::string(name).c_str(), KLF_ACTIVATE);
}

uintptr_t Win32Shell::CurrentKeyboardLayout() { return reinterpret_cast<uintptr_t>(::GetKeyboardLayout(0)); }

void Win32Shell::ActivateKeyboardLayoutHandle(uintptr_t layout) {
  if (layout) ::ActivateKeyboardLayout(reinterpret_cast<HKL>(layout), 0);
}

std::string Win32Shell::KeyboardLayoutName() {
  char name[KL_NAMELENGTH] = {};
  if (!::GetKeyboardLayoutNameA(name)) return {};
  return name;
}

void Win32Shell::SetStatusText(int part, std::string_view text, bool raised) {
  if (!Editor.StatusBarWindow) return;
  HWND bar = static_cast<HWND>(Editor.StatusBarWindow);
  const std::wstring wide = Wide(text);
  // The code-page part widens to hold a file form beside the mode, and the last part moves right;
  // it never becomes narrower than its own width.
  if (part == CodePagePart) {
    HDC dc = ::GetDC(bar);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(bar, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(bar, dc);
    int edges[4];
    for (int i = 0; i < 4; ++i) edges[i] = StatusPartEdges[i];
    edges[CodePagePart] = std::max(edges[CodePagePart], edges[CodePagePart - 1] + int(size.cx) + 12);  // borders, margins
    int now[4] = {};
    ::SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(now));
    if (now[CodePagePart] != edges[CodePagePart]) ::SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  }
  ::SendMessageW(bar, SB_SETTEXTW, WPARAM(part | (raised ? SBT_POPOUT : 0)), reinterpret_cast<LPARAM>(wide.c_str()));
}

void Win32Shell::CheckMenuItem(uint16_t command, bool checked) {
  if (Editor.MainMenu)
    ::CheckMenuItem(static_cast<HMENU>(Editor.MainMenu), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32Shell::CheckMenuRadioItem(uint16_t first, uint16_t last, uint16_t checked) {
  if (Editor.MainMenu) ::CheckMenuRadioItem(static_cast<HMENU>(Editor.MainMenu), first, last, checked, MF_BYCOMMAND);
}

std::string Win32Shell::ProgramFilePath() { return ProgramPath(); }

bool Win32Shell::ReadWholeFile(std::string_view path, std::string* bytes) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string data;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ::ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0) data.append(buffer, got);
  ::CloseHandle(file);
  if (!ok) return false;
  *bytes = std::move(data);
  return true;
}

bool Win32Shell::RunConvertDialog(ConvertDialogParams& params) { return ShowConvertDialog(Editor.MainWindow, params); }

bool Win32Shell::RunFontDialog(FontDialogParams& params) { return ShowFontDialog(Editor.MainWindow, params); }

bool Win32Shell::RunColorChooser(ColorRef initial, ColorRef* chosen) {
  // The system's colours of this moment stand in the chooser's custom row.
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = ::GetSysColor(i);
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = static_cast<HWND>(Editor.MainWindow);
  choice.rgbResult = initial;
  choice.lpCustColors = custom;
  choice.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorA(&choice)) return false;
  *chosen = ColorRef(choice.rgbResult);
  return true;
}

ColorRef Win32Shell::SystemWindowColor() { return ColorRef(::GetSysColor(COLOR_WINDOW)); }

// One byte per read, so that what follows the 26 stays in the input for the next command.
int Win32Shell::ReadStandardInputChar() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return -1;
  unsigned char byte = 0;
  DWORD got = 0;
  if (!::ReadFile(input, &byte, 1, &got, nullptr))
    return ::GetLastError() == ERROR_BROKEN_PIPE ? 26 : -1;  // a pipe whose writer has gone: the end
  return got == 0 ? 26 : byte;
}

// The program's own window: there may be no viewer for a help file on the user's system.
void Win32Shell::OpenHelpIndex() { OpenHelpWindow(MainWindowHandle()); }

// Wide texts, so that the Russian wording shows whatever the ANSI code page is.
void Win32Shell::ShowAbout() {
  HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TAVO2));
  // No "#" in the name: Wine shows it as it stands instead of splitting off the title.
  ::ShellAboutW(MainWindowHandle(), Widen("TAVO2 2.96 UMO").c_str(),
                Widen("Текстовый редактор: ANSI (1251), OEM (866), KOI8-R").c_str(), icon);
}

void Win32Shell::CloseMainWindow() {
  if (HWND window = MainWindowHandle()) ::SendMessageA(window, WM_CLOSE, 0, 0);
}

void Win32Shell::PostCloseMainWindow() {
  if (HWND window = MainWindowHandle()) ::PostMessageA(window, WM_CLOSE, 0, 0);
}

// ---- Document files ---------------------------------------------------------------------------

namespace {

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Clean-up calls keep the error of the failure that led to them.
class LastErrorKept {
 public:
  LastErrorKept() : code_(::GetLastError()) {}
  ~LastErrorKept() { ::SetLastError(code_); }

 private:
  DWORD code_;
};

}  // namespace

bool Win32Shell::FindFileEntry(std::string_view path, FileEntry* entry) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(Wide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  entry->Attributes = found.dwFileAttributes;
  entry->StoredName = Utf8(found.cFileName);
  entry->Size = int64_t((uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
  entry->LastWrite = (uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
  return true;
}

FileHandle Win32Shell::OpenFileForReading(std::string_view path) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

int64_t Win32Shell::FileSizeOf(FileHandle file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(AsHandle(file), &size) ? int64_t(size.QuadPart) : -1;
}

int32_t Win32Shell::ReadFromFile(FileHandle file, char* buffer, int32_t count) {
  DWORD got = 0;
  if (!::ReadFile(AsHandle(file), buffer, DWORD(count), &got, nullptr)) return -1;
  return int32_t(got);
}

namespace {

// A new file of a short name of our own (~tvXXXX.tmp) in the folder (ending with a backslash),
// rather than one from GetTempFileName, which refuses folders longer than 246 characters.
FileHandle CreateFileIn(const std::string& folder, std::string* created) {
  DWORD seed = ::GetTickCount() ^ (::GetCurrentProcessId() << 16);
  for (DWORD attempt = 0; attempt < 256; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "~tv%04lx.tmp", static_cast<unsigned long>((seed + attempt) & 0xFFFF));
    std::string candidate = folder + name;
    // Shared for reading, so that its rights can be looked at while it is open.
    HANDLE file = ::CreateFileW(Wide(candidate).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      *created = candidate;
      return reinterpret_cast<FileHandle>(file);
    }
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return 0;
  }
  return 0;
}

}  // namespace

FileHandle Win32Shell::CreateFileBeside(std::string_view path, std::string* created) {
  size_t slash = path.find_last_of("\\/");
  return CreateFileIn(slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1)), created);
}

FileHandle Win32Shell::CreateTemporaryFile(std::string* created) {
  wchar_t folder[MAX_PATH + 2] = {};
  DWORD n = ::GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH + 1) return 0;
  return CreateFileIn(Utf8(std::wstring_view(folder, n)), created);
}

FileHandle Win32Shell::OpenFileForWriting(std::string_view path) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

bool Win32Shell::CutFileHere(FileHandle file) { return ::SetEndOfFile(AsHandle(file)) != FALSE; }

namespace {

// "\\?\C:\x" and "C:\x" are one path; case does not count.
std::wstring ComparableFinalPath(std::wstring path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
    path = L"\\" + path.substr(7);
  else if (path.rfind(L"\\\\?\\", 0) == 0)
    path = path.substr(4);
  if (!path.empty()) ::CharLowerBuffW(path.data(), DWORD(path.size()));
  return path;
}

}  // namespace

bool Win32Shell::DescribeFile(std::string_view path, FileIdentity* identity) {
  std::wstring name = Wide(path);
  HANDLE file = ::CreateFileW(name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  *identity = FileIdentity{};
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(file, &information)) {
    identity->LinkCount = information.nNumberOfLinks;
    identity->Linked = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }
  // Wine shows a Unix symbolic link as an ordinary file, but the final path is the target's.
  std::wstring full(32768, L'\0'), final(32768, L'\0');
  DWORD fullLength = ::GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
  DWORD finalLength = ::GetFinalPathNameByHandleW(file, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
  if (fullLength > 0 && fullLength < full.size() && finalLength > 0 && finalLength < final.size()) {
    full.resize(fullLength);
    final.resize(finalLength);
    if (ComparableFinalPath(full) != ComparableFinalPath(final)) identity->Linked = true;
  }
  // Owner, group and access list as text; equal texts are equal rights.
  PSECURITY_DESCRIPTOR security = nullptr;
  const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  if (::GetSecurityInfo(file, SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr, nullptr, &security) == ERROR_SUCCESS &&
      security) {
    LPWSTR text = nullptr;
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(security, SDDL_REVISION_1, parts, &text, nullptr) &&
        text) {
      identity->AccessRights = Utf8(text);
      ::LocalFree(text);
    }
    ::LocalFree(security);
  }
  ::CloseHandle(file);
  return true;
}

bool Win32Shell::WriteToFile(FileHandle file, const char* bytes, int32_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!::WriteFile(AsHandle(file), bytes, DWORD(count), &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes += written;
    count -= int32_t(written);
  }
  return true;
}

bool Win32Shell::FlushFile(FileHandle file) { return ::FlushFileBuffers(AsHandle(file)) != FALSE; }

void Win32Shell::CloseFile(FileHandle file) {
  LastErrorKept kept;
  ::CloseHandle(AsHandle(file));
}

bool Win32Shell::RemoveFile(std::string_view path) {
  LastErrorKept kept;
  return ::DeleteFileW(Wide(path).c_str()) != FALSE;
}

bool Win32Shell::RenameFile(std::string_view from, std::string_view to) {
  return ::MoveFileW(Wide(from).c_str(), Wide(to).c_str()) != FALSE;
}

bool Win32Shell::ReplaceFileWith(std::string_view source, std::string_view target) {
  return ::MoveFileExW(Wide(source).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         FALSE;
}

bool Win32Shell::SetFileAttributesOf(std::string_view path, uint32_t attributes) {
  return ::SetFileAttributesW(Wide(path).c_str(), attributes) != FALSE;
}

std::string Win32Shell::ShortPathOf(std::string_view path) {
  wchar_t buffer[MAX_PATH + 1];
  DWORD n = ::GetShortPathNameW(Wide(path).c_str(), buffer, MAX_PATH + 1);
  return n > 0 && n < MAX_PATH + 1 ? Utf8(std::wstring_view(buffer, n)) : std::string();
}

bool Win32Shell::IsFixedDrive(std::string_view root) {
  return ::GetDriveTypeW(Wide(root).c_str()) == DRIVE_FIXED;
}

bool Win32Shell::RunDocumentFileDialog(DocumentFileDialog& params) {
  return ShowDocumentFileDialog(Editor.MainWindow, params);
}

void Win32Shell::PaintMainWindow() {
  HWND main = MainWindowHandle();
  if (!main) return;
  ::RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Wine hands what was painted to the X server only while the thread looks at its queue; a
  // look that takes nothing out puts it on screen before the work begins.
  MSG none;
  ::PeekMessageA(&none, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE | PM_NOYIELD);
}

std::string Win32Shell::MainWindowCaption() {
  HWND window = MainWindowHandle();
  if (!window) return {};
  std::wstring text(size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
  return Utf8(text);
}

void Win32Shell::SetMainWindowCaption(std::string_view text) {
  if (HWND window = MainWindowHandle()) ::SetWindowTextW(window, Wide(text).c_str());
}

void Win32Shell::RefreshRecentFileItems() { RefreshRecentFileMenuItems(); }
