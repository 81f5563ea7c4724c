#include "app/win32/status_bar_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "editor/view/status_bar.h"

namespace {
// The bar over the first part while long work runs; a child of the status bar, so it goes with it.
HWND Progress = nullptr;
}  // namespace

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
  Editor.StatusBarWindow = nullptr;
  Progress = nullptr;
  ::DestroyWindow(bar);
}

int SizeBarAndMeasure(WindowHandle bar, int width, int height) {
  if (!bar) return 0;
  HWND window = static_cast<HWND>(bar);
  ::SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  RECT rect;
  if (!::GetWindowRect(window, &rect)) return 0;
  return rect.bottom - rect.top;
}

void ShowStatusProgress(uint64_t done, uint64_t total) {
  HWND bar = static_cast<HWND>(Editor.StatusBarWindow);
  if (!bar) return;
  if (total == 0) {
    if (Progress) ::ShowWindow(Progress, SW_HIDE);
    return;
  }
  RECT part{};
  ::SendMessageA(bar, SB_GETRECT, CaretPart, reinterpret_cast<LPARAM>(&part));
  if (!Progress) {
    Progress =
        ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, part.left, part.top, part.right - part.left,
                          part.bottom - part.top, bar, nullptr, static_cast<HINSTANCE>(Editor.InstanceHandle), nullptr);
    if (!Progress) return;
    ::SendMessageA(Progress, PBM_SETRANGE32, 0, 100);
  }
  const int percent = int(std::min(done, total) * 100 / total);
  // The percent is also the window's text: a test reads it from another process without
  // asking the busy thread.
  ::SetWindowTextA(Progress, (std::to_string(percent) + "%").c_str());
  ::SendMessageA(Progress, PBM_SETPOS, WPARAM(percent), 0);
  if (!::IsWindowVisible(Progress)) {
    // The window may have changed size since the last work.
    ::MoveWindow(Progress, part.left, part.top, part.right - part.left, part.bottom - part.top, FALSE);
    ::ShowWindow(Progress, SW_SHOWNA);
  }
  // No message is dispatched while the work runs: the bar paints itself now.
  ::UpdateWindow(Progress);
}
