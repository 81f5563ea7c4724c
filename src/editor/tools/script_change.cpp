#include "editor/tools/script_change.h"

#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "platform/shell.h"

void ScriptChangeBlock(BytesView text) {
  if (text.empty() || !Editor.EditWindow) return;
  ScriptChangeResult result = RunScriptChange(text);
  if (result.Text == text) {
    ReplaceSelection(result.Text);
  } else {
    ReplaceSelectionAsOneStep(result.Text);
    Editor.UntrackedChanges = true;
  }
  // A template in error changes nothing without a word, as it always has; a block that would
  // lose everything, or a script line that is no script, is named.
  if (result.Outcome != ScriptOutcome::Changed && result.Outcome != ScriptOutcome::TemplateInError &&
      Editor.ShellServices)
    Editor.ShellServices->ShowMessage(ScriptOutcomeMessage(result.Outcome), AppName, MB_OK | MB_ICONINFORMATION);
}

void ScriptChangeCommand(uint16_t) {
  if (!Editor.EditWindow) return;
  ScriptChangeBlock(GetSelectedText());
}
