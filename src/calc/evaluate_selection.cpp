#include "calc/evaluate_selection.h"

#include "calc/calc.h"
#include "core/edit_ops.h"

void EvaluateSelection() {
  Bytes selected = GetSelectedText();
  if (selected.empty()) return;
  Bytes expression = TidyExpression(selected);
  // The tidied text goes back whether or not it evaluates; the caret ends up after it.
  ReplaceSelection(expression);
  int32_t error = 0;
  Bytes result = CalculateText(expression, error);
  if (error == 0) ReplaceSelection("=" + result);
}
