// The text-control contract over the platform's first-generation rich-text control (class
// "RICHEDIT" of riched32.dll). The control is an ANSI window that reads every byte through the
// ANSI code page, so all text goes in and out as UTF-16 that this class converts with the
// table of the document's code page: the user sees the document's characters and the bytes
// stay exactly as they are. docs/platform-notes.md lists what the control answers differently
// and how each answer is brought back to the contract.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/edit_control.h"

struct HWND__;
struct ITextDocument;

class RichEditControl : public EditControl {
 public:
  // The control must exist; the caller keeps owning the window.
  explicit RichEditControl(HWND__* window);
  ~RichEditControl() override;
  RichEditControl(const RichEditControl&) = delete;
  RichEditControl& operator=(const RichEditControl&) = delete;

  HWND__* Window() const { return window_; }

  // Makes an empty control of the same kind to take the place of the given one, and destroys the
  // given one; returns the new window, or null (the given one then stays) when none was made.
  using WindowRenewal = HWND__* (*)(HWND__* old);
  // With a renewal, a long text that is to go as a whole is dropped with its window instead of
  // being deleted inside it (Wine's control takes seconds per megabyte to delete, and tens of
  // milliseconds to destroy a megabyte). The new window gets what was given to the old one.
  void SetRenewal(WindowRenewal renewal) { renewal_ = renewal; }
  // The renewal in two steps, for a text that may be dropped before it is whole: a window made
  // like the given one, empty and hidden in its place, the given one left as it is (null when
  // none was made); and the made one put in the place of the old, which it destroys.
  using WindowMaking = HWND__* (*)(HWND__* old);
  using WindowPutting = void (*)(HWND__* fresh, HWND__* old);
  void SetRenewalSteps(WindowMaking make, WindowPutting put) {
    make_ = make;
    put_ = put;
  }
  // Whether replacing the selection would renew the window: typing over it is then faster
  // through ReplaceSel than through the control's own keys.
  bool SelectionGoesWithItsWindow();

  CharRange ExGetSel() override;
  void ExSetSel(CharRange range) override;
  void SetSel(int32_t start, int32_t end) override;
  int SelectionType() override;
  // The key goes to the control's own window procedure (not to the window's, which the editor's
  // host stands in front of), with Shift and Ctrl held as asked while it runs.
  void PressKey(ControlKey key, bool shift, bool ctrl) override;
  // After the control moved its selection itself (a key, a click, a drag), from `before`: a
  // moving end that rests inside a line break goes past it when `forward`, to its start
  // otherwise; the end that stayed keeps its place.
  void KeepSelectionOutOfBreaks(CharRange before, bool forward);
  void MoveByWord(CharRange before, bool forward, bool shift);

  std::string GetSelText() override;
  std::string GetTextRange(CharRange range) override;
  int32_t GetTextLength() override;
  std::string GetText(int32_t capacity) override;

  int32_t ExLineFromChar(int32_t position) override;
  int32_t LineIndex(int32_t line) override;
  int32_t LineLength(int32_t position) override;
  int32_t GetLineCount() override;
  int32_t GetFirstVisibleLine() override;
  void LineScroll(int32_t lines) override;

  int32_t FindWordBreak(int code, int32_t position) override;
  int32_t FindText(uint32_t flags, CharRange range, std::string_view pattern) override;

  void ReplaceSel(bool undoable, std::string_view text) override;
  void Clear() override;
  void SetText(std::string_view text) override;

  bool HasRoomFor(std::string_view text, uint8_t mode, bool replacing) override;
  LineBeyond LineBeyondLayout(std::string_view text, uint8_t mode, bool wrapped) override;
  // What the control lays out in reasonable time, given the screen's pixels an inch and the
  // widths of the mode's characters in the control's font (256 of them; none with word wrap).
  static LineReach LaidOutReach(bool wrapped, int32_t dpi, const uint32_t* byteWidths);
  // The memory Wine's control was measured to take for a text shown in a mode, in bytes; with a
  // row width (characters), the text is wrapped at it.
  static uint64_t MemoryNeededFor(uint8_t mode, std::string_view text, int32_t rowWidth = 0);
  // Characters a row when the control wraps at its edge (at most as many as it shows), else 0.
  int32_t RowWidth();

  int32_t StreamIn(uint32_t format, EditStream& stream) override;
  int32_t StreamOut(uint32_t format, EditStream& stream) override;

  bool GetModify() override;
  void SetModify(bool modified) override;
  bool CanUndo() override;
  void Undo() override;
  void EmptyUndoBuffer() override;

  void SetCharFormat(uint32_t scope, const CharFormat& format) override;
  CharFormat GetCharFormat(uint32_t scope) override;
  void ColourRanges(const std::vector<CharRange>& ranges, ColorRef rangeColor, ColorRef restColor) override;
  void SetBkgndColor(ColorRef color) override;
  void ExLimitText(uint32_t limit) override;
  void HideSelection(bool hide) override;
  void SetRedraw(bool redraw) override;
  void InvalidateAll() override;

