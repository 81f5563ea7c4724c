// The document flows' own cost, on the portable text control and a file system in memory: the
// code-page guess (which looks at its sample only, whatever the size of the text), OpenDocument
// (the whole file read, zero bytes left out, one stream into the control) and SaveDocument (one
// stream out into a new file put in place), for 1 MB and 50 MB.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "editor/files/document.h"
#include "editor/state/state.h"
#include "engine/files/code_page_guess.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

// Lines of 40 to 80 bytes of Latin and Windows-1251 letters and spaces, each ending in 13, 10.
std::string MakeText(size_t bytes) {
  std::mt19937 rng(7);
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

void DetectCodePageOfText(benchmark::State& state) {
  std::string text = MakeText(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePage(text));
}
BENCHMARK(DetectCodePageOfText)->Arg(4092)->Arg(1 << 20)->Arg(50 << 20);

struct Desk {
  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
  Desk() {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    Editor.TextLimit = 0x7FFFFFF0;
    shell.Folders = {"C:\\Docs"};
  }
  ~Desk() {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
  }
};

void OpenDocumentOfSize(benchmark::State& state) {
  Desk desk;
  desk.shell.Files["C:\\Docs\\big.txt"] = MakeText(size_t(state.range(0)));
  for (auto _ : state) {
    if (!OpenDocument("C:\\Docs\\big.txt")) state.SkipWithError("not opened");
    desk.shell.Calls.clear();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(OpenDocumentOfSize)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

void SaveDocumentOfSize(benchmark::State& state) {
  Desk desk;
  desk.text.SetText(MakeText(size_t(state.range(0))));
  SetDocumentPath("C:\\Docs\\big.txt");
  for (auto _ : state) {
    if (!SaveDocument()) state.SkipWithError("not saved");
    desk.shell.Calls.clear();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(SaveDocumentOfSize)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
