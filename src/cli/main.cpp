// tavo2-cli: the editor's text engine on the command line, bytes in and bytes out.
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/cli.h"
#include "engine/version.h"

int main(int argc, char** argv) {
  TakeCommandLine(&argc, &argv);
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Every write goes straight out: the commands write large pieces, and a failed write is seen
  // at the write that failed, not at some later flush.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  int exit = 0;
  if (argc < 2) {
    exit = UsageError("no command given (tavo2-cli --help lists them)");
  } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintCliUsage(stdout);
  } else if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0) {
    WriteOutput("tavo2-cli " TAVO2_VERSION "\n");
  } else if (const CliCommand* command = FindCliCommand(argv[1])) {
    exit = command->Run(argc - 2, argv + 2);
  } else {
    exit = UsageError("unknown command '%s' (tavo2-cli --help lists them)", argv[1]);
  }
  if (!FinishOutput() && exit == 0) exit = 1;
  return exit;
}
