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

// Exit 0 when the script changed the block as asked (or the input is empty), 1 when it left the
// block as it was (printed unchanged, as the editor leaves the selection), 2 for a wrong call.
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
  // A block the script does not change as asked comes back as it was, with the reason and exit 1.
  ScriptChangeResult result = RunScriptChange(input);
  WriteOutput(result.Text);
  std::string reason = ScriptOutcomeMessage(result.Outcome);
  if (!reason.empty()) std::fprintf(stderr, "tavo2-cli: script: %s\n", reason.c_str());
  return reason.empty() ? 0 : 1;
}

CliRegistration registration{{"script", ScriptUsage, RunScript}};

}  // namespace
