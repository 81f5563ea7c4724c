// The preview dialog (resource 7): decodes its messages and leaves the decisions to print/preview.
#include <windows.h>

#include <string>

#include "app/win32/print_gdi_win32.h"
#include "app/win32/print_system_win32.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "resources/preview_dialog_ids.h"

namespace {

constexpr UINT_PTR PlaceTimer = 1;

struct PreviewWindow {
  PreviewSession* Session = nullptr;
  HCURSOR ZoomIn = nullptr, ZoomOut = nullptr;
  RECT Picture{};  // in the dialog's client coordinates
};

PreviewWindow* WindowOf(HWND dialog) {
  return reinterpret_cast<PreviewWindow*>(::GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

COLORREF BackgroundColour() { return COLORREF(ShownBackgroundColor(ColorRef(::GetSysColor(COLOR_WINDOW)))); }

void PlacePicture(HWND dialog, PreviewWindow& window) {
  RECT client{}, button{};
  ::GetClientRect(dialog, &client);
  HWND next = ::GetDlgItem(dialog, IDC_PREVIEW_NEXT);
  ::GetWindowRect(next, &button);
  const PicturePlacement place =
      PlacePreviewPicture(client.right, client.bottom, button.bottom - button.top, window.Session->Layout);
  window.Picture = RECT{place.Left, place.Top, place.Left + place.Width, place.Top + place.Height};
  ::MoveWindow(::GetDlgItem(dialog, IDC_PREVIEW_PICTURE), place.Left, place.Top, place.Width, place.Height, FALSE);
  ::InvalidateRect(dialog, nullptr, TRUE);
}

void DrawPicture(HWND dialog, PreviewWindow& window, const DRAWITEMSTRUCT& item) {
  PreviewSession& session = *window.Session;
  auto* context = static_cast<GdiPrinterContext*>(session.Context);
  HDC dc = item.hDC;
  const int saved = ::SaveDC(dc);
  ::FillRect(dc, &item.rcItem, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SetBkColor(dc, BackgroundColour());
  const PreviewMapping map =
      ComputePreviewMapping(session, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top);
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowExtEx(dc, map.WindowWidth, map.WindowHeight, nullptr);
  ::SetViewportExtEx(dc, map.ViewportWidth, map.ViewportHeight, nullptr);
  ::SetViewportOrgEx(dc, map.OriginX, map.OriginY, nullptr);
  const PageMetrics& m = session.Metrics;
  if (session.ShowNumber) {
    const std::string number = PageNumberText(session.PreviewPageNumber);
    ::SetDlgItemTextA(dialog, IDC_PREVIEW_NUMBER, number.c_str());
    int32_t width = 0, height = 0;
    context->MeasureNumber(number, &width, &height);
    const TwipRect band = NumberBand(session.Layout, m, width, height);
    context->DrawTextAt(dc, number, TwipsToDeviceX(m, band.Left), TwipsToDeviceY(m, band.Top));
  } else {
    ::SetDlgItemTextA(dialog, IDC_PREVIEW_NUMBER, "");
  }
  LayOutPreviewPage(session);
  context->DrawRuns(dc, session.Text, session.Page, TwipsToDeviceX(m, session.Layout.Text.Left),
                    TwipsToDeviceY(m, session.Layout.Text.Top));
  HWND next = ::GetDlgItem(dialog, IDC_PREVIEW_NEXT);
  const bool enabled = NextButtonEnabled(session);
  // A greyed button cannot keep the keyboard focus; it goes to the close button.
  if (!enabled && ::GetFocus() == next) ::SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dialog, IDOK)), TRUE);
  ::EnableWindow(next, enabled ? TRUE : FALSE);
  ::SetWindowTextA(next, NextButtonText(session).c_str());
  ::RestoreDC(dc, saved);
}

// The dialog fills the monitor's work area. It is placed there rather than maximised: Wine leaves
// the picture of a maximised dialog to a window manager and, without one, shows only the part
// of its template's size.
void FillWorkArea(HWND dialog) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoA(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    ::ShowWindow(dialog, SW_SHOWMAXIMIZED);
    return;
  }
  const RECT& area = monitor.rcWork;
  ::SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
}

void Redraw(HWND dialog) { ::InvalidateRect(::GetDlgItem(dialog, IDC_PREVIEW_PICTURE), nullptr, FALSE); }

// A press on the picture toggles the zoom around it; elsewhere it does nothing.
void Press(HWND dialog, PreviewWindow& window, LPARAM lParam) {
  POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
  if (!::PtInRect(&window.Picture, at)) return;
  PreviewToggleZoom(*window.Session, at.x - window.Picture.left, at.y - window.Picture.top);
  // The mouse has not moved: the cursor of the new zoom is set at once.
  ::SetCursor(window.Session->PreviewZoom == 3 ? window.ZoomOut : window.ZoomIn);
  Redraw(dialog);
}

bool OverPicture(HWND dialog, const PreviewWindow& window) {
  POINT at{};
  ::GetCursorPos(&at);
  ::ScreenToClient(dialog, &at);
  return ::PtInRect(&window.Picture, at) != 0;
}

INT_PTR CALLBACK PreviewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviewWindow* window = WindowOf(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      window = reinterpret_cast<PreviewWindow*>(lParam);
      ::SetWindowLongPtrA(dialog, GWLP_USERDATA, LONG_PTR(window));
      char caption[261] = {};
      ::GetWindowTextA(static_cast<HWND>(Editor.MainWindow), caption, sizeof caption);
      ::SetWindowTextA(dialog, PreviewCaption(caption).c_str());
      OpenPreview(*window->Session);
      PlacePicture(dialog, *window);
      // Wine's dialog box shows the dialog in its template's place once its queue first runs
      // empty, after anything posted here; a timer comes only then.
      ::SetTimer(dialog, PlaceTimer, 1, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam != PlaceTimer) break;
      ::KillTimer(dialog, PlaceTimer);
      FillWorkArea(dialog);
      return TRUE;
    case WM_SIZE:
      if (window) PlacePicture(dialog, *window);
      return TRUE;
    case WM_DRAWITEM:
      if (window && wParam == IDC_PREVIEW_PICTURE) {
        DrawPicture(dialog, *window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (window) Press(dialog, *window, lParam);
      return TRUE;
    case WM_SETCURSOR:
      if (window && OverPicture(dialog, *window)) {
        ::SetCursor(window->Session->PreviewZoom == 3 ? window->ZoomOut : window->ZoomIn);
        ::SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (!window) break;
      switch (LOWORD(wParam)) {
        case IDC_PREVIEW_FIRST:
          PreviewFirstPage(*window->Session);
          Redraw(dialog);
          return TRUE;
        case IDC_PREVIEW_NEXT:
          PreviewNextPage(*window->Session);
          Redraw(dialog);
          return TRUE;
        case IDOK:
        case IDCANCEL:
          ::EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void RunPreviewDialogWin32(PreviewSession& session) {
  HINSTANCE instance = static_cast<HINSTANCE>(Editor.InstanceHandle);
  PreviewWindow window;
  window.Session = &session;
  window.ZoomIn = ::LoadCursorA(instance, MAKEINTRESOURCEA(IDC_ZOOM_IN_CURSOR));
  window.ZoomOut = ::LoadCursorA(instance, MAKEINTRESOURCEA(IDC_ZOOM_OUT_CURSOR));
  ::DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PREVIEW), static_cast<HWND>(Editor.MainWindow), PreviewDialogProc,
                    LPARAM(&window));
}
