// tavo2-cli detect: the code page the editor would switch to on loading each file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "core/types.h"
#include "files/code_page_guess.h"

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
  if (argc == 0) return UsageError("detect needs at least one FILE");
  int status = 0;
  for (int i = 0; i < argc; ++i) {
    std::string sample;
    if (!ReadSample(argv[i], &sample)) {
      std::fprintf(stderr, "tavo2-cli: cannot read %s: %s\n", argv[i], std::strerror(errno));
      status = 1;
      continue;
    }
    std::printf("%s\t%s\n", argv[i], CodePageDisplayNames[DetectCodePage(sample)]);
  }
  std::fflush(stdout);
  return status;
}

CliRegistration registration{
    {"detect", "FILE...  for each file, its path, a tab and the code page the editor guesses on loading it",
     RunDetect}};

}  // namespace
