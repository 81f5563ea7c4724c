#include "cli/cli.h"

#include <cstdarg>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

static std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}

CliRegistration::CliRegistration(CliCommand command) { Registry().push_back(command); }

const CliCommand* FindCliCommand(const std::string& name) {
  for (const CliCommand& command : Registry())
    if (name == command.Name) return &command;
  return nullptr;
}

void PrintCliUsage(FILE* out) {
  std::fprintf(out, "tavo2-cli: the TAVO2 text engine on the command line (bytes in, bytes out)\n\n");
  std::fprintf(out, "usage: tavo2-cli COMMAND [ARGS] [FILE]   (no FILE: standard input)\n\n");
  for (const CliCommand& command : Registry()) std::fprintf(out, "  %-12s %s\n", command.Name, command.Usage);
  if (Registry().empty()) std::fprintf(out, "  (no commands yet)\n");
}

bool ReadInput(const char* path, std::string* bytes) {
  FILE* in = stdin;
  if (path && std::string(path) != "-") {
    in = std::fopen(path, "rb");
    if (!in) return false;
  }
#ifdef _WIN32
  else
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
  bool ok = !std::ferror(in);
  if (in != stdin) std::fclose(in);
  return ok;
}

void WriteOutput(const std::string& bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

int UsageError(const char* format, ...) {
  std::fprintf(stderr, "tavo2-cli: ");
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fprintf(stderr, "\n");
  return 2;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tavo2-new";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = (std::fflush(out) == 0) && ok;
  ok = (std::fclose(out) == 0) && ok;
  std::error_code error;
  if (ok) {
    std::filesystem::permissions(temporary, std::filesystem::status(path, error).permissions(), error);
    std::filesystem::rename(temporary, path, error);
    ok = !error;
  }
  if (!ok) std::filesystem::remove(temporary, error);
  return ok;
}

int TransformInputs(const std::vector<const char*>& files, bool inPlace, const ByteTransform& transform) {
  if (files.empty()) {
    if (inPlace) return UsageError("--in-place needs at least one FILE");
    std::string input;
    if (!ReadInput(nullptr, &input)) {
      std::fprintf(stderr, "tavo2-cli: cannot read standard input\n");
      return 1;
    }
    WriteOutput(transform(input));
    return 0;
  }
  int result = 0;
  for (const char* file : files) {
    std::string input;
    if (!ReadInput(file, &input)) {
      std::fprintf(stderr, "tavo2-cli: cannot read %s: %s\n", file, std::strerror(errno));
      result = 1;
      continue;
    }
    std::string output = transform(input);
    if (!inPlace) {
      WriteOutput(output);
    } else if (!WriteFileSafely(file, output)) {
      std::fprintf(stderr, "tavo2-cli: cannot rewrite %s; it is left as it was\n", file);
      result = 1;
    }
  }
  return result;
}
