#include "cli/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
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
      "       tavo2-cli COMMAND --help          (the command's own usage)\n"
      "       a command of FILEs takes --jobs N: N files at once (default: the processors)\n"
      "       and with --in-place --wait S: S seconds at most for a file another run holds (default 60)\n"
      "       tavo2-cli --version               (the release)\n\n";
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

namespace {
unsigned JobsGiven = 0;  // 0: not given
constexpr unsigned MaxJobs = 1024;
constexpr long MaxWaitSeconds = 86400;
}  // namespace

int InPlaceWaitSeconds = 60;

unsigned CliJobs() {
  if (JobsGiven > 0) return JobsGiven;
  unsigned processors = std::thread::hardware_concurrency();
  return processors > 0 ? processors : 1;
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
    if ((name == "--jobs" && (rules.InPlace || rules.Jobs)) || (name == "--wait" && rules.InPlace)) {
      if (equals == std::string::npos) {
        if (i + 1 >= argc) return UsageError("%s: %s needs a value", command, name.c_str());
        value = argv[++i];
      }
      const bool jobs = name == "--jobs";
      const long least = jobs ? 1 : 0, most = jobs ? long(MaxJobs) : MaxWaitSeconds;
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno != 0 || number < least || number > most)
        return UsageError(jobs ? "%s: --jobs wants a whole number from %ld to %ld, not '%s'"
                               : "%s: --wait wants a whole number of seconds from %ld to %ld, not '%s'",
                          command, least, most, value.c_str());
      if (jobs)
        JobsGiven = unsigned(number);
      else
        InPlaceWaitSeconds = int(number);
      continue;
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
  if (!WriteConsoleText(stderr, line)) std::fputs(line, stderr);
}

int UsageError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLine(format, args);
  va_end(args);
  return 2;
}

thread_local std::string PieceRefusal;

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
    in = OpenCliFile(path, "rb");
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

bool WriteOutputText(const std::string& text) {
  if (OutputBroken) return false;
  return WriteConsoleText(stdout, text) || WriteOutput(text);
}

bool FinishOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) ReportOutputFailure(errno);
  return !OutputBroken;
}

InPlaceFile::~InPlaceFile() {
  if (Handle != -1) CloseInPlaceHandle(Handle);
  if (LockHandle != -1) CloseInPlaceHandle(LockHandle);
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
int RewriteOne(const char* path, const std::function<ContentsMaker(InPlaceFile&)>& make, bool streamed) {
  if (StopSignalCaught()) return Failure("%s: not rewritten, the run was stopped", path);
  InPlaceFile file;
  std::string why;
  const bool opened = OpenInPlace(path, &file, &why, streamed);
  if (file.RolledBack)
    Failure("%s: a killed run had left it half-written; its old text is put back first", path);
  if (!opened) {
    if (file.NotRegular) return Failure("%s is not a regular file; it is left as it was", path);
    return Failure("cannot read %s: %s", path, why.c_str());
  }
  PieceRefusal.clear();
  if (!ReplaceInPlace(&file, make(file), &why)) {
    if (!PieceRefusal.empty() && !file.Damaged) return Failure("%s: %s; it is left as it was", path, PieceRefusal.c_str());
    return Failure("cannot rewrite %s: %s%s", path, why.c_str(), file.Damaged ? "" : "; it is left as it was");
  }
  return 0;
}

// The number of files to work on at once: CliJobs, but one at a time for a single file, or
// when two names of an in-place run stand for the same file (rewriting it twice at once would
// lose one of the rewrites; one after the other each is applied, as the names ask). Where the
// system gives no file numbers (Windows reports 0 for every file) all names look alike, and the
// files are rewritten one at a time.
unsigned JobsFor(const std::vector<const char*>& files, bool inPlace) {
  unsigned jobs = files.size() < 2 ? 1 : std::min<size_t>(CliJobs(), files.size());
  if (jobs < 2 || !inPlace) return jobs;
  std::vector<std::pair<uint64_t, uint64_t>> seen;
  for (const char* file : files) {
    struct stat status;
    if (StatCliPath(file, &status) != 0) continue;  // it fails alone, with its message
    std::pair<uint64_t, uint64_t> id(status.st_dev, status.st_ino);
    for (const auto& other : seen)
      if (other == id) return 1;
    seen.push_back(id);
  }
  return jobs;
}

// Works on items 0 .. count-1 with `jobs` threads: work(i) gives item i's result, and deliver
// gets the results on this thread in the order of the items, as soon as each is ready; it
// returns false to stop the run (no item is begun after that). Only a few results more than the
// threads wait to be delivered, so that the results of many files are not all held at once.
template <typename Result>
void InParallelInOrder(size_t count, unsigned jobs, const std::function<Result(size_t)>& work,
                       const std::function<bool(size_t, Result&)>& deliver) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> ready(count);
  size_t next = 0, delivered = 0;
  bool stop = false;
  const size_t ahead = size_t(jobs) * 2;
  auto worker = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= count || next < delivered + ahead; });
      if (stop || next >= count) return;
      size_t item = next++;
      lock.unlock();
      Result result = work(item);
      lock.lock();
      ready[item].emplace(std::move(result));
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (delivered < count && !stop) {
      changed.wait(lock, [&] { return ready[delivered].has_value(); });
      Result result = std::move(*ready[delivered]);
      ready[delivered].reset();
      lock.unlock();
      bool goOn = deliver(delivered, result);
      lock.lock();
      ++delivered;
      if (!goOn) stop = true;
      changed.notify_all();
    }
  }
  for (std::thread& thread : threads) thread.join();
}

