#include "editor/calc/evaluate_selection.h"

#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "engine/calc/calc.h"
#include "platform/shell.h"

namespace {

// Asked by the calculator every CalcInterruptInterval steps: only a calculation that runs that
// long shows the wait cursor, and from then on Esc stops it.
Shell* WatchingShell = nullptr;
bool WaitCursorShown = false;

bool StopAsked() {
  if (!WatchingShell) return false;
  if (!WaitCursorShown) {
    WatchingShell->ShowWaitCursor(true);
    WaitCursorShown = true;
  }
  return WatchingShell->EscapePressed();
}

}  // namespace

void EvaluateSelection() {
  Bytes selected = GetSelectedText();
  if (selected.empty()) return;
  Bytes replacement = TidyExpression(selected);
  // The tidied text goes back whether or not it evaluates, the value after it, as one step of
  // undo; the caret ends up after them.
  int32_t error = 0;
  WatchingShell = Editor.ShellServices;
  WaitCursorShown = false;
  CalcInterruptCheck = StopAsked;
  Bytes result = CalculateText(replacement, error);
  CalcInterruptCheck = nullptr;
  if (WaitCursorShown) WatchingShell->ShowWaitCursor(false);
  WatchingShell = nullptr;
  if (error == 0) replacement += "=" + result;
  ReplaceSelectionAsOneStep(replacement);
  if (error != 0 && CalcStopReason != CalcStop::None && Editor.ShellServices) {
    // A failed expression stays silent; a loop stopped by Esc or by the step limit is named.
    Editor.ShellServices->ShowMessage(CalcStopMessage(CalcStopReason), AppName, MB_OK | MB_ICONINFORMATION);
  }
}
