// tavo2-cli detect: the code page the editor would switch to on loading each file.
#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "engine/files/code_page_guess.h"
#include "engine/files/file_form.h"
#include "engine/types.h"

namespace {

// The sample the editor looks at: the beginning of the text as the text control holds it,
// which is the file without its zero bytes; and the file's first bytes as they are (*start),
// for its form. Only as much of the file is read as that needs.
bool ReadSample(const char* path, std::string* sample, std::string* start) {
  FILE* file = path ? OpenCliFile(path, "rb") : stdin;
  if (!file) return false;
#ifdef _WIN32
  if (!path) _setmode(_fileno(stdin), _O_BINARY);
#endif
  char buffer[CodePageSampleSize];
  bool ok = true;
  // A stream of nothing but zero bytes (standard input from /dev/zero) would never fill the
  // sample: the reading ends after the largest text the editor opens.
  constexpr uint64_t MaxBytesRead = uint64_t(1) << 31;
  for (uint64_t read = 0; sample->size() < CodePageSampleSize && read < MaxBytesRead; read += sizeof buffer) {
    size_t got = std::fread(buffer, 1, sizeof buffer, file);
    if (start->size() < CodePageSampleSize) start->append(buffer, std::min(got, CodePageSampleSize - start->size()));
    for (size_t i = 0; i < got && sample->size() < CodePageSampleSize; ++i)
      if (buffer[i] != '\0') sample->push_back(buffer[i]);
    if (got < sizeof buffer) {
      ok = !std::ferror(file);
      break;
    }
  }
  if (path) std::fclose(file);
  return ok;
}

int RunDetect(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("detect", argc, argv, {}, &args, {.InPlace = false, .Jobs = true}); exit >= 0)
    return exit;
  if (args.Operands.empty()) return UsageError("detect needs at least one FILE");
  return OutputInOrder(args.Operands, [](const char* path) {
    FileOutput output;
    std::string sample, start;
    // A FIFO would block and a device such as /dev/zero never end: only files are looked at.
    struct stat kind;
    if (std::strcmp(path, "-") != 0 && StatCliPath(path, &kind) == 0 && !S_ISREG(kind.st_mode)) {
      output.Failed = std::string(path) + " is not a regular file";
      return output;
    }
    // Standard input is read as far as the sample goes, like a file.
    if (!ReadSample(std::strcmp(path, "-") == 0 ? nullptr : path, &sample, &start)) {
      output.Failed = std::string("cannot read ") + InputName(path) + ": " + std::strerror(errno);
      return output;
    }
    // A file in UTF-8 or UTF-16 is named by its form; the code-page guess is for the others.
    const FileForm form = DetectFileForm(start);
    const std::string answer = form != FileForm::CodePage ? FileFormName(form) : CodePageDisplayNames[DetectCodePage(sample)];
    // A line naming the file: a console shows the name in its letters.
    output.Bytes = std::string(path) + "\t" + answer + "\n";
    output.Text = true;
    return output;
  });
}

CliRegistration registration{
    {"detect",
     "FILE...  for each file, its path, a tab and the code page the editor guesses on loading it, or its form: "
     "UTF-8, UTF-8 (BOM), UTF-16LE, UTF-16BE",
     RunDetect}};

}  // namespace
