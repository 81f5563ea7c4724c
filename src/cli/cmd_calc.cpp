// tavo2-cli calc: what a selection becomes after Alt+= in the editor, printed as it stands.
#include <cstdio>
#include <string>

#include "calc/calc.h"
#include "cli/cli.h"

namespace {

// The arguments are joined with spaces (the spaces then go, as in the editor), so that
// "calc 2 + 3" and "calc '2 + 3'" agree; with no argument the expression is standard input.
int RunCalc(int argc, char** argv) {
  std::string selected;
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
  return evaluated ? 0 : 1;
}

CliRegistration registration{
    {"calc",
     "[EXPRESSION]  evaluate as Alt+= does: prints EXPRESSION=VALUE (exit 0), or the tidied expression alone (exit 1)",
     RunCalc}};

}  // namespace