// Rewrites the files in place, `jobs` at a time; 0, or 1 when any failed (each with its message).
int RewriteAll(const std::vector<const char*>& files, unsigned jobs,
               const std::function<ContentsMaker(InPlaceFile&)>& make, bool streamed = false) {
  // A stop asked for by a signal ends the run only when no file is half-written.
  CatchStopSignals();
  struct EndBySignal {
    ~EndBySignal() { EndByCaughtSignal(); }
  } endBySignal;
  if (jobs < 2) {
    int result = 0;
    for (const char* file : files) result |= RewriteOne(file, make, streamed);
    return result;
  }
  // No order to keep: each file's messages are whole lines of their own, written as they come.
  // A worker takes the next file as soon as it is done with one, so that a file whose flush
  // waits on the disk holds up no other.
  std::atomic<size_t> next = 0;
  std::atomic<int> result = 0;
  auto worker = [&] {
    for (size_t i; (i = next++) < files.size();) {
      int exit;
      // Several files held at once may not fit where one would: that file fails, not the run.
      try {
        exit = RewriteOne(files[i], make, streamed);
      } catch (const std::bad_alloc&) {
        exit = Failure("cannot rewrite %s: not enough memory", files[i]);
      }
      result |= exit;
    }
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer threads than asked: the files are shared among those there are.
  }
  worker();
  for (std::thread& thread : threads) thread.join();
  return result;
}

// A file's output (FileOutput) waits for the file's turn, messages too, so that the messages come
// in the order of the files and none comes after a failed output has stopped the run.

// Reads one of several files for OutputAll; false with the reason in output when it cannot.
bool ReadFileForOutput(const char* file, std::string* input, FileOutput* output) {
  if (ReadInput(file, input)) return true;
  output->Failed = std::string("cannot read ") + InputName(file) + ": " + std::strerror(errno);
  return false;
}

// Several files to standard output, `jobs` of them made at once, written in the order of the
// files. make gives one file's output; a failed write stops the run.
int OutputAll(const std::vector<const char*>& files, unsigned jobs,
              const std::function<FileOutput(const char*)>& make) {
  int result = 0;
  InParallelInOrder<FileOutput>(
      files.size(), jobs,
      [&](size_t i) {
        try {
          return make(files[i]);
        } catch (const std::bad_alloc&) {
          FileOutput output;
          output.Failed = std::string("cannot read ") + files[i] + ": not enough memory";
          return output;
        }
      },
      [&](size_t, FileOutput& output) {
        if (!output.Failed.empty()) {
          result = Failure("%s", output.Failed.c_str());
          return true;
        }
        if (!(output.Text ? WriteOutputText(output.Bytes) : WriteOutput(output.Bytes))) {
          result = 1;
          return false;
        }
        return true;
      });
  return result;
}

}  // namespace

