// One settings read as the editor makes it at every use: through the table of stored values,
// from memory (the cost of the checks alone) and from the portable settings file, which is read
// for every access: a file holding every value the editor stores, one at the size limit, and a
// 100 MB file, of which no more than the limit is read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "platform/portable/file_settings.h"
#include "platform/portable/memory_settings.h"

namespace {

void ReadIntFromMemory(benchmark::State& state) {
  MemorySettingsStore store;
  Editor.Settings = &store;
  WriteSettingInt("RI", 72);
  WriteSettingInt("9FC", 1234);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadSettingInt(Setting::RI));
    benchmark::DoNotOptimize(ReadSettingInt("9FC", -1));  // the last rows of the table
  }
  Editor.Settings = nullptr;
}
BENCHMARK(ReadIntFromMemory);

// Every value the editor stores, with recent paths and find texts at their longest; then filler
// lines up to the given size.
std::string SettingsFile(size_t bytes) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tavo2-bench-settings-" + std::to_string(bytes) + ".settings"))
                               .string();
  std::filesystem::remove(path);
  FileSettingsStore store(path);
  Editor.Settings = &store;
  for (const char* name : {"WW", "NO", "ST", "TL", "BIG", "AU", "Cl", "Bk", "HTML", "SizeW", "SizeD", "SizeK", "EffW",
                           "EffD", "EffK", "SetW", "SetD", "SetK", "IG", "FI", "LI", "RI", "CP1", "CP2"})
    WriteSettingInt(name, 1);
  for (int d = 0; d < 10; ++d) {
    WriteSettingString(RecentPathSetting(d), "C:\\" + std::string(257, 'p'));
    WriteSettingInt(RecentCaretSetting(d), 100000);
    WriteSettingString(FindHistorySetting(d), std::string(96, 'w'));
  }
  WriteSettingString("LIST", "0123456789");
  WriteWindowPlacement(std::string(WindowPlacementSize, '\1'));
  Editor.Settings = nullptr;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::string filler = "Filler\t1\t" + std::string(110, '4') + "00\n";
  for (size_t size = std::filesystem::file_size(path); size < bytes; size += filler.size()) out << filler;
  return path;
}

void ReadIntFromFile(benchmark::State& state) {
  const std::string path = SettingsFile(size_t(state.range(0)));
  FileSettingsStore store(path);
  Editor.Settings = &store;
  for (auto _ : state) benchmark::DoNotOptimize(ReadSettingInt(Setting::RI));
  state.counters["file bytes"] = double(std::filesystem::file_size(path));
  Editor.Settings = nullptr;
  std::filesystem::remove(path);
}
BENCHMARK(ReadIntFromFile)->Arg(0)->Arg(FileSettingsStore::MaxFileSize)->Arg(100 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
