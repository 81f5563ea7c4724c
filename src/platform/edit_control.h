// The text-control contract. Every subsystem reads and changes the document through this
// interface only. RichEditControl (Win32, riched32.dll "RICHEDIT") sends the real messages and
// normalises what the platform's control does differently; TextModel is the portable one.
// Methods are named after the messages they stand for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/line_reach.h"
#include "engine/types.h"
#include "platform/caret_keys.h"

// EM_STREAMIN / EM_STREAMOUT formats.
constexpr uint32_t SF_TEXT = 1;
constexpr uint32_t SF_RTF = 2;
constexpr uint32_t SFF_SELECTION = 0x8000;

// EM_FINDTEXT flags.
constexpr uint32_t FR_DOWN = 1;
constexpr uint32_t FR_WHOLEWORD = 2;
constexpr uint32_t FR_MATCHCASE = 4;

// EM_FINDWORDBREAK codes.
constexpr int WB_MOVEWORDLEFT = 4;
constexpr int WB_MOVEWORDRIGHT = 5;

// EM_SETCHARFORMAT scopes.
constexpr uint32_t SCF_DEFAULT = 0;
constexpr uint32_t SCF_SELECTION = 1;
constexpr uint32_t SCF_ALL = 4;

// CHARFORMAT masks and effects of the first-generation control.
constexpr uint32_t CFM_BOLD = 0x00000001;
constexpr uint32_t CFM_ITALIC = 0x00000002;
constexpr uint32_t CFM_COLOR = 0x40000000;
constexpr uint32_t CFM_SIZE = 0x80000000;
constexpr uint32_t CFM_FACE = 0x20000000;
constexpr uint32_t CFM_CHARSET = 0x08000000;
constexpr uint32_t CFE_BOLD = 0x0001;
constexpr uint32_t CFE_ITALIC = 0x0002;
constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;

struct CharFormat {
  uint32_t Mask = 0;
  uint32_t Effects = 0;
  int32_t Height = 0;  // twips
  int32_t Offset = 0;
  ColorRef TextColor = 0;
  uint8_t CharSet = 0;
  uint8_t PitchAndFamily = 0;
  char FaceName[32] = {};
};

// EDITSTREAM. The callback receives the caller's cookie, a buffer, the number of bytes requested
// (stream in) or offered (stream out), and a place for the number taken or given. It returns 0 to
// go on; anything else stops the stream and is stored in Error.
using EditStreamCallback = uint32_t (*)(uintptr_t cookie, char* buffer, int32_t count, int32_t* done);
// The Error of a whole stream-in the control took only part of: it ran out of room.
inline constexpr uint32_t StreamTookPart = 0xE0000001;
struct EditStream {
  uintptr_t Cookie = 0;
  uint32_t Error = 0;
  EditStreamCallback Callback = nullptr;
};

// Everything a stream-in callback gives, up to its first zero byte as the control would take it;
// false (Error set) when the callback stopped the stream.
inline bool PullWholeStream(EditStream& stream, std::string* text) {
  stream.Error = 0;
  text->clear();
  if (!stream.Callback) return true;
  constexpr int32_t Chunk = 65536;
  std::string buffer(size_t(Chunk), '\0');
  for (;;) {
    int32_t done = 0;
    if (uint32_t stop = stream.Callback(stream.Cookie, buffer.data(), Chunk, &done)) {
      stream.Error = stop;
      text->clear();
      return false;
    }
    if (done <= 0) break;
    text->append(buffer.data(), size_t(std::min(done, Chunk)));
  }
  const size_t zero = text->find('\0');
  if (zero != std::string::npos) text->resize(zero);
  return true;
}
// Bytes held elsewhere, given to a stream-in as it asks for them.
struct ViewStream {
  std::string_view rest;
  static uint32_t Give(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
    auto* source = reinterpret_cast<ViewStream*>(cookie);
    const size_t n = std::min(source->rest.size(), size_t(count > 0 ? count : 0));
    std::memcpy(buffer, source->rest.data(), n);
    source->rest.remove_prefix(n);
    *done = int32_t(n);
    return 0;
  }
  EditStream Stream() { return EditStream{reinterpret_cast<uintptr_t>(this), 0, Give}; }
};

class EditControl {
 public:
  virtual ~EditControl() = default;

  // Selection. Positions outside the text are clamped to it; an end of -1 is the end of the
  // text. The selection read back never ends beyond the text length, is ordered, and never ends
  // inside a line break: such an end moves to the start of the break. Setting the selection or
  // changing the text brings the caret's line into view with the least scroll.
  virtual CharRange ExGetSel() = 0;
  virtual void ExSetSel(CharRange range) = 0;  // caret at the end of the range
  virtual void SetSel(int32_t start, int32_t end) = 0;
  virtual int SelectionType() = 0;  // 0 for an empty selection, non-zero otherwise

