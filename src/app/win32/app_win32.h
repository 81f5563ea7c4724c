// The Win32 shell of the editor: the main window, the text control's host, start-up.
// Thin: each procedure decodes its message and calls the editor logic.
#pragma once

#include <windows.h>

#include "editor/commands/startup.h"
#include "editor/state/state.h"

inline HWND MainHwnd() { return static_cast<HWND>(Editor.MainWindow); }

// The editor's private message: refresh the caret position in the status bar.
constexpr UINT WM_TAVO_CARET = WM_USER + 1;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void SetUpMenus();
// False when the editor cannot run (no rich-text library, no text control): the reason has been
// shown and the quit request with its exit code posted.
bool InitializeEditor(const ParsedCommandLine& commandLine);
// The document named on the command line, once the main window is shown.
void OpenCommandLineDocument(const ParsedCommandLine& commandLine);
bool CreateEditWindow();
void DestroyEditWindow();
HWND EditHwnd();
void LayOutMainWindow(int width, int height);
void RegisterHotKeys();
void UnregisterHotKeys();
void ShutDownEditor();
