// tavo2-driver: looks at the running editor from outside, as a user would, and tells the
// end-to-end scripts what it sees. Every verb finds the main window afresh by its class.
//
//   tavo2-driver VERB [ARGS] [VERB [ARGS] ...]
//
// Verbs run in order; the first failure ends the run with exit code 1 and a message on
// standard error. Texts are printed as UTF-8, one item a line.
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "peek_protocol.h"

namespace {

const char* const MainClass = "TAVO2";

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return {};
  int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring WideFromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), size);
  return out;
}

// The ANSI calls answer in the process's ANSI code page (1251 under the Russian locale).
std::string Utf8FromAnsi(const std::string& ansi) {
  if (ansi.empty()) return {};
  int size = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), size);
  return Utf8FromWide(wide);
}

// Line breaks inside a printed text would break the one-item-a-line output: they are shown
// as the two characters \r and \n, and a backslash as \\.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

// The long work's progress bar over the status bar: "none" (never made, or no status bar),
// "hidden", or "shown" and its percent. Read from the windows' styles and texts only, which
// asks nothing of the editor's thread while it is busy with the work.
std::string ProgressShown(HWND main) {
  HWND bar = ::FindWindowExA(main, nullptr, "msctls_statusbar32", nullptr);
  HWND progress = bar ? ::FindWindowExA(bar, nullptr, "msctls_progress32", nullptr) : nullptr;
  if (!progress) return "none";
  if (!(::GetWindowLongA(progress, GWL_STYLE) & WS_VISIBLE)) return "hidden";
  char percent[16] = {};
  ::GetWindowTextA(progress, percent, sizeof percent);
  return std::string("shown ") + percent;
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

[[noreturn]] void Fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "tavo2-driver: %s\n", message.c_str());
  std::exit(1);
}

HWND FindMain() { return ::FindWindowA(MainClass, nullptr); }

HWND RequireMain() {
  HWND main = FindMain();
  if (!main) Fail("no window of class TAVO2");
  return main;
}

HWND FindEditChild(HWND main) {
  HWND edit = ::FindWindowExA(main, nullptr, "RICHEDIT", nullptr);
  if (!edit) Fail("the main window has no child of class RICHEDIT");
  return edit;
}

std::string WindowTextUtf8(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  std::wstring text(length + 1, L'\0');
  int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? got : 0);
  return Utf8FromWide(text);
}

std::string ClassName(HWND window) {
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

long ParseNumber(const char* text, const char* what) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 0);
  if (!text[0] || *end) Fail(std::string("not a number for ") + what + ": " + text);
  return value;
}

// Waiting is bounded: a window that never comes (or never goes) is a failure, not a hang.
void WaitFor(bool wantWindow, long milliseconds) {
  DWORD start = ::GetTickCount();
  for (;;) {
    HWND main = FindMain();
    bool present = main && ::IsWindowVisible(main);
    if (present == wantWindow) return;
    if (long(::GetTickCount() - start) > milliseconds)
      Fail(wantWindow ? "no visible window of class TAVO2 appeared" : "the window of class TAVO2 did not go away");
    ::Sleep(50);
  }
}

// The driver's own message-only window receives the hook's answer.
std::string PeekAnswer;
bool PeekAnswered = false;

LRESULT CALLBACK PeekReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == PeekAnswerTag) {
      PeekAnswer.assign(static_cast<const char*>(data->lpData), data->cbData);
      PeekAnswered = true;
      return TRUE;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

std::string PeekDllPath() {
  char path[MAX_PATH] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, length);
  size_t slash = dir.find_last_of("\\/");
  dir.resize(slash == std::string::npos ? 0 : slash + 1);
  return dir + PeekDllName;
}

// The hook of tavo2-peek.dll (next to this program) on the editor's thread.
HHOOK InstallPeekHook(HWND main) {
  std::string dllPath = PeekDllPath();
  HMODULE dll = ::LoadLibraryA(dllPath.c_str());
  if (!dll) Fail("cannot load " + dllPath);
  // The 32-bit build exports the decorated stdcall name.
  FARPROC found = ::GetProcAddress(dll, "PeekHook@12");
  if (!found) found = ::GetProcAddress(dll, "PeekHook");
  auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(found));
  if (!hook) Fail(dllPath + " has no PeekHook");
  HHOOK installed = ::SetWindowsHookExA(WH_CALLWNDPROC, hook, dll, ::GetWindowThreadProcessId(main, nullptr));
  if (!installed) Fail("cannot hook the editor's thread");
  return installed;
}

