// tavo2-cli detect: the code page the editor would switch to on loading each file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "engine/files/code_page_guess.h"
#include "engine/types.h"

namespace {

// The sample the editor looks at: the beginning of the text as the text control holds it,
// which is the file without its zero bytes. Only as much of the file is read as that needs.
bool ReadSample(const char* path, std::string* sample) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char buffer[CodePageSampleSize];
  bool ok = true;
  while (sample->size() < CodePageSampleSize) {
    size_t got = std::fread(buffer, 1, sizeof buffer, file);
    for (size_t i = 0; i < got && sample->size() < CodePageSampleSize; ++i)
      if (buffer[i] != '\0') sample->push_back(buffer[i]);
    if (got < sizeof buffer) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  return ok;
}

int RunDetect(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("detect", argc, argv, {}, &args, {.InPlace = false}); exit >= 0) return exit;
  if (args.Operands.empty()) return UsageError("detect needs at least one FILE");
  int status = 0;
  for (const char* path : args.Operands) {
    std::string sample;
    if (std::strcmp(path, "-") == 0 ? !ReadInput(nullptr, &sample) : !ReadSample(path, &sample)) {
      status = Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
      continue;
    }
    if (std::strcmp(path, "-") == 0) {
      // The editor's sample of standard input: its first bytes, zero bytes taken out.
      std::erase(sample, '\0');
      if (sample.size() > CodePageSampleSize) sample.resize(CodePageSampleSize);
    }
    if (!WriteOutput(std::string(path) + "\t" + CodePageDisplayNames[DetectCodePage(sample)] + "\n")) return 1;
  }
  return status;
}

CliRegistration registration{
    {"detect", "FILE...  for each file, its path, a tab and the code page the editor guesses on loading it",
     RunDetect}};

}  // namespace
