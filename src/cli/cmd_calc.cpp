// tavo2-cli calc: what a selection becomes after Alt+= in the editor, printed as it stands.
#include <cstdio>
#include <string>

#include "calc/calc.h"
#include "cli/cli.h"

namespace {

// The arguments are joined with spaces (the spaces then go, as in the editor), so that
// "calc 2 + 3" and "calc '2 + 3'" agree; with no argument the expression is standard input.
// Only "--" options are options: "-5*2" is an expression.
int RunCalc(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("calc", argc, argv, {}, &args, {.InPlace = false, .LongOptionsOnly = true});
      exit >= 0)
    return exit;
  std::string selected;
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
  // The calculator itself keeps no more than that the expression failed.
  if (!evaluated)
    return Failure("calc: cannot evaluate '%s': not an expression the calculator can compute",
                   MessageText(expression).c_str());
  return 0;
}

CliRegistration registration{
    {"calc",
     "[EXPRESSION]  evaluate as Alt+= does: prints EXPRESSION=VALUE (exit 0), or the tidied expression alone (exit 1, "
     "the reason on standard error)",
     RunCalc}};

}  // namespace