// Menus cannot be read from another process under this platform, so the question is asked
// inside the editor's process by the hook. The answer window's text carries what a request
// needs beyond its number (the names of a drop).
std::string Peek(HWND main, PeekRequestKind kind, int position, const std::string& detail = {}) {
  // A wide window, so that the names of a drop keep every character (the detail is UTF-8).
  WNDCLASSW receiverClass{};
  receiverClass.lpfnWndProc = PeekReceiverProc;
  receiverClass.hInstance = ::GetModuleHandleW(nullptr);
  receiverClass.lpszClassName = L"TAVO2DriverReceiver";
  ::RegisterClassW(&receiverClass);
  HWND receiver = ::CreateWindowExW(0, receiverClass.lpszClassName, WideFromUtf8(detail).c_str(), 0, 0, 0, 0, 0,
                                    HWND_MESSAGE, nullptr, receiverClass.hInstance, nullptr);
  if (!receiver) Fail("cannot create the answer window");

  HHOOK installed = InstallPeekHook(main);
  PeekAnswered = false;
  DWORD_PTR result = 0;
  // While this call waits, the hook's WM_COPYDATA is delivered to the receiver.
  LRESULT sent = ::SendMessageTimeoutA(main, ::RegisterWindowMessageA(PeekMessageName), WPARAM(receiver),
                                       PeekRequest(kind, position), SMTO_NORMAL, 10000, &result);
  ::UnhookWindowsHookEx(installed);
  ::DestroyWindow(receiver);
  if (!sent) Fail("the editor did not take the menu request (busy or hung)");
  if (!PeekAnswered) Fail("the editor's process did not answer the menu request");
  return PeekAnswer;
}

// A drop of files on the text control, made by the hook in the editor's process: a drop record
// lives in the memory of the process that receives it.
void DropFiles(HWND main, const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += (lines.empty() ? "" : std::string(1, PeekDropSeparator)) + name;
  if (Peek(main, PeekDrop, 0, lines) != "posted") Fail("the drop could not be made");
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

std::string FromHex(const char* hex) {
  std::string bytes;
  size_t length = std::strlen(hex);
  if (length % 2) Fail(std::string("odd number of hexadecimal digits: ") + hex);
  for (size_t i = 0; i < length; i += 2) {
    char two[3] = {hex[i], hex[i + 1], 0};
    char* end = nullptr;
    long value = std::strtol(two, &end, 16);
    if (*end) Fail(std::string("not hexadecimal: ") + hex);
    bytes += char(value);
  }
  return bytes;
}

// The text as characters (what the user sees), written in a code page: the document's bytes
// when it is the code page of the document's mode. The characters are read in the editor's
// process, where no code page stands between them and the driver.
void PrintTextInCodePage(HWND main, UINT codePage) {
  std::string utf16 = Peek(main, PeekUnicodeText, 0);
  if (utf16 == std::string(1, PeekNoMenu)) Fail("the main window has no text control");
  std::wstring text(utf16.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), utf16.data(), text.size() * sizeof(wchar_t));
  std::string bytes;
  if (!text.empty()) {
    int size = ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) Fail("the text cannot be written in code page " + std::to_string(codePage));
    bytes.assign(size_t(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
  }
  PrintLine(Hex(bytes));
}

void PrintClipboard(UINT format) {
  if (!::OpenClipboard(nullptr)) Fail("the clipboard cannot be opened");
  HANDLE data = ::GetClipboardData(format);
  std::string bytes;
  const char* text = data ? static_cast<const char*>(::GlobalLock(data)) : nullptr;
  if (text) {
    bytes.assign(text, ::strnlen(text, ::GlobalSize(data)));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  if (!text) Fail("the clipboard holds no data of format " + std::to_string(format));
  PrintLine(Hex(bytes));
}

// An empty bytes with format 0 only empties the clipboard.
void PutClipboard(UINT format, const std::string& bytes) {
  if (!::OpenClipboard(nullptr)) Fail("the clipboard cannot be opened");
  ::EmptyClipboard();
  if (format) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    char* data = block ? static_cast<char*>(::GlobalLock(block)) : nullptr;
    if (!data) {
      ::CloseClipboard();
      Fail("no memory for the clipboard's text");
    }
    std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = 0;
    ::GlobalUnlock(block);
    if (!::SetClipboardData(format, block)) {
      ::CloseClipboard();
      Fail("the clipboard did not take the text");
    }
  }
  ::CloseClipboard();
}

BOOL CALLBACK PrintChild(HWND child, LPARAM main) {
  if (::GetParent(child) != reinterpret_cast<HWND>(main)) return TRUE;
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, reinterpret_cast<HWND>(main), reinterpret_cast<POINT*>(&r), 2);
  PrintLine(ClassName(child) + "\t" + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
            std::to_string(r.right) + " " + std::to_string(r.bottom));
  return TRUE;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

void PrintMenus(HWND main) {
  std::string answer = Peek(main, PeekMenuBar, 0);
  if (answer == std::string(1, PeekNoMenu)) Fail("the main window has no menu bar");
  for (const std::string& line : Lines(answer)) PrintLine(Utf8FromAnsi(line));
}

// One line per item of the popup at the position: command number (or "popup", "separator"),
// a tab, then the text (tabs and breaks inside it escaped).
void PrintMenuItems(HWND main, long position) {
  std::string answer = Peek(main, PeekPopup, int(position));
  if (answer == std::string(1, PeekNoMenu)) Fail("no popup at position " + std::to_string(position));
  for (const std::string& line : Lines(answer)) {
    size_t tab = line.find('\t');
    PrintLine(line.substr(0, tab) + "\t" + Escaped(Utf8FromAnsi(line.substr(tab + 1))));
  }
}

// What the control holds as characters (its Unicode reading of the document), as UTF-8.
void PrintText(HWND edit) {
  LRESULT length = ::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(size_t(length) + 1, L'\0');
  LRESULT got = ::SendMessageW(edit, WM_GETTEXT, WPARAM(length + 1), LPARAM(text.data()));
  text.resize(got > 0 ? size_t(got) : 0);
  PrintLine(Escaped(Utf8FromWide(text)));
}

// The document's bytes as the ANSI interface gives them, in hexadecimal.
void PrintTextBytes(HWND edit) {
  LRESULT length = ::SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
  std::string text(size_t(length) + 1, '\0');
  LRESULT got = ::SendMessageA(edit, WM_GETTEXT, WPARAM(length + 1), LPARAM(text.data()));
  text.resize(got > 0 ? size_t(got) : 0);
  std::string hex;
  char two[3];
  for (unsigned char c : text) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  PrintLine(hex);
}

struct OtherWindowSearch {
  HWND Main;
  DWORD Process;  // 0: any process but the driver's own
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectOtherWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<OtherWindowSearch*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  bool ofEditor = search->Process ? process == search->Process : process != ::GetCurrentProcessId();
  if (window != search->Main && ofEditor && ::IsWindowVisible(window)) search->Found.push_back(window);
  return TRUE;
}

// Visible top-level windows of the editor's process other than the main window (message
// boxes, dialogs): class, a tab, caption. Before the main window exists (a message box shown
// early in start-up), those of every other process of the prefix.
void PrintOtherWindows(HWND main) {
  OtherWindowSearch search{main, 0, {}};
  if (main) ::GetWindowThreadProcessId(main, &search.Process);
  ::EnumWindows(CollectOtherWindow, LPARAM(&search));
  for (HWND window : search.Found) PrintLine(ClassName(window) + "\t" + WindowTextUtf8(window));
}

const char* ShowState(HWND main) {
  if (::IsIconic(main)) return "minimized";
  if (::IsZoomed(main)) return "maximized";
  return "normal";
}

BOOL CALLBACK NoteUnpainted(HWND window, LPARAM found) {
  if (::IsWindowVisible(window) && ::GetUpdateRect(window, nullptr, FALSE)) *reinterpret_cast<bool*>(found) = true;
  return TRUE;
}

// Waits until the main window and its children have nothing left to paint: a control may leave
// the laying out of its text to its first painting, which the user waits for as well. A paint
// under way has already emptied its region, so a sent message, handled only once the painting
// returns, ends each round.
void WaitPainted(HWND main, DWORD deadline) {
  for (;;) {
    bool unpainted = ::GetUpdateRect(main, nullptr, FALSE) != 0;
    ::EnumChildWindows(main, NoteUnpainted, LPARAM(&unpainted));
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result))
      Fail("the editor did not answer within 10 minutes");
    if (!unpainted) return;
    if (long(::GetTickCount() - deadline) > 0) Fail("the editor did not paint within 10 minutes");
    ::Sleep(1);
  }
}

