// Process entry: the main routine of the editor, in its fixed order.
#include <windows.h>

#include <string>

#include "app/win32/app_win32.h"
#include "app/win32/print_system_win32.h"
#include "app/win32/toolbar_win32.h"
#include "app/win32/win32_shell.h"
#include "editor/commands/startup.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "engine/files/path_names.h"
#include "platform/win32/registry_settings.h"
#include "platform/win32/wide_text.h"
#include "resources/resource_ids.h"

namespace {

// A named document that is not there is created empty. OPEN_ALWAYS never truncates a file that
// exists but could not be read (for instance one locked by another program), and it follows a
// symbolic link whose target is missing to create the target, as the link's name promises.
// A name no file can have (a device such as «nul.txt») is left to the open that follows, which
// refuses it with a message.
void CreateMissingDocument(const std::string& name) {
  if (CheckDocumentPath(name) != PathProblem::None) return;
  std::wstring wide = Wide(name);
  if (::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

// A Unicode window, so that the caption shows a document's name in any script (an ANSI window's
// frame is drawn from its text in the ANSI code page).
bool RegisterMainWindowClass(HINSTANCE instance) {
  const std::wstring className = Wide(AppName);
  WNDCLASSEXW classEx{};
  classEx.cbSize = sizeof classEx;
  classEx.lpfnWndProc = MainWindowProc;
  classEx.hInstance = instance;
  classEx.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TAVO2));
  classEx.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_TEXTFILE), IMAGE_ICON, 16, 16, 0));
  classEx.lpszMenuName = MAKEINTRESOURCEW(IDR_MAINMENU);
  classEx.lpszClassName = className.c_str();
  if (::RegisterClassExW(&classEx)) return true;
  WNDCLASSW plain{};
  plain.lpfnWndProc = MainWindowProc;
  plain.hInstance = instance;
  plain.hIcon = classEx.hIcon;
  plain.lpszMenuName = classEx.lpszMenuName;
  plain.lpszClassName = className.c_str();
  return ::RegisterClassW(&plain) != 0;
}

int StarterShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoA(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

void ApplyStoredPlacement(int* showCommand) {
  WindowPlacementRecord record;
  if (!ReadStoredPlacement(&record)) return;
  static_assert(sizeof(WINDOWPLACEMENT) == WindowPlacementSize, "the stored record is the platform's placement");
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  placement.flags = UINT(record.Flags);
  placement.showCmd = UINT(record.ShowCommand);
  placement.ptMinPosition = {record.MinX, record.MinY};
  placement.ptMaxPosition = {record.MaxX, record.MaxY};
  placement.rcNormalPosition = {record.Left, record.Top, record.Right, record.Bottom};
  // A window placed where no screen is (a monitor since removed, a damaged record) could not be
  // seen or reached: it opens at the default place instead.
  if (!::MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONULL)) return;
  *showCommand = record.ShowCommand;
  ::SetWindowPlacement(MainHwnd(), &placement);
}

void ReadMenuMetrics() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = 340;  // the record without the padded border of later systems
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    Editor.MenuFont = ::CreateFontIndirectA(&metrics.lfMenuFont);
    Editor.MenuItemHeight = metrics.iMenuHeight;
  }
}

int RunMessageLoop() {
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
    MSG waiting;
    if (Editor.ToolbarWindow && !::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) IdleUpdate();
  }
  return int(message.wParam);
}

// The name made a full path. A name no file can have is kept as given, to be refused in the
// words the user gave it (the full path of «nul.txt» is «\\.\nul»), and so is one that cannot
// be made a full path.
std::string FullDocumentPath(const std::string& name) {
  if (CheckDocumentPath(name) != PathProblem::None) return name;
  std::wstring wide = Wide(name);
  std::wstring full(32768, L'\0');
  DWORD length = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return name;
  full.resize(length);
  return Utf8(full);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  static RegistrySettingsStore settings(SettingsSubkey);
  static Win32Shell shell;
  Editor.Settings = &settings;
  Editor.ShellServices = &shell;
  PrintSystem = &Win32PrintSystem();

  // The wide command line: the ANSI one spells a name outside the ANSI code page with "?".
  ParsedCommandLine commandLine = ParseCommandLine(Utf8(::GetCommandLineW()));
  if (!commandLine.Document.empty()) {
    commandLine.Document = FullDocumentPath(commandLine.Document);
    CreateMissingDocument(commandLine.Document);
  }

  Editor.InstanceHandle = instance;
  if (!RegisterMainWindowClass(instance)) return 255;
  Editor.TextFileIcon = ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_TEXTFILE), IMAGE_ICON, 16, 16, 0);
  Editor.HtmlFileIcon = ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_HTMLFILE), IMAGE_ICON, 16, 16, 0);

  SetDocumentPath(InitialCaption);
  Editor.MainWindow =
      ::CreateWindowExW(0, Wide(AppName).c_str(), Wide(Editor.DocumentPath).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!Editor.MainWindow) return 255;

  SetUpMenus();
  // An editor that cannot run is never shown: the loop ends at the quit request already posted.
  if (InitializeEditor(commandLine)) {
    Editor.RestorePlacement = ReadSettingInt(Setting::AU) != 0;
    int showCommand = StarterShowCommand();
    Editor.PlacementTracked = DecidePlacementTracked(Editor.RestorePlacement, showCommand);
    if (Editor.PlacementTracked) ApplyStoredPlacement(&showCommand);

    ReadMenuMetrics();
    ::ShowWindow(MainHwnd(), showCommand);
    ::UpdateWindow(MainHwnd());
    Editor.Accelerators = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    RegisterHotKeys();
    // The window is on screen before a document given to it is read: a large one takes seconds.
    OpenCommandLineDocument(commandLine);
  }

  int exitCode = RunMessageLoop();

  for (GdiHandle* object : {&Editor.ToolbarBitmap, &Editor.StandardImages, &Editor.MenuBitmap, &Editor.MenuFont}) {
    if (*object) ::DeleteObject(static_cast<HGDIOBJ>(*object));
    *object = nullptr;
  }
  UnregisterHotKeys();
  return exitCode;
}
