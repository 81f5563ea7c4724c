/*
 * Runs the page setup, page count, print and preview commands over a replaceable print system.
 * Each command that lays out pages gets a printer context, combines its metrics with the margins
 * and numbering kept in Printing, and takes the control's text as bytes. Pages are then formatted
 * one after another, each starting where the previous one ended. Counting and printing do this
 * here with the main window disabled, while preview hands a prepared session to its dialog.
 */
#include "editor/print/printing.h"

#include <algorithm>
#include <cstdio>

#include "editor/print/preview.h"
#include "editor/state/state.h"
#include "editor/text/long_work.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

PrintState Printing;
// While this is null the print commands do nothing; MainWindowDisabled uses it unchecked, so it is
// created only after that test.
PrintServices* PrintSystem = nullptr;


namespace {

constexpr uint16_t PageNumberingCommand = 23;

// The whole text of the control, bytes as stored.
Bytes DocumentText() {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return {};
  return edit->GetTextRange(CharRange{0, edit->GetTextLength()});
}

int32_t FormatInto(PrinterContext& context, BytesView text, int32_t start, int32_t end, const PageLayout& layout,
                   LaidOutPage* page) {
  const PageMetrics m = context.Metrics();
  const TwipRect& r = layout.Text;
  // Returns where the next page starts. The layout is in twips and is converted with the context's
  // own metrics, so the same text can break differently on another printer.
  return FormatPage(text, start, end, TwipsToDeviceX(m, r.Right - r.Left), TwipsToDeviceY(m, r.Bottom - r.Top),
                    context.DocumentMeasurer(), page);
}

// Disables the main window for as long as it lives; what was typed and clicked meanwhile goes.
class MainWindowDisabled {
 public:
  MainWindowDisabled() { PrintSystem->EnableMainWindow(false); }
  ~MainWindowDisabled() {
    // Input is discarded while the window is still disabled; enabling it first would let queued
    // keys and clicks reach the editor.
    PrintSystem->DiscardPendingInput();
    PrintSystem->EnableMainWindow(true);
  }
  MainWindowDisabled(const MainWindowDisabled&) = delete;
  MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;
};

// A job the print system lost (it went away mid-job) is not left without a word.
void ReportNotPrinted() {
  if (Shell* shell = Editor.ShellServices)
    shell->ShowUnicodeMessage("Документ не напечатан: система печати прервала задание.", AppName, MB_OK | MB_ICONSTOP);
}

}  // namespace

void ResetPrintState() { Printing = PrintState{}; }

std::string PageNumberText(uint32_t page) {
  char text[16];
  std::snprintf(text, sizeof text, "-%u-", page);
  return text;
}

int32_t CountPages(PrinterContext& context, BytesView text, const PageLayout& layout) {
  const int32_t length = int32_t(text.size());
  LaidOutPage page;
  int32_t start = 0, count = 0, next = 0;
  // The body runs before the test, so an empty text counts as one page. The limit ends the loop
  // even if formatting stops moving forward.
  do {
    next = FormatInto(context, text, start, length, layout, &page);
    ++count;
    start = next;
  } while (next < length && count < PageCountLimit);
  return count;
}

int32_t PrintPages(PrinterContext& context, BytesView text, const PageLayout& layout, const PrintJob& job,
                   const std::function<bool(uint64_t done, uint64_t total)>& advance) {
  const PageMetrics metrics = context.Metrics();
  // Just one of the two counts exceeds 1. Two copies of three pages go out as 1 2 3 1 2 3 when
  // collated, and as 1 1 2 2 3 3 otherwise.
  const uint16_t copiesOfEachPage = job.Collate ? 1 : job.Copies;
  const uint16_t collatedCopies = job.Collate ? job.Copies : 1;
  // At least 1, so that the total given to advance is not zero for an empty text.
  const uint64_t span = uint64_t(std::max(job.End - job.Start, 1));
  LaidOutPage laid;
  int32_t sent = 0;
  for (uint16_t copy = 0; copy < collatedCopies; ++copy) {
    uint32_t page = 1;
    int32_t start = job.Start;
    int32_t next = start;
    do {
      std::string number;
      TwipRect band;
      if (layout.NumberBand) {
        number = PageNumberText(page);
        // Measured for each page, because the number's width grows with its digits.
        int32_t width = 0, height = 0;
        context.MeasureNumber(number, &width, &height);
        band = NumberBand(layout, metrics, width, height);
      }
      // Pages before FromPage are formatted too, since only that tells where the wanted page
      // begins. They are not sent, but they count, so printing from page 3 starts with the number
      // 3.
      next = FormatInto(context, text, start, job.End, layout, &laid);
      if (!job.PageRange || page >= job.FromPage) {
        for (uint16_t c = 0; c < copiesOfEachPage; ++c) {
          if (!context.StartPage()) return PrintFailed;
          if (layout.NumberBand) context.DrawNumber(number, band);
          context.DrawPage(text, laid, layout.Text);
          if (!context.EndPage()) return PrintFailed;
          ++sent;
        }
      }
      ++page;
      start = next;
      // Called for skipped pages as well, so the work can be stopped during a long lead-in.
      // Halfway through the second of two collated copies with a span of 1000, it reports 1500 of
      // 2000. The result -1 means stopped by the user, as distinct from PrintFailed.
      if (advance && !advance(copy * span + uint64_t(std::max(start - job.Start, 0)), collatedCopies * span)) return -1;
    } while (next < job.End && page <= job.LastPage);
  }
  return sent;
}

