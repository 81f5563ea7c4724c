#include "calc/evaluate_selection.h"

#include "calc/calc.h"
#include "core/edit_ops.h"

void EvaluateSelection() {
  Bytes selected = GetSelectedText();
  if (selected.empty()) return;
  Bytes replacement = TidyExpression(selected);
  // The tidied text goes back whether or not it evaluates, the value after it, as one step of
  // undo; the caret ends up after them.
  int32_t error = 0;
  Bytes result = CalculateText(replacement, error);
  if (error == 0) replacement += "=" + result;
  ReplaceSelectionAsOneStep(replacement);
}
