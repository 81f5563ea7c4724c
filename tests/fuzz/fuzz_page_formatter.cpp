// libFuzzer target: the page formatter. The first bytes choose the page's size and the widths
// of the byte values, the rest is the text. Every page must move on, the pages must follow one
// another and give back the text, and every drawn run must lie inside its page without a break
// or a tab.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/print/page_formatter.h"

namespace {

class FuzzMeasurer : public TextMeasurer {
 public:
  FuzzMeasurer(const uint8_t* seed, int32_t lineHeight, int32_t tab) : lineHeight_(lineHeight), tab_(tab) {
    for (int b = 0; b < 256; ++b) widths_[size_t(b)] = seed[b % 8] % 40;  // zero widths too
  }
  int32_t RunWidth(BytesView run) override {
    int32_t w = 0;
    for (char c : run) w += widths_[uint8_t(c)];
    return w;
  }
  int32_t LineHeight() override { return lineHeight_; }
  int32_t TabInterval() override { return tab_; }

 private:
  std::array<int32_t, 256> widths_{};
  int32_t lineHeight_, tab_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const int32_t width = data[0] * 4, height = data[1] * 4, lineHeight = data[2] % 50, tab = data[3] % 200;
  FuzzMeasurer measurer(data + 4, lineHeight, tab);
  const std::string text(reinterpret_cast<const char*>(data + 12), size - 12);
  const int32_t n = int32_t(text.size());
  LaidOutPage page;
  std::string joined;
  int32_t start = 0;
  do {
    const int32_t next = FormatPage(text, start, n, width, height, measurer, &page);
    if (page.Start != start || (next <= start && n > 0)) std::abort();
    for (const LaidOutRun& run : page.Runs) {
      if (run.Start < start || run.End > next || run.Start >= run.End) std::abort();
      for (int32_t i = run.Start; i < run.End; ++i)
        if (text[size_t(i)] == '\r' || text[size_t(i)] == '\n' || text[size_t(i)] == '\t') std::abort();
    }
    joined.append(text, size_t(start), size_t(next - start));
    start = next;
  } while (start < n);
  if (joined != text) std::abort();
  return 0;
}