  // The control's own handling of a key that the editor leaves to it, with Shift and Ctrl held
  // or not: the caret keys move the caret (with Shift, the selection's moving end), Delete and
  // Backspace delete the selection, or one byte, or one whole line break. Afterwards no
  // selection end rests inside a line break: an end that a key left there goes past the break
  // when it moved forward and to the break's start otherwise (PositionOutsideBreak).
  virtual void PressKey(ControlKey key, bool shift, bool ctrl) = 0;

  // Text out. Bytes exactly as stored; breaks 13, 10 counted as two.
  virtual std::string GetSelText() = 0;
  virtual std::string GetTextRange(CharRange range) = 0;
  virtual int32_t GetTextLength() = 0;
  virtual std::string GetText(int32_t capacity) = 0;  // at most capacity - 1 bytes of the start

  // Lines (no wrapping: the editor's contract holds for the unwrapped view). Breaks are found
  // from the start: 13 13 10 and 13 10 are one break each, any other 13 or 10 is a break of its
  // own. The line count is the number of breaks + 1; the first visible line stays within
  // [0, max(0, lines - visible lines)].
  virtual int32_t ExLineFromChar(int32_t position) = 0;
  virtual int32_t LineIndex(int32_t line) = 0;       // -1 for a line beyond the last
  virtual int32_t LineLength(int32_t position) = 0;  // without the break
  virtual int32_t GetLineCount() = 0;
  virtual int32_t GetFirstVisibleLine() = 0;
  virtual void LineScroll(int32_t lines) = 0;

  // Word boundaries (the rule of platform/word_break.h) and the finder: the first match starting at
  // or after range.cpMin and ending at or before range.cpMax, forward only. Without FR_MATCHCASE
  // a-z and the Cyrillic letters fold; FR_WHOLEWORD wants no letter or digit of the code page's
  // reading just outside the match, looked at in the text even beyond the range.
  virtual int32_t FindWordBreak(int code, int32_t position) = 0;
  virtual int32_t FindText(uint32_t flags, CharRange range, std::string_view pattern) = 0;

  // Text in. The text ends at its first zero byte, as the message's text does. ReplaceSel and a
  // selection stream-in cut what would grow the text beyond the limit; a non-undoable change
  // forgets the undo step. SetText leaves the text unmodified with nothing to undo, caret at 0.
  virtual void ReplaceSel(bool undoable, std::string_view text) = 0;
  virtual void Clear() = 0;  // WM_CLEAR: deletes the selection, caret at its start
  virtual void SetText(std::string_view text) = 0;

  // Whether the control has the memory to take in this text, shown in a mode, in place of all
  // it holds (replacing) or besides it: a control that ran out part-way might end the program.
  // The portable model always has.
  virtual bool HasRoomFor(std::string_view /*text*/, uint8_t /*mode*/, bool /*replacing*/) { return true; }
  // The first line of the text, shown in a mode, the control could not lay out in reasonable
  // time with word wrap on or off (Line 0: none). The portable model lays out any.
  virtual LineBeyond LineBeyondLayout(std::string_view /*text*/, uint8_t /*mode*/, bool /*wrapped*/) { return {}; }

  // Streams: the control pulls or pushes in chunks of its own size.
  virtual int32_t StreamIn(uint32_t format, EditStream& stream) = 0;
  virtual int32_t StreamOut(uint32_t format, EditStream& stream) = 0;

  // Modified flag and the control's own one-step undo.
  virtual bool GetModify() = 0;
  virtual void SetModify(bool modified) = 0;
  virtual bool CanUndo() = 0;
  virtual void Undo() = 0;
  virtual void EmptyUndoBuffer() = 0;

  // Looks. Applying a format sets the modified flag.
  virtual void SetCharFormat(uint32_t scope, const CharFormat& format) = 0;
  virtual CharFormat GetCharFormat(uint32_t scope) = 0;
  // The whole text in one colour and many ranges of it in another (automatic colour off); the
  // selection afterwards is unspecified, the modified flag is set. The control may do it faster
  // than one selection and one format change a range.
  virtual void ColourRanges(const std::vector<CharRange>& ranges, ColorRef rangeColor, ColorRef restColor) {
    CharFormat color;
    color.Mask = CFM_COLOR;
    color.TextColor = restColor;
    SetSel(0, -1);
    SetCharFormat(SCF_SELECTION, color);
    color.TextColor = rangeColor;
    for (const CharRange& range : ranges) {
      ExSetSel(range);
      SetCharFormat(SCF_SELECTION, color);
    }
  }
  virtual void SetBkgndColor(ColorRef color) = 0;
  virtual void ExLimitText(uint32_t limit) = 0;
  virtual void HideSelection(bool hide) = 0;
  virtual void SetRedraw(bool redraw) = 0;
  virtual void InvalidateAll() = 0;

