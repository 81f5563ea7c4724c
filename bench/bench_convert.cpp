// In-memory throughput of the byte rewrites: the table conversion, the composed conversion
// through 866, the layout retyping and title case, on generated Windows-1251 text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/case_layout.h"

namespace {

// Russian-looking Windows-1251 text: words of small and some capital letters, a little Latin
// and digits, punctuation, lines of about 70 bytes ending in 13, 10. Deterministic.
std::string GeneratedAnsiText(size_t size) {
  std::string text;
  // The last pass starts at size - 1 bytes at most and adds up to 13 (a word of 10, a punctuation
  // mark, a line break), so 16 spare bytes avoid a reallocation.
  text.reserve(size + 16);
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform. The low 8 bits are dropped below because they repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  size_t lineStart = 0;
  while (text.size() < size) {
    // The kind is drawn once per word: one word in twenty is digits, one is Latin, the rest are
    // Russian. Adding or moving a draw changes all the text after it.
    uint32_t kind = next(20);
    size_t length = 1 + next(10);
    for (size_t i = 0; i < length; ++i) {
      if (kind == 0)
        text += static_cast<char>('0' + next(10));
      else if (kind == 1)
        text += static_cast<char>('a' + next(26));
      else if (i == 0 && next(8) == 0)
        text += static_cast<char>(0xC0 + next(32));
      else
        text += static_cast<char>(next(40) == 0 ? 0xB8 : 0xE0 + next(32));
    }
    uint32_t punctuation = next(12);
    if (punctuation == 0) text += ',';
    if (punctuation == 1) text += '.';
    // Tested only after a whole word, so a line holds 71 to 82 bytes before its break, which takes
    // the place of the space.
    if (text.size() - lineStart > 70) {
      text += "\r\n";
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  // Cuts off the overshoot of up to 12 bytes, possibly inside a word or a line break.
  text.resize(size);
  return text;
}

constexpr size_t TextSize = 16 << 20;

const std::string& Text() {
  static const std::string text = GeneratedAnsiText(TextSize);
  return text;
}

template <typename Rewrite>
void RunRewrite(benchmark::State& state, Rewrite rewrite) {
  // A private copy, as the rewrites work in place and the shared text must stay the same for the
  // next benchmark. It is not refilled between passes, so later passes receive the output of
  // earlier ones.
  std::string buffer = Text();
  for (auto _ : state) {
    rewrite(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    // Makes the compiler treat the written bytes as read, so the stores cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}

void BM_ApplyTable_AnsiToOem(benchmark::State& state) {
  RunRewrite(state, [](char* p, size_t n) { ApplyTable(p, n, AnsiToOemNumber); });
}
BENCHMARK(BM_ApplyTable_AnsiToOem);

void BM_ConvertCodePage_AnsiToKoi8(benchmark::State& state) {
  RunRewrite(state, [](char* p, size_t n) { ConvertCodePage(p, n, CodePageAnsi, CodePageKoi8); });
}
BENCHMARK(BM_ConvertCodePage_AnsiToKoi8);

void BM_RetypeCharacters_EnglishToRussian(benchmark::State& state) {
  // Fetched once, outside the timing.
  RetypeList list = CaseLayoutList(EnglishToRussianCode);
  RunRewrite(state, [list](char* p, size_t n) { RetypeCharacters(p, n, list.From, list.To); });
}
BENCHMARK(BM_RetypeCharacters_EnglishToRussian);

void BM_TitleCase(benchmark::State& state) {
  RunRewrite(state, [](char* p, size_t n) { TitleCase(p, n); });
}
BENCHMARK(BM_TitleCase);

}  // namespace