int OutputInOrder(const std::vector<const char*>& files, const std::function<FileOutput(const char*)>& make) {
  unsigned jobs = JobsFor(files, false);
  if (std::count_if(files.begin(), files.end(), [](const char* file) { return std::strcmp(file, "-") == 0; }) > 1)
    jobs = 1;
  if (jobs > 1) return OutputAll(files, jobs, make);
  int result = 0;
  for (const char* file : files) {
    const FileOutput output = make(file);
    if (!output.Failed.empty())
      result = Failure("%s", output.Failed.c_str());
    else if (!(output.Text ? WriteOutputText(output.Bytes) : WriteOutput(output.Bytes)))
      return 1;
  }
  return result;
}

int TransformInputs(const std::vector<const char*>& files, bool inPlace, const ByteTransform& transform) {
  const unsigned jobs = JobsFor(files, inPlace);
  if (inPlace) {
    if (int exit = CheckInPlaceFiles(files); exit >= 0) return exit;
    return RewriteAll(files, jobs, [&transform](InPlaceFile& in) -> ContentsMaker {
      // A file written into keeps its old text, for its journal and to put it back if the write fails.
      std::string copy;
      if (in.WritesInPlace) copy = in.Contents;
      auto output = std::make_shared<std::string>(transform(in.WritesInPlace ? copy : in.Contents));
      return [output](const std::function<bool(BytesView)>& write) { return write(*output); };
    });
  }
  if (jobs > 1)
    return OutputAll(files, jobs, [&transform](const char* file) {
      FileOutput output;
      std::string input;
      if (!ReadFileForOutput(file, &input, &output)) return output;
      output.Bytes = transform(input);
      return output;
    });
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

enum class PiecesEnd { Done, ReadFailed, OutOfMemory, WriteFailed, Refused };

// Passes what read gives through the piece transform into write. read(buffer, count) answers
// how many bytes it put there, fewer than count only at the end, or -1 when it failed.
PiecesEnd RunPieces(const std::function<int64_t(char*, size_t)>& read, const PieceTransform& transform,
                    const std::function<bool(BytesView)>& write) {
  constexpr size_t ReadSize = 1 << 20, Page = 4096;
  // The bytes waiting for their piece, read straight into a page-aligned block (the kernel copies
  // into an aligned buffer at several times the speed); what a piece leaves goes to the block's
  // start, and the block doubles when the bytes without a place to cut outgrow it.
  std::vector<char> storage(2 * ReadSize + Page);
  auto aligned = [&storage] {
    const uintptr_t at = reinterpret_cast<uintptr_t>(storage.data());
    return storage.data() + ((Page - at % Page) % Page);
  };
  char* pending = aligned();
  size_t room = storage.size() - size_t(pending - storage.data()), have = 0;
  bool first = true, atEnd = false;
  // Where Cut found no place, it is asked again only once the bytes waiting have doubled: a line
  // of 1 GB without a place to cut is then looked through a few times, not once for every MB.
  size_t askAgainAt = 0;
  while (!atEnd) {
    if (room - have < ReadSize) {
      std::vector<char> larger(2 * room + Page);
      storage.swap(larger);
      char* moved = aligned();
      std::memcpy(moved, pending, have);
      pending = moved;
      room = storage.size() - size_t(pending - storage.data());
    }
    const int64_t n = read(pending + have, ReadSize);
    if (n < 0) return PiecesEnd::ReadFailed;
    if (size_t(n) < ReadSize) atEnd = true;
    have += size_t(n);
    const BytesView bytes(pending, have);
    if (!atEnd && have < askAgainAt) continue;
    size_t cut = atEnd ? have : transform.Cut(bytes, first);
    if (cut == 0) {
      askAgainAt = 2 * have;
      continue;
    }
    askAgainAt = 0;
    std::string output;
    try {
      output = transform.Transform(bytes.substr(0, cut), first, atEnd && cut == have);
    } catch (const std::bad_alloc&) {
      return PiecesEnd::OutOfMemory;
    }
    // What was made before the refusal still goes out (to standard output it shows where).
    if (!PieceRefusal.empty()) return write(output), PiecesEnd::Refused;
    first = false;
    std::memmove(pending, pending + cut, have - cut);
    have -= cut;
    if (!write(output)) return PiecesEnd::WriteFailed;
  }
  return PiecesEnd::Done;
}

// Passes one input through the piece transform to standard output; 0, or 1 after a message.
int StreamPieces(const char* path, const PieceTransform& transform) {
  bool fromStdin = !path || std::strcmp(path, "-") == 0;
  FILE* in = fromStdin ? stdin : OpenCliFile(path, "rb");
  if (!in) return Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
  int readError = 0;
  PieceRefusal.clear();
  const PiecesEnd end = RunPieces(
      [&](char* buffer, size_t count) -> int64_t {
        const size_t n = std::fread(buffer, 1, count, in);
        if (n < count && std::ferror(in)) return readError = errno, -1;
        return int64_t(n);
      },
      transform, [](BytesView piece) { return WriteOutput(piece); });
  if (!fromStdin) std::fclose(in);
  switch (end) {
    case PiecesEnd::Done:
      return 0;
    case PiecesEnd::ReadFailed:
      return Failure("cannot read %s: %s", InputName(path), std::strerror(readError));
    case PiecesEnd::OutOfMemory:
      return Failure("cannot transform %s: not enough memory", InputName(path));
    case PiecesEnd::Refused:
      return Failure("%s: %s", InputName(path), PieceRefusal.c_str());
    case PiecesEnd::WriteFailed:
      break;
  }
  return 1;
}

// A text held whole through the piece transform, piece after piece into write; false as soon as
// a write fails, or with errno ENOMEM when a piece could not be made for want of memory.
bool TransformHeldText(BytesView text, const PieceTransform& transform, const std::function<bool(BytesView)>& write) {
  constexpr size_t PieceSize = 1 << 20;
  BytesView rest(text);
  for (bool first = true; !rest.empty(); first = false) {
    // A window without a place to cut grows until it has one or holds the rest.
    size_t cut = 0;
    for (size_t window = PieceSize; cut == 0; window *= 2)
      cut = window >= rest.size() ? rest.size() : transform.Cut(rest.substr(0, window), first);
    std::string piece;
    try {
      piece = transform.Transform(rest.substr(0, cut), first, cut == rest.size());
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      return false;
    }
    if (!PieceRefusal.empty()) return false;
    if (!write(piece)) return false;
    rest.remove_prefix(cut);
  }
  return true;
}

}  // namespace

