// The editor's flows on the portable text control: a keystroke with and without its undo
// snapshot (and how many allocations the snapshots make), a whole-text code-page conversion
// with its undo record and its Undo, the HTML cleanup, the multi-replace and the built-in
// transliteration of a long text.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "editor/commands/commands.h"
#include "editor/convert/frames.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

// Every allocation of the program is counted, so that a benchmark can tell how many a step made.
// The replaced new allocates with malloc, so free is its match, whatever the compiler infers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<size_t> Allocations{0};
void* operator new(size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { ::operator delete(p); }

namespace {

// Lines of 40 to 80 bytes of Latin and Windows-1251 letters and spaces, each ending in 13, 10.
std::string MakeText(size_t bytes) {
  std::mt19937 rng(7);
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz      \xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xC0\xC1\xC2\xB8";
  std::string text;
  text.reserve(bytes + 100);
  while (text.size() < bytes) {
    size_t length = 40 + rng() % 41;
    for (size_t i = 0; i < length; ++i) text += letters[rng() % (sizeof letters - 1)];
    text += "\r\n";
  }
  text.resize(bytes);
  return text;
}

struct Flow {
  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
  Flow() {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
  }
  ~Flow() {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
  }
  // The text put back as it was before a timed run: selection start..end, no undo.
  void Restart(const std::string& base, int32_t start, int32_t end) {
    text.SetText(base);
    text.SetSel(start, end);
    ClearUndoStore();
  }
};

// A typed run in the middle of a 1 MB text; the text is reloaded every 64 K keystrokes.
void Typing(benchmark::State& state, bool snapshot) {
  Flow flow;
  const std::string base = MakeText(1 << 20);
  flow.text.SetText(base);
  int32_t caret = int32_t(base.size() / 2);
  flow.text.SetSel(caret, caret);
  size_t snapshotAllocations = 0, keys = 0;
  for (auto _ : state) {
    if (snapshot) {
      size_t before = Allocations.load(std::memory_order_relaxed);
      TakeUndoSnapshot(TypedChar, 1);
      snapshotAllocations += Allocations.load(std::memory_order_relaxed) - before;
    }
    flow.text.ReplaceSel(true, "x");
    if (++keys % 65536 == 0) {
      state.PauseTiming();
      flow.Restart(base, caret, caret);
      state.ResumeTiming();
    }
  }
  state.counters["snapshot_allocations_per_key"] =
      benchmark::Counter(double(snapshotAllocations) / double(keys ? keys : 1));
  state.counters["records"] = double(Editor.UndoStore.size());
  state.SetItemsProcessed(int64_t(keys));
}
void BM_KeystrokeWithUndoSnapshot(benchmark::State& state) { Typing(state, true); }
void BM_KeystrokeWithoutUndo(benchmark::State& state) { Typing(state, false); }
BENCHMARK(BM_KeystrokeWithUndoSnapshot);
BENCHMARK(BM_KeystrokeWithoutUndo);

// "-> OEM" with nothing selected on a 20 MB text (whole-text record, mode switch, stream back),
// then Ctrl+Z, which streams the saved text back and switches the mode again.
void BM_ToOemThenUndo(benchmark::State& state) {
  Flow flow;
  const std::string base = MakeText(20u << 20);
  for (auto _ : state) {
    state.PauseTiming();
    flow.text.SetText(base);
    ClearUndoStore();
    Editor.CodePageMode = CodePageAnsi;
    state.ResumeTiming();
    RunCommand(30);
    RunCommand(4);
  }
  if (flow.text.GetTextLength() != int32_t(base.size())) state.SkipWithError("the text did not come back");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base.size()));
}
BENCHMARK(BM_ToOemThenUndo)->Unit(benchmark::kMillisecond);

// The HTML cleanup on a 20 MB selection, as the menu runs it: the selection out of the control,
// the cleanup, the result back as one step of undo. Some words in tags or links, an entity now
// and then, a <br> before each line break.
void BM_StripHtmlSelection(benchmark::State& state) {
  Flow flow;
  std::string html;
  {
    const std::string plain = MakeText(20u << 20);
    std::mt19937 rng(11);
    html.reserve(plain.size() * 3 / 2);
    for (size_t pos = 0; pos < plain.size();) {
      size_t end = plain.find_first_of(" \r", pos);
      if (end == std::string::npos) end = plain.size();
      const std::string word = plain.substr(pos, end - pos);
      switch (rng() % 16) {
        case 0:
          html += "<b>" + word + "</b>";
          break;
        case 1:
          html += "<a href=\"page.htm\">" + word + "</a>";
          break;
        case 2:
          html += word + " &amp;";
          break;
        default:
          html += word;
      }
      if (end < plain.size() && plain[end] == '\r') html += "<br>";
      if (end < plain.size()) html += plain[end];
      pos = end + 1;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    flow.Restart(html, 0, -1);
    state.ResumeTiming();
    TransformSelection(StripHtmlCode);
  }
  if (flow.text.GetTextLength() >= int32_t(html.size())) state.SkipWithError("the text was not cleaned");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_StripHtmlSelection)->Unit(benchmark::kMillisecond);

// Multi-replace (command 510) with nothing selected on a 20 MB text, the table read from the
// program's folder as the menu reads it: /0 the 100 pairs of compare_text_ops.sh (the bytes
// 0x80-0xE3 to three Latin bytes each), /1 the 100 of compare_multi_replace.sh (80 pairs of
// letters to two Latin letters, then 20 letters to one).
void BM_MultiReplaceWholeText(benchmark::State& state) {
  Flow flow;
  const std::string base = MakeText(20u << 20);
  std::string table;
  const char* latin[] = {"a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "y",   "k", "l", "m", "n", "o",  "p",
                         "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "q", "w", "x", "j", "yu", "ya"};
  if (state.range(0) == 0) {
    for (int i = 0; i < 100; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "q%02d", i);
      table += std::string(1, static_cast<char>(0x80 + i)) + "=" + name + "\r\n";
    }
  } else {
    for (int i = 0; i < 80; ++i)
      table += std::string{static_cast<char>(0xE0 + i / 10), static_cast<char>(0xEA + i % 10)} + "=" + latin[i / 10] +
               latin[10 + i % 10] + "\r\n";
    for (int i = 0; i < 20; ++i) table += std::string(1, static_cast<char>(0xE0 + i)) + "=" + latin[i] + "\r\n";
  }
  flow.shell.Files["C:\\TAVO2\\mbx.tbl"] = table;
  for (auto _ : state) {
    state.PauseTiming();
    flow.Restart(base, 0, 0);
    state.ResumeTiming();
    RunCommand(510);
  }
  if (flow.text.GetTextLength() <= int32_t(base.size())) state.SkipWithError("the table changed nothing");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base.size()));
}
BENCHMARK(BM_MultiReplaceWholeText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The built-in transliteration (command 33) of a 20 MB text with nothing selected: the whole text
// out, through the letters, back in as one step of undo.
void BM_TranslitWholeText(benchmark::State& state) {
  Flow flow;
  const std::string base = MakeText(20u << 20);
  for (auto _ : state) {
    state.PauseTiming();
    flow.Restart(base, 0, 0);
    state.ResumeTiming();
    RunCommand(33);
  }
  if (flow.text.GetTextLength() <= int32_t(base.size())) state.SkipWithError("nothing was transliterated");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base.size()));
}
BENCHMARK(BM_TranslitWholeText)->Unit(benchmark::kMillisecond);

}  // namespace
