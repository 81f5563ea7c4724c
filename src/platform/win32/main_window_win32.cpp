// The main window: its procedure, the editor's initialisation and its closing.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "core/commands.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/state.h"
#include "files/document.h"
#include "platform/edit_control.h"
#include "platform/win32/app_win32.h"
#include "print/printing.h"
#include "resources/resource_ids.h"
#include "ui/status_bar.h"
#include "ui/status_bar_win32.h"
#include "ui/menus.h"
#include "ui/menus_win32.h"

namespace {

void ApplyMenuEnabling(HMENU popup) {
  // One snapshot serves the whole loop, so all commands are judged by the same state of the
  // editor.
  EnableSnapshot snapshot = TakeEnableSnapshot();
  for (uint16_t command : RuledCommands)
    ::EnableMenuItem(popup, command, MF_BYCOMMAND | (CommandEnabled(command, snapshot) ? MF_ENABLED : MF_GRAYED));
}

void InitializeCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  // The older call takes no class list and is the fallback when the extended one fails.
  if (!::InitCommonControlsEx(&controls)) ::InitCommonControls();
}

void StorePlacementAtExit() {
  if (!Editor.PlacementTracked) return;
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement requires the length to be filled in beforehand.
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(MainHwnd(), &placement)) return;
  // The structure is stored byte for byte, the form ApplyStoredPlacement copies back at the next
  // start.
  WriteWindowPlacement(std::string_view(reinterpret_cast<const char*>(&placement), sizeof placement));
}

// A document that cannot be opened leaves the editor untitled, without a message.
void OpenCommandLineDocument(const std::string& fullPath) { OpenDocument(fullPath); }

}  // namespace

void SetUpMenus() {
  Editor.MainMenu = ::GetMenu(MainHwnd());
  // The submenus are taken by position; GetSubMenu gives null where an item opens none.
  for (int i = 0; i < int(Editor.SubMenus.size()); ++i)
    Editor.SubMenus[i] = ::GetSubMenu(static_cast<HMENU>(Editor.MainMenu), i);
  SetUpOwnerDrawnMenus();
}

void InitializeEditor(const ParsedCommandLine& commandLine) {
  // Loading the library registers the rich edit window class, so it must come before
  // CreateEditWindow.
  Editor.RichEditLibrary = ::LoadLibraryA("riched32.dll");
  // A failed load does not return early: the quit message waits until RunMessageLoop fetches it,
  // and the steps below still run, without a text control. WinMain then returns 255.
  if (!Editor.RichEditLibrary) {
    ReportLastError();
    ::PostQuitMessage(255);
  }
  ReadStartupSettings();
  if (Editor.WordWrap == WordWrapAtEdge)
    ::CheckMenuItem(static_cast<HMENU>(Editor.MainMenu), IDM_WORD_WRAP, MF_BYCOMMAND | MF_CHECKED);
  SetDocumentPath(UntitledName);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  ::GlobalMemoryStatus(&memory);
  Editor.TextLimit = ComputeTextLimit(memory.dwTotalPhys);
  InitializeCommonControls();
  // The status bar comes before the text control, the toolbar after it.
  if (ReadSettingInt(Setting::ST) != 0) CreateStatusBar();
  if (Editor.RichEditLibrary) CreateEditWindow();
  // Posted, not sent: the command waits for the message loop, by which time the document below has
  // been opened and the window shown.
  if (commandLine.Print) ::PostMessageA(MainHwnd(), WM_COMMAND, IDM_PRINT, 0);
  if (!commandLine.Document.empty()) {
    char fullPath[MAX_PATH + 1] = {};
    DWORD length = ::GetFullPathNameA(commandLine.Document.c_str(), MAX_PATH, fullPath, nullptr);
    // The call gives 0 on failure and the size it needs when the buffer is too small, so a path of
    // MAX_PATH characters or more is not opened.
    if (length > 0 && length < MAX_PATH) OpenCommandLineDocument(fullPath);
  }
  LoadMenuImages();
}

void ShutDownEditor() {
  ReleasePrinting();
  if (Editor.RichEditLibrary) {
    // The control's window goes before its library, whose code handles the window's messages.
    // Clearing the handle afterwards makes a second call skip this block.
    DestroyEditWindow();
    ::FreeLibrary(static_cast<HMODULE>(Editor.RichEditLibrary));
    Editor.RichEditLibrary = nullptr;
  }
  Editor.UndoStore.clear();
}

void IdleUpdate() {}

// Toolbar at the top, status bar at the bottom, the text between them.
void LayOutMainWindow(int width, int height) {
  // Both bars are sized first, because their measured heights decide what is left for the text.
  const int toolbarHeight = SizeBarAndMeasure(Editor.ToolbarWindow, width, height);
  const int statusBarHeight = SizeBarAndMeasure(Editor.StatusBarWindow, width, height);
  const ChildPlacement place = PlaceEditWindow(width, height, toolbarHeight, statusBarHeight);
  if (HWND edit = EditHwnd()) ::MoveWindow(edit, place.X, place.Y, place.Width, place.Height, TRUE);
}

// Cases that break still get the system's default handling below; those that return have given the
// final answer.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Only the command number in the low word counts, so a menu choice and the posted print
      // command take the same path.
      RunCommand(LOWORD(wParam));
      ::DefWindowProcA(window, message, wParam, lParam);
      return 0;
    case WM_INITMENUPOPUP:
      // The low word is the popup's position, and a nonzero high word marks the window's system
      // menu.
      if (PopupHasEnablingRule(LOWORD(lParam), HIWORD(lParam) != 0)) ApplyMenuEnabling(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_MEASUREITEM:
      // A wParam of 0 means that the item belongs to a menu, not to a control.
      if (wParam == 0) MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      break;
    case WM_DRAWITEM:
      if (wParam == 0) DrawMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      break;
    case WM_MENUCHAR:
      return AnswerMenuCharacter(wParam, lParam);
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
      // Without a text control there is nothing to ask about. Returning 0 after a refusal keeps
      // the window, which the default handling would destroy.
      if (!Editor.EditWindow || AskSaveChanges()) ::DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      // FALSE asks the system not to end the session.
      return AskSaveChanges() ? TRUE : FALSE;
    case WM_DESTROY:
      // The window handle is still valid during WM_DESTROY, so the placement can be read here,
      // though no longer after the loop.
      StorePlacementAtExit();
      ShutDownEditor();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}
