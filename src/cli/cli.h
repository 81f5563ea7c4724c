// Sub-commands of tavo2-cli register themselves from their own files.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// Shared helpers: the whole of a file (or standard input when path is null or "-"), in binary.
bool ReadInput(const char* path, std::string* bytes);
void WriteOutput(const std::string& bytes);
// A one-line message on standard error; returns the exit code 2 for a wrong command or option.
int UsageError(const char* format, ...);

// Writes a file safely: a new file beside it, written completely, then put in place of the old
// one. On any failure the old file is untouched and false is returned.
bool WriteFileSafely(const std::string& path, const std::string& bytes);

// Runs a byte transformation over the inputs: each file given (standard input when there is
// none), the results written to standard output one after the other, or with inPlace each file
// rewritten safely. A file that cannot be read or written gives a message and exit code 1.
using ByteTransform = std::function<std::string(const std::string&)>;
int TransformInputs(const std::vector<const char*>& files, bool inPlace, const ByteTransform& transform);