// Sends a message and waits for its handling (and with `painted`, for the main window's
// painting after it); the milliseconds it took.
long long TimedSend(HWND window, UINT message, WPARAM wParam, bool painted) {
  // Taken first: the command may replace the text control it was sent to.
  HWND const main = ::GetAncestor(window, GA_ROOT);
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutA(window, message, wParam, 0, SMTO_NORMAL, 600000, &result))
    Fail("the editor did not handle the message within 10 minutes");
  if (painted) WaitPainted(main, ::GetTickCount() + 600000);
  ::QueryPerformanceCounter(&end);
  return (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
}

// The editor's open dialog or message box: a visible top-level window of class #32770 of its
// process, owned by the main window. Waits for it at most the given time.
HWND FindEditorDialog(HWND main, long milliseconds) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(main, &process);
  DWORD start = ::GetTickCount();
  for (;;) {
    OtherWindowSearch search{main, process, {}};
    ::EnumWindows(CollectOtherWindow, LPARAM(&search));
    for (HWND window : search.Found)
      if (ClassName(window) == "#32770") return window;
    if (long(::GetTickCount() - start) > milliseconds) Fail("no dialog or message box of the editor is open");
    ::Sleep(50);
  }
}

std::string DialogItemTextUtf8(HWND dialog, int id) {
  HWND item = ::GetDlgItem(dialog, id);
  return item ? WindowTextUtf8(item) : std::string();
}

// Clicks a button of the dialog as the mouse would. Posted, so that a box the click opens does
// not hold the driver.
void PressButton(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  if (!button) Fail("the dialog has no button " + std::to_string(id));
  if (!::PostMessageA(button, BM_CLICK, 0, 0)) Fail("the click could not be posted");
}

