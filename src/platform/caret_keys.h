// The caret keys of the text control, and the one rule that keeps every selection end out of a
// line break whatever the keys do. The platform's control moves its caret one character at a
// time, so Right at the end of a line, or Left at the start of the next, leaves it between the
// 13 and the 10 of a break; a character typed there would split the break. Both text controls
// apply this rule after each of their own keys (and the platform's after a click), so that the
// logic never sees such a position.
#pragma once

#include <cstdint>
#include <string_view>

// The keys the control handles itself when the editor leaves them to it.
enum class ControlKey : uint8_t { Left, Right, Up, Down, Home, End, PageUp, PageDown, Delete, Backspace };

// Whether the key moves the caret towards the end of the text.
bool MovesForward(ControlKey key);

// Where a selection end at `position` goes when it rests strictly inside a line break (after
// the 13 of 13 10, or after either 13 of 13 13 10): past the whole break when it was moving
// forward, to the break's start otherwise; any other position stays. `around` holds the bytes
// [position - 2, position + 2) of the text, fewer where the text begins or ends, and
// `offset` is the position's index in it.
int32_t PositionOutsideBreak(std::string_view around, int32_t offset, int32_t position, bool forward);
