// Sub-commands of tavo2-cli register themselves from their own files; this is the frame they
// share: arguments, standard input and output, exit codes and the in-place rewrite.
//
// Exit codes: 0 success; 1 a file could not be read or rewritten, the output could not be
// written, or the command failed (always with one line on standard error saying why); 2 a
// wrong command line (one line on standard error, nothing done).
#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/types.h"

struct CliCommand {
  const char* Name;
  const char* Usage;  // one line: arguments and what it does
  int (*Run)(int argc, char** argv);
};

// Registers a command at start-up: static CliRegistration r{{"name", "usage", Run}};
struct CliRegistration {
  explicit CliRegistration(CliCommand command);
};

const CliCommand* FindCliCommand(const std::string& name);
void PrintCliUsage(FILE* out);

// ---- Arguments

struct CliOption {
  const char* Name;  // with its dashes
  bool TakesValue;
};

struct CliArguments {
  std::vector<std::pair<std::string, std::string>> Options;  // name with its dashes, value
  std::vector<const char*> Operands;
  bool InPlace = false;
  bool Has(const char* name) const;
};

struct CliArgumentRules {
  bool InPlace = true;           // the command takes --in-place (and so --jobs and --wait)
  bool LongOptionsOnly = false;  // "-5" is an operand (an expression), only "--name" an option
  bool Jobs = false;             // a command that only reads its files takes --jobs all the same
};

// How many files are worked on at once when a command is given several: --jobs N of a command
// that takes files, by default the number of processors. Set by ParseCliArguments.
unsigned CliJobs();

// Parses a command's arguments. Options may stand anywhere before "--", a value as "--name
// VALUE" or "--name=VALUE"; "-" is an operand (standard input). --help (or -h) prints the
// command's usage on standard output. A command that takes --in-place also takes --jobs N, and
// so does one whose rules say Jobs.
// Returns -1 to go on, 0 after --help, or 2 after a
// one-line message for an unknown option or a missing or unwanted value.
int ParseCliArguments(const char* command, int argc, char** argv, std::initializer_list<CliOption> options,
                      CliArguments* out, CliArgumentRules rules = {});

// A one-line message on standard error; returns the exit code 2 for a wrong command or option.
int UsageError(const char* format, ...);
// A one-line message on standard error for a failure; returns the exit code 1.
int Failure(const char* format, ...);
// Some text of the input for a message: control bytes shown as blanks, at most 60 bytes.
std::string MessageText(BytesView text);

// ---- The system's names and console

// On Windows the arguments are made anew from the wide command line, as UTF-8, and every file
// name goes to the system through the wide-character calls, so that a name in any script
// works; elsewhere names are bytes and go to the system as they are given.
void TakeCommandLine(int* argc, char*** argv);
FILE* OpenCliFile(const char* path, const char* mode);
int StatCliPath(const char* path, struct stat* status);
// Text for a person (a message, a file's name) written to a console in its letters; false when
// the stream is not a console (everywhere but Windows), and the text is then written as bytes.
bool WriteConsoleText(FILE* stream, const std::string& text);
// A line of such text on standard output: in its letters on a console, else as WriteOutput.
bool WriteOutputText(const std::string& text);

// ---- Input and output

// The whole of a file (or standard input when path is null or "-"), in binary. False with
// errno set when it cannot be read.
bool ReadInput(const char* path, std::string* bytes);
const char* InputName(const char* path);  // "standard input" for null or "-"

// Writes to standard output. The first failure (a full disk, a closed pipe) is reported once
// on standard error; from then on nothing more is written and false is returned, so that a
// command stops at once. The run then ends with exit code 1.
bool WriteOutput(BytesView bytes);
bool OutputFailed();
// Flushes standard output at the end of the run: false (after the one message) when any
// write failed.
bool FinishOutput();

// ---- Many inputs

