// The print system of the platform: the kept printer choice, the print and page-setup dialogs,
// printer contexts and the preview dialog.
#include <windows.h>
#include <commdlg.h>

#include <memory>
#include <string>

#include "app/win32/print_gdi_win32.h"
#include "app/win32/print_system_win32.h"
#include "editor/print/printing.h"
#include "editor/state/state.h"

namespace {

HWND Main() { return static_cast<HWND>(Editor.MainWindow); }

class Win32PrintServices : public PrintServices {
 public:
  std::unique_ptr<PrinterContext> GetPrinterContext() override;
  bool RunPageSetupDialog(MarginSet* margins) override;
  std::unique_ptr<PrinterContext> RunPrintDialog(PrintDialogParams& params) override;
  void EnableMainWindow(bool enable) override { ::EnableWindow(Main(), enable ? TRUE : FALSE); }
  void DiscardPendingInput() override {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (::PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (::PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
    }
  }
  std::string MainWindowCaption() override {
    char caption[261] = {};
    ::GetWindowTextA(Main(), caption, sizeof caption);
    return caption;
  }
  void RunPreviewDialog(PreviewSession& session) override { RunPreviewDialogWin32(session); }
  void ReleasePrinterChoice() override;

 private:
  // The device settings and names the dialogs returned, movable memory of ours.
  struct {
    HGLOBAL DevMode = nullptr;
    HGLOBAL DevNames = nullptr;
  } PrinterChoice;
  // The dialogs reallocate the blocks they are given as they need; what they hand back is the
  // choice, and the old handles are theirs to have freed.
  void Keep(HGLOBAL devMode, HGLOBAL devNames) {
    PrinterChoice.DevMode = devMode;
    PrinterChoice.DevNames = devNames;
  }
  HDC CreateFromChoice();
};

HDC Win32PrintServices::CreateFromChoice() {
  if (!PrinterChoice.DevMode || !PrinterChoice.DevNames) return nullptr;
  auto* names = static_cast<DEVNAMES*>(::GlobalLock(PrinterChoice.DevNames));
  auto* mode = static_cast<DEVMODEA*>(::GlobalLock(PrinterChoice.DevMode));
  HDC dc = nullptr;
  if (names && mode) {
    const char* base = reinterpret_cast<const char*>(names);
    dc = ::CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
  }
  if (mode) ::GlobalUnlock(PrinterChoice.DevMode);
  if (names) ::GlobalUnlock(PrinterChoice.DevNames);
  return dc;
}

std::unique_ptr<PrinterContext> Win32PrintServices::GetPrinterContext() {
  if (HDC dc = CreateFromChoice()) return std::make_unique<GdiPrinterContext>(dc);
  ReleasePrinterChoice();
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Main();
  dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (!::PrintDlgA(&dialog)) return nullptr;
  Keep(dialog.hDevMode, dialog.hDevNames);
  if (!dialog.hDC) return nullptr;
  return std::make_unique<GdiPrinterContext>(dialog.hDC);
}

bool Win32PrintServices::RunPageSetupDialog(MarginSet* margins) {
  PAGESETUPDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Main();
  dialog.hDevMode = PrinterChoice.DevMode;
  dialog.hDevNames = PrinterChoice.DevNames;
  dialog.Flags = PSD_MARGINS;
  dialog.rtMargin = RECT{margins->Left, margins->Top, margins->Right, margins->Bottom};
  const BOOL ok = ::PageSetupDlgA(&dialog);
  if (dialog.hDevMode || dialog.hDevNames) Keep(dialog.hDevMode, dialog.hDevNames);
  if (!ok) return false;
  *margins = MarginSet{dialog.rtMargin.left, dialog.rtMargin.top, dialog.rtMargin.right, dialog.rtMargin.bottom};
  return true;
}

std::unique_ptr<PrinterContext> Win32PrintServices::RunPrintDialog(PrintDialogParams& params) {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Main();
  dialog.hDevMode = PrinterChoice.DevMode;
  dialog.hDevNames = PrinterChoice.DevNames;
  dialog.Flags = PD_RETURNDC | (params.AllowSelection ? 0 : PD_NOSELECTION);
  dialog.nFromPage = params.FromPage;
  dialog.nToPage = params.ToPage;
  dialog.nMinPage = params.MinPage;
  dialog.nMaxPage = params.MaxPage;
  dialog.nCopies = params.Copies;
  const BOOL ok = ::PrintDlgA(&dialog);
  // The dialog may have replaced the memory it was given even when cancelled.
  if (dialog.hDevMode || dialog.hDevNames) Keep(dialog.hDevMode, dialog.hDevNames);
  if (!ok || !dialog.hDC) {
    if (dialog.hDC) ::DeleteDC(dialog.hDC);
    return nullptr;
  }
  params.Collate = (dialog.Flags & PD_COLLATE) != 0;
  params.PageRange = (dialog.Flags & PD_PAGENUMS) != 0;
  params.Selection = (dialog.Flags & PD_SELECTION) != 0;
  params.PrintToFile = (dialog.Flags & PD_PRINTTOFILE) != 0;
  params.Copies = dialog.nCopies ? dialog.nCopies : 1;
  params.FromPage = dialog.nFromPage;
  params.ToPage = dialog.nToPage;
  return std::make_unique<GdiPrinterContext>(dialog.hDC);
}

void Win32PrintServices::ReleasePrinterChoice() {
  if (PrinterChoice.DevMode) ::GlobalFree(PrinterChoice.DevMode);
  if (PrinterChoice.DevNames) ::GlobalFree(PrinterChoice.DevNames);
  PrinterChoice.DevMode = PrinterChoice.DevNames = nullptr;
}

}  // namespace

PrintServices& Win32PrintSystem() {
  static Win32PrintServices services;
  return services;
}
