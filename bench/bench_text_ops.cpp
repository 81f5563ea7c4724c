// In-memory throughput of the pair tables, the HTML cleanup, the RTF reader and the formatter
// on generated Windows-1251 text. The side-by-side figures with sed and fmt are in
// compare_text_ops.sh; this measures the engine alone, at two sizes for the linearity.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/convert/cleanups.h"
#include "engine/convert/formatter.h"
#include "engine/convert/multi_replace.h"
#include "engine/convert/rtf_reader.h"

namespace {

// Russian-looking words in Windows-1251 small letters, lines of about 70 bytes ending in 13, 10.
Bytes GeneratedText(size_t size, bool html) {
  Bytes text;
  text.reserve(size + 128);
  uint32_t state = 7;
  auto next = [&](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  size_t column = 0;
  while (text.size() < size) {
    size_t length = 1 + next(10);
    bool tagged = html && next(8) == 0;
    if (tagged) text += next(2) ? "<b>" : "<a href=\"page.htm\">";
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(0xE0 + next(32));
    if (tagged) text += "</b>";
    if (html && next(40) == 0) text += " &amp;";
    column += length + 1;
    if (column > 70) {
      text += html ? "<br>\r\n" : "\r\n";
      column = 0;
    } else {
      text += ' ';
    }
  }
  text.resize(size);
  return text;
}

// Twenty letters to their Latin transliteration, as a table file would give them.
PairList TwentyPairs() {
  const char* latin[] = {"a", "b", "v", "g", "d", "e", "zh", "z", "i", "y",
                         "k", "l", "m", "n", "o", "p", "r",  "s", "t", "u"};
  PairList pairs;
  for (int i = 0; i < 20; ++i) pairs.push_back({Bytes(1, static_cast<char>(0xE0 + i)), latin[i]});
  return pairs;
}

void BM_MultiReplace20Pairs(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, false);
  const PairList pairs = TwentyPairs();
  for (auto _ : state) {
    Bytes work = text;
    ApplyPairs(pairs, false, &work);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MultiReplace20Pairs)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ReplaceOccurrencesRestartRule(benchmark::State& state) {
  // "&AMP;" -> "&" forms new occurrences with its neighbours, so the restart rule is followed.
  Bytes text;
  while (text.size() < (static_cast<size_t>(state.range(0)) << 20)) text += "x &AMP;AMP; y &AMP;lt; ";
  for (auto _ : state) {
    Bytes work = text;
    ReplaceOccurrences("&AMP;", "&", false, &work);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceOccurrencesRestartRule)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_StripHtml(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, true);
  for (auto _ : state) benchmark::DoNotOptimize(StripHtml(text, false).data());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StripHtml)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// The same cleanup as the list's replacements pass by pass, the way it was computed before the
// one scan: the speed-up on the same text in the same run.
void BM_StripHtmlByPasses(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, true);
  for (auto _ : state) benchmark::DoNotOptimize(StripHtmlByPasses(text, false).data());
}
BENCHMARK(BM_StripHtmlByPasses)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_StripHtmlKeepingLinks(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, true);
  for (auto _ : state) benchmark::DoNotOptimize(StripHtml(text, true).data());
}
BENCHMARK(BM_StripHtmlKeepingLinks)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_FormatLeft80(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, false);
  FormatSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(FormatParagraphs(FormatLeft, text, settings).data());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FormatLeft80)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_FormatJustify80(benchmark::State& state) {
  const Bytes text = GeneratedText(static_cast<size_t>(state.range(0)) << 20, false);
  FormatSettings settings;
  settings.IgnoreBreaks = true;
  for (auto _ : state) benchmark::DoNotOptimize(FormatParagraphs(FormatJustify, text, settings).data());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FormatJustify80)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_RtfToPlainText(benchmark::State& state) {
  const Bytes plain = GeneratedText(static_cast<size_t>(state.range(0)) << 20, false);
  Bytes rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\pard ";
  static const char hex[] = "0123456789abcdef";
  for (char c : plain) {
    uint8_t b = static_cast<uint8_t>(c);
    if (c == '\r') continue;
    if (c == '\n') {
      rtf += "\\par\r\n";
    } else if (b >= 0x80) {
      rtf += "\\'";
      rtf += hex[b >> 4];
      rtf += hex[b & 15];
    } else {
      rtf += c;
    }
  }
  rtf += "}";
  for (auto _ : state) {
    Bytes out;
    RtfToPlainText(rtf, &out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_RtfToPlainText)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
