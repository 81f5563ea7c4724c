// The code-page guess on a full sample (4,092 bytes) and on a short text, in each code page:
// the counts alone, and the whole guess, which reads the sample in three code pages more when
// the counts say ANSI. The text is tests/data/code_page_guess/prose.txt, repeated; 16 bytes of it
// are a short text (fewer than 32 bytes from 80 up), and so is a whole sample of Latin text with
// one Russian word in each line, the short text that costs most.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/files/code_page_guess.h"

namespace {

std::string InCodePage(uint8_t page, const std::string& utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = code_page_text::DecodeUtf8(utf8, pos);
    int b = CodePageByte(page, c);
    out += b < 0 ? '"' : char(b);  // only the quotes are missing from DOS 866 and KOI8-R
  }
  return out;
}

std::string Prose(uint8_t page, size_t bytes) {
  std::ifstream file(TAVO_SOURCE_DIR "/tests/data/code_page_guess/prose.txt", std::ios::binary);
  std::stringstream all;
  all << file.rdbuf();
  std::string text, encoded = InCodePage(page, all.str());
  if (encoded.empty()) return text;
  while (text.size() < bytes) text += encoded;
  text.resize(bytes);
  return text;
}

void Guess(benchmark::State& state) {
  std::string text = Prose(uint8_t(state.range(0)), size_t(state.range(1)));
  if (text.empty()) state.SkipWithError("tests/data/code_page_guess/prose.txt is missing");
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePage(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(Guess)->ArgsProduct({{CodePageAnsi, CodePageOem, CodePageKoi8}, {16, 60, 4092}});

void GuessLatinWithFewLetters(benchmark::State& state) {
  const uint8_t page = uint8_t(state.range(0));
  const std::string word = InCodePage(page, "файл");
  std::string text;
  while (text.size() < 4092) text += "The quick brown fox jumps over the lazy dog: " + (text.size() % 2048 < 80 ? word : "") + "\r\n";
  text.resize(4092);
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePage(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(GuessLatinWithFewLetters)->Arg(CodePageAnsi)->Arg(CodePageOem)->Arg(CodePageKoi8);

void CountsAlone(benchmark::State& state) {
  std::string text = Prose(uint8_t(state.range(0)), size_t(state.range(1)));
  if (text.empty()) state.SkipWithError("tests/data/code_page_guess/prose.txt is missing");
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePageByMarkers(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(CountsAlone)->ArgsProduct({{CodePageAnsi, CodePageOem, CodePageKoi8}, {16, 60, 4092}});

}  // namespace
