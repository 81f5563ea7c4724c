// File names and the console on Windows. The arguments are read from the wide command line
// and held as UTF-8, so that a name in any script («αβγ.txt», «Отчёт — май.txt») comes through
// whole, where the narrow arguments would hold only what the ANSI code page has; every name
// goes back to the system through the wide-character calls. Messages and names shown on a
// console are written there in their letters; redirected, they are UTF-8.
#include <windows.h>
#include <shellapi.h>

#include <io.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/wide_names_win32.h"

std::wstring WideName(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8Name(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

void TakeCommandLine(int* argc, char*** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return;  // the narrow arguments are still there
  // Held for the whole run: the commands keep pointers into them.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  for (int i = 0; i < count; ++i) texts.push_back(Utf8Name(wide[i]));
  ::LocalFree(wide);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argc = count;
  *argv = pointers.data();
}

FILE* OpenCliFile(const char* path, const char* mode) {
  return ::_wfopen(WideName(path).c_str(), WideName(mode).c_str());
}

int StatCliPath(const char* path, struct stat* status) {
  struct _stat64 wide;
  if (::_wstat64(WideName(path).c_str(), &wide) != 0) return -1;
  *status = {};
  status->st_dev = wide.st_dev;
  status->st_ino = wide.st_ino;
  status->st_mode = wide.st_mode;
  status->st_nlink = wide.st_nlink;
  status->st_size = decltype(status->st_size)(wide.st_size);
  status->st_mtime = decltype(status->st_mtime)(wide.st_mtime);
  return 0;
}

bool WriteConsoleText(FILE* stream, const std::string& text) {
  HANDLE console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) return false;
  std::wstring wide = WideName(text);
  DWORD written = 0;
  return ::WriteConsoleW(console, wide.data(), DWORD(wide.size()), &written, nullptr) != 0;
}
