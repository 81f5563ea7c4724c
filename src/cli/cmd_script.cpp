// tavo2-cli script: what F11 makes of a block. The first line of the input is the script line,
// the rest the block; the result goes to standard output as bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "tools/script_change.h"

namespace {

constexpr const char* ScriptUsage =
    "[FILE]  the first line is a script line (\" *\", \"* \", \"*\" or a column template such as 1-3,' | ',10-), "
    "applied to every further line as F11 does; exit 1 when the template is in error";

// Exit 0 when the script changed the block as asked, 1 when the column template is in error
// (the input is printed unchanged, as the editor leaves the selection), 2 for a wrong call.
int RunScript(int argc, char** argv) {
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::printf("usage: tavo2-cli script %s\n", ScriptUsage);
    return 0;
  }
  if (argc > 1) return UsageError("script takes at most one FILE");
  std::string input;
  const char* path = argc == 1 ? argv[0] : nullptr;
  if (!ReadInput(path, &input)) {
    std::fprintf(stderr, "tavo2-cli: cannot read %s\n", path ? path : "standard input");
    return 1;
  }
  size_t lineEnd = input.find("\r\n");
  std::string scriptLine = input.substr(0, lineEnd);
  bool inError = ClassifyScriptLine(scriptLine) == ScriptKind::Template && !ParseScriptTemplate(scriptLine).Valid;
  WriteOutput(input.empty() ? input : ApplyScriptChange(input));
  return inError ? 1 : 0;
}

CliRegistration registration{{"script", ScriptUsage, RunScript}};

}  // namespace
