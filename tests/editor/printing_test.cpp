// Page setup, the page count and the print loop over a recording print system.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/print/preview.h"
#include "editor/print/printing.h"
#include "text_flow_fixture.h"

namespace {

// Every byte one inch / 10 wide (60 dots at 600 dpi), lines 100 dots high.
class DotMeasurer : public TextMeasurer {
 public:
  int32_t RunWidth(BytesView run) override { return int32_t(run.size()) * 60; }
  int32_t LineHeight() override { return 100; }
  int32_t TabInterval() override { return 300; }
};

struct PrintedPage {
  std::string Number;
  TwipRect Band;
  std::string Text;  // the bytes drawn, runs joined by '|'
  int32_t Start = 0, Next = 0;
};

struct PrintLog {
  std::vector<std::string> Events;
  std::vector<PrintedPage> Pages;
  std::string DocumentName;
  bool ToFile = false;
  int Contexts = 0, Deleted = 0;
  size_t FailAfterPages = SIZE_MAX;  // the print system refuses the page after these
};

// A 6 x 6 inch page at 600 dpi: with the default margins 4 x 4 inches of text, 40 bytes wide
// and 24 lines high.
class FakeContext : public PrinterContext {
 public:
  FakeContext(PrintLog& log, bool startFails) : log_(log), startFails_(startFails) { ++log_.Contexts; }
  ~FakeContext() override { ++log_.Deleted; }
  PageMetrics Metrics() override { return PageMetrics{3600, 3600, 600, 600}; }
  TextMeasurer& DocumentMeasurer() override { return measurer_; }
  void MeasureNumber(std::string_view text, int32_t* width, int32_t* height) override {
    *width = int32_t(text.size()) * 60;
    *height = 100;
  }
  bool StartDocument(std::string_view name, bool toFile) override {
    log_.Events.push_back("StartDoc");
    log_.DocumentName = std::string(name);
    log_.ToFile = toFile;
    return !startFails_;
  }
  bool StartPage() override {
    log_.Pages.emplace_back();
    return log_.Pages.size() <= log_.FailAfterPages;
  }
  void DrawNumber(std::string_view text, const TwipRect& band) override {
    log_.Pages.back().Number = std::string(text);
    log_.Pages.back().Band = band;
  }
  void DrawPage(BytesView text, const LaidOutPage& page, const TwipRect&) override {
    PrintedPage& p = log_.Pages.back();
    for (const LaidOutRun& run : page.Runs) {
      if (!p.Text.empty()) p.Text += '|';
      p.Text += std::string(text.substr(size_t(run.Start), size_t(run.End - run.Start)));
    }
    p.Start = page.Start;
    p.Next = page.Next;
  }
  bool EndPage() override { return true; }
  bool EndDocument() override {
    log_.Events.push_back("EndDoc");
    return true;
  }
  void AbortDocument() override { log_.Events.push_back("AbortDoc"); }

 private:
  PrintLog& log_;
  bool startFails_;
  DotMeasurer measurer_;
};

class FakePrintSystem : public PrintServices {
 public:
  std::unique_ptr<PrinterContext> GetPrinterContext() override {
    log.Events.push_back("GetPrinterContext");
    if (!HasPrinter) return nullptr;
    return std::make_unique<FakeContext>(log, false);
  }
  bool RunPageSetupDialog(MarginSet* margins) override {
    log.Events.push_back("PageSetup");
    if (!SetupAnswer) return false;
    *margins = *SetupAnswer;
    return true;
  }
  std::unique_ptr<PrinterContext> RunPrintDialog(PrintDialogParams& params) override {
    Offered = params;
    log.Events.push_back("PrintDialog");
    if (!PrintAnswer) return nullptr;
    PrintDialogParams answer = *PrintAnswer;
    answer.AllowSelection = params.AllowSelection;
    params = answer;
    return std::make_unique<FakeContext>(log, StartFails);
  }
  void EnableMainWindow(bool enable) override { log.Events.push_back(enable ? "Enable" : "Disable"); }
  void DiscardPendingInput() override { log.Events.push_back("DiscardInput"); }
  std::string MainWindowCaption() override { return "C:\\docs\\a.txt"; }
  void RunPreviewDialog(PreviewSession& session) override {
    log.Events.push_back("Preview");
    Previewed = session;
  }
  void ReleasePrinterChoice() override { log.Events.push_back("Release"); }

