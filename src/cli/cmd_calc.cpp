// tavo2-cli calc: what a selection becomes after Alt+= in the editor, printed as it stands.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "cli/cli.h"

namespace {

// The arguments are joined with spaces (the spaces then go, as in the editor), so that
// "calc 2 + 3" and "calc '2 + 3'" agree; with no argument the expression is standard input.
// --max-steps N (first) sets the step limit of the loops, as the editor has it; 0: no limit.
int RunCalc(int argc, char** argv) {
  std::string selected;
  if (argc >= 1 && std::strncmp(argv[0], "--max-steps", 11) == 0 && (argv[0][11] == '\0' || argv[0][11] == '=')) {
    const char* value = argv[0][11] == '=' ? argv[0] + 12 : argc >= 2 ? argv[1] : nullptr;
    char* end = nullptr;
    errno = 0;
    long long steps = value ? std::strtoll(value, &end, 10) : -1;
    if (!value || *value == '\0' || *end != '\0' || errno != 0 || steps < 0)
      return UsageError("calc: --max-steps wants a whole number of steps (0: no limit), not '%s'", value ? value : "");
    CalcStepLimit = steps;
    const int used = argv[0][11] == '=' ? 1 : 2;
    argc -= used;
    argv += used;
  }
  if (argc == 0) {
    if (!ReadInput(nullptr, &selected)) {
      std::fprintf(stderr, "tavo2-cli: cannot read standard input\n");
      return 1;
    }
  } else {
    for (int i = 0; i < argc; ++i) {
      if (i > 0) selected += ' ';
      selected += argv[i];
    }
  }
  std::string expression = TidyExpression(selected);
  int32_t error = 0;
  std::string result = selected.empty() ? std::string() : CalculateText(expression, error);
  bool evaluated = !selected.empty() && error == 0;
  WriteOutput(evaluated ? expression + "=" + result : expression);
  if (CalcStopReason != CalcStop::None)
    std::fprintf(stderr, "tavo2-cli: calc: %s\n", CalcStopMessage(CalcStopReason).c_str());
  return evaluated ? 0 : 1;
}

CliRegistration registration{{"calc",
                              "[--max-steps N] [EXPRESSION]  evaluate as Alt+= does: prints EXPRESSION=VALUE (exit 0), "
                              "or the tidied expression alone (exit 1)",
                              RunCalc}};

}  // namespace
