// Commands 573 and 574: the script change of the selected block, in the editor (the script
// language itself is engine/tools/script_template.h).
#pragma once

#include <cstdint>

#include "engine/tools/script_template.h"

// Commands 573 and 574: the selected text through ApplyScriptChange, in place of the selection.
// Nothing selected changes nothing. No undo step is recorded; the change is marked as untracked,
// so that closing still asks to save it.
void ScriptChangeBlock(BytesView text);
void ScriptChangeCommand(uint16_t command);