  // The code page the bytes are shown in (a document mode, 0 to 2). Switching re-reads the bytes
  // under the new code page; no byte changes, positions stay byte positions.
  virtual void SetCodePage(uint8_t mode) = 0;
  virtual uint8_t GetCodePage() = 0;
  // The text shown in a mode with a format over all of it and as the default, as SetCodePage and
  // then the format on the whole text selected and as the default; the whole text is selected
  // afterwards, the modified flag and the undo are unspecified. The control may do it in one
  // pass over the text.
  virtual void ShowInCodePage(uint8_t mode, const CharFormat& format) {
    SetCodePage(mode);
    SetSel(0, -1);
    SetCharFormat(SCF_SELECTION | SCF_ALL, format);
    SetCharFormat(SCF_DEFAULT, format);
  }
  // The whole text replaced by `text` shown in a mode with a format: as ShowInCodePage, the undo
  // emptied, then `text` streamed in over the whole text selected (the one undo step brings back
  // the text before, shown in the new mode). The control may do it in one pass over the text.
  virtual void ReplaceShownInCodePage(uint8_t mode, const CharFormat& format, std::string_view text) {
    ShowInCodePage(mode, format);
    EmptyUndoBuffer();
    ViewStream source{text};
    EditStream stream = source.Stream();
    StreamIn(SF_TEXT | SFF_SELECTION, stream);
  }
  // The whole text replaced by what the stream gives, shown in a mode with a format, all or
  // nothing: the new text is taken in completely before it takes the old one's place, so a
  // stream that its callback stops leaves the text, its mode and format, the selection, the
  // view, the undo and the modified flag as they were, and answers -1; so does a control that
  // runs out of room part-way, with StreamTookPart in the stream's Error. Otherwise answers the
  // bytes taken; with `undoable` as ReplaceShownInCodePage leaves it (modified, the caret after
  // the text, the one undo step brings back the text before), without as SetText in the mode
  // (unmodified, nothing to undo, the caret first).
  virtual int32_t StreamInWhole(uint8_t mode, const CharFormat& format, EditStream& stream, bool undoable) {
    std::string text;
    if (!PullWholeStream(stream, &text)) return -1;
    // What is put back where the control takes only part of the new text (its own undo step
    // is lost then).
    const std::string old = GetTextRange({0, -1});
    const uint8_t oldMode = GetCodePage();
    const CharFormat oldFormat = GetCharFormat(SCF_DEFAULT);
    const CharRange oldSelection = ExGetSel();
    const bool oldModified = GetModify();
    int32_t taken = 0;
    if (undoable) {
      ReplaceShownInCodePage(mode, format, text);
      taken = GetTextLength();
    } else {
      SetText("");
      ShowInCodePage(mode, format);
      // Through the control's own stream, which takes no more than it has room for.
      ViewStream source{text};
      EditStream whole = source.Stream();
      taken = StreamIn(SF_TEXT, whole);
      EmptyUndoBuffer();
      SetModify(false);
      SetSel(0, 0);
    }
    if (size_t(std::max(taken, 0)) < text.size()) {
      SetText(old);
      ShowInCodePage(oldMode, oldFormat);
      ExSetSel(oldSelection);
      SetModify(oldModified);
      stream.Error = StreamTookPart;
      return -1;
    }
    return taken;
  }
  // The plain text the control's own reader makes of rich text, in the bytes of the current code
  // page, as a stream-in of `rtf` in place of the whole text would leave it; nothing when the
  // control has no reader or read none of it. The text, selection, flag and undo are
  // unspecified afterwards: the caller replaces the whole text. The control may read it aside.
  virtual std::optional<std::string> PlainTextOfRtf(std::string_view rtf) {
    ViewStream source{rtf};
    EditStream stream = source.Stream();
    if (StreamIn(SF_RTF, stream) <= 0) return std::nullopt;
    return GetTextRange({0, -1});
  }
  // What the user sees: the Unicode reading of the text in the current code page (UTF-16).
  virtual std::u16string DisplayedText() = 0;
};
