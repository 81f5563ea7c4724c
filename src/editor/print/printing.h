// Pagination and printing: page setup, the page count with the numbering question, the print
// loop with copies, collation, page ranges and the selection, and the page number in the top
// margin. The print system is reached through PrintServices (Win32: the common dialogs and GDI;
// tests: a recording fake), the text through Editor.EditWindow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/print/page_formatter.h"
#include "engine/print/page_layout.h"
#include "engine/types.h"

// One device context of the print system; deleting the object deletes the context.
class PrinterContext {
 public:
  virtual ~PrinterContext() = default;
  virtual PageMetrics Metrics() = 0;
  // Widths in the document's font for the current code page, in device units.
  virtual TextMeasurer& DocumentMeasurer() = 0;
  // The size of the page number's text in device units, in the same font.
  virtual void MeasureNumber(std::string_view text, int32_t* width, int32_t* height) = 0;
  // A print job; false when it cannot be started. toFile sends it to "FILE:".
  virtual bool StartDocument(std::string_view name, bool toFile) = 0;
  // False when the print system refused the page (it went away mid-job, the spooler failed).
  virtual bool StartPage() = 0;
  // The page number at the band's top-left corner, in twips of the page.
  virtual void DrawNumber(std::string_view text, const TwipRect& band) = 0;
  // A laid-out page of text, its runs placed from the text rectangle's corner (twips).
  virtual void DrawPage(BytesView text, const LaidOutPage& page, const TwipRect& textRect) = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDocument() = 0;
  // The job stopped: nothing of it is left in the print queue.
  virtual void AbortDocument() = 0;
};

// What the print dialog is given and gives back.
struct PrintDialogParams {
  bool AllowSelection = false;  // offered only from 2 selected characters
  uint16_t FromPage = 0xFFFF, ToPage = 0xFFFF, MinPage = 1, MaxPage = 0xFFFF;
  uint16_t Copies = 1;
  // Chosen by the user.
  bool Collate = false;
  bool PageRange = false;
  bool Selection = false;
  bool PrintToFile = false;
};

struct PreviewSession;

class PrintServices {
 public:
  virtual ~PrintServices() = default;
  // A context for the chosen printer, or for the default one (kept as the choice); none when
  // there is no printer.
  virtual std::unique_ptr<PrinterContext> GetPrinterContext() = 0;
  // The page-setup dialog with the kept printer and these margins; true on OK, margins then
  // holding the user's (the printer choice is kept by the services).
  virtual bool RunPageSetupDialog(MarginSet* margins) = 0;
  // The print dialog; a context of the chosen printer on OK, none on Cancel.
  virtual std::unique_ptr<PrinterContext> RunPrintDialog(PrintDialogParams& params) = 0;
  virtual void EnableMainWindow(bool enable) = 0;
  // The keys pressed and the clicks made while the main window took no input, taken out of the
  // queue before it takes input again: they would land in the text, or close the window, after.
  virtual void DiscardPendingInput() = 0;
  virtual std::string MainWindowCaption() = 0;  // at most 260 characters
  // The preview dialog, modal, over the session.
  virtual void RunPreviewDialog(PreviewSession& session) = 0;
  // Releases the kept printer choice (at shutdown).
  virtual void ReleasePrinterChoice() = 0;
};

// State of printing for the run: margins, numbering and the services in use.
struct PrintState {
  MarginSet PageMargins;  // for the run only, never stored
  bool PageNumbering = false;
};
extern PrintState Printing;
extern PrintServices* PrintSystem;
void ResetPrintState();

constexpr int32_t PageCountLimit = 512;
constexpr int32_t PrintFailed = -2;
constexpr int32_t LastPrintablePage = 65535;

// "-N-".
std::string PageNumberText(uint32_t page);

// The number of pages of text[0, end) on the context's page, at least 1, stopping at
// PageCountLimit.
int32_t CountPages(PrinterContext& context, BytesView text, const PageLayout& layout);

// What the print loop is to do.
struct PrintJob {
  uint16_t Copies = 1;
  bool Collate = false;
  bool PageRange = false;
  uint32_t FromPage = 1, LastPage = LastPrintablePage;
  int32_t Start = 0, End = 0;  // the range of the text to print
};
// Prints the range page by page (the job already started on the context), each page with its
// number when the layout has a number band. Returns the number of pages sent, -1 when
// `advance`, told after each page how many bytes of all the copies are done of how many, says
// to stop, or PrintFailed when the print system refused a page.
int32_t PrintPages(PrinterContext& context, BytesView text, const PageLayout& layout, const PrintJob& job,
                   const std::function<bool(uint64_t done, uint64_t total)>& advance = {});

// Commands.
void PageSetup(uint16_t command);                       // 24
void CountPagesAndAskNumbering(uint16_t command = 23);  // 23
void PrintDocument(uint16_t command = 15);              // 15
void PreviewDocument(uint16_t command = 10);            // 10
// At shutdown.
void ReleasePrinting();