// The common file dialog: the type (1-based, 0 keeps it) is picked in its list as a user picks
// it, the name typed into its name field, then OK.
void AnswerFileDialog(HWND dialog, const std::string& name, long type) {
  const int typeList = 0x470, nameField = 0x480, nameCombo = 0x47C;
  if (type > 0) {
    HWND list = ::GetDlgItem(dialog, typeList);
    if (!list) Fail("the dialog has no list of file types");
    ::SendMessageA(list, CB_SETCURSEL, WPARAM(type - 1), 0);
    // A choice in the list ends as these two notifications; the dialog acts on the first.
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(typeList, CBN_SELENDOK), LPARAM(list));
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(typeList, CBN_SELCHANGE), LPARAM(list));
  }
  HWND field = ::GetDlgItem(dialog, nameField);
  if (!field) field = ::GetDlgItem(dialog, nameCombo);
  if (!field) Fail("the dialog has no file name field");
  // Wide: the name may hold characters the ANSI code page lacks.
  ::SendMessageW(field, WM_SETTEXT, 0, LPARAM(WideFromUtf8(name).c_str()));
  PressButton(dialog, IDOK);
}

// A message answered within the time, or false when it was not. Under Wine a send to a thread
// that is busy and never looks at its messages was seen not to give up at its time-out: ask this
// of an editor that is not in the middle of long work.
bool AskBriefly(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD milliseconds, DWORD_PTR* result) {
  return ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, result) != 0;
}

// The wall clock in milliseconds since 1970, which the Linux side reads as `date +%s%3N`.
long long EpochMs() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  return (long long)(ticks.QuadPart / 10000) - 11644473600000LL;
}

// The text control's length as last answered, asked again and again by a thread of its own: a
// busy editor's thread answers only when it is free, and under Wine a send to it does not give
// up at its time-out, so the asking must not hold the watch.
struct LengthAsker {
  HWND Main = nullptr;
  volatile LONG Length = -1;
  volatile LONG AnsweredAtTick = 0;
};

DWORD WINAPI AskLengthAgainAndAgain(LPVOID data) {
  auto* asker = static_cast<LengthAsker*>(data);
  for (;;) {
    // Found afresh each time: a load may put a new control in the old one's place.
    HWND edit = ::FindWindowExA(asker->Main, nullptr, "RICHEDIT", nullptr);
    LRESULT length = edit ? ::SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) : -1;
    ::InterlockedExchange(&asker->AnsweredAtTick, LONG(::GetTickCount()));
    ::InterlockedExchange(&asker->Length, LONG(length));
    ::Sleep(20);
  }
}

// Watches an editor being started: prints "window T" once its main window is visible with a
// caption holding the name, then "loaded T" once its text control holds length characters,
// each T the wall clock in milliseconds. Fails when the time runs out first.
void WatchLoad(const std::string& name, long length, long milliseconds) {
  DWORD start = ::GetTickCount();
  bool windowSeen = false;
  LengthAsker asker;
  // The caller starts the editor only after this line, so that nothing is missed.
  PrintLine("watching " + std::to_string(EpochMs()));
  std::fflush(stdout);
  for (;;) {
    HWND main = FindMain();
    // The caption as the system keeps it: GetWindowText would wait for the busy editor to answer.
    wchar_t caption[512] = {};
    if (main && !windowSeen && ::IsWindowVisible(main) && ::InternalGetWindowText(main, caption, 512) > 0 &&
        Utf8FromWide(caption).find(name) != std::string::npos) {
      PrintLine("window " + std::to_string(EpochMs()));
      std::fflush(stdout);
      windowSeen = true;
    }
    if (windowSeen && !asker.Main) {
      asker.Main = main;
      if (!::CreateThread(nullptr, 0, AskLengthAgainAndAgain, &asker, 0, nullptr))
        Fail("cannot start the thread that asks for the length");
    }
    if (asker.Length == length) {
      // The time of the answer, not of its reading here.
      const long long late = (long long)(::GetTickCount() - DWORD(asker.AnsweredAtTick));
      PrintLine("loaded " + std::to_string(EpochMs() - late));
      std::fflush(stdout);
      // The asking thread may be held in its send: the process ends without waiting for it.
      ::ExitProcess(0);
    }
    if (::GetTickCount() - start > DWORD(milliseconds)) {
      std::fflush(stdout);
      std::fprintf(stderr, "tavo2-driver: %s\n",
                   windowSeen ? "the text was not loaded in time" : "no window with the name in its caption in time");
      ::ExitProcess(1);
    }
    ::Sleep(10);
  }
}

