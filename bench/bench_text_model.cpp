// TextModel on a 100 MB text of lines of about 60 bytes: the per-keystroke operations (one-byte
// insertion, line of a position, start of a line, a few bytes around the caret) and the
// whole-text ones (stream out, load, search).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/portable/text_model.h"

namespace {

constexpr size_t TextBytes = 100u << 20;

// Lines of 40 to 80 bytes of Latin and Windows-1251 letters and spaces, each ending in 13, 10.
std::string MakeText() {
  // The fixed seed makes the text the same on every run, so timings can be compared.
  std::mt19937 rng(2024);
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz      \xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xC0\xC1\xC2";
  std::string text;
  text.reserve(TextBytes + 100);
  while (text.size() < TextBytes) {
    size_t length = 40 + rng() % 41;
    for (size_t i = 0; i < length; ++i) text += letters[rng() % (sizeof letters - 1)];
    text += "\r\n";
  }
  // The last line overshoots by at most 81 bytes, which the 100 spare ones reserved above hold
  // without a reallocation; the cut gives the exact size and may fall inside a line.
  text.resize(TextBytes);
  return text;
}

const std::string& Text() {
  static const std::string text = MakeText();
  return text;
}

// One model shared by the benchmarks that call this, loaded on the first call and never freed.
// Insertions and deletions stay in it, so later benchmarks see a text already edited and must take
// lengths and line counts from the model, not from Text().
TextModel& Model() {
  static TextModel* model = [] {
    auto* m = new TextModel;
    m->ExLimitText(0xFFFFFFFFu);
    m->SetText(Text());
    m->SetVisibleLineCount(40);
    return m;
  }();
  return *model;
}

// Values from 0 to below - 1, drawn ahead so that the generator stays out of the timed loops.
// There are 65536 of them, so callers wrap their index with & 0xFFFF; below must be positive, as
// it is the divisor.
std::vector<int32_t> RandomValues(int32_t below, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> values(1 << 16);
  for (int32_t& v : values) v = int32_t(rng() % uint32_t(below));
  return values;
}

void InsertOneByte(benchmark::State& state) {
  TextModel& model = Model();
  // The text only grows in this loop, so positions drawn from its starting length stay within it.
  auto positions = RandomValues(model.GetTextLength(), 1);
  size_t i = 0;
  for (auto _ : state) {
    int32_t p = positions[i++ & 0xFFFF];
    model.SetSel(p, p);
    model.ReplaceSel(false, "x");
  }
  state.counters["blocks"] = double(model.BlockCount());
}
BENCHMARK(InsertOneByte);

// For scale: the same insertion into one flat string, which moves half the text each time.
void InsertOneByteFlatString(benchmark::State& state) {
  std::string text = Text();
  // Seed 1 as in InsertOneByte, so both draw the same raw numbers, each reduced by its own text
  // length.
  auto positions = RandomValues(int32_t(text.size()), 1);
  size_t i = 0;
  for (auto _ : state) {
    text.insert(size_t(positions[i++ & 0xFFFF]), 1, 'x');
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(InsertOneByteFlatString)->Unit(benchmark::kMicrosecond);

void DeleteOneByte(benchmark::State& state) {
  TextModel& model = Model();
  auto positions = RandomValues(model.GetTextLength() - 1, 2);
  size_t i = 0;
  for (auto _ : state) {
    int32_t p = positions[i++ & 0xFFFF];
    model.SetSel(p, p + 1);
    model.Clear();
  }
}
BENCHMARK(DeleteOneByte);

void LineFromChar(benchmark::State& state) {
  TextModel& model = Model();
  auto positions = RandomValues(model.GetTextLength(), 3);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(model.ExLineFromChar(positions[i++ & 0xFFFF]));
}
BENCHMARK(LineFromChar);

void LineIndex(benchmark::State& state) {
  TextModel& model = Model();
  auto lines = RandomValues(model.GetLineCount(), 4);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(model.LineIndex(lines[i++ & 0xFFFF]));
  state.counters["lines"] = double(model.GetLineCount());
}
BENCHMARK(LineIndex);

void LineLength(benchmark::State& state) {
  TextModel& model = Model();
  auto positions = RandomValues(model.GetTextLength(), 5);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(model.LineLength(positions[i++ & 0xFFFF]));
}
BENCHMARK(LineLength);

void TextRange64(benchmark::State& state) {
  TextModel& model = Model();
  // The largest p is the length less 65, so each range has its full 64 bytes.
  auto positions = RandomValues(model.GetTextLength() - 64, 6);
  size_t i = 0;
  for (auto _ : state) {
    int32_t p = positions[i++ & 0xFFFF];
    benchmark::DoNotOptimize(model.GetTextRange({p, p + 64}));
  }
}
BENCHMARK(TextRange64);

// Stream callback: the cookie is the address of the receiving string. All bytes are reported as
// taken, and 0 signals no error.
uint32_t CopyOut(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* out = reinterpret_cast<std::string*>(cookie);
  out->append(buffer, size_t(count));
  *done = count;
  return 0;
}

void StreamOutWholeText(benchmark::State& state) {
  TextModel& model = Model();
  std::string out;
  out.reserve(size_t(model.GetTextLength()) + 1000);
  for (auto _ : state) {
    // The capacity reserved above survives clear(), so growing the string is not part of the
    // timing.
    out.clear();
    EditStream stream{reinterpret_cast<uintptr_t>(&out), 0, CopyOut};
    benchmark::DoNotOptimize(model.StreamOut(SF_TEXT, stream));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * model.GetTextLength());
}
BENCHMARK(StreamOutWholeText)->Unit(benchmark::kMillisecond);

void SetWholeText(benchmark::State& state) {
  // A model of its own, as loading into the shared one would replace its edited text.
  TextModel model;
  for (auto _ : state) model.SetText(Text());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}
BENCHMARK(SetWholeText)->Unit(benchmark::kMillisecond);

// A pattern that does not occur, so the whole text is searched.
void FindAbsent(benchmark::State& state) {
  TextModel& model = Model();
  uint32_t flags = uint32_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(model.FindText(flags, {0, -1}, "qqzzq"));
  state.SetBytesProcessed(int64_t(state.iterations()) * model.GetTextLength());
}
// Once with exact case and once without flags, to set the two costs side by side.
BENCHMARK(FindAbsent)->Arg(FR_MATCHCASE)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