  PrintLog log;
  bool HasPrinter = true;
  bool StartFails = false;
  const MarginSet* SetupAnswer = nullptr;
  const PrintDialogParams* PrintAnswer = nullptr;
  PrintDialogParams Offered;
  PreviewSession Previewed;
};

// n lines "page P line L" of 24 a page: exactly n / 24 pages.
std::string Lines(int pages) {
  std::string text;
  for (int p = 1; p <= pages; ++p)
    for (int l = 1; l <= 24; ++l) {
      if (!text.empty()) text += "\r\n";
      text += "page " + std::to_string(p) + " line " + std::to_string(l);
    }
  return text;
}

class Printing_ : public TextFlow {
 protected:
  void SetUp() override {
    TextFlow::SetUp();
    ResetPrintState();
    PrintSystem = &printer;
  }
  void TearDown() override {
    PrintSystem = nullptr;
    ResetPrintState();
    TextFlow::TearDown();
  }
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (const PrintedPage& p : printer.log.Pages) numbers.push_back(p.Number);
    return numbers;
  }
  // The page each printed page starts with, from its first line.
  std::vector<std::string> FirstLines() {
    std::vector<std::string> lines;
    for (const PrintedPage& p : printer.log.Pages) lines.push_back(p.Text.substr(0, p.Text.find('|')));
    return lines;
  }
  FakePrintSystem printer;
};

TEST_F(Printing_, CountQuestionCaptions) {
  struct Case {
    const char* Name;
    std::string Text;
    bool HasPrinter;
    const char* Caption;
  };
  const Case cases[] = {
      {"empty", "", true, "Total 1 Page(s)"},
      {"three pages", Lines(3), true, "Total 3 Page(s)"},
      {"511 pages", Lines(511), true, "Total 511 Page(s)"},
      {"512 pages", Lines(512), true, "EnumPage() failed"},
      {"no printer", "text", false, "EnumPage() failed"},
  };
  for (const Case& c : cases) {
    shell.Calls.clear();
    printer.log = PrintLog{};
    printer.HasPrinter = c.HasPrinter;
    Start(c.Text);
    RunCommand(23);
    EXPECT_EQ(shell.CallsStartingWith("MessageBox("),
              std::vector<std::string>{std::string("MessageBox(") + c.Caption + "): Include Number of Pages?"})
        << c.Name;
    // Counted with the window disabled, what was typed meanwhile dropped, the context deleted.
    if (c.HasPrinter) {
      EXPECT_EQ(printer.log.Events, (std::vector<std::string>{"GetPrinterContext", "Disable", "DiscardInput", "Enable"}))
          << c.Name;
      EXPECT_EQ(printer.log.Deleted, 1) << c.Name;
    }
  }
}

TEST_F(Printing_, NumberingFollowsTheAnswer) {
  Start("text");
  shell.MessageBoxAnswers = {IDYES};
  RunCommand(23);
  EXPECT_TRUE(Printing.PageNumbering);
  EXPECT_TRUE(shell.CheckedMenuItems[23]);
  shell.MessageBoxAnswers = {IDNO};
  RunCommand(23);
  EXPECT_FALSE(Printing.PageNumbering);
  EXPECT_FALSE(shell.CheckedMenuItems[23]);
  // Without a printer numbering can still be switched on.
  printer.HasPrinter = false;
  shell.MessageBoxAnswers = {IDYES};
  RunCommand(23);
  EXPECT_TRUE(Printing.PageNumbering);
}

TEST_F(Printing_, PageSetupKeepsMarginsOnOkOnly) {
  MarginSet wide{5000, 2500, 100, 2500};
  printer.SetupAnswer = nullptr;
  RunCommand(24);
  EXPECT_EQ(Printing.PageMargins.Left, 2500);
  printer.SetupAnswer = &wide;
  RunCommand(24);
  EXPECT_EQ(Printing.PageMargins.Left, 5000);
  EXPECT_EQ(Printing.PageMargins.Right, 100);
}

