// The text control's filter per key, on TextModel with texts of 1 MB and 100 MB (lines of about
// 60 bytes), caret in the middle, multi-level undo on, the status bar present:
//   TypedKey        a typed letter: the filter (undo run, code-page byte), the letter going in,
//                   and the key release that shows the caret's new place;
//   ControlInsert   the letter going in alone, as the control would take it without the filter;
//   KeyUpUnmoved    a key release that did not move the caret (one selection query);
//   DeleteSelection Delete over a selection of one line with its break (the break kept);
//   ControlDelete   the same bytes deleted alone, as the control would delete them.
// The filter's own share of a key is TypedKey minus ControlInsert, and DeleteSelection minus
// ControlDelete. Every 4096 keys the typed
// bytes are taken out again with the timer stopped, so the text keeps its size.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "editor/commands/edit_filter.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "editor/view/status_bar.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

// A shell that keeps no record of its calls: a benchmark makes millions of them.
class QuietShell : public ScriptedShell {
 public:
  void SetStatusText(int, std::string_view, bool) override {}
};

std::string MakeText(size_t bytes) {
  std::mt19937 rng(2024);
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz      \xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xC0\xC1\xC2";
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

// One model per size, made once: a 100 MB text takes a while to build.
TextModel& Model(int megabytes) {
  static TextModel* models[2] = {};
  TextModel*& model = models[megabytes >= 100 ? 1 : 0];
  if (!model) {
    model = new TextModel;
    model->ExLimitText(0xFFFFFFF0u);
    model->SetText(MakeText(size_t(megabytes) << 20));
  }
  return *model;
}

struct Setup {
  TextModel& Text;
  int32_t Caret;
};

Setup Prepare(benchmark::State& state, uint8_t mode) {
  static MemorySettingsStore settings;
  static QuietShell shell;
  static int statusBar;
  TextModel& text = Model(int(state.range(0)));
  Editor.EditWindow = &text;
  Editor.Settings = &settings;
  Editor.ShellServices = &shell;
  ResetEditorState();
  Editor.StatusBarWindow = &statusBar;
  Editor.TextLimit = 0xFFFFFFF0u;
  Editor.CodePageMode = mode;
  // The start of the line in the middle of the text.
  const int32_t caret = text.LineIndex(text.ExLineFromChar(text.GetTextLength() / 2));
  text.SetSel(caret, caret);
  return {text, caret};
}

constexpr int Batch = 4096;

// The bytes typed since the last time, out of the text again.
void TakeTypedOut(Setup& setup, int typed) {
  setup.Text.SetSel(setup.Caret, setup.Caret + typed);
  setup.Text.ReplaceSel(false, "");
  setup.Text.SetSel(setup.Caret, setup.Caret);
  ClearUndoStore();
}

void TypedKey(benchmark::State& state, uint8_t mode) {
  Setup setup = Prepare(state, mode);
  int typed = 0;
  for (auto _ : state) {
    TypedCharOutcome outcome = FilterTypedChar(0xE0);  // Cyrillic a, as the keyboard sends it
    if (!outcome.Consumed)
      setup.Text.ReplaceSel(true, std::string_view(reinterpret_cast<const char*>(&outcome.Char), 1));
    CaretMayHaveMoved();
    if (++typed == Batch) {
      state.PauseTiming();
      TakeTypedOut(setup, Batch);
      typed = 0;
      state.ResumeTiming();
    }
  }
  TakeTypedOut(setup, typed);  // the next benchmark finds the text as it was
  state.SetItemsProcessed(state.iterations());
}

void TypedKeyAnsi(benchmark::State& state) { TypedKey(state, CodePageAnsi); }
void TypedKeyKoi8(benchmark::State& state) { TypedKey(state, CodePageKoi8); }

void ControlInsert(benchmark::State& state) {
  Setup setup = Prepare(state, CodePageAnsi);
  int typed = 0;
  for (auto _ : state) {
    setup.Text.ReplaceSel(true, "\xE0");
    if (++typed == Batch) {
      state.PauseTiming();
      TakeTypedOut(setup, Batch);
      typed = 0;
      state.ResumeTiming();
    }
  }
  TakeTypedOut(setup, typed);
  state.SetItemsProcessed(state.iterations());
}

void KeyUpUnmoved(benchmark::State& state) {
  Prepare(state, CodePageAnsi);
  CaretMayHaveMoved();
  for (auto _ : state) CaretMayHaveMoved();
  state.SetItemsProcessed(state.iterations());
}

// Delete over a line and its break, from inside the line before it: the filter keeps the break
// and records the block; the block is put back with the timer stopped.
void DeleteSelection(benchmark::State& state) {
  Setup setup = Prepare(state, CodePageAnsi);
  const int32_t line = setup.Text.ExLineFromChar(setup.Caret);
  const int32_t from = setup.Caret + 5;
  const int32_t to = setup.Text.LineIndex(line + 2);
  const std::string block = setup.Text.GetTextRange({from, to - 2});
  for (auto _ : state) {
    setup.Text.SetSel(from, to);
    FilterKeyDown(EditKey::Delete, false);
    state.PauseTiming();
    setup.Text.SetSel(from, from);
    setup.Text.ReplaceSel(false, block);
    ClearUndoStore();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

// The same deletion as the control makes it without the filter: the line's text, break kept.
void ControlDelete(benchmark::State& state) {
  Setup setup = Prepare(state, CodePageAnsi);
  const int32_t line = setup.Text.ExLineFromChar(setup.Caret);
  const int32_t from = setup.Caret + 5;
  const int32_t to = setup.Text.LineIndex(line + 2);
  const std::string block = setup.Text.GetTextRange({from, to - 2});
  for (auto _ : state) {
    setup.Text.SetSel(from, to - 2);
    setup.Text.Clear();
    state.PauseTiming();
    setup.Text.SetSel(from, from);
    setup.Text.ReplaceSel(false, block);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(TypedKeyAnsi)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(TypedKeyKoi8)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(ControlInsert)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(KeyUpUnmoved)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(DeleteSelection)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(ControlDelete)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);