void Usage() {
  std::fputs(
      "usage: tavo2-driver VERB [ARGS] ...\n"
      "  wait MS          wait until a visible window of class TAVO2 exists\n"
      "  gone MS          wait until no visible window of class TAVO2 exists\n"
      "  acp              the ANSI and OEM code pages of this process\n"
      "  caption          the main window's caption\n"
      "  menus            the menu bar's popup texts, one a line\n"
      "  items N          the items of popup N: command, tab, text\n"
      "  text             the text control's text (\\r, \\n, \\t, \\\\ escaped)\n"
      "  bytes            the text control's text as the ANSI interface gives it, in hex\n"
      "  select A B       EM_SETSEL(A, B) in the text control\n"
      "  sel              the text control's selection: start end\n"
      "  bytes-cp CP      the text's characters written in code page CP (866, 20866...), in hex\n"
      "  status N         the text of part N of the status bar\n"
      "  children         the main window's children: class, tab, rectangle in client coordinates\n"
      "  clip-get F       the clipboard's data of format F (1 text, 7 OEM text) in hex\n"
      "  clip-put F HEX   the clipboard holds these bytes as format F (format 0: emptied)\n"
      "  clip-file F PATH the clipboard holds the bytes of the file PATH as format F\n"
      "  drop N P1 .. PN  N files dropped on the text control, as the shell drops them\n"
      "  command N        post WM_COMMAND N to the main window\n"
      "  close            post WM_CLOSE to the main window\n"
      "  terminate        end the editor's process (exit code 1)\n"
      "  rect             the main window's rectangle: left top right bottom\n"
      "  state            normal, maximized or minimized\n"
      "  xid              the X window of the main window, in decimal\n"
      "  others           visible top-level windows of the editor's process besides the main one\n"
      "                   (of every other process while there is no main window)\n"
      "  box              the caption and the text of the editor's open message box\n"
      "  press ID         click button ID (1 OK, 2 Cancel, 6 Yes, 7 No) of its open dialog or box\n"
      "  file-dialog NAME TYPE  answer its open file dialog: type TYPE (1-9, 0 as it is), NAME, OK\n"
      "  timed N          send WM_COMMAND N and wait for its handling; prints the milliseconds\n"
      "  timed-char C     send WM_CHAR C to the text control the same way\n"
      "  timed-painted N, timed-char-painted C  the same, until the main window is painted after it\n"
      "  hold FILE MS     keep FILE open with no sharing for MS milliseconds, as another program may\n"
      "  item ID          the text of control ID of the editor's open dialog (escaped as text is)\n"
      "  checked ID       1 when button ID of the open dialog is checked, else 0\n"
      "  enabled ID       1 when control ID of the open dialog is enabled, else 0\n"
      "  item-select ID A B  EM_SETSEL(A, B) in control ID of the open dialog\n"
      "  item-set ID TEXT WM_SETTEXT of control ID of the open dialog\n"
      "  item-rect ID     the screen rectangle of control ID of the open dialog: left top right bottom\n"
      "  combo-items ID   the list of combo box ID of the open dialog, one item a line\n"
      "  dialog-xid       the X window of the editor's open dialog, in decimal\n"
      "  toolbar          the toolbar's buttons: command (0 separator), tab, state, tab, screen rectangle\n"
      "  control-rect ID  the screen rectangle of control ID of the open dialog: left top right bottom\n"
      "  list ID          list box ID of the open dialog: count, top index, item height, selection\n"
      "  tooltip          the text of the editor's shown tooltip (empty when none is shown)\n"
      "  progress         the progress bar over the status bar: none, hidden, or shown and its percent\n"
      "  length           the text control's length (WM_GETTEXTLENGTH); \"busy\" when it does not answer in time\n"
      "  modified         1 when the text control's modified flag is set, else 0\n"
      "  watch-load NAME LENGTH MS  wall-clock times (ms): \"watching\" at once, \"window\" when the main\n"
      "                   window is visible with NAME in its caption, \"loaded\" when its text control\n"
      "                   holds LENGTH characters\n",
      stderr);
}

}  // namespace