int TransformInputsInPieces(const std::vector<const char*>& files, bool inPlace, const PieceTransform& transform) {
  const unsigned jobs = JobsFor(files, inPlace);
  if (inPlace) {
    if (int exit = CheckInPlaceFiles(files); exit >= 0) return exit;
    // A file replaced by a new one is read piece by piece as its new text is made; one written
    // into is held whole (its old text must stay until the new one is in place).
    return RewriteAll(
        files, jobs,
        [&transform](InPlaceFile& in) -> ContentsMaker {
          return [&transform, &in](const std::function<bool(BytesView)>& write) {
            if (in.ContentsRead) return TransformHeldText(in.Contents, transform, write);
            int64_t offset = 0;
            const PiecesEnd end = RunPieces(
                [&](char* buffer, size_t count) -> int64_t {
                  size_t got = 0;
                  while (got < count) {
                    const int64_t n = ReadInPlaceFile(in, offset, buffer + got, count - got);
                    if (n < 0) return -1;
                    if (n == 0) break;
                    got += size_t(n);
                    offset += n;
                  }
                  return int64_t(got);
                },
                transform, write);
            if (end == PiecesEnd::OutOfMemory) errno = ENOMEM;
            return end == PiecesEnd::Done;
          };
        },
        true);
  }
  // Files made at once are each made whole before they are written in turn.
  if (jobs > 1)
    return OutputAll(files, jobs, [&transform](const char* file) {
      FileOutput output;
      std::string input;
      if (!ReadFileForOutput(file, &input, &output)) return output;
      PieceRefusal.clear();
      if (!TransformHeldText(input, transform, [&output](BytesView piece) {
            output.Bytes.append(piece);
            return true;
          }))
        output.Failed = PieceRefusal.empty() ? std::string("cannot transform ") + InputName(file) + ": not enough memory"
                                             : std::string(InputName(file)) + ": " + PieceRefusal;
      return output;
    });
  std::vector<const char*> inputs = files;
  if (inputs.empty()) inputs.push_back(nullptr);
  int result = 0;
  for (const char* file : inputs) {
    result |= StreamPieces(file, transform);
    if (OutputFailed()) return 1;
  }
  return result;
}
