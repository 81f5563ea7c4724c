/*
 * Passes text between the editor and its control, either directly through the selection or in
 * chunks through a MemoryStream. The stream's address travels as the cookie, and the control calls
 * back for each chunk: Count grows on the way out, Position on the way in. Long work attached to
 * the stream hears of the progress in both directions.
 */
#include "editor/text/edit_ops.h"

#include <algorithm>
#include <cstring>

#include "editor/text/long_work.h"
#include "platform/edit_control.h"

int32_t SelectionLength() {
  CharRange selection = Editor.EditWindow->ExGetSel();
  return selection.cpMax - selection.cpMin;
}

Bytes GetSelectedText() { return Editor.EditWindow->GetSelText(); }

void ReplaceSelection(BytesView text) { Editor.EditWindow->ReplaceSel(false, text); }

static uint32_t MemoryStreamOut(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* stream = reinterpret_cast<MemoryStream*>(cookie);
  std::memcpy(stream->Buffer + stream->Count, buffer, size_t(count));
  stream->Count += count;
  // The answer is ignored: Escape does not cut a stream-out short.
  if (stream->Work) stream->Work->Advance(stream->WorkDoneBefore + uint64_t(stream->Count));
  *done = count;
  return 0;
}

static uint32_t MemoryStreamIn(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* stream = reinterpret_cast<MemoryStream*>(cookie);
  // The control asks for the next chunk once it has taken in the last: the place to show how far
  // it got, and to stop.
  if (stream->Work && !stream->Work->Advance(stream->WorkDoneBefore + uint64_t(stream->Position))) {
    *done = 0;
    // A non-zero return ends the stream as failed, with nothing delivered for this chunk.
    return 1;
  }
  // With Count 10000, Position 8192 and count 4096 this gives 1808; the next call gives 0, which
  // tells the control the text has ended.
  int32_t give = std::min(count, stream->Count - stream->Position);
  if (give > 0) std::memcpy(buffer, stream->Buffer + stream->Position, size_t(give));
  stream->Position += std::max(give, 0);
  *done = std::max(give, 0);
  return 0;
}

void StreamOutToMemory(MemoryStream& stream) {
  EditStream descriptor{reinterpret_cast<uintptr_t>(&stream), 0, MemoryStreamOut};
  Editor.EditWindow->StreamOut(SF_TEXT, descriptor);
}

int32_t StreamInFromMemory(MemoryStream& stream, uint32_t format) {
  // Starting from 0 lets a record that was already delivered be streamed again.
  stream.Position = 0;
  EditStream descriptor{reinterpret_cast<uintptr_t>(&stream), 0, MemoryStreamIn};
  return Editor.EditWindow->StreamIn(format, descriptor);
}

int32_t StreamWholeFromMemory(MemoryStream& stream, uint8_t mode, const CharFormat& format, bool undoable) {
  stream.Position = 0;
  EditStream descriptor{reinterpret_cast<uintptr_t>(&stream), 0, MemoryStreamIn};
  const int32_t taken = Editor.EditWindow->StreamInWhole(mode, format, descriptor, undoable);
  // Only running out of room is reported here; after a stop by Escape the user needs no message.
  if (taken < 0 && descriptor.Error == StreamTookPart) ReportSystemError(NotEnoughMemory);
  return taken;
}