TEST_F(Printing_, ThreePagesJoinedGiveTheText) {
  const std::string text = Lines(3);
  Start(text);
  PrintDialogParams answer;
  printer.PrintAnswer = &answer;
  RunCommand(15);
  ASSERT_EQ(printer.log.Pages.size(), 3u);
  std::string joined;
  for (const PrintedPage& p : printer.log.Pages) joined += text.substr(size_t(p.Start), size_t(p.Next - p.Start));
  EXPECT_EQ(joined, text);
  EXPECT_EQ(FirstLines(), (std::vector<std::string>{"page 1 line 1", "page 2 line 1", "page 3 line 1"}));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"", "", ""}));  // numbering off
  EXPECT_EQ(printer.log.DocumentName, "C:\\docs\\a.txt");
  EXPECT_EQ(printer.log.Events,
            (std::vector<std::string>{"PrintDialog", "StartDoc", "Disable", "EndDoc", "DiscardInput", "Enable"}))
      << "the keys and clicks made while printing are dropped before the window takes input again";
  EXPECT_EQ(printer.log.Deleted, 1);
}

// A long print shows its progress, and Escape stops it: the job is aborted, not ended, and no
// page is sent after the stop.
TEST_F(Printing_, ALongPrintShowsItsBarAndEscapeAbortsTheJob) {
  Start(Lines(40));
  PrintDialogParams answer;
  printer.PrintAnswer = &answer;
  shell.ClockStepMs = 100;
  RunCommand(15);
  EXPECT_EQ(printer.log.Pages.size(), 40u);
  EXPECT_FALSE(shell.CallsStartingWith("Progress(").empty()) << "the bar is shown";
  EXPECT_EQ(shell.CallsStartingWith("Progress(1000/1000)").size(), 1u) << "and reaches its end";
  EXPECT_EQ(printer.log.Events.back(), "Enable");
  EXPECT_NE(std::find(printer.log.Events.begin(), printer.log.Events.end(), "EndDoc"), printer.log.Events.end());

  printer.log = PrintLog{};
  shell.Calls.clear();
  shell.EscapeAnswers = {false, false, true};
  RunCommand(15);
  EXPECT_LT(printer.log.Pages.size(), 40u);
  EXPECT_GT(printer.log.Pages.size(), 0u);
  EXPECT_EQ(printer.log.Events, (std::vector<std::string>{"PrintDialog", "StartDoc", "Disable", "AbortDoc", "DiscardInput",
                                                          "Enable"}));
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty()) << "a stop asked for is not reported";
}

// The print system that goes away mid-job: the user is told the document was not printed.
TEST_F(Printing_, AJobThePrintSystemLostIsSaidSo) {
  Start(Lines(10));
  PrintDialogParams answer;
  printer.PrintAnswer = &answer;
  printer.log.FailAfterPages = 3;
  RunCommand(15);
  EXPECT_EQ(printer.log.Pages.size(), 4u) << "nothing after the refused page";
  EXPECT_EQ(printer.log.Events, (std::vector<std::string>{"PrintDialog", "StartDoc", "Disable", "AbortDoc", "DiscardInput",
                                                          "Enable"}));
  EXPECT_EQ(shell.CallsStartingWith("MessageBox"),
            std::vector<std::string>{"MessageBox(TAVO2): Документ не напечатан: система печати прервала задание."});
}

struct JobCase {
  const char* Name;
  int Pages;
  uint16_t Copies;
  bool Collate, Range;
  uint16_t From, To;
  std::vector<std::string> Numbers;
};

TEST_F(Printing_, CopiesCollationAndRanges) {
  const JobCase cases[] = {
      {"collated", 3, 2, true, false, 0, 0, {"-1-", "-2-", "-3-", "-1-", "-2-", "-3-"}},
      {"uncollated", 3, 2, false, false, 0, 0, {"-1-", "-1-", "-2-", "-2-", "-3-", "-3-"}},
      {"range 3-5 of 6", 6, 1, false, true, 3, 5, {"-3-", "-4-", "-5-"}},
      {"range beyond the end", 2, 1, false, true, 2, 9, {"-2-"}},
      {"collated range", 4, 2, true, true, 2, 3, {"-2-", "-3-", "-2-", "-3-"}},
  };
  Printing.PageNumbering = true;
  for (const JobCase& c : cases) {
    printer.log = PrintLog{};
    Start(Lines(c.Pages));
    PrintDialogParams answer;
    answer.Copies = c.Copies;
    answer.Collate = c.Collate;
    answer.PageRange = c.Range;
    answer.FromPage = c.From;
    answer.ToPage = c.To;
    printer.PrintAnswer = &answer;
    RunCommand(15);
    EXPECT_EQ(Numbers(), c.Numbers) << c.Name;
    // The printed page is the page its number says.
    for (const PrintedPage& p : printer.log.Pages)
      EXPECT_EQ(p.Text.substr(0, p.Text.find('|')), "page " + p.Number.substr(1, p.Number.size() - 2) + " line 1")
          << c.Name;
  }
}

