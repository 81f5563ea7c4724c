// tavo2-cli calc: what a selection becomes after Alt+= in the editor, printed as it stands.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "engine/calc/calc.h"

namespace {

// The arguments are joined with spaces (the spaces then go, as in the editor), so that
// "calc 2 + 3" and "calc '2 + 3'" agree; with no argument the expression is standard input.
// Only "--" options are options: "-5*2" is an expression.
// --max-steps N sets the step limit of the loops (default CalcCommandLineStepLimit, which bounds
// a run to seconds); 0: no limit.
int RunCalc(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("calc", argc, argv, {{"--max-steps", true}}, &args,
                                   {.InPlace = false, .LongOptionsOnly = true});
      exit >= 0)
    return exit;
  std::string selected;
  CalcStepLimit = CalcCommandLineStepLimit;
  for (const auto& [name, value] : args.Options) {
    if (name != "--max-steps") continue;
    char* end = nullptr;
    errno = 0;
    long long steps = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || errno != 0 || steps < 0)
      return UsageError("calc: --max-steps wants a whole number of steps (0: no limit), not '%s'", value.c_str());
    CalcStepLimit = steps;
  }
  if (args.Operands.empty()) {
    if (!ReadInput(nullptr, &selected)) return Failure("cannot read standard input");
  } else {
    for (size_t i = 0; i < args.Operands.size(); ++i) {
      if (i > 0) selected += ' ';
      selected += args.Operands[i];
    }
  }
  std::string expression = TidyExpression(selected);
  int32_t error = 0;
  std::string result = selected.empty() ? std::string() : CalculateText(expression, error);
  bool evaluated = !selected.empty() && error == 0;
  if (!WriteOutput(evaluated ? expression + "=" + result : expression)) return 1;
  if (selected.empty()) return Failure("calc: no expression given");
  if (CalcStopReason == CalcStop::StepLimit)
    return Failure("calc: %s --max-steps N allows more (0: no limit).", CalcStopMessage(CalcStopReason).c_str());
  if (CalcStopReason != CalcStop::None) return Failure("calc: %s", CalcStopMessage(CalcStopReason).c_str());
  // Text the reading did not get to: where it stopped, and what is left there.
  if (!evaluated && CalcUnreadPosition > 0)
    return Failure("calc: cannot evaluate '%s': the reading stops at character %d, before '%s'",
                   MessageText(expression).c_str(), int(CalcUnreadPosition),
                   MessageText(BytesView(expression).substr(size_t(CalcUnreadPosition) - 1)).c_str());
  // Beyond that the calculator keeps no more than that the expression failed.
  if (!evaluated)
    return Failure("calc: cannot evaluate '%s': not an expression the calculator can compute",
                   MessageText(expression).c_str());
  return 0;
}

static_assert(CalcCommandLineStepLimit == 2'000'000, "the usage line below names the default step limit");

CliRegistration registration{
    {"calc",
     "[--max-steps N] [EXPRESSION]  evaluate as Alt+= does: prints EXPRESSION=VALUE (exit 0), or the tidied "
     "expression alone (exit 1, the reason on standard error); the loops stop after N steps (default 2000000, "
     "0: no limit)",
     RunCalc}};

}  // namespace
