/*
 * Creates, removes and sizes the main window's status bar; Editor.StatusBarWindow holds its handle
 * and tells whether it exists, so creating it twice or destroying it twice does nothing.
 */
#include "ui/status_bar_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/status_bar.h"

void CreateStatusBar() {
  if (Editor.StatusBarWindow) return;
  HWND bar =
      ::CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_BORDER, "", static_cast<HWND>(Editor.MainWindow), StatusBarId);
  if (!bar) return;
  Editor.StatusBarWindow = bar;
  int edges[4];
  for (int i = 0; i < 4; ++i) edges[i] = StatusPartEdges[i];
  ::SendMessageA(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  FillNewStatusBar();
}

void DestroyStatusBar() {
  if (!Editor.StatusBarWindow) return;
  HWND bar = static_cast<HWND>(Editor.StatusBarWindow);
  // Cleared first, so code that runs during DestroyWindow already finds no bar.
  Editor.StatusBarWindow = nullptr;
  ::DestroyWindow(bar);
}

int SizeBarAndMeasure(WindowHandle bar, int width, int height) {
  if (!bar) return 0;
  HWND window = static_cast<HWND>(bar);
  ::SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  // Read after WM_SIZE, so the height is the one the bar chose, not the one passed in.
  RECT rect;
  if (!::GetWindowRect(window, &rect)) return 0;
  return rect.bottom - rect.top;
}
