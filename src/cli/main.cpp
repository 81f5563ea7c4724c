// tavo2-cli: the editor's text engine on the command line, bytes in and bytes out.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintCliUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const CliCommand* command = FindCliCommand(argv[1]);
  if (!command) {
    std::fprintf(stderr, "tavo2-cli: unknown command '%s' (see tavo2-cli --help)\n", argv[1]);
    return 2;
  }
  return command->Run(argc - 2, argv + 2);
}
