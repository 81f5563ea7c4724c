#include "cli/cli.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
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
  std::string text =
      "tavo2-cli: the TAVO2 text engine on the command line (bytes in, bytes out)\n\n"
      "usage: tavo2-cli COMMAND [ARGS] [FILE]   (no FILE: standard input)\n"
      "       tavo2-cli COMMAND --help          (the command's own usage)\n\n";
  for (const CliCommand& command : Registry()) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-12s ", command.Name);
    text += line;
    text += command.Usage;
    text += '\n';
  }
  if (out == stdout)
    WriteOutput(text);
  else
    std::fputs(text.c_str(), out);
}

bool CliArguments::Has(const char* name) const {
  for (const auto& option : Options)
    if (option.first == name) return true;
  return false;
}

int ParseCliArguments(const char* command, int argc, char** argv, std::initializer_list<CliOption> options,
                      CliArguments* out, CliArgumentRules rules) {
  bool optionsEnded = false, help = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    bool looksLikeOption = rules.LongOptionsOnly ? arg.rfind("--", 0) == 0 : arg.size() > 1 && arg[0] == '-';
    if (optionsEnded || !looksLikeOption) {
      out->Operands.push_back(argv[i]);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    if (arg == "--in-place" && rules.InPlace) {
      out->InPlace = true;
      continue;
    }
    std::string name = arg, value;
    size_t equals = arg.find('=');
    if (equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const CliOption* known = nullptr;
    for (const CliOption& option : options)
      if (name == option.Name) known = &option;
    if (!known) return UsageError("%s: unknown option '%s' (see tavo2-cli %s --help)", command, arg.c_str(), command);
    if (known->TakesValue && equals == std::string::npos) {
      if (i + 1 >= argc) return UsageError("%s: %s needs a value", command, name.c_str());
      value = argv[++i];
    } else if (!known->TakesValue && equals != std::string::npos) {
      return UsageError("%s: %s takes no value", command, name.c_str());
    }
    out->Options.emplace_back(name, value);
  }
  if (help) {
    const CliCommand* self = FindCliCommand(command);
    WriteOutput(std::string("usage: tavo2-cli ") + command + " " + (self ? self->Usage : "") + "\n");
    return 0;
  }
  return -1;
}

static void PrintLine(const char* format, va_list args) {
  // One write, so that the line is not split among other output.
  char line[2048];
  int n = std::snprintf(line, sizeof line, "tavo2-cli: ");
  std::vsnprintf(line + n, sizeof line - n - 1, format, args);
  std::strcat(line, "\n");
  std::fputs(line, stderr);
}

int UsageError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLine(format, args);
  va_end(args);
  return 2;
}

int Failure(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLine(format, args);
  va_end(args);
  return 1;
}

std::string MessageText(BytesView text) {
  std::string shown(text.substr(0, 60));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  if (text.size() > 60) shown += "...";
  return shown;
}

const char* InputName(const char* path) { return !path || std::strcmp(path, "-") == 0 ? "standard input" : path; }

bool ReadInput(const char* path, std::string* bytes) {
  FILE* in = stdin;
  if (path && std::strcmp(path, "-") != 0) {
    in = std::fopen(path, "rb");
    if (!in) return false;
  }
#ifdef _WIN32
  else
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  // Reserved at once for a file whose size is known, so that the text is never held twice
  // while the string grows.
  struct stat status;
  if (fstat(fileno(in), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    bytes->reserve(bytes->size() + static_cast<size_t>(status.st_size));
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
  bool ok = !std::ferror(in);
  int error = errno;
  if (in != stdin) std::fclose(in);
  errno = error;
  return ok;
}

namespace {
bool OutputBroken = false;

void ReportOutputFailure(int error) {
  if (OutputBroken) return;
  OutputBroken = true;
  Failure("cannot write standard output: %s", std::strerror(error ? error : EIO));
}
}  // namespace

bool WriteOutput(BytesView bytes) {
  if (OutputBroken) return false;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    ReportOutputFailure(errno);
    return false;
  }
  return true;
}

bool OutputFailed() { return OutputBroken; }

bool FinishOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) ReportOutputFailure(errno);
  return !OutputBroken;
}

InPlaceFile::~InPlaceFile() {
  if (Handle != -1) CloseInPlaceHandle(Handle);
}

bool ReplaceInPlace(InPlaceFile* file, BytesView contents, std::string* why) {
  return ReplaceInPlace(
      file, [contents](const std::function<bool(BytesView)>& write) { return write(contents); }, why);
}

