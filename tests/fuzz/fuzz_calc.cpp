// libFuzzer target: the calculator. Any byte string gives a finite value or a failure, never a
// crash, a stack overflow or a hang; the letter variables are all 0 again afterwards, and a
// value that succeeds formats to text that reads back as the same number to 15 digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/calc/calc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A sum over millions of indices is allowed but would only slow the search down.
  CalcStepLimit = 200000;
  BytesView text(reinterpret_cast<const char*>(data), size);
  int32_t error = 0;
  CalcValue value = EvaluateExpression(text, error);
  for (CalcValue letter : LetterVariables)
    if (letter != 0) std::abort();
  if (error != 0 && error != 1) std::abort();
  if (error == 0) {
    if (!std::isfinite(value)) std::abort();
    Bytes printed = FormatCalcValue(value);
    int32_t again = 0;
    CalcValue back = EvaluateExpression(printed, again);
    // The printed value is rounded to 15 significant digits.
    if (again != 0 || std::fabs(back - value) > std::fabs(value) * 1e-14L) std::abort();
  }
  // The editor's whole path over the same bytes.
  int32_t selectionError = 0;
  CalculateText(TidyExpression(text), selectionError);
  return 0;
}
