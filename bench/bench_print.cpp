// The portable page formatter: one page at a time and the page count of a 1 MB text, with a
// measurer that gives every byte the same width and one that sums a table of widths per byte
// (what the GDI measurer does).
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "editor/print/printing.h"
#include "engine/print/page_formatter.h"
#include "engine/print/page_layout.h"

namespace {

// An A4 page at 600 dots per inch with one-inch margins: 4558 x 5816 dots of text; the sizes
// of a 10-point fixed-pitch font there.
constexpr int32_t TextWidth = 4558, TextHeight = 5816;

class FixedMeasurer : public TextMeasurer {
 public:
  int32_t RunWidth(BytesView run) override { return int32_t(run.size()) * 50; }
  int32_t LineHeight() override { return 98; }
  int32_t TabInterval() override { return 300; }
};

class TableMeasurer : public TextMeasurer {
 public:
  TableMeasurer() {
    for (int b = 0; b < 256; ++b) widths_[size_t(b)] = 30 + (b * 7) % 40;
  }
  int32_t RunWidth(BytesView run) override {
    int32_t w = 0;
    for (char c : run) w += widths_[uint8_t(c)];
    return w;
  }
  int32_t LineHeight() override { return 98; }
  int32_t TabInterval() override { return 300; }

 private:
  std::array<int32_t, 256> widths_{};
};

// 1 MB of lines of 40 to 120 bytes: words of Latin and Windows-1251 letters, some tabs.
const std::string& Text() {
  static const std::string text = [] {
    std::mt19937 random(7);
    std::string t;
    const char* words[] = {"alpha",     "\xef\xf0\xe8\xe2\xe5\xf2", "text", "\xec\xe8\xf0", "page", "\tnumber",
                           "formatter", "\xf1\xf2\xf0\xee\xea\xe0"};
    while (t.size() < (1u << 20)) {
      size_t line = 40 + random() % 80, start = t.size();
      while (t.size() - start < line) {
        t += words[random() % 8];
        t += ' ';
      }
      t += "\r\n";
    }
    t.resize(1u << 20);
    return t;
  }();
  return text;
}

template <typename M>
void LayOutOnePage(benchmark::State& state) {
  M measurer;
  const std::string& text = Text();
  LaidOutPage page;
  int32_t start = 0;
  int64_t pages = 0;
  for (auto _ : state) {
    int32_t next = FormatPage(text, start, int32_t(text.size()), TextWidth, TextHeight, measurer, &page);
    start = next < int32_t(text.size()) ? next : 0;
    ++pages;
    benchmark::DoNotOptimize(page.Runs.data());
  }
  state.SetItemsProcessed(pages);
  state.counters["lines/page"] = double(page.LineStarts.size());
}
BENCHMARK(LayOutOnePage<FixedMeasurer>)->Name("LayOutOnePage/fixed");
BENCHMARK(LayOutOnePage<TableMeasurer>)->Name("LayOutOnePage/table");

// The page loop of the count over the whole 1 MB, on a page of the metrics above.
class CountContext : public PrinterContext {
 public:
  PageMetrics Metrics() override { return PageMetrics{4958, 7016, 600, 600}; }
  TextMeasurer& DocumentMeasurer() override { return measurer_; }
  void MeasureNumber(std::string_view, int32_t* w, int32_t* h) override { *w = *h = 100; }
  bool StartDocument(std::string_view, bool) override { return true; }
  bool StartPage() override { return true; }
  void DrawNumber(std::string_view, const TwipRect&) override {}
  void DrawPage(BytesView, const LaidOutPage&, const TwipRect&) override {}
  bool EndPage() override { return true; }
  bool EndDocument() override { return true; }
  void AbortDocument() override {}

 private:
  TableMeasurer measurer_;
};

void CountPagesOf1MB(benchmark::State& state) {
  CountContext context;
  const PageLayout layout = ComputePageLayout(context.Metrics(), MarginSet{}, false);
  int32_t count = 0;
  for (auto _ : state) {
    count = CountPages(context, Text(), layout);
    benchmark::DoNotOptimize(count);
  }
  state.counters["pages"] = count;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(CountPagesOf1MB)->Unit(benchmark::kMillisecond);

}  // namespace