  void SetCodePage(uint8_t mode) override;
  // A long text goes with its window: the new window gets the format while it is empty and
  // then the text, instead of laying the text out again for the format (1 MB of DOS 866 text
  // took 24 s to be given a format over all of it and as the default).
  void ShowInCodePage(uint8_t mode, const CharFormat& format) override;
  // The same for a long text with the new text given: only the new text goes into the window.
  void ReplaceShownInCodePage(uint8_t mode, const CharFormat& format, std::string_view text) override;
  uint8_t GetCodePage() override { return mode_; }
  // With the renewal's steps the text streams into a window made anew while the old one stays
  // shown and untouched; a stopped stream drops the new window, a whole one takes the old's place.
  int32_t StreamInWhole(uint8_t mode, const CharFormat& format, EditStream& stream, bool undoable) override;
  // Read aside, in a window of the same class that is never shown and lays nothing out: the
  // control's window keeps its text (over a long one the reader first deleted it inside the
  // window, a megabyte in minutes) and the text read is not laid out for a look nobody sees.
  std::optional<std::string> PlainTextOfRtf(std::string_view rtf) override;
  std::u16string DisplayedText() override;

  // The reading of a byte text in a mode's code page and the way back, as this control uses
  // them; a character the code page lacks comes back as '?'.
  static std::u16string ToUnicode(uint8_t mode, std::string_view bytes);
  static std::string ToBytes(uint8_t mode, std::u16string_view text);

 private:
  // A key down to the control's own window procedure, Shift and Ctrl held as asked.
  void SendKey(unsigned virtualKey, bool shift, bool ctrl);
  // Whether the byte before a selection end is a 13, which is then a break of its own.
  bool LoneCrBefore(int32_t position);
  // The line break that starts at a position, or nothing.
  std::string BreakStartingAt(int32_t position, int32_t length);

  std::u16string ReadUnicode(int32_t start, int32_t end);
  std::string ReadBytes(int32_t start, int32_t end);
  CharRange Clamp(CharRange range, int32_t length) const;
  void SendSelection(int32_t start, int32_t end);
  void WriteOverSelection(std::u16string_view text, bool undoable);
  // Bytes read in the mode in place of the selection, forgetting the undo.
  void WriteBytesOverSelection(std::string_view bytes);
  // Whether the control's ANSI messages read these bytes as the mode's code page does.
  bool ReadsAlikeThroughAnsi(std::string_view bytes) const;
  // Deletes [from, to) down to its first few KB, which stay selected for the caller to
  // replace; returns where they end.
  int32_t DeleteTail(int32_t from, int32_t to);
  // Whether [from, to) goes with its window: a renewal is given, and the range is long, starts
  // the text and leaves only a few KB after it.
  bool GoesWithItsWindow(int32_t from, int32_t to);
  // Replaces the window by one set up like it that holds the text from keptFrom on, the caret
  // first; false (nothing changed) without a renewal or when it made none.
  bool Renew(int32_t keptFrom);
  // Renews the window for the whole text of this length (the new one empty, redrawing off) and
  // gives it the mode and the format; false (nothing changed) when it made none.
  bool RenewInMode(int32_t length, uint8_t mode, const CharFormat& format);
  // Replaces [from, to) by text with the window, as one undo step kept here; false (nothing
  // changed) when the range does not go with its window.
  bool ReplaceWithItsWindow(int32_t from, int32_t to, std::string_view text);
  // Asks the window for its text object model and sets what every window of this class gets.
  void Attach();
  // Replaces [start, end) by text so that the control splits the breaks at the seams as a fresh
  // text would be split; the caret ends after the inserted text.
  void ReplaceRange(int32_t start, int32_t end, std::string_view text, bool undoable);
  int32_t StreamInSelection(EditStream& stream);

  HWND__* window_;
  ITextDocument* document_ = nullptr;
  uint8_t mode_ = CodePageAnsi;
  uint32_t limit_ = 0;
  bool redraw_ = true;
  WindowRenewal renewal_ = nullptr;
  WindowMaking make_ = nullptr;
  WindowPutting put_ = nullptr;
  // The control's one undo step, kept here when a long text was replaced with its window: the
  // whole text before, and where its replaced range ended.
  struct KeptStep {
    std::string text;
    int32_t caret = 0;
  };
  std::optional<KeptStep> kept_;
  void ForgetKeptStep();
  // Renews the window when [from, to) goes with it, the text from `to` on staying; returns the
  // undo step to keep (the whole old text, the caret at `caret` after undoing), or nothing
  // when the range does not go with its window.
  std::optional<KeptStep> RenewKeepingStep(int32_t from, int32_t to, int32_t caret);
  // What was given to the window and cannot be read back from it.
  bool backgroundSet_ = false;
  ColorRef background_ = 0;
  int hideSelection_ = -1;  // -1: never told
};
