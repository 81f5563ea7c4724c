// The editor's five operations on the text control (Editor.EditWindow).
#pragma once

#include <cstdint>

#include "editor/state/state.h"

struct CharFormat;

int32_t SelectionLength();
Bytes GetSelectedText();
void ReplaceSelection(BytesView text);
// The buffer must hold at least the text length + 2 bytes and Count must be 0; afterwards
// Count is the text length.
void StreamOutToMemory(MemoryStream& stream);
// Format SF_TEXT replaces the whole text, SF_TEXT | SFF_SELECTION the selection.
int32_t StreamInFromMemory(MemoryStream& stream, uint32_t format);
// EditControl::StreamInWhole from memory: -1 when the stream's long work was stopped or the
// control ran out of room part-way (the user is then told), the text either way as it was.
int32_t StreamWholeFromMemory(MemoryStream& stream, uint8_t mode, const CharFormat& format, bool undoable);
