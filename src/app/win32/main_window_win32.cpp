// The main window: its procedure, the editor's initialisation and its closing.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/win32/app_win32.h"
#include "app/win32/menus_win32.h"
#include "app/win32/status_bar_win32.h"
#include "app/win32/toolbar_win32.h"
#include "editor/chrome/menus.h"
#include "editor/commands/commands.h"
#include "editor/commands/startup.h"
#include "editor/files/document.h"
#include "editor/print/printing.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/view/status_bar.h"
#include "platform/edit_control.h"
#include "resources/resource_ids.h"

namespace {

void ApplyMenuEnabling(HMENU popup) {
  EnableSnapshot snapshot = TakeEnableSnapshot();
  for (uint16_t command : RuledCommands)
    ::EnableMenuItem(popup, command, MF_BYCOMMAND | (CommandEnabled(command, snapshot) ? MF_ENABLED : MF_GRAYED));
}

void InitializeCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
  if (!::InitCommonControlsEx(&controls)) ::InitCommonControls();
}

void StorePlacementAtExit() {
  if (!Editor.PlacementTracked) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(MainHwnd(), &placement)) return;
  WriteWindowPlacement(std::string_view(reinterpret_cast<const char*>(&placement), sizeof placement));
}

}  // namespace

void OpenCommandLineDocument(const ParsedCommandLine& commandLine) {
  // The name was made a full path already (main routine), and a missing file created. A name
  // that cannot be opened even so is answered with the reason, and the editor stays untitled.
  if (!commandLine.Document.empty()) OpenDocument(commandLine.Document, MissingFile::Say);
}

void SetUpMenus() {
  Editor.MainMenu = ::GetMenu(MainHwnd());
  for (int i = 0; i < int(Editor.SubMenus.size()); ++i)
    Editor.SubMenus[i] = ::GetSubMenu(static_cast<HMENU>(Editor.MainMenu), i);
  SetUpOwnerDrawnMenus();
}

bool InitializeEditor(const ParsedCommandLine& commandLine) {
  bool usable = true;
  Editor.RichEditLibrary = ::LoadLibraryA("riched32.dll");
  if (!Editor.RichEditLibrary) {
    ReportLastError();
    ::PostQuitMessage(255);
    usable = false;
  }
  ReadStartupSettings();
  if (Editor.WordWrap == WordWrapAtEdge)
    ::CheckMenuItem(static_cast<HMENU>(Editor.MainMenu), IDM_WORD_WRAP, MF_BYCOMMAND | MF_CHECKED);
  ::CheckMenuItem(static_cast<HMENU>(Editor.MainMenu), IDM_FILE_FORM_CODE_PAGE, MF_BYCOMMAND | MF_CHECKED);
  SetDocumentPath(UntitledName);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  ::GlobalMemoryStatus(&memory);
  Editor.TextLimit = ComputeTextLimit(memory.dwTotalPhys);
  InitializeCommonControls();
  // The status bar comes before the text control, the toolbar after it.
  if (ReadSettingInt(Setting::ST) != 0) CreateStatusBar();
  // Without its text control nothing could be typed, shown or saved: the editor says so and ends.
  if (Editor.RichEditLibrary && !CreateEditWindow()) {
    ReportNoEditWindow();
    ::PostQuitMessage(NoEditWindowExitCode);
    usable = false;
  }
  if (usable && ReadSettingInt(Setting::TL) != 0) CreateToolbar();
  if (commandLine.Print) ::PostMessageA(MainHwnd(), WM_COMMAND, IDM_PRINT, 0);
  LoadMenuImages();
  return usable;
}

void ShutDownEditor() {
  ReleasePrinting();
  if (Editor.RichEditLibrary) {
    DestroyEditWindow();
    ::FreeLibrary(static_cast<HMODULE>(Editor.RichEditLibrary));
    Editor.RichEditLibrary = nullptr;
  }
  Editor.UndoStore.clear();
}

// Toolbar at the top, status bar at the bottom, the text between them.
void LayOutMainWindow(int width, int height) {
  const int toolbarHeight = SizeBarAndMeasure(Editor.ToolbarWindow, width, height);
  const int statusBarHeight = SizeBarAndMeasure(Editor.StatusBarWindow, width, height);
  const ChildPlacement place = PlaceEditWindow(width, height, toolbarHeight, statusBarHeight);
  if (HWND edit = EditHwnd()) ::MoveWindow(edit, place.X, place.Y, place.Width, place.Height, TRUE);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      RunCommand(LOWORD(wParam));
      ::DefWindowProcW(window, message, wParam, lParam);
      return 0;
    case WM_INITMENUPOPUP:
      if (PopupHasEnablingRule(LOWORD(lParam), HIWORD(lParam) != 0)) ApplyMenuEnabling(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_MEASUREITEM:
      if (wParam == 0) MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      break;
    case WM_DRAWITEM:
      if (wParam == 0) DrawMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      break;
    case WM_MENUCHAR: {
      // The window is a Unicode one: the letter comes as UTF-16; the menus' letters are bytes of
      // the ANSI code page.
      wchar_t letter = wchar_t(LOWORD(wParam));
      char byte = 0;
      if (::WideCharToMultiByte(CP_ACP, 0, &letter, 1, &byte, 1, nullptr, nullptr) != 1) byte = 0;
      return AnswerMenuCharacter(MAKEWPARAM(uint8_t(byte), HIWORD(wParam)), lParam);
    }
    case WM_NOTIFYFORMAT:
      // The bars and the control tell the main window their news in ANSI form, as before.
      if (lParam == NF_QUERY) return NFR_ANSI;
      break;
    case WM_NOTIFY: {
      LRESULT answer = 0;
      if (AnswerToolbarNotification(*reinterpret_cast<const NMHDR*>(lParam), lParam, &answer)) return answer;
      break;
    }
    case WM_SIZE:
      LayOutMainWindow(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_TAVO_CARET:
      ShowCaretPositionInStatus();
      break;
    case WM_SETFOCUS:
      if (HWND edit = EditHwnd()) ::SetFocus(edit);
      break;
    case WM_CLOSE:
      if (MainWindowMayClose()) ::DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      return MainWindowMayClose() ? TRUE : FALSE;
    case WM_DESTROY:
      StorePlacementAtExit();
      ShutDownEditor();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}
