// Process entry: the main routine of the editor, in its fixed order.
#include <windows.h>

#include <string>

#include "core/settings.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/win32/app_win32.h"
#include "platform/win32/registry_settings.h"
#include "platform/win32/win32_shell.h"
#include "print/print_system_win32.h"
#include "resources/resource_ids.h"

namespace {

// A named document that cannot be opened is created empty; CREATE_NEW never truncates a file
// that exists but could not be opened (for instance one locked by another program).
void CreateMissingDocument(const std::string& name) {
  HANDLE file = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // Whatever made the probe fail leads here: a missing file is created, while for an existing but
  // locked one CREATE_NEW fails too and nothing is left to close.
  if (file == INVALID_HANDLE_VALUE)
    file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The creating handle shares nothing, so if left open it would block the later opening of the
  // same document.
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA classEx{};
  classEx.cbSize = sizeof classEx;
  classEx.lpfnWndProc = MainWindowProc;
  classEx.hInstance = instance;
  classEx.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(IDI_TAVO2));
  classEx.hIconSm = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(IDI_TEXTFILE), IMAGE_ICON, 16, 16, 0));
  classEx.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
  classEx.lpszClassName = AppName;
  // When the extended registration fails, the plain one is tried with the same procedure, menu,
  // icon and name, but without a small icon.
  if (::RegisterClassExA(&classEx)) return true;
  WNDCLASSA plain{};
  plain.lpfnWndProc = MainWindowProc;
  plain.hInstance = instance;
  plain.hIcon = classEx.hIcon;
  plain.lpszMenuName = classEx.lpszMenuName;
  plain.lpszClassName = AppName;
  return ::RegisterClassA(&plain) != 0;
}

int StarterShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoA(&startup);
  // wShowWindow has a meaning only when the starting program set this flag.
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

// Leaves *showCommand as the caller set it when no usable record is stored. Otherwise it is
// replaced, so that WinMain's later ShowWindow agrees with the placement set here.
void ApplyStoredPlacement(int* showCommand) {
  std::string bytes;
  WindowPlacementRecord record;
  if (!ReadWindowPlacement(&bytes) || !DecodePlacement(bytes, &record)) return;
  WINDOWPLACEMENT placement;
  static_assert(sizeof placement == WindowPlacementSize, "the stored record is the platform's placement");
  memcpy(&placement, bytes.data(), sizeof placement);
  *showCommand = StartShowCommand(record.ShowCommand);
  placement.showCmd = UINT(*showCommand);
  ::SetWindowPlacement(MainHwnd(), &placement);
}

void ReadMenuMetrics() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = 340;  // the record without the padded border of later systems
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    // Editor.MenuFont owns the font until WinMain deletes it after the message loop.
    Editor.MenuFont = ::CreateFontIndirectA(&metrics.lfMenuFont);
    Editor.MenuItemHeight = metrics.iMenuHeight;
  }
}

int RunMessageLoop() {
  MSG message;
  // GetMessage gives 0 for WM_QUIT and -1 for an error; the comparison with 0 ends the loop on
  // both.
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
    MSG waiting;
    // PM_NOREMOVE leaves a waiting message for the next GetMessage. The idle work runs once each
    // time a dispatched message leaves the queue empty, because GetMessage then blocks.
    if (Editor.ToolbarWindow && !::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) IdleUpdate();
  }
  return int(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Editor keeps bare pointers to both objects, so they are static; they are set before
  // InitializeEditor reads the first setting.
  static RegistrySettingsStore settings(SettingsSubkey);
  static Win32Shell shell;
  Editor.Settings = &settings;
  Editor.ShellServices = &shell;
  PrintSystem = &Win32PrintSystem();

  ParsedCommandLine commandLine = ParseCommandLine(::GetCommandLineA());
  if (!commandLine.Document.empty()) CreateMissingDocument(commandLine.Document);

  Editor.InstanceHandle = instance;
  if (!RegisterMainWindowClass(instance)) return 255;
  Editor.TextFileIcon = ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_TEXTFILE), IMAGE_ICON, 16, 16, 0);
  Editor.HtmlFileIcon = ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_HTMLFILE), IMAGE_ICON, 16, 16, 0);

  // The path doubles as the title the window is created with; InitializeEditor then sets the
  // untitled name.
  SetDocumentPath(InitialCaption);
  Editor.MainWindow = ::CreateWindowExA(0, AppName, Editor.DocumentPath, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!Editor.MainWindow) return 255;

  // Needs the window, whose menu it reads, and comes before InitializeEditor, which may tick an
  // item of Editor.MainMenu.
  SetUpMenus();
  InitializeEditor(commandLine);

  Editor.RestorePlacement = ReadSettingInt(Setting::AU) != 0;
  int showCommand = StarterShowCommand();
  // The decision also holds for closing: StorePlacementAtExit writes nothing unless it is true.
  Editor.PlacementTracked = DecidePlacementTracked(Editor.RestorePlacement, showCommand);
  if (Editor.PlacementTracked) ApplyStoredPlacement(&showCommand);

  ReadMenuMetrics();
  ::ShowWindow(MainHwnd(), showCommand);
  ::UpdateWindow(MainHwnd());
  Editor.Accelerators = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
  RegisterHotKeys();

  int exitCode = RunMessageLoop();

  // The list holds addresses, not handles, so that each field can be cleared once its object is
  // deleted.
  for (GdiHandle* object : {&Editor.ToolbarBitmap, &Editor.StandardImages, &Editor.MenuBitmap, &Editor.MenuFont}) {
    if (*object) ::DeleteObject(static_cast<HGDIOBJ>(*object));
    *object = nullptr;
  }
  UnregisterHotKeys();
  return exitCode;
}
