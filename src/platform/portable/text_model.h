// TextModel: the portable text control. It keeps the document's bytes and answers the whole
// EditControl contract the way the platform's control does (docs/platform-notes.md), with a view
// of a fixed number of visible lines instead of a window.
//
// The bytes live in blocks of a few KB in a vector, with two Fenwick trees over the blocks' byte
// counts and line-break counts, and each block's breaks listed in order. Inserting a byte,
// finding the line of a position or the position of a line costs a logarithm of the block count
// plus work inside one block, not a pass over the text. No block boundary falls inside a line
// break, so every block's breaks are known from its own bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/edit_control.h"

class TextModel : public EditControl {
 public:
  // The largest block before it is split; small values are for tests of the block handling.
  static constexpr int32_t DefaultBlockBytes = 16384;
  explicit TextModel(int32_t maxBlockBytes = DefaultBlockBytes);
  ~TextModel() override;
  TextModel(const TextModel&) = delete;
  TextModel& operator=(const TextModel&) = delete;

  CharRange ExGetSel() override;
  void ExSetSel(CharRange range) override;
  void SetSel(int32_t start, int32_t end) override;
  int SelectionType() override;
  void PressKey(ControlKey key, bool shift, bool ctrl) override;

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

  // Zero bytes that a stream brings are left out: a zero cannot be part of the text, whose every
  // piece is handed out zero-terminated.
  int32_t StreamIn(uint32_t format, EditStream& stream) override;
  int32_t StreamOut(uint32_t format, EditStream& stream) override;

  bool GetModify() override;
  void SetModify(bool modified) override;
  bool CanUndo() override;
  void Undo() override;
  void EmptyUndoBuffer() override;

  void SetCharFormat(uint32_t scope, const CharFormat& format) override;
  CharFormat GetCharFormat(uint32_t scope) override;
  void SetBkgndColor(ColorRef color) override;
  void ExLimitText(uint32_t limit) override;
  void HideSelection(bool hide) override;
  void SetRedraw(bool redraw) override;
  void InvalidateAll() override;

  void SetCodePage(uint8_t mode) override;
  uint8_t GetCodePage() override;
  std::u16string DisplayedText() override;

  // The view, for tests: how many lines the window shows (at least 1; 25 until set).
  void SetVisibleLineCount(int32_t lines);
  int32_t VisibleLineCount() const { return visibleLines_; }

  // What the looks calls left behind, for tests.
  struct FormatCall {
    uint32_t Scope;
    CharRange Selection;
    CharFormat Format;
  };
  const std::vector<FormatCall>& FormatCalls() const { return formatCalls_; }
  ColorRef BackgroundColor() const { return background_; }
  uint32_t TextLimit() const { return limit_; }
  bool SelectionHidden() const { return selectionHidden_; }
  bool RedrawOn() const { return redraw_; }
  int InvalidateCount() const { return invalidations_; }

  // What the model lays out, as a control would, with word wrap on and off; for tests (the
  // default reaches any line).
  LineReach WrappedReach, UnwrappedReach;
  LineBeyond LineBeyondLayout(std::string_view text, uint8_t, bool wrapped) override {
    return FirstLineBeyond(text, wrapped ? WrappedReach : UnwrappedReach);
  }

  // The block structure, for tests: how many blocks, and a description of the first broken
  // invariant (sizes, counts, trees, a block boundary inside a break), empty when all hold.
  size_t BlockCount() const { return blocks_.size(); }
  std::string CheckConsistency() const;

 private:
  struct BreakSpan {  // one line break inside a block: [Start, End), End is where the next line starts
    uint16_t Start, End;
  };
  struct Block {
    std::string Bytes;
    std::vector<BreakSpan> Breaks;
    bool Dirty = false;        // changed since the trees last counted it
    bool BreaksFresh = false;  // while Dirty: Breaks were already read again
    int32_t CountedBytes = 0, CountedBreaks = 0;  // what the trees hold for it
  };
  class Fenwick {
   public:
    void Build(const std::vector<int64_t>& values);
    void Add(size_t index, int64_t delta);
    int64_t Prefix(size_t count) const;  // sum of the first `count` values
    // The first index whose running sum exceeds `target`, or the size; `before` gets the sum of
    // the values before it.
    size_t Find(int64_t target, int64_t* before) const;

   private:
    std::vector<int64_t> tree_;
    size_t top_ = 0;  // highest power of two not above the size
  };
  struct UndoStep {
    enum Kind { None, Text, Format } What = None;
    int64_t Start = 0;
    std::string Removed;
    int64_t InsertedLength = 0;
    CharRange SelectionBefore;
    CharFormat FormatBefore;
  };

  // Bytes and lines.
  std::pair<size_t, size_t> Locate(int64_t position) const;  // block and offset; (count, 0) at the end
  uint8_t ByteAt(int64_t position) const;
  std::string Read(int64_t start, int64_t end) const;
  void Splice(int64_t start, int64_t end, std::string_view text);
  std::vector<std::unique_ptr<Block>> Chunk(std::string_view bytes) const;
  void Settle(size_t first, size_t stop, bool structural);
  bool BoundarySplitsBreak(size_t boundary) const;
  void ParseBreaks(Block& block) const;
  void ReparseEdit(Block& block, size_t at, size_t removed, size_t inserted) const;
  void RebuildTrees();
  int64_t LineOf(int64_t position) const;
  int64_t LineStart(int64_t line) const;    // -1 beyond the last line
  int64_t LineTextEnd(int64_t line) const;  // where the line's break starts, or the text's end
  int64_t LineCount() const { return breaks_ + 1; }

  // Selection and view.
  int64_t Clamp(int64_t position) const;
  int64_t OutOfBreak(int64_t position) const;  // the start of the break a position is inside of
  void Select(int64_t start, int64_t end, int64_t caret);
  void ScrollCaretIntoView();
  void ClampView();

  // Changes through the selection.
  void ReplaceSelection(std::string_view text, bool undoable, bool limited);
  void ReplaceAll(std::string_view text);
  void RebuildCodePageTables();

  int32_t maxBlock_, minBlock_, chunkBytes_;
  std::vector<std::unique_ptr<Block>> blocks_;
  Fenwick bytesTree_, breaksTree_;
  int64_t length_ = 0, breaks_ = 0;

  CharRange selection_;
  int64_t caret_ = 0;
  int32_t firstVisible_ = 0, visibleLines_ = 25;
  bool modified_ = false;
  UndoStep undo_;
  uint32_t limit_ = 32767;
  uint8_t codePage_ = CodePageAnsi;
  std::array<uint8_t, 256> fold_{};  // each byte's lower-case partner in the code page
  std::array<bool, 256> wordByte_{};

  CharFormat textFormat_, defaultFormat_;
  std::vector<FormatCall> formatCalls_;
  ColorRef background_ = 0xFFFFFF;
  bool selectionHidden_ = true, redraw_ = true;
  int invalidations_ = 0;
};
