// Find and replace on TextModel: one forward search through a 100 MB text, the backward search
// made of forward searches over halving ranges on the same text, and a replace-all of 100,000
// matches in a 10 MB text (the whole run, with its one whole-text undo record), as the editor
// runs them through FindNext and ShowFindDialog.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "editor/search/find.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

// Lines of 40 to 80 bytes of Latin letters and spaces, ending in 13, 10; no 'Q' anywhere, so
// that a pattern with one matches only where it is put.
Bytes GeneratedText(size_t size) {
  Bytes text;
  text.reserve(size + 128);
  uint32_t state = 12345;
  auto next = [&](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  while (text.size() < size) {
    size_t length = 40 + next(41);
    for (size_t i = 0; i < length; ++i) text += next(6) == 0 ? ' ' : char('a' + next(26));
    text += "\r\n";
  }
  text.resize(size);
  return text;
}

struct Editing {
  Editing() {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    ResetSearchState();
  }
  ~Editing() {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
  }
  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
};

constexpr size_t HundredMegabytes = size_t(100) << 20;
const char* const Marker = "Qmarker";

// The only match is near the end: the forward search reads the whole text.
void BM_ForwardSearch100MB(benchmark::State& state) {
  Editing editing;
  Bytes text = GeneratedText(HundredMegabytes);
  text.replace(text.size() - 100, 7, Marker);
  editing.text.SetText(text);
  Search.SearchPattern = Marker;
  Search.MatchCase = state.range(0) != 0;
  for (auto _ : state) {
    editing.text.SetSel(0, 0);
    Search.SearchPosition = 0;
    bool found = FindNext();
    benchmark::DoNotOptimize(found);
    if (!found || Search.SearchPosition != int32_t(text.size() - 100 + 7)) state.SkipWithError("not found");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ForwardSearch100MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Backward from the end. Range 0: where the only match is, near the start (the halving reads the
// far half of every range and finds nothing there) or near the end (the first search reads
// everything); range 1: with case (1) or without it (0). Dense: a two-letter pattern that
// occurs every few hundred bytes, the nearest one just before the end.
void BM_BackwardSearch100MB(benchmark::State& state) {
  Editing editing;
  Bytes text = GeneratedText(HundredMegabytes);
  const size_t at = state.range(0) ? 100 : text.size() - 100;
  text.replace(at, 7, Marker);
  editing.text.SetText(text);
  const int32_t end = editing.text.GetTextLength();
  Search.SearchPattern = Marker;
  Search.MatchCase = state.range(1) != 0;
  Search.SearchBackward = true;
  for (auto _ : state) {
    editing.text.SetSel(end, end);
    Search.SearchPosition = end;
    bool found = FindNext();
    benchmark::DoNotOptimize(found);
    if (!found || Search.SearchPosition != int32_t(at)) state.SkipWithError("not found");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BackwardSearch100MB)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_BackwardSearchDense100MB(benchmark::State& state) {
  Editing editing;
  const Bytes text = GeneratedText(HundredMegabytes);
  editing.text.SetText(text);
  const int32_t end = editing.text.GetTextLength();
  const int32_t expected = int32_t(text.rfind("qu", size_t(end) - 2));
  Search.SearchPattern = "qu";
  Search.MatchCase = true;
  Search.SearchBackward = true;
  for (auto _ : state) {
    editing.text.SetSel(end, end);
    Search.SearchPosition = end;
    bool found = FindNext();
    benchmark::DoNotOptimize(found);
    if (!found || Search.SearchPosition != expected) state.SkipWithError("not the last match");
  }
}
BENCHMARK(BM_BackwardSearchDense100MB)->Unit(benchmark::kMillisecond);

// 100,000 occurrences of a marker spread through 10 MB, all replaced by a longer text with "All"
// and the question off; each iteration starts from the original text.
void BM_ReplaceAll100000In10MB(benchmark::State& state) {
  Editing editing;
  Bytes text = GeneratedText(size_t(10) << 20);
  const size_t step = text.size() / 100000;
  for (size_t i = 0; i < 100000; ++i) text.replace(i * step, 7, Marker);
  for (auto _ : state) {
    state.PauseTiming();
    editing.text.SetText(text);
    editing.text.SetSel(0, 0);
    ClearUndoStore();
    ResetSearchState();
    editing.shell.Calls.clear();
    editing.shell.FindDialogUsers.push_back([](FindDialogParams& p) {
      p.PatternText = Marker;
      p.ReplaceField = "replacement";
      p.MatchCase = true;
      p.PromptOnReplace = false;
      p.AllPressed = true;
      return FindDialogOk;
    });
    state.ResumeTiming();
    FindReplaceCommand(14);
    state.PauseTiming();
    if (editing.text.GetTextLength() != int32_t(text.size() + 100000 * 4)) state.SkipWithError("not all replaced");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAll100000In10MB)->Unit(benchmark::kMillisecond);

}  // namespace
