// File names and the terminal on POSIX systems: names are bytes and go to the system as given.
#include <cstdio>

#include "cli/cli.h"

void TakeCommandLine(int*, char***) {}

FILE* OpenCliFile(const char* path, const char* mode) { return std::fopen(path, mode); }

int StatCliPath(const char* path, struct stat* status) { return stat(path, status); }

bool WriteConsoleText(FILE*, const std::string&) { return false; }