TEST_F(Printing_, NumberBandIsCentredAboveTheText) {
  Printing.PageNumbering = true;
  Start(Lines(1));
  PrintDialogParams answer;
  printer.PrintAnswer = &answer;
  RunCommand(15);
  ASSERT_EQ(printer.log.Pages.size(), 1u);
  const TwipRect band = printer.log.Pages[0].Band;
  // "-1-" is 180 dots = 432 twips wide, 100 dots = 240 twips high, on a page 8640 twips wide.
  EXPECT_EQ(band.Left, (8640 - 432) / 2);
  EXPECT_EQ(band.Top, (1440 - 240) / 2);
  EXPECT_EQ(band.Bottom, 1440);
}

TEST_F(Printing_, MarginsTooLargeGoWithTheNumbers) {
  Printing.PageNumbering = true;
  Printing.PageMargins = MarginSet{2500, 7000, 2500, 7000};  // 4032 + 4032 + 1440 > 8640
  Start(Lines(1));
  PrintDialogParams answer;
  printer.PrintAnswer = &answer;
  RunCommand(15);
  // The whole height: 36 lines of 100 dots, so one page, without a number.
  ASSERT_EQ(printer.log.Pages.size(), 1u);
  EXPECT_EQ(printer.log.Pages[0].Number, "");
}

TEST_F(Printing_, SelectionIsOfferedFromTwoCharactersAndPrintedAlone) {
  const std::string text = "first line\r\nsecond line\r\nthird";
  struct Case {
    int32_t Start, End;
    bool Offered;
  };
  for (Case c : {Case{0, 0, false}, Case{3, 4, false}, Case{12, 14, true}, Case{12, 23, true}}) {
    Start(text, c.Start, c.End);
    printer.PrintAnswer = nullptr;
    RunCommand(15);
    EXPECT_EQ(printer.Offered.AllowSelection, c.Offered) << c.Start << "-" << c.End;
  }
  printer.log = PrintLog{};
  Start(text, 12, 23);
  PrintDialogParams answer;
  answer.Selection = true;
  printer.PrintAnswer = &answer;
  RunCommand(15);
  ASSERT_EQ(printer.log.Pages.size(), 1u);
  EXPECT_EQ(printer.log.Pages[0].Text, "second line");
}

