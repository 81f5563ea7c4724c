// Win32Shell's services for find and replace, the byte editor, run block, the association, the
// character map and the date: the dialogs, profile files, single bytes of files, processes and
// the locale's formats.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>

#include "app/win32/status_bar_win32.h"
#include "app/win32/win32_shell.h"
#include "editor/search/find.h"
#include "editor/state/state.h"
#include "editor/tools/byte_edit.h"
#include "editor/tools/char_map.h"
#include "platform/win32/wide_text.h"

namespace {

HWND MainWindowHandle() { return static_cast<HWND>(Editor.MainWindow); }

// An existing file for single-byte access; others may keep it open for reading and writing.
HANDLE OpenExisting(std::string_view path, DWORD access) {
  return ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SeekTo(HANDLE file, uint32_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = offset;
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != FALSE;
}

// Closing keeps the error of the call before it.
void CloseKeepingError(HANDLE file) {
  DWORD error = ::GetLastError();
  ::CloseHandle(file);
  ::SetLastError(error);
}

}  // namespace

int Win32Shell::RunFindDialog(FindDialogParams& params) { return RunFindDialogBox(Editor.MainWindow, params); }

int Win32Shell::AskReplaceQuestion() { return RunReplaceQuestionBox(Editor.MainWindow); }

std::string Win32Shell::ReadWindowsProfileString(std::string_view file, std::string_view section, std::string_view key,
                                                 size_t maxChars) {
  char folder[MAX_PATH + 1] = {};
  UINT n = ::GetWindowsDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::string path = std::string(folder) + (folder[n - 1] == '\\' ? "" : "\\") + std::string(file);
  std::string text(maxChars + 1, '\0');
  DWORD got = ::GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), "", text.data(),
                                         DWORD(text.size()), path.c_str());
  text.resize(got);
  return text;
}

bool Win32Shell::ChooseByteEditFile(std::string* path) {
  wchar_t name[ByteEditPathMaxChars + 1] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = MainWindowHandle();
  dialog.lpstrFilter = L"EXE Files (*.exe)\0*.exe\0All Files (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = ByteEditPathMaxChars + 1;
  dialog.lpstrDefExt = L"exe";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return false;
  *path = Utf8(name);
  return true;
}

// maxChars counts characters, as the caption shows them.
std::string Win32Shell::FileTitleOf(std::string_view path, size_t maxChars) {
  std::wstring title(maxChars + 1, L'\0');
  if (::GetFileTitleW(Wide(path).c_str(), title.data(), WORD(title.size())) != 0) {
    size_t slash = path.find_last_of("\\/:");
    std::wstring name = Wide(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
    return Utf8(name.substr(0, maxChars));
  }
  title.resize(title.find(L'\0'));
  return Utf8(title);
}

void Win32Shell::RunByteEditDialog(std::string_view, std::string_view caption) {
  RunByteEditDialogBox(Editor.MainWindow, caption);
}

bool Win32Shell::ReadFileByte(std::string_view path, uint32_t offset, bool forWriting, FileByte* found) {
  HANDLE file = OpenExisting(path, forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  found->Size = ::GetFileSizeEx(file, &size) ? int64_t(size.QuadPart) : -1;
  found->Byte = -1;
  unsigned char byte = 0;
  DWORD got = 0;
  if (found->Size > int64_t(offset) && SeekTo(file, offset) && ::ReadFile(file, &byte, 1, &got, nullptr) && got == 1)
    found->Byte = byte;
  CloseKeepingError(file);
  return true;
}

bool Win32Shell::WriteFileByte(std::string_view path, uint32_t offset, uint8_t byte) {
  HANDLE file = OpenExisting(path, GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = SeekTo(file, offset) && ::WriteFile(file, &byte, 1, &written, nullptr) && written == 1;
  CloseKeepingError(file);
  return ok;
}

bool Win32Shell::WriteNewFile(std::string_view path, std::string_view bytes) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1 << 20)), written = 0;
    ok = ::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  CloseKeepingError(file);
  return ok;
}

int Win32Shell::ShowMessageOver(void* owner, std::string_view text, std::string_view caption, uint32_t style) {
  return ::MessageBoxA(static_cast<HWND>(owner), std::string(text).c_str(), std::string(caption).c_str(), style);
}

// UTF-8: the values asked for are paths (the command processor).
std::string Win32Shell::EnvironmentVariable(std::string_view name) {
  std::wstring key = Wide(name);
  DWORD n = ::GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  n = ::GetEnvironmentVariableW(key.c_str(), value.data(), n);
  value.resize(n < value.size() ? n : 0);
  return Utf8(value);
}

bool Win32Shell::StartProcess(std::string_view commandLine, std::string_view folder, int showMode, int32_t timeLimit,
                              uintptr_t* handle) {
  std::wstring line = Wide(commandLine);  // CreateProcessW may write into its command line
  std::wstring directory = Wide(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = WORD(showMode);
  PROCESS_INFORMATION process{};
  DWORD flags = CREATE_NEW_CONSOLE | (showMode == 0 ? CREATE_NO_WINDOW : 0);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process))
    return false;
  ::CloseHandle(process.hThread);
  bool ended = ::WaitForSingleObject(process.hProcess, timeLimit < 0 ? INFINITE : DWORD(timeLimit)) == WAIT_OBJECT_0;
  if (ended || !handle)
    ::CloseHandle(process.hProcess);
  else
    *handle = reinterpret_cast<uintptr_t>(process.hProcess);
  // The program's console window took the activation; the editor takes it back, so that the
  // keys reach the text again.
  if (HWND main = MainWindowHandle()) ::SetForegroundWindow(main);
  return ended;
}

void Win32Shell::OpenWithAssociation(std::string_view path, std::string_view folder) {
  std::wstring file = Wide(path), directory = Wide(folder);
  ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, directory.empty() ? nullptr : directory.c_str(),
                  SW_SHOWNORMAL);
}

void Win32Shell::RunCharacterMap() { RunCharacterMapBox(Editor.MainWindow); }

namespace {
bool Waiting = false;
HCURSOR CursorBefore = nullptr;
}  // namespace

void Win32Shell::ShowWaitCursor(bool on) {
  // No message is handled while the work runs, so the cursor set here stays until the next
  // WM_SETCURSOR puts the class cursor back; ShowProgress sets it again in case one came.
  Waiting = on;
  if (on)
    CursorBefore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  else
    ::SetCursor(CursorBefore ? CursorBefore : ::LoadCursorA(nullptr, IDC_ARROW));
}

bool Win32Shell::EscapePressed() {
  // The key presses typed meanwhile are taken out of the queue: Esc stops the calculation, and
  // the others would only land in the text after it (or close the window, for a late Esc).
  MSG msg;
  bool escape = false;
  while (::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    if (msg.wParam == VK_ESCAPE) escape = true;
  return escape;
}

void Win32Shell::ShowProgress(uint64_t done, uint64_t total) {
  ShowStatusProgress(done, total);
  if (Waiting && total != 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

uint64_t Win32Shell::SteadyMilliseconds() { return ::GetTickCount64(); }

void Win32Shell::FormatLocalDateTime(std::string* date, std::string* time) {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  char text[33];
  int n = ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, text, int(sizeof text));
  *date = n > 0 ? std::string(text, size_t(n - 1)) : std::string();
  n = ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, text, int(sizeof text));
  *time = n > 0 ? std::string(text, size_t(n - 1)) : std::string();
}