int main(int, char**) {
  // Plain \n line ends: the scripts that read the output run on the Linux side.
  _setmode(_fileno(stdout), _O_BINARY);
  // The arguments in UTF-8 from the wide command line: the ANSI one spells a file name outside
  // the ANSI code page with "?".
  int argc = 0;
  LPWSTR* wideArgs = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> utf8Args;
  for (int k = 0; k < argc; ++k) utf8Args.push_back(Utf8FromWide(wideArgs[k]));
  std::vector<char*> argvStorage;
  for (std::string& arg : utf8Args) argvStorage.push_back(arg.data());
  argvStorage.push_back(nullptr);
  char** argv = argvStorage.data();
  if (argc < 2) {
    Usage();
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::string verb = argv[i];
    auto argument = [&](const char* what) -> const char* {
      if (i + 1 >= argc) Fail(verb + " needs " + what);
      return argv[++i];
    };
    if (verb == "wait") {
      WaitFor(true, ParseNumber(argument("a time in milliseconds"), "wait"));
    } else if (verb == "gone") {
      WaitFor(false, ParseNumber(argument("a time in milliseconds"), "gone"));
    } else if (verb == "acp") {
      PrintLine(std::to_string(::GetACP()) + " " + std::to_string(::GetOEMCP()));
    } else if (verb == "caption") {
      PrintLine(WindowTextUtf8(RequireMain()));
    } else if (verb == "menus") {
      PrintMenus(RequireMain());
    } else if (verb == "items") {
      long position = ParseNumber(argument("a popup position"), "items");
      PrintMenuItems(RequireMain(), position);
    } else if (verb == "text") {
      PrintText(FindEditChild(RequireMain()));
    } else if (verb == "bytes") {
      PrintTextBytes(FindEditChild(RequireMain()));
    } else if (verb == "select") {
      long start = ParseNumber(argument("a start"), "select");
      long end = ParseNumber(argument("an end"), "select");
      ::SendMessageA(FindEditChild(RequireMain()), EM_SETSEL, WPARAM(start), LPARAM(end));
    } else if (verb == "open-menu") {
      PrintLine(Peek(RequireMain(), PeekOpenPopup, 0));
    } else if (verb == "syscolor") {
      // A system colour as the pictures show it: RRGGBB.
      COLORREF color = ::GetSysColor(int(ParseNumber(argument("a colour index"), "syscolor")));
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
      PrintLine(hex);
    } else if (verb == "charformat") {
      std::string answer = Peek(RequireMain(), PeekCharFormat, 0);
      if (answer == std::string(1, PeekNoMenu)) Fail("the main window has no text control");
      PrintLine(Utf8FromAnsi(answer));
    } else if (verb == "combo-select") {
      // As a choice in the list: the entry, then the notification the dialog gets from it.
      long id = ParseNumber(argument("a control id"), "combo-select");
      long index = ParseNumber(argument("an entry"), "combo-select");
      HWND dialog = FindEditorDialog(RequireMain(), 5000);
      HWND combo = ::GetDlgItem(dialog, int(id));
      if (!combo) Fail("the dialog has no control " + std::to_string(id));
      ::SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    } else if (verb == "sel") {
      std::string answer = Peek(RequireMain(), PeekSelection, 0);
      if (answer == std::string(1, PeekNoMenu)) Fail("the main window has no text control");
      PrintLine(answer);
    } else if (verb == "bytes-cp") {
      long codePage = ParseNumber(argument("a code page"), "bytes-cp");
      PrintTextInCodePage(RequireMain(), UINT(codePage));
    } else if (verb == "status") {
      long part = ParseNumber(argument("a part number"), "status");
      std::string answer = Peek(RequireMain(), PeekStatusPart, int(part));
      if (answer == std::string(1, PeekNoMenu)) Fail("the main window has no status bar");
      PrintLine(answer);  // read in UTF-16 and handed over as UTF-8
    } else if (verb == "progress") {
      PrintLine(ProgressShown(RequireMain()));
    } else if (verb == "children") {
      HWND main = RequireMain();
      ::EnumChildWindows(main, PrintChild, reinterpret_cast<LPARAM>(main));
    } else if (verb == "clip-get") {
      PrintClipboard(UINT(ParseNumber(argument("a clipboard format"), "clip-get")));
    } else if (verb == "clip-put") {
      long format = ParseNumber(argument("a clipboard format"), "clip-put");
      PutClipboard(UINT(format), FromHex(argument("hexadecimal bytes")));
    } else if (verb == "clip-file") {
      long format = ParseNumber(argument("a clipboard format"), "clip-file");
      const char* path = argument("a file");
      std::string bytes;
      if (FILE* file = std::fopen(path, "rb")) {
        char chunk[65536];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
        std::fclose(file);
      } else {
        Fail(std::string("cannot read ") + path);
      }
      PutClipboard(UINT(format), bytes);
    } else if (verb == "drop") {
      long count = ParseNumber(argument("a number of files"), "drop");
      std::vector<std::string> names;
      for (long k = 0; k < count; ++k) names.push_back(argument("a file name"));
      DropFiles(RequireMain(), names);
    } else if (verb == "command") {
      long command = ParseNumber(argument("a command number"), "command");
      if (!::PostMessageA(RequireMain(), WM_COMMAND, WPARAM(command & 0xFFFF), 0)) Fail("WM_COMMAND not posted");
    } else if (verb == "terminate") {
      // Ends the editor's process from outside, for the clean-up after a failed test.
      DWORD process = 0;
      ::GetWindowThreadProcessId(RequireMain(), &process);
      HANDLE handle = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
      if (!handle || !::TerminateProcess(handle, 1)) Fail("cannot end the editor's process");
      ::WaitForSingleObject(handle, 10000);
      ::CloseHandle(handle);
    } else if (verb == "close") {
      if (!::PostMessageA(RequireMain(), WM_CLOSE, 0, 0)) Fail("WM_CLOSE not posted");
    } else if (verb == "rect") {
      RECT r;
      if (!::GetWindowRect(RequireMain(), &r)) Fail("no window rectangle");
      PrintLine(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                std::to_string(r.bottom));
    } else if (verb == "state") {
      PrintLine(ShowState(RequireMain()));
    } else if (verb == "xid") {
      // The X11 driver keeps the X window of every top-level window in this property.
      HANDLE x = ::GetPropA(RequireMain(), "__wine_x11_whole_window");
      if (!x) Fail("the main window has no X window");
      PrintLine(std::to_string(reinterpret_cast<uintptr_t>(x)));
    } else if (verb == "others") {
      PrintOtherWindows(FindMain());
    } else if (verb == "box") {
      HWND box = FindEditorDialog(RequireMain(), 5000);
      PrintLine(WindowTextUtf8(box));
      PrintLine(Escaped(DialogItemTextUtf8(box, 0xFFFF)));
    } else if (verb == "press") {
      long id = ParseNumber(argument("a button id"), "press");
      PressButton(FindEditorDialog(RequireMain(), 5000), int(id));
    } else if (verb == "file-dialog") {
      std::string name = argument("a file name");
      long type = ParseNumber(argument("a file type"), "file-dialog");
      AnswerFileDialog(FindEditorDialog(RequireMain(), 5000), name, type);
    } else if (verb == "item") {
      // Asked by message: the caption another process can read is not the text of an edit field
      // or a combo box.
      long id = ParseNumber(argument("a control id"), "item");
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!item) Fail("the dialog has no control " + std::to_string(id));
      LRESULT length = ::SendMessageW(item, WM_GETTEXTLENGTH, 0, 0);
      std::wstring text(size_t(length) + 1, L'\0');
      LRESULT got = ::SendMessageW(item, WM_GETTEXT, WPARAM(length + 1), LPARAM(text.data()));
      text.resize(got > 0 ? size_t(got) : 0);
      PrintLine(Escaped(Utf8FromWide(text)));
    } else if (verb == "item-set") {
      // As typed: the field's own change notification reaches the dialog.
      long id = ParseNumber(argument("a control id"), "item-set");
      std::string text = argument("a text");
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!item) Fail("the dialog has no control " + std::to_string(id));
      ::SendMessageA(item, WM_SETTEXT, 0, LPARAM(text.c_str()));
    } else if (verb == "item-rect") {
      long id = ParseNumber(argument("a control id"), "item-rect");
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!item) Fail("the dialog has no control " + std::to_string(id));
      RECT r{};
      ::GetWindowRect(item, &r);
      PrintLine(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                std::to_string(r.bottom));
    } else if (verb == "checked" || verb == "enabled") {
      long id = ParseNumber(argument("a control id"), verb.c_str());
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!item) Fail("the dialog has no control " + std::to_string(id));
      bool on =
          verb == "checked" ? ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED : ::IsWindowEnabled(item) != 0;
      PrintLine(on ? "1" : "0");
    } else if (verb == "item-select") {
      long id = ParseNumber(argument("a control id"), "item-select");
      long start = ParseNumber(argument("a start"), "item-select");
      long end = ParseNumber(argument("an end"), "item-select");
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!item) Fail("the dialog has no control " + std::to_string(id));
      ::SendMessageA(item, EM_SETSEL, WPARAM(start), LPARAM(end));
    } else if (verb == "combo-items") {
      long id = ParseNumber(argument("a control id"), "combo-items");
      HWND combo = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!combo) Fail("the dialog has no control " + std::to_string(id));
      LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(size_t(::SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
        LRESULT got = ::SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(item.data()));
        item.resize(got > 0 ? size_t(got) : 0);
        PrintLine(Escaped(Utf8FromWide(item)));
      }
    } else if (verb == "toolbar") {
      std::string answer = Peek(RequireMain(), PeekToolbar, 0);
      if (answer == std::string(1, PeekNoMenu)) Fail("the main window has no toolbar");
      std::fputs(answer.c_str(), stdout);
    } else if (verb == "control-rect") {
      long id = ParseNumber(argument("a control id"), "control-rect");
      HWND item = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      RECT r;
      if (!item || !::GetWindowRect(item, &r)) Fail("the dialog has no control " + std::to_string(id));
      PrintLine(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                std::to_string(r.bottom));
    } else if (verb == "help") {
      // The help window: its caption; the section count, the selected one and its name; the
      // first line its view shows; the list's place on the screen and its item height.
      HWND help = ::FindWindowW(L"TAVO2Help", nullptr);
      if (!help) Fail("no help window");
      HWND list = ::GetDlgItem(help, 1), text = ::GetDlgItem(help, 2);
      if (!list || !text) Fail("the help window has no list or no text");
      PrintLine(WindowTextUtf8(help));
      LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
      std::wstring item;
      LRESULT itemLength = selected >= 0 ? ::SendMessageW(list, LB_GETTEXTLEN, WPARAM(selected), 0) : 0;
      if (itemLength > 0) {
        item.assign(size_t(itemLength) + 1, L'\0');
        ::SendMessageW(list, LB_GETTEXT, WPARAM(selected), LPARAM(item.data()));
        item.resize(size_t(itemLength));
      }
      PrintLine(std::to_string(::SendMessageW(list, LB_GETCOUNT, 0, 0)) + " " + std::to_string(selected) + " " +
                Utf8FromWide(item));
      LRESULT first = ::SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0);
      wchar_t line[512] = {};
      line[0] = 511;
      LRESULT got = ::SendMessageW(text, EM_GETLINE, WPARAM(first), LPARAM(line));
      std::wstring shown(line, size_t(got > 0 && got < 512 ? got : 0));
      while (!shown.empty() && (shown.back() == L'\r' || shown.back() == L'\n')) shown.pop_back();
      PrintLine(Utf8FromWide(shown));
      RECT r;
      ::GetWindowRect(list, &r);
      PrintLine(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                std::to_string(r.bottom) + " " + std::to_string(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)));
    } else if (verb == "list") {
      long id = ParseNumber(argument("a control id"), "list");
      HWND list = ::GetDlgItem(FindEditorDialog(RequireMain(), 5000), int(id));
      if (!list) Fail("the dialog has no control " + std::to_string(id));
      PrintLine(std::to_string(::SendMessageA(list, LB_GETCOUNT, 0, 0)) + " " +
                std::to_string(::SendMessageA(list, LB_GETTOPINDEX, 0, 0)) + " " +
                std::to_string(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)) + " " +
                std::to_string(::SendMessageA(list, LB_GETCURSEL, 0, 0)));
    } else if (verb == "tooltip") {
      // Asked by message: the tip's text is not its window caption.
      HWND main = RequireMain();
      OtherWindowSearch search{main, 0, {}};
      ::GetWindowThreadProcessId(main, &search.Process);
      ::EnumWindows(CollectOtherWindow, LPARAM(&search));
      std::wstring text;
      for (HWND window : search.Found) {
        if (ClassName(window) != "tooltips_class32") continue;
        text.assign(256, L'\0');
        LRESULT got = ::SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
        text.resize(got > 0 ? size_t(got) : 0);
        break;
      }
      PrintLine(Escaped(Utf8FromWide(text)));
    } else if (verb == "dialog-xid") {
      HANDLE x = ::GetPropA(FindEditorDialog(RequireMain(), 5000), "__wine_x11_whole_window");
      if (!x) Fail("the dialog has no X window");
      PrintLine(std::to_string(reinterpret_cast<uintptr_t>(x)));
    } else if (verb == "hold") {
      std::string file = argument("a file");
      long milliseconds = ParseNumber(argument("a time in milliseconds"), "hold");
      HANDLE held = ::CreateFileW(WideFromUtf8(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  0, nullptr);
      if (held == INVALID_HANDLE_VALUE) Fail("cannot open " + file);
      PrintLine("held");
      std::fflush(stdout);
      ::Sleep(DWORD(milliseconds));
      ::CloseHandle(held);
    } else if (verb == "timed" || verb == "timed-painted") {
      long command = ParseNumber(argument("a command number"), verb.c_str());
      PrintLine(std::to_string(TimedSend(RequireMain(), WM_COMMAND, WPARAM(command & 0xFFFF), verb != "timed")));
    } else if (verb == "timed-char" || verb == "timed-char-painted") {
      long code = ParseNumber(argument("a character code"), verb.c_str());
      PrintLine(std::to_string(TimedSend(FindEditChild(RequireMain()), WM_CHAR, WPARAM(code & 0xFF), verb != "timed-char")));
    } else if (verb == "length") {
      DWORD_PTR length = 0;
      if (AskBriefly(FindEditChild(RequireMain()), WM_GETTEXTLENGTH, 0, 0, 2000, &length))
        PrintLine(std::to_string(long(length)));
      else
        PrintLine("busy");
    } else if (verb == "rows") {
      // The control's rows: one a paragraph, more where word wrap breaks it at the edge.
      DWORD_PTR rows = 0;
      if (AskBriefly(FindEditChild(RequireMain()), EM_GETLINECOUNT, 0, 0, 60000, &rows))
        PrintLine(std::to_string(long(rows)));
      else
        PrintLine("busy");
    } else if (verb == "address-space") {
      // The editor's address space as Windows sees it, in KB: what is taken (committed or
      // reserved, what its own free-memory figure leaves out) and what of it is committed.
      DWORD pid = 0;
      ::GetWindowThreadProcessId(RequireMain(), &pid);
      HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
      if (!process) Fail("the editor's process cannot be opened");
      unsigned long long taken = 0, committed = 0;
      MEMORY_BASIC_INFORMATION region{};
      for (char* at = nullptr; ::VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;) {
        if (region.State != MEM_FREE) taken += region.RegionSize;
        if (region.State == MEM_COMMIT) committed += region.RegionSize;
        char* next = static_cast<char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
      }
      ::CloseHandle(process);
      PrintLine(std::to_string(taken >> 10) + " " + std::to_string(committed >> 10));
    } else if (verb == "modified") {
      DWORD_PTR modified = 0;
      if (!AskBriefly(FindEditChild(RequireMain()), EM_GETMODIFY, 0, 0, 5000, &modified))
        Fail("the text control does not answer");
      PrintLine(modified ? "1" : "0");
    } else if (verb == "watch-load") {
      std::string name = argument("a name");
      long length = ParseNumber(argument("a length"), "watch-load");
      WatchLoad(name, length, ParseNumber(argument("a time in milliseconds"), "watch-load"));
    } else {
      Usage();
      Fail("unknown verb " + verb);
    }
  }
  std::fflush(stdout);
  return 0;
}