void PageSetup(uint16_t) {
  if (!PrintSystem) return;
  // The dialog edits a copy, so the stored margins change only when it is confirmed.
  MarginSet margins = Printing.PageMargins;
  if (PrintSystem->RunPageSetupDialog(&margins)) Printing.PageMargins = margins;
}

void CountPagesAndAskNumbering(uint16_t) {
  if (!PrintSystem) return;
  int32_t count = 0;
  // The context and the disabled state both end with this block, so the main window is usable
  // again before the question appears.
  if (std::unique_ptr<PrinterContext> context = PrintSystem->GetPrinterContext()) {
    MainWindowDisabled disabled;
    const PageLayout layout = ComputePageLayout(context->Metrics(), Printing.PageMargins, Printing.PageNumbering);
    count = CountPages(*context, DocumentText(), layout);
  }
  char caption[48];
  // Zero means there was no printer context. Reaching the limit means the count was cut off, so
  // neither is shown as a total.
  if (count > 0 && count < PageCountLimit)
    std::snprintf(caption, sizeof caption, "Total %u Page(s)", unsigned(count));
  else
    std::snprintf(caption, sizeof caption, "EnumPage() failed");
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  const int answer =
      shell->ShowMessage("Include Number of Pages?", caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  // Any answer but Yes turns numbering off, even if it was on before. The count above was made
  // with the earlier setting.
  Printing.PageNumbering = answer == IDYES;
  shell->CheckMenuItem(PageNumberingCommand, Printing.PageNumbering);
}

void PrintDocument(uint16_t) {
  EditControl* edit = Editor.EditWindow;
  if (!PrintSystem || !edit) return;
  const CharRange selection = edit->ExGetSel();
  PrintDialogParams params;
  // The print dialog offers the selection only when it spans at least two positions.
  params.AllowSelection = selection.cpMax - selection.cpMin >= 2;
  std::unique_ptr<PrinterContext> context = PrintSystem->RunPrintDialog(params);
  if (!context) return;
  if (!context->StartDocument(PrintSystem->MainWindowCaption(), params.PrintToFile)) return;
  MainWindowDisabled disabled;
  const Bytes text = DocumentText();
  PrintJob job;
  // A zero count would make the copy loops send nothing.
  job.Copies = params.Copies ? params.Copies : 1;
  job.Collate = params.Collate;
  job.PageRange = params.PageRange;
  if (params.PageRange) {
    job.FromPage = params.FromPage;
    job.LastPage = params.ToPage;
  }
  job.End = int32_t(text.size());
  if (params.Selection && params.AllowSelection && selection.cpMax >= selection.cpMin) {
    // The selection's positions index directly into the text's bytes. Page numbers then count from
    // the start of the selection, not of the document.
    job.Start = selection.cpMin;
    job.End = selection.cpMax;
  }
  const PageLayout layout = ComputePageLayout(context->Metrics(), Printing.PageMargins, Printing.PageNumbering);
  // A long print shows its bar over the status bar, and Escape stops it: the job is then taken
  // back whole, nothing half-printed left in the queue.
  constexpr uint64_t Steps = 1000;
  LongWork work(Editor.ShellServices, Steps, true);
  const int32_t sent = PrintPages(*context, text, layout, job, [&work](uint64_t done, uint64_t total) {
    // Progress is scaled to 1000 steps whatever the text's length: 1500 of 2000 becomes 750. A
    // false result makes PrintPages stop with -1.
    return work.Advance(done * Steps / std::max<uint64_t>(total, 1));
  });
  // EndDocument is tried only when PrintPages ran to its end. If it fails, the loss is reported; a
  // stopped or failed run is aborted below instead, and a stop by the user brings no message.
  if (sent >= 0 && context->EndDocument()) return;
  if (sent != PrintFailed && sent >= 0) {
    ReportNotPrinted();
    return;
  }
  context->AbortDocument();
  if (sent == PrintFailed) ReportNotPrinted();
}

void PreviewDocument(uint16_t) {
  if (!PrintSystem) return;
  std::unique_ptr<PrinterContext> context = PrintSystem->GetPrinterContext();
  if (!context) return;
  PreviewSession session;
  // The session only borrows the context, which must outlive the dialog run at the end of this
  // function.
  session.Context = context.get();
  session.Metrics = context->Metrics();
  session.Layout = ComputePageLayout(session.Metrics, Printing.PageMargins, Printing.PageNumbering);
  session.ShowNumber = session.Layout.NumberBand;
  session.Text = DocumentText();
  OpenPreview(session);
  PrintSystem->RunPreviewDialog(session);
}

void ReleasePrinting() {
  if (PrintSystem) PrintSystem->ReleasePrinterChoice();
}
