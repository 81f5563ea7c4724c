#include "platform/portable/text_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/codepages/unicode_tables.h"
#include "platform/caret_keys.h"
#include "platform/word_break.h"

namespace {

// The line-break rule, in one place. Breaks are read greedily from the start of the text: at a
// 13 the break is 13,13,10 or 13,10 when those bytes follow, else the 13 alone; a 10 is a break
// of its own, so 10,13 is two breaks. The length of the break starting at `byte` (a byte no
// earlier break has taken), given the two bytes after it (-1 past the end); 0 for no break.
constexpr int BreakLength(int byte, int next, int next2) {
  if (byte == '\n') return 1;
  if (byte != '\r') return 0;
  if (next == '\n') return 2;
  if (next == '\r' && next2 == '\n') return 3;
  return 1;
}

// Whether a cut between `before` and `after` (followed by `after2`) falls inside a break: only
// after a 13 whose break goes on, that is a 13 that starts a longer break or is the middle of
// 13,13,10 (and then a 10 follows, which the same test sees).
constexpr bool CutSplitsBreak(int before, int after, int after2) {
  return before == '\r' && BreakLength('\r', after, after2) > 1;
}

// The first index from `i` on whose byte may start a break (13 or 10), or n. Eight bytes at a
// time: a word holds such a byte exactly when one of the two xor-ed words has a zero byte.
size_t NextBreakByte(const unsigned char* p, size_t i, size_t n) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    uint64_t cr = w ^ (ones * '\r'), lf = w ^ (ones * '\n');
    if ((((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs) break;
  }
  for (; i < n; ++i) {
    if (p[i] == '\r' || p[i] == '\n') return i;
  }
  return n;
}

// CFM_OFFSET of the first-generation CHARFORMAT.
constexpr uint32_t CfmOffset = 0x10000000;
constexpr uint32_t AllFormatFields = CFM_BOLD | CFM_ITALIC | CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET | CfmOffset;

// Takes the fields `source` marks as valid.
void MergeFormat(CharFormat& target, const CharFormat& source) {
  auto effect = [&](uint32_t mask, uint32_t bit) {
    if (source.Mask & mask) target.Effects = (target.Effects & ~bit) | (source.Effects & bit);
  };
  effect(CFM_BOLD, CFE_BOLD);
  effect(CFM_ITALIC, CFE_ITALIC);
  effect(CFM_COLOR, CFE_AUTOCOLOR);
  if (source.Mask & CFM_COLOR) target.TextColor = source.TextColor;
  if (source.Mask & CFM_SIZE) target.Height = source.Height;
  if (source.Mask & CfmOffset) target.Offset = source.Offset;
  if (source.Mask & CFM_CHARSET) target.CharSet = source.CharSet;
  if (source.Mask & CFM_FACE) {
    std::memcpy(target.FaceName, source.FaceName, sizeof target.FaceName);
    target.FaceName[sizeof target.FaceName - 1] = 0;
    target.PitchAndFamily = source.PitchAndFamily;
  }
  target.Mask = AllFormatFields;
}

CharFormat InitialFormat() {
  CharFormat f;
  f.Mask = AllFormatFields;
  f.Effects = CFE_AUTOCOLOR;
  f.Height = 200;
  f.CharSet = DefaultCharsets[CodePageAnsi];
  return f;
}

constexpr int32_t StreamChunk = 4096;  // the model's own chunk, the size the platform's control uses

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

// ---- Fenwick tree ------------------------------------------------------------------------------

void TextModel::Fenwick::Build(const std::vector<int64_t>& values) {
  size_t n = values.size();
  tree_.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    tree_[i] += values[i - 1];
    size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree_[parent] += tree_[i];
  }
  top_ = 1;
  while (top_ * 2 <= n) top_ *= 2;
  if (n == 0) top_ = 0;
}

void TextModel::Fenwick::Add(size_t index, int64_t delta) {
  for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int64_t TextModel::Fenwick::Prefix(size_t count) const {
  int64_t sum = 0;
  for (size_t i = count; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

size_t TextModel::Fenwick::Find(int64_t target, int64_t* before) const {
  size_t pos = 0;
  int64_t rest = target;
  for (size_t step = top_; step > 0; step /= 2) {
    if (pos + step < tree_.size() && tree_[pos + step] <= rest) {
      pos += step;
      rest -= tree_[pos];
    }
  }
  *before = target - rest;
  return pos;
}

// ---- Construction -------------------------------------------------------------------------------

TextModel::TextModel(int32_t maxBlockBytes)
    : maxBlock_(std::clamp<int32_t>(maxBlockBytes, 8, 32768)),
      minBlock_(maxBlock_ / 4),
      chunkBytes_(maxBlock_ * 3 / 4),
      textFormat_(InitialFormat()),
      defaultFormat_(InitialFormat()) {
  RebuildTrees();
  RebuildCodePageTables();
}

TextModel::~TextModel() = default;

// ---- Blocks -------------------------------------------------------------------------------------

std::pair<size_t, size_t> TextModel::Locate(int64_t position) const {
  if (position >= length_) return {blocks_.size(), 0};
  int64_t before = 0;
  size_t k = bytesTree_.Find(position, &before);
  return {k, size_t(position - before)};
}

uint8_t TextModel::ByteAt(int64_t position) const {
  auto [k, offset] = Locate(position);
  return uint8_t(blocks_[k]->Bytes[offset]);
}

std::string TextModel::Read(int64_t start, int64_t end) const {
  std::string out;
  if (start >= end) return out;
  out.reserve(size_t(end - start));
  auto [k, offset] = Locate(start);
  for (int64_t left = end - start; left > 0; ++k, offset = 0) {
    const std::string& bytes = blocks_[k]->Bytes;
    size_t take = std::min<size_t>(bytes.size() - offset, size_t(left));
    out.append(bytes, offset, take);
    left -= int64_t(take);
  }
  return out;
}

void TextModel::ParseBreaks(Block& block) const {
  block.Breaks.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(block.Bytes.data());
  size_t n = block.Bytes.size();
  for (size_t i = NextBreakByte(p, 0, n); i < n; i = NextBreakByte(p, i, n)) {
    int length = BreakLength(p[i], i + 1 < n ? p[i + 1] : -1, i + 2 < n ? p[i + 2] : -1);
    block.Breaks.push_back({uint16_t(i), uint16_t(i + size_t(length))});
    i += size_t(length);
  }
}

// Re-reads the breaks of a block after its bytes [at, at + removed) became `inserted` bytes,
// reading only near the edit. Breaks that start three bytes or more before the edit read bytes
// before it only, so they stay; after the edit the old breaks come back shifted from the first
// cut past the edit that follows a byte other than 13, since no break can run across such a cut.
void TextModel::ReparseEdit(Block& block, size_t at, size_t removed, size_t inserted) const {
  auto& spans = block.Breaks;
  const auto* p = reinterpret_cast<const unsigned char*>(block.Bytes.data());
  const size_t n = block.Bytes.size();
  size_t keep = size_t(
      std::partition_point(spans.begin(), spans.end(), [&](const BreakSpan& span) { return span.Start + 2u < at; }) -
      spans.begin());
  size_t resume = keep > 0 ? spans[keep - 1].End : 0;
  size_t sync = at + inserted + 1;
  while (sync <= n && p[sync - 1] == '\r') ++sync;
  sync = std::min(sync, n);
  const size_t oldSync = sync - inserted + removed;
  size_t tail = size_t(std::partition_point(spans.begin() + ptrdiff_t(keep), spans.end(),
                                            [&](const BreakSpan& span) { return span.Start < oldSync; }) -
                       spans.begin());

  std::vector<BreakSpan> middle;
  for (size_t i = NextBreakByte(p, resume, sync); i < sync; i = NextBreakByte(p, i, sync)) {
    int length = BreakLength(p[i], i + 1 < n ? p[i + 1] : -1, i + 2 < n ? p[i + 2] : -1);
    middle.push_back({uint16_t(i), uint16_t(i + size_t(length))});
    i += size_t(length);
  }
  const int delta = int(inserted) - int(removed);
  for (size_t i = tail; i < spans.size(); ++i) {
    spans[i].Start = uint16_t(spans[i].Start + delta);
    spans[i].End = uint16_t(spans[i].End + delta);
  }
  spans.erase(spans.begin() + ptrdiff_t(keep), spans.begin() + ptrdiff_t(tail));
  spans.insert(spans.begin() + ptrdiff_t(keep), middle.begin(), middle.end());
}

void TextModel::RebuildTrees() {
  std::vector<int64_t> sizes, breaks;
  sizes.reserve(blocks_.size());
  breaks.reserve(blocks_.size());
  length_ = breaks_ = 0;
  for (const auto& block : blocks_) {
    block->CountedBytes = int32_t(block->Bytes.size());
    block->CountedBreaks = int32_t(block->Breaks.size());
    sizes.push_back(block->CountedBytes);
    breaks.push_back(block->CountedBreaks);
    length_ += sizes.back();
    breaks_ += breaks.back();
  }
  bytesTree_.Build(sizes);
  breaksTree_.Build(breaks);
}

std::vector<std::unique_ptr<TextModel::Block>> TextModel::Chunk(std::string_view bytes) const {
  std::vector<std::unique_ptr<Block>> out;
  size_t at = 0, n = bytes.size();
  auto emit = [&](size_t end) {
    auto block = std::make_unique<Block>();
    block->Bytes.assign(bytes.substr(at, end - at));
    block->Dirty = true;
    block->BreaksFresh = false;
    out.push_back(std::move(block));
    at = end;
  };
  while (n - at > size_t(maxBlock_)) {
    // The cut stays at least two bytes before the end, so the test sees both bytes after it.
    size_t cut = at + size_t(chunkBytes_);
    while (CutSplitsBreak(uint8_t(bytes[cut - 1]), uint8_t(bytes[cut]), cut + 1 < n ? uint8_t(bytes[cut + 1]) : -1))
      ++cut;
    emit(cut);
  }
  if (at < n) emit(n);
  return out;
}

bool TextModel::BoundarySplitsBreak(size_t boundary) const {
  const std::string& left = blocks_[boundary - 1]->Bytes;
  const std::string& right = blocks_[boundary]->Bytes;
  int after2 = -1;
  if (right.size() > 1)
    after2 = uint8_t(right[1]);
  else if (boundary + 1 < blocks_.size())
    after2 = uint8_t(blocks_[boundary + 1]->Bytes[0]);
  return CutSplitsBreak(uint8_t(left.back()), uint8_t(right[0]), after2);
}

// Restores the block invariants after blocks [first, stop) were written: small blocks are merged
// with a neighbour (or share its bytes when both would not fit in one), no boundary is left inside
// a break, and the breaks and the trees are brought up to date. `structural` says whether blocks
// were added or removed already.
void TextModel::Settle(size_t first, size_t stop, bool structural) {
  auto erase = [&](size_t index) {
    blocks_.erase(blocks_.begin() + ptrdiff_t(index));
    if (index < first) --first;
    if (index < stop) --stop;
    structural = true;
  };

  for (size_t k = first; k < stop && k < blocks_.size();) {
    if (blocks_.size() < 2 || blocks_[k]->Bytes.size() >= size_t(minBlock_)) {
      ++k;
      continue;
    }
    size_t neighbour;
    if (k == 0)
      neighbour = 1;
    else if (k + 1 == blocks_.size())
      neighbour = k - 1;
    else
      neighbour = blocks_[k - 1]->Bytes.size() <= blocks_[k + 1]->Bytes.size() ? k - 1 : k + 1;
    size_t left = std::min(k, neighbour);
    Block& a = *blocks_[left];
    Block& b = *blocks_[left + 1];
    a.Dirty = b.Dirty = true;
    a.BreaksFresh = b.BreaksFresh = false;
    if (a.Bytes.size() + b.Bytes.size() <= size_t(maxBlock_)) {
      a.Bytes += b.Bytes;
      erase(left + 1);
      first = std::min(first, left);
      stop = std::max(stop, left + 1);
      k = left;  // the merged block may still be small
    } else {
      std::string both = a.Bytes + b.Bytes;
      size_t cut = both.size() / 2;
      while (CutSplitsBreak(uint8_t(both[cut - 1]), uint8_t(both[cut]), uint8_t(both[cut + 1]))) ++cut;
      a.Bytes.assign(both, 0, cut);
      b.Bytes.assign(both, cut);
      first = std::min(first, left);
      stop = std::max(stop, left + 2);
      k = left + 2;
    }
  }

  // Moving bytes between blocks leaves the text as it is, so a boundary needs a look only when
  // bytes next to it changed: the ones at the window's edges, and one more on each side in case a
  // neighbour is tiny.
  size_t lo = std::max<size_t>(first, 2) - 1;
  bool moved = true;
  while (moved) {
    moved = false;
    for (size_t b = lo; b < blocks_.size() && b <= stop + 1; ++b) {
      while (b < blocks_.size() && BoundarySplitsBreak(b)) {
        Block& left = *blocks_[b - 1];
        Block& right = *blocks_[b];
        left.Bytes.push_back(right.Bytes[0]);
        right.Bytes.erase(0, 1);
        left.Dirty = right.Dirty = true;
        left.BreaksFresh = right.BreaksFresh = false;
        moved = true;
        if (right.Bytes.empty()) erase(b);
      }
    }
  }

  size_t from = std::max<size_t>(first, 2) - 2, to = std::min(blocks_.size(), stop + 2);
  for (size_t k = from; k < to; ++k) {
    Block& block = *blocks_[k];
    if (!block.Dirty) continue;
    if (!block.BreaksFresh) ParseBreaks(block);
    block.Dirty = block.BreaksFresh = false;
    if (structural) continue;
    int64_t sizeDelta = int64_t(block.Bytes.size()) - block.CountedBytes;
    int64_t breakDelta = int64_t(block.Breaks.size()) - block.CountedBreaks;
    block.CountedBytes = int32_t(block.Bytes.size());
    block.CountedBreaks = int32_t(block.Breaks.size());
    bytesTree_.Add(k, sizeDelta);
    breaksTree_.Add(k, breakDelta);
    length_ += sizeDelta;
    breaks_ += breakDelta;
  }
  if (structural) RebuildTrees();
}

void TextModel::Splice(int64_t start, int64_t end, std::string_view text) {
  if (start == end && text.empty()) return;
  if (blocks_.empty()) {
    blocks_ = Chunk(text);
    Settle(0, blocks_.size(), true);
    return;
  }
  size_t i, at, j, upTo;
  if (start >= length_) {
    i = blocks_.size() - 1;
    at = blocks_[i]->Bytes.size();
  } else {
    std::tie(i, at) = Locate(start);
  }
  if (end == start) {
    j = i;
    upTo = at;
  } else {
    std::tie(j, upTo) = Locate(end - 1);
    ++upTo;
  }
  Block& head = *blocks_[i];
  if (i == j && head.Bytes.size() - (upTo - at) + text.size() <= size_t(maxBlock_)) {
    head.Bytes.replace(at, upTo - at, text);
    ReparseEdit(head, at, upTo - at, text.size());
    head.Dirty = head.BreaksFresh = true;
    if (head.Bytes.empty()) {
      blocks_.erase(blocks_.begin() + ptrdiff_t(i));
      Settle(i, i, true);
    } else {
      Settle(i, i + 1, false);
    }
    return;
  }
  std::string joined;
  joined.reserve(at + text.size() + blocks_[j]->Bytes.size() - upTo);
  joined.append(head.Bytes, 0, at);
  joined.append(text);
  joined.append(blocks_[j]->Bytes, upTo);
  auto pieces = Chunk(joined);
  size_t count = pieces.size();
  blocks_.erase(blocks_.begin() + ptrdiff_t(i), blocks_.begin() + ptrdiff_t(j + 1));
  blocks_.insert(blocks_.begin() + ptrdiff_t(i), std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
  Settle(i, i + count, true);
}

// ---- Lines --------------------------------------------------------------------------------------

int64_t TextModel::LineOf(int64_t position) const {
  if (position >= length_) return breaks_;
  auto [k, offset] = Locate(position);
  const auto& spans = blocks_[k]->Breaks;
  // A break counts once the position is past its last byte: a position inside a break belongs
  // to the line the break ends.
  auto ended = std::upper_bound(spans.begin(), spans.end(), offset,
                                [](size_t value, const BreakSpan& span) { return value < span.End; });
  return breaksTree_.Prefix(k) + (ended - spans.begin());
}

int64_t TextModel::LineStart(int64_t line) const {
  if (line == 0) return 0;
  if (line < 0 || line > breaks_) return -1;
  int64_t before = 0;
  size_t k = breaksTree_.Find(line - 1, &before);
  return bytesTree_.Prefix(k) + blocks_[k]->Breaks[size_t(line - 1 - before)].End;
}

int64_t TextModel::LineTextEnd(int64_t line) const {
  if (line >= breaks_) return length_;
  int64_t before = 0;
  size_t k = breaksTree_.Find(line, &before);
  return bytesTree_.Prefix(k) + blocks_[k]->Breaks[size_t(line - before)].Start;
}

// ---- Selection and view -------------------------------------------------------------------------

int64_t TextModel::Clamp(int64_t position) const { return std::clamp<int64_t>(position, 0, length_); }

int64_t TextModel::OutOfBreak(int64_t position) const {
  if (position <= 0 || position >= length_) return position;
  auto [k, offset] = Locate(position);
  // Only a 13 can be followed by more of its break; blocks never split a break.
  if (offset == 0 || blocks_[k]->Bytes[offset - 1] != '\r') return position;
  const auto& spans = blocks_[k]->Breaks;
  auto span = std::upper_bound(spans.begin(), spans.end(), offset,
                               [](size_t value, const BreakSpan& s) { return value < s.End; });
  // Blocks never split a break, so one that holds the position is in the position's block.
  if (span != spans.end() && span->Start < offset) return position - int64_t(offset - span->Start);
  return position;
}

// No end of the selection stays inside a line break: it moves to the break's start, as the
// platform's control moves it.
void TextModel::Select(int64_t start, int64_t end, int64_t caret) {
  int64_t from = OutOfBreak(start);
  int64_t to = end == start ? from : OutOfBreak(end);
  selection_ = {int32_t(std::min(from, to)), int32_t(std::max(from, to))};
  caret_ = caret == end ? to : caret == start ? from : OutOfBreak(caret);
  ScrollCaretIntoView();
}

void TextModel::ClampView() {
  int64_t last = std::max<int64_t>(0, LineCount() - visibleLines_);
  firstVisible_ = int32_t(std::clamp<int64_t>(firstVisible_, 0, last));
}

// The least scroll that shows the caret's line, as the platform's control does after a change
// of the selection or the text.
void TextModel::ScrollCaretIntoView() {
  int64_t line = LineOf(caret_);
  if (line < firstVisible_)
    firstVisible_ = int32_t(line);
  else if (line >= int64_t(firstVisible_) + visibleLines_)
    firstVisible_ = int32_t(line - visibleLines_ + 1);
  ClampView();
}

void TextModel::SetVisibleLineCount(int32_t lines) {
  visibleLines_ = std::max(lines, 1);
  ClampView();
}

CharRange TextModel::ExGetSel() { return selection_; }

void TextModel::ExSetSel(CharRange range) {
  // A negative start is 0; a negative end, or one beyond the text, is the end of the text.
  int64_t start = range.cpMin < 0 ? 0 : Clamp(range.cpMin);
  int64_t end = range.cpMax < 0 ? length_ : Clamp(range.cpMax);
  Select(start, end, end);
}

void TextModel::SetSel(int32_t start, int32_t end) { ExSetSel({start, end}); }

// The keys as the platform's control has them: a caret step is one byte, so that the rule of
// PositionOutsideBreak decides for both controls alike how a break is passed.
void TextModel::PressKey(ControlKey key, bool shift, bool ctrl) {
  const int64_t active = caret_;
  const int64_t anchor = caret_ == selection_.cpMax ? selection_.cpMin : selection_.cpMax;
  const bool selected = selection_.cpMin != selection_.cpMax;
  const int64_t line = LineOf(active);
  auto column = [&](int64_t lines) {
    const int64_t target = std::clamp<int64_t>(line + lines, 0, breaks_);
    return std::min(LineStart(target) + (active - LineStart(line)), LineTextEnd(target));
  };
  int64_t to = active;
  switch (key) {
    case ControlKey::Left:
      to = ctrl                 ? FindWordBreak(WB_MOVEWORDLEFT, int32_t(active))
           : selected && !shift ? selection_.cpMin
                                : std::max<int64_t>(active - 1, 0);
      break;
    case ControlKey::Right:
      to = ctrl                 ? FindWordBreak(WB_MOVEWORDRIGHT, int32_t(active))
           : selected && !shift ? selection_.cpMax
                                : std::min(active + 1, length_);
      break;
    case ControlKey::Up:
      to = column(-1);
      break;
    case ControlKey::Down:
      to = column(1);
      break;
    case ControlKey::PageUp:
      to = column(-visibleLines_);
      break;
    case ControlKey::PageDown:
      to = column(visibleLines_);
      break;
    case ControlKey::Home:
      to = ctrl ? 0 : LineStart(line);
      break;
    case ControlKey::End:
      to = ctrl ? length_ : LineTextEnd(line);
      break;
    case ControlKey::Delete:
    case ControlKey::Backspace: {
      if (!selected) {
        // One byte, or the whole break the caret stands before (Delete) or after (Backspace).
        int64_t from = active, end = active;
        if (key == ControlKey::Delete && active < length_)
          end = active == LineTextEnd(line) ? LineStart(line + 1) : active + 1;
        if (key == ControlKey::Backspace && active > 0)
          from = line > 0 && active == LineStart(line) ? LineTextEnd(line - 1) : active - 1;
        if (from == end) return;
        Select(from, end, end);
      }
      ReplaceSelection({}, true, false);
      return;
    }
  }
  to = PositionOutsideBreak(Read(std::max<int64_t>(to - 2, 0), std::min(to + 2, length_)),
                            int32_t(std::min<int64_t>(to, 2)), int32_t(to), MovesForward(key));
  if (shift)
    Select(anchor, to, to);
  else
    Select(to, to, to);
}

int TextModel::SelectionType() {
  int32_t length = selection_.cpMax - selection_.cpMin;
  return length == 0 ? 0 : length == 1 ? 1 : 5;  // SEL_TEXT, plus SEL_MULTICHAR for more than one
}

// ---- Text out -----------------------------------------------------------------------------------

std::string TextModel::GetSelText() { return Read(selection_.cpMin, selection_.cpMax); }

std::string TextModel::GetTextRange(CharRange range) {
  int64_t start = Clamp(range.cpMin);
  int64_t end = range.cpMax == -1 ? length_ : Clamp(range.cpMax);
  return Read(start, end);
}

int32_t TextModel::GetTextLength() { return int32_t(length_); }

std::string TextModel::GetText(int32_t capacity) {
  if (capacity <= 0) return {};
  return Read(0, std::min<int64_t>(length_, capacity - 1));
}

int32_t TextModel::ExLineFromChar(int32_t position) {
  // Callers pass positions in the text; a negative one stands for the caret, as for the control.
  return int32_t(LineOf(position < 0 ? caret_ : Clamp(position)));
}

int32_t TextModel::LineIndex(int32_t line) {
  if (line < 0) return int32_t(LineStart(LineOf(caret_)));
  return int32_t(LineStart(line));
}

int32_t TextModel::LineLength(int32_t position) {
  int64_t line = LineOf(position < 0 ? caret_ : Clamp(position));
  return int32_t(LineTextEnd(line) - LineStart(line));
}

int32_t TextModel::GetLineCount() { return int32_t(LineCount()); }

int32_t TextModel::GetFirstVisibleLine() { return firstVisible_; }

void TextModel::LineScroll(int32_t lines) {
  firstVisible_ = int32_t(std::clamp<int64_t>(int64_t(firstVisible_) + lines, 0, INT32_MAX));
  ClampView();
}

// ---- Word breaks and the finder -----------------------------------------------------------------

int32_t TextModel::FindWordBreak(int code, int32_t position) {
  size_t block = 0;
  int64_t blockStart = 0, blockEnd = 0;  // the block read last, so a walk costs one search per block
  auto byteAt = [&](int32_t at) -> uint8_t {
    if (at < blockStart || at >= blockEnd) {
      auto [k, offset] = Locate(at);
      block = k;
      blockStart = at - int64_t(offset);
      blockEnd = blockStart + int64_t(blocks_[k]->Bytes.size());
    }
    return uint8_t(blocks_[block]->Bytes[size_t(at - blockStart)]);
  };
  return FindWordBoundary(code, position, int32_t(length_), byteAt);
}

int32_t TextModel::FindText(uint32_t flags, CharRange range, std::string_view pattern) {
  pattern = UpToZero(pattern);
  const size_t m = pattern.size();
  if (m == 0 || (range.cpMax < 0 && range.cpMax != -1)) return -1;
  const int64_t lo = Clamp(range.cpMin);
  const int64_t hi = range.cpMax == -1 ? length_ : Clamp(range.cpMax);
  const int64_t lastStart = hi - int64_t(m);  // a match must end at hi or before
  if (lo > lastStart) return -1;
  const bool matchCase = flags & FR_MATCHCASE;
  const bool wholeWord = flags & FR_WHOLEWORD;

  std::string key(pattern);
  if (!matchCase) {
    for (char& c : key) c = char(fold_[uint8_t(c)]);
  }
  // The bytes a match may start with: the pattern's first byte, and without case its partner.
  int firstA = uint8_t(key[0]), firstB = -1;
  if (!matchCase) {
    for (int b = 0; b < 256; ++b) {
      if (b != firstA && fold_[size_t(b)] == firstA) firstB = b;
    }
  }

  auto matchesAt = [&](size_t k, size_t x) {
    const std::string* bytes = &blocks_[k]->Bytes;
    if (x + m <= bytes->size()) {
      if (matchCase) return std::memcmp(bytes->data() + x, key.data(), m) == 0;
      for (size_t i = 0; i < m; ++i) {
        if (fold_[uint8_t((*bytes)[x + i])] != uint8_t(key[i])) return false;
      }
      return true;
    }
    for (size_t i = 0; i < m; ++i, ++x) {  // the match runs on into the next blocks
      if (x == bytes->size()) {
        bytes = &blocks_[++k]->Bytes;
        x = 0;
      }
      uint8_t c = uint8_t((*bytes)[x]);
      if ((matchCase ? c : fold_[c]) != uint8_t(key[i])) return false;
    }
    return true;
  };
  auto wordAround = [&](size_t k, size_t x, int64_t at) {
    const std::string& bytes = blocks_[k]->Bytes;
    if (at > 0 && wordByte_[x > 0 ? uint8_t(bytes[x - 1]) : ByteAt(at - 1)]) return true;
    int64_t after = at + int64_t(m);
    return after < length_ && wordByte_[x + m < bytes.size() ? uint8_t(bytes[x + m]) : ByteAt(after)];
  };

  auto [k, offset] = Locate(lo);
  for (int64_t blockStart = lo - int64_t(offset); k < blocks_.size() && blockStart <= lastStart;
       blockStart += int64_t(blocks_[k]->Bytes.size()), ++k) {
    const std::string& bytes = blocks_[k]->Bytes;
    const char* base = bytes.data();
    const char* from = base + std::max<int64_t>(lo - blockStart, 0);
    const char* to = base + std::min<int64_t>(int64_t(bytes.size()), lastStart - blockStart + 1);
    auto next = [&](const char* at, int c) -> const char* {
      if (c < 0 || at >= to) return nullptr;
      return static_cast<const char*>(std::memchr(at, c, size_t(to - at)));
    };
    const char* nextA = next(from, firstA);
    const char* nextB = next(from, firstB);
    while (nextA || nextB) {
      const char* candidate = !nextB || (nextA && nextA < nextB) ? nextA : nextB;
      size_t x = size_t(candidate - base);
      int64_t at = blockStart + int64_t(x);
      if (matchesAt(k, x) && !(wholeWord && wordAround(k, x, at))) return int32_t(at);
      if (candidate == nextA)
        nextA = next(candidate + 1, firstA);
      else
        nextB = next(candidate + 1, firstB);
    }
  }
  return -1;
}

void TextModel::RebuildCodePageTables() {
  for (int b = 0; b < 256; ++b) {
    int lower = UnicodeToByte(codePage_, CyrillicLatinLower(ByteToUnicode(codePage_, uint8_t(b))));
    fold_[size_t(b)] = uint8_t(lower >= 0 ? lower : b);
    wordByte_[size_t(b)] = b != 0 && IsLetterOrDigitByte(codePage_, uint8_t(b));
  }
}

// ---- Text in ------------------------------------------------------------------------------------

void TextModel::ReplaceSelection(std::string_view text, bool undoable, bool limited) {
  const int64_t start = selection_.cpMin, end = selection_.cpMax;
  if (limited) {
    int64_t room = int64_t(limit_) - (length_ - (end - start));
    if (room < int64_t(text.size())) text = text.substr(0, size_t(std::max<int64_t>(room, 0)));
  }
  const bool changes = start != end || !text.empty();
  if (!undoable) {
    undo_ = {};
  } else if (changes) {
    undo_ = {};
    undo_.What = UndoStep::Text;
    undo_.Start = start;
    undo_.Removed = Read(start, end);
    undo_.InsertedLength = int64_t(text.size());
    undo_.SelectionBefore = selection_;
  }
  Splice(start, end, text);
  if (changes) modified_ = true;
  int64_t caret = start + int64_t(text.size());
  Select(caret, caret, caret);
}

void TextModel::ReplaceAll(std::string_view text) {
  blocks_.clear();
  RebuildTrees();
  Splice(0, 0, text);
}

void TextModel::ReplaceSel(bool undoable, std::string_view text) { ReplaceSelection(UpToZero(text), undoable, true); }

void TextModel::Clear() {
  if (selection_.cpMin == selection_.cpMax) return;
  ReplaceSelection({}, true, false);
}

void TextModel::SetText(std::string_view text) {
  ReplaceAll(UpToZero(text));
  modified_ = false;
  undo_ = {};
  firstVisible_ = 0;
  Select(0, 0, 0);
}

int32_t TextModel::StreamIn(uint32_t format, EditStream& stream) {
  // Rich text needs a reader the model does not have yet: nothing is streamed.
  if ((format & (SF_TEXT | SF_RTF)) != SF_TEXT || !stream.Callback) return 0;
  std::string data;
  char buffer[StreamChunk];
  for (;;) {
    int32_t done = 0;
    uint32_t stop = stream.Callback(stream.Cookie, buffer, StreamChunk, &done);
    if (stop != 0) {
      stream.Error = stop;
      break;
    }
    if (done <= 0) break;
    size_t got = size_t(std::min(done, StreamChunk));
    std::remove_copy(buffer, buffer + got, std::back_inserter(data), '\0');
  }
  if (format & SFF_SELECTION) {
    int64_t before = length_ - (selection_.cpMax - selection_.cpMin);
    ReplaceSelection(data, true, true);
    return int32_t(length_ - before);
  }
  ReplaceAll(data);
  modified_ = true;
  undo_ = {};
  Select(0, 0, 0);
  return int32_t(length_);
}

int32_t TextModel::StreamOut(uint32_t format, EditStream& stream) {
  if ((format & (SF_TEXT | SF_RTF)) != SF_TEXT || !stream.Callback) return 0;
  int64_t position = 0, end = length_;
  if (format & SFF_SELECTION) {
    position = selection_.cpMin;
    end = selection_.cpMax;
  }
  int64_t written = 0;
  char buffer[StreamChunk];
  auto [k, offset] = Locate(position);
  while (position < end) {
    size_t n = size_t(std::min<int64_t>(StreamChunk, end - position));
    for (size_t filled = 0; filled < n; ++k, offset = 0) {
      const std::string& bytes = blocks_[k]->Bytes;
      size_t take = std::min(bytes.size() - offset, n - filled);
      std::memcpy(buffer + filled, bytes.data() + offset, take);
      filled += take;
      if (offset + take < bytes.size()) {  // the chunk ends inside this block
        offset += take;
        break;
      }
    }
    for (size_t given = 0; given < n;) {
      int32_t done = 0;
      uint32_t stop = stream.Callback(stream.Cookie, buffer + given, int32_t(n - given), &done);
      if (stop != 0) {
        stream.Error = stop;
        return int32_t(written);
      }
      if (done <= 0) return int32_t(written);
      size_t took = std::min<size_t>(size_t(done), n - given);
      given += took;
      written += int64_t(took);
    }
    position += int64_t(n);
  }
  return int32_t(written);
}

// ---- Modified flag and undo ---------------------------------------------------------------------

bool TextModel::GetModify() { return modified_; }

void TextModel::SetModify(bool modified) { modified_ = modified; }

bool TextModel::CanUndo() { return undo_.What != UndoStep::None; }

void TextModel::Undo() {
  UndoStep step = std::move(undo_);
  undo_ = {};
  if (step.What == UndoStep::Format) {
    textFormat_ = step.FormatBefore;
    modified_ = true;
  } else if (step.What == UndoStep::Text) {
    Splice(step.Start, step.Start + step.InsertedLength, step.Removed);
    modified_ = true;
    Select(Clamp(step.SelectionBefore.cpMin), Clamp(step.SelectionBefore.cpMax), Clamp(step.SelectionBefore.cpMax));
  }
}

void TextModel::EmptyUndoBuffer() { undo_ = {}; }

// ---- Looks --------------------------------------------------------------------------------------

void TextModel::SetCharFormat(uint32_t scope, const CharFormat& format) {
  formatCalls_.push_back({scope, selection_, format});
  if (scope == SCF_DEFAULT) {
    MergeFormat(defaultFormat_, format);
    return;
  }
  undo_ = {};
  undo_.What = UndoStep::Format;
  undo_.FormatBefore = textFormat_;
  // One format holds the whole text; a part of it formatted differently is only recorded.
  bool whole = (scope & SCF_ALL) || (selection_.cpMin == 0 && selection_.cpMax == length_);
  if (whole) MergeFormat(textFormat_, format);
  modified_ = true;
}

CharFormat TextModel::GetCharFormat(uint32_t scope) { return scope == SCF_DEFAULT ? defaultFormat_ : textFormat_; }

void TextModel::SetBkgndColor(ColorRef color) { background_ = color; }

void TextModel::ExLimitText(uint32_t limit) { limit_ = limit == 0 ? 65536 : limit; }

void TextModel::HideSelection(bool hide) { selectionHidden_ = hide; }

void TextModel::SetRedraw(bool redraw) { redraw_ = redraw; }

void TextModel::InvalidateAll() { ++invalidations_; }

// ---- Code page ----------------------------------------------------------------------------------

void TextModel::SetCodePage(uint8_t mode) {
  if (mode >= CodePageModeCount) return;
  codePage_ = mode;
  RebuildCodePageTables();
}

uint8_t TextModel::GetCodePage() { return codePage_; }

std::u16string TextModel::DisplayedText() {
  std::u16string out;
  out.reserve(size_t(length_));
  for (const auto& block : blocks_) out += BytesToUnicode(codePage_, block->Bytes);
  return out;
}

// ---- Self-check for tests -----------------------------------------------------------------------

std::string TextModel::CheckConsistency() const {
  std::string text;
  int64_t breaks = 0;
  for (size_t k = 0; k < blocks_.size(); ++k) {
    const Block& block = *blocks_[k];
    std::string where = "block " + std::to_string(k) + ": ";
    if (block.Bytes.empty()) return where + "empty";
    if (block.Bytes.size() > size_t(maxBlock_) + 2) return where + "too big";
    if (block.Dirty) return where + "breaks not read";
    if (bytesTree_.Prefix(k + 1) - bytesTree_.Prefix(k) != int64_t(block.Bytes.size())) return where + "byte tree";
    if (breaksTree_.Prefix(k + 1) - breaksTree_.Prefix(k) != int64_t(block.Breaks.size())) return where + "break tree";
    if (block.CountedBytes != int32_t(block.Bytes.size()) || block.CountedBreaks != int32_t(block.Breaks.size()))
      return where + "counts";
    if (k > 0 && BoundarySplitsBreak(k)) return where + "starts inside a break";
    Block fresh;
    fresh.Bytes = block.Bytes;
    ParseBreaks(fresh);
    if (fresh.Breaks.size() != block.Breaks.size()) return where + "break count";
    for (size_t i = 0; i < fresh.Breaks.size(); ++i) {
      if (fresh.Breaks[i].Start != block.Breaks[i].Start || fresh.Breaks[i].End != block.Breaks[i].End)
        return where + "break list";
    }
    breaks += int64_t(block.Breaks.size());
    text += block.Bytes;
  }
  if (int64_t(text.size()) != length_) return "length";
  if (breaks != breaks_) return "break total";
  if (text.find('\0') != std::string::npos) return "zero byte stored";
  // The blocks' breaks, read one block at a time, must be the greedy reading of the whole text.
  int64_t whole = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int length = BreakLength(uint8_t(text[i]), i + 1 < text.size() ? uint8_t(text[i + 1]) : -1,
                             i + 2 < text.size() ? uint8_t(text[i + 2]) : -1);
    if (length > 0) {
      ++whole;
      i += size_t(length) - 1;
    }
  }
  if (whole != breaks_) return "breaks differ from the whole text's";
  if (selection_.cpMin < 0 || selection_.cpMin > selection_.cpMax || selection_.cpMax > length_) return "selection";
  if (caret_ < 0 || caret_ > length_) return "caret";
  if (firstVisible_ < 0 || firstVisible_ > std::max<int64_t>(0, LineCount() - visibleLines_))
    return "first visible line";
  return {};
}