TEST_F(Printing_, CancelOrAFailedStartPrintsNothing) {
  Start(Lines(2));
  printer.PrintAnswer = nullptr;
  RunCommand(15);
  EXPECT_EQ(printer.log.Events, std::vector<std::string>{"PrintDialog"});
  PrintDialogParams answer;
  answer.PrintToFile = true;
  printer.PrintAnswer = &answer;
  printer.StartFails = true;
  printer.log = PrintLog{};
  RunCommand(15);
  EXPECT_TRUE(printer.log.ToFile);
  EXPECT_TRUE(printer.log.Pages.empty());
  EXPECT_EQ(printer.log.Events, (std::vector<std::string>{"PrintDialog", "StartDoc"}));  // window never disabled
  EXPECT_EQ(printer.log.Deleted, 1);
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox(").empty());
}

TEST_F(Printing_, PreviewNeedsAPrinter) {
  Start(Lines(2));
  printer.HasPrinter = false;
  RunCommand(10);
  EXPECT_EQ(printer.log.Events, std::vector<std::string>{"GetPrinterContext"});
  printer.HasPrinter = true;
  Printing.PageNumbering = true;
  RunCommand(10);
  EXPECT_EQ(printer.log.Events.back(), "Preview");
  EXPECT_TRUE(printer.Previewed.ShowNumber);
  EXPECT_EQ(printer.Previewed.Text, Lines(2));
  EXPECT_EQ(printer.log.Deleted, 1);
}

TEST_F(Printing_, ShutdownReleasesThePrinterChoice) {
  ReleasePrinting();
  EXPECT_EQ(printer.log.Events, std::vector<std::string>{"Release"});
}

// The preview's decisions.
class Preview : public Printing_ {
 protected:
  void Open(const std::string& text) {
    context = std::make_unique<FakeContext>(printer.log, false);
    session = PreviewSession{};
    session.Context = context.get();
    session.Metrics = context->Metrics();
    session.Layout = ComputePageLayout(session.Metrics, MarginSet{}, false);
    session.Text = text;
    OpenPreview(session);
    LayOutPreviewPage(session);
  }
  std::unique_ptr<FakeContext> context;
  PreviewSession session;
};

TEST_F(Preview, OnePageShowsTheLastPageButton) {
  Open("short");
  EXPECT_FALSE(NextButtonEnabled(session));
  EXPECT_EQ(NextButtonText(session), "1 ||");
  Open("");
  EXPECT_EQ(NextButtonText(session), "1 ||");
}

TEST_F(Preview, SteppingToTheLastPageAndBack) {
  Open(Lines(3));
  EXPECT_EQ(NextButtonText(session), "1&.>>");
  PreviewNextPage(session);
  LayOutPreviewPage(session);
  EXPECT_EQ(NextButtonText(session), "2&.>>");
  PreviewNextPage(session);
  LayOutPreviewPage(session);
  EXPECT_EQ(NextButtonText(session), "3 ||");
  EXPECT_FALSE(NextButtonEnabled(session));
  // The same page breaks as the printout.
  EXPECT_EQ(session.Text.substr(size_t(session.PreviewPageStart), 13), "page 3 line 1");
  PreviewNextPage(session);  // greyed: stays
  EXPECT_EQ(session.PreviewPageNumber, 3u);
  PreviewFirstPage(session);
  LayOutPreviewPage(session);
  EXPECT_EQ(session.PreviewPageStart, 0);
  EXPECT_EQ(NextButtonText(session), "1&.>>");
}

TEST_F(Preview, ZoomAroundTheClickedPoint) {
  Open("x");
  PreviewToggleZoom(session, 120, 80);
  EXPECT_EQ(session.PreviewZoom, 3);
  PreviewMapping map = ComputePreviewMapping(session, 600, 600);
  EXPECT_EQ(map.WindowWidth, 1200);
  EXPECT_EQ(map.OriginX, -240);
  EXPECT_EQ(map.OriginY, -160);
  // The clicked page point stays under the mouse: at zoom 1 picture x 120 is page x 720 dots;
  // at zoom 3 that page point lands at 720 * 600 / 1200 - 240 = 120.
  EXPECT_EQ(720 * map.ViewportWidth / map.WindowWidth + map.OriginX, 120);
  PreviewToggleZoom(session, 5, 5);
  EXPECT_EQ(session.PreviewZoom, 1);
  map = ComputePreviewMapping(session, 600, 600);
  EXPECT_EQ(map.WindowWidth, 3600);
  EXPECT_EQ(map.OriginX, 0);
}

TEST(PreviewPicture, KeepsThePagesProportions) {
  PageLayout portrait;
  portrait.Page = TwipRect{0, 0, 11899, 16838};
  PicturePlacement p = PlacePreviewPicture(1000, 800, 26, portrait);
  EXPECT_EQ(p.Top, 30);
  EXPECT_EQ(p.Height, 800 - 30 - 2);
  EXPECT_EQ(p.Width, MulDivRounded(768, 11899, 16838));
  EXPECT_EQ(p.Left, (1000 - p.Width) / 2);
  PageLayout landscape;
  landscape.Page = TwipRect{0, 0, 16838, 11899};
  p = PlacePreviewPicture(1000, 800, 26, landscape);
  EXPECT_EQ(p.Width, 1000 - 30);
  EXPECT_EQ(p.Height, MulDivRounded(970, 11899, 16838));
  EXPECT_GT(p.Width, p.Height);
  EXPECT_EQ(PreviewCaption("C:\\a.txt"), "PreView: C:\\a.txt");
}

}  // namespace