int CheckInPlaceFiles(const std::vector<const char*>& files) {
  if (files.empty()) return UsageError("--in-place needs at least one FILE");
  for (const char* file : files)
    if (std::strcmp(file, "-") == 0) return UsageError("--in-place cannot rewrite standard input ('-')");
  return -1;
}

namespace {

// Rewrites one file with --in-place; 0, or 1 after a message. make gives the new contents of
// the file read.
int RewriteOne(const char* path, const std::function<ContentsMaker(InPlaceFile&)>& make) {
  InPlaceFile file;
  std::string why;
  if (!OpenInPlace(path, &file, &why)) {
    if (file.NotRegular) return Failure("%s is not a regular file; it is left as it was", path);
    return Failure("cannot read %s: %s", path, why.c_str());
  }
  if (!ReplaceInPlace(&file, make(file), &why))
    return Failure("cannot rewrite %s: %s%s", path, why.c_str(), file.Damaged ? "" : "; it is left as it was");
  return 0;
}

}  // namespace

int TransformInputs(const std::vector<const char*>& files, bool inPlace, const ByteTransform& transform) {
  if (inPlace) {
    if (int exit = CheckInPlaceFiles(files); exit >= 0) return exit;
    int result = 0;
    for (const char* file : files)
      result |= RewriteOne(file, [&transform](InPlaceFile& in) -> ContentsMaker {
        // A file with several links keeps its old text, to put it back if the write fails.
        std::string copy;
        if (in.Links > 1) copy = in.Contents;
        auto output = std::make_shared<std::string>(transform(in.Links > 1 ? copy : in.Contents));
        return [output](const std::function<bool(BytesView)>& write) { return write(*output); };
      });
    return result;
  }
  std::vector<const char*> inputs = files;
  if (inputs.empty()) inputs.push_back(nullptr);
  int result = 0;
  for (const char* file : inputs) {
    std::string input;
    if (!ReadInput(file, &input)) {
      result = Failure("cannot read %s: %s", InputName(file), std::strerror(errno));
      continue;
    }
    std::string output = transform(input);
    input = std::string();  // the input goes before the output is written
    if (!WriteOutput(output)) return 1;
  }
  return result;
}

namespace {

// Passes one input through the piece transform to standard output; 0, or 1 after a message.
int StreamPieces(const char* path, const PieceTransform& transform) {
  bool fromStdin = !path || std::strcmp(path, "-") == 0;
  FILE* in = fromStdin ? stdin : std::fopen(path, "rb");
  if (!in) return Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
  constexpr size_t ReadSize = 1 << 20;
  std::string pending;
  std::vector<char> buffer(ReadSize);
  bool first = true, atEnd = false;
  int result = 0;
  while (!atEnd) {
    size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n < buffer.size()) {
      if (std::ferror(in)) {
        result = Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
        break;
      }
      atEnd = true;
    }
    pending.append(buffer.data(), n);
    size_t cut = atEnd ? pending.size() : transform.Cut(pending);
    if (cut == 0) continue;
    std::string output = transform.Transform(BytesView(pending).substr(0, cut), first, atEnd && cut == pending.size());
    first = false;
    pending.erase(0, cut);
    if (!WriteOutput(output)) {
      result = 1;
      break;
    }
  }
  if (!fromStdin) std::fclose(in);
  return result;
}

}  // namespace

int TransformInputsInPieces(const std::vector<const char*>& files, bool inPlace, const PieceTransform& transform) {
  if (inPlace) {
    if (int exit = CheckInPlaceFiles(files); exit >= 0) return exit;
    // The file is held whole (its old text must stay until the new one is in place); the new
    // text goes into its place piece by piece.
    int result = 0;
    for (const char* file : files)
      result |= RewriteOne(file, [&transform](InPlaceFile& in) -> ContentsMaker {
        return [&transform, &in](const std::function<bool(BytesView)>& write) {
          constexpr size_t PieceSize = 1 << 20;
          BytesView rest(in.Contents);
          for (bool first = true; !rest.empty(); first = false) {
            // A window without a place to cut grows until it has one or holds the rest.
            size_t cut = 0;
            for (size_t window = PieceSize; cut == 0; window *= 2)
              cut = window >= rest.size() ? rest.size() : transform.Cut(rest.substr(0, window));
            if (!write(transform.Transform(rest.substr(0, cut), first, cut == rest.size()))) return false;
            rest.remove_prefix(cut);
          }
          return true;
        };
      });
    return result;
  }
  std::vector<const char*> inputs = files;
  if (inputs.empty()) inputs.push_back(nullptr);
  int result = 0;
  for (const char* file : inputs) {
    result |= StreamPieces(file, transform);
    if (OutputFailed()) return 1;
  }
  return result;
}
