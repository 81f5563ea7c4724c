// Sub-commands of tavo2-cli register themselves from their own files.
#pragma once

#include <cstdio>
#include <string>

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
