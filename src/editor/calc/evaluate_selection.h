// The evaluate-selection command (Alt+=): tidies the selected expression in place and writes
// "=" and its value right after it.
#pragma once

// Works on the selection of Editor.EditWindow. Nothing happens for an empty selection; on any
// error the tidied expression stays and no value follows. Both go in as one undo step; nothing is shown.
void EvaluateSelection();
