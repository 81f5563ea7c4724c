// tavo2-cli script: what F11 makes of a block. The first line of the input is the script line,
// the rest the block; the result goes to standard output as bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "engine/tools/script_template.h"

namespace {

constexpr const char* ScriptUsage =
    "[FILE]  the first line is a script line (\" *\", \"* \", \"*\" or a column template such as 1-3,' | ',10-), "
    "applied to every further line as F11 does; exit 1 when the template is in error";

// Exit 0 when the script changed the block as asked (or the input is empty), 1 when it left the
// block as it was (printed unchanged, as the editor leaves the selection), 2 for a wrong call.
int RunScript(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("script", argc, argv, {}, &args, {.InPlace = false}); exit >= 0) return exit;
  if (args.Operands.size() > 1) return UsageError("script takes at most one FILE");
  std::string input;
  const char* path = args.Operands.empty() ? nullptr : args.Operands[0];
  if (!ReadInput(path, &input)) return Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
  // A block the script does not change as asked comes back as it was, with the reason and exit 1.
  ScriptChangeResult result = RunScriptChange(input);
  if (!WriteOutput(result.Text)) return 1;
  if (result.Outcome == ScriptOutcome::TemplateInError) {
    const std::string scriptLine = input.substr(0, input.find_first_of("\r\n"));
    const ScriptTemplate columns = ParseScriptTemplate(scriptLine);
    return Failure("script: '%s' is not a valid column template: %s; the block is left as it was",
                   MessageText(scriptLine).c_str(), MessageText(columns.Problem).c_str());
  }
  const std::string reason = ScriptOutcomeMessage(result.Outcome);
  if (!reason.empty()) return Failure("script: %s", reason.c_str());
  return 0;
}

CliRegistration registration{{"script", ScriptUsage, RunScript}};

}  // namespace