// A file given to --in-place, open and read whole. Only a regular file is taken (a symbolic
// link stands for its target); ReplaceInPlace then puts new contents in its place so that at
// no moment is there neither the whole old nor the whole new text, and nothing but the file
// itself changes: its mode, owner, links and hard links stay.
struct InPlaceFile {
  std::string Given;   // the name on the command line
  std::string Target;  // the file rewritten: the target of a symbolic link
  std::string Contents;
  intptr_t Handle = -1;
  intptr_t LockHandle = -1;  // where the lock is held on a handle of its own (Windows)
  uint64_t Device = 0, Inode = 0, Links = 0;
  uint32_t Mode = 0, Owner = 0, Group = 0;
  // What the file looked like when it was read, to see a change made meanwhile by anyone.
  int64_t Size = 0, Modified = 0, Changed = 0;  // bytes; nanoseconds of its times
  // Written into the file itself rather than replaced: hard links, extended attributes or an
  // access list, or an owner and group the new file could not be given.
  bool WritesInPlace = false;
  bool NotRegular = false;  // set by OpenInPlace when it refuses a FIFO, device or folder
  bool Damaged = false;     // set by ReplaceInPlace when a failed write could not be undone
  // Set by OpenInPlace when it found a killed run's journal and put the file's old text back.
  bool RolledBack = false;
  // False when OpenInPlace left the text to be read from Handle (ReadInPlaceFile) as the new
  // one is made: a file that is replaced whole need not be held.
  bool ContentsRead = true;
  InPlaceFile() = default;
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;
  ~InPlaceFile();
};
// False with the system's reason in *why (or that it is not a regular file). The file stays
// locked against other runs (and programs that lock files) until the InPlaceFile goes; a
// file another holds is waited for, InPlaceWaitSeconds at most.
// With streamed, a file that will be replaced by a new one is not read (ContentsRead false).
bool OpenInPlace(const char* path, InPlaceFile* file, std::string* why, bool streamed = false);
// Up to count bytes of the open file from offset; the number read (0 at the end), -1 on an error.
int64_t ReadInPlaceFile(const InPlaceFile& file, int64_t offset, char* buffer, size_t count);
extern int InPlaceWaitSeconds;
// A stop asked for by a signal (SIGINT, SIGTERM, SIGHUP) during an in-place run: the file being
// written is finished or left as it was, no other is begun, and the run then ends by that signal.
void CatchStopSignals();
int StopSignalCaught();
void EndByCaughtSignal();
// False with the reason in *why; the file is then left as it was.
bool ReplaceInPlace(InPlaceFile* file, BytesView contents, std::string* why);
// The same with the new contents made piece by piece: make calls write for each piece in turn
// and gives up (returning false) as soon as a write fails.
using ContentsMaker = std::function<bool(const std::function<bool(BytesView)>& write)>;
bool ReplaceInPlace(InPlaceFile* file, const ContentsMaker& make, std::string* why);
void CloseInPlaceHandle(intptr_t handle);

// -1 when files may be rewritten in place, else 2 after a message: --in-place needs files,
// and standard input ("-") cannot be rewritten.
int CheckInPlaceFiles(const std::vector<const char*>& files);

// Runs a byte transformation over the inputs: each file given (standard input when there is
// none), the results written to standard output one after the other in the order of the files,
// or with inPlace each file rewritten. With several files, CliJobs of them are worked on at once
// (the transformation is then called from several threads at a time). A file that cannot be read or rewritten gives a
// message and exit code 1, and the others are still done; a failed output stops the run. The transformation may take
// the input's bytes for its result (it is not used again), so that a text is not held twice.
using ByteTransform = std::function<std::string(std::string&)>;
int TransformInputs(const std::vector<const char*>& files, bool inPlace, const ByteTransform& transform);

// A file's output made whole by a worker: the bytes, or why there are none (the message without
// its "tavo2-cli: ").
struct FileOutput {
  std::string Failed;
  std::string Bytes;
  bool Text = false;  // lines that name files, written as text (a console shows them in their letters)
};
// Makes each file's output with make, CliJobs of them at once, and writes the outputs to standard
// output in the order of the files, each failure's message in its place (make is then called from
// several threads at a time). Standard input named more than once is read one file at a time, as
// the names come. 0, or 1 when any file failed; a failed output stops the run with 1.
int OutputInOrder(const std::vector<const char*>& files, const std::function<FileOutput(const char*)>& make);

// A transformation that can run piece by piece: Cut gives how much of `pending` can be
// transformed now without knowing what follows (0: none yet; the rest waits for more input, and
// at the end everything goes), told whether `pending` starts the input, and Transform turns
// such a piece into its output, told whether it is the input's first and last. Each input then
// passes through a small buffer instead of being held whole.
// A Transform that finds its input cannot be transformed (a character the target lacks) sets
// PieceRefusal, on its own thread, to why; the input then fails with that message, and a file to
// be rewritten in place is left as it was.
struct PieceTransform {
  std::function<size_t(BytesView pending, bool first)> Cut;
  std::function<std::string(BytesView piece, bool first, bool last)> Transform;
};
extern thread_local std::string PieceRefusal;
int TransformInputsInPieces(const std::vector<const char*>& files, bool inPlace, const PieceTransform& transform);
