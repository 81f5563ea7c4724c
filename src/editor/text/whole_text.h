// The whole text put in anew, below both the undo history and the code-page mode, which each
// replace a long text this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"
#include "platform/edit_control.h"

// From this length on a whole text goes into the control as a whole, stoppably.
inline constexpr size_t LongWorkText = 256 * 1024;

// The character format of a mode, built from its settings ("SizeW"/"EffW"/"SetW"/"FontW" and
// the others, "Cl"): bold and italic only from the effects, the low byte of the character set,
// the modern family when no face is named.
CharFormat CodePageCharFormat(uint8_t mode);

// All of the text replaced by `bytes` shown in the control's mode, as stoppable long work (the
// bar after a while, Escape): false when it was stopped, the text then as it was. Undoable, the
// control's one step brings the text before back, as a stream over the whole text leaves it;
// otherwise the control has nothing to undo. Either way the document is modified afterwards.
// Where the control has no room for the new text beside the old one (unless the caller has
// asked already: roomKnown), or cannot lay out one of its lines (the box then begins with
// leftUndone), the user is told and nothing changes (false).
bool ReplaceWholeTextInMode(BytesView bytes, bool undoable, bool roomKnown = false,
                            std::string_view leftUndone = "Текст не изменён");

// The box text for a line the control could not lay out: what was left undone («Файл не
// открыт»), which line and why, and whether turning word wrap on would help.
std::string LineBeyondMessage(const LineBeyond& beyond, bool wrapHelps, std::string_view leftUndone);
// Whether the control can lay out every line of the text, shown in a mode, with word wrap on or
// off; where it cannot, the user is told (LineBeyondMessage) and the caller does nothing.
bool LinesCanBeLaidOut(BytesView text, uint8_t mode, bool wrapped, std::string_view leftUndone);
// The same with word wrap as it is.
bool LinesCanBeLaidOut(BytesView text, uint8_t mode, std::string_view leftUndone);
