#include "engine/print/page_formatter.h"

#include <algorithm>

namespace {

constexpr char Cr = 13;
constexpr char Lf = 10;
constexpr char Tab = 9;
constexpr char Blank = ' ';
// A word is measured in pieces of at most this many bytes, so that a text without blanks costs
// the same per line as any other.
constexpr int32_t WordPiece = 256;

bool IsBreakByte(char c) { return c == Cr || c == Lf; }
bool IsWordByte(char c) { return c != Blank && c != Tab && !IsBreakByte(c); }

// The length of the line break at position p (0 when there is none): 13 13 10 and 13 10 are one
// break each, as the text control counts them.
int32_t BreakLength(BytesView text, int32_t p) {
  const int32_t n = int32_t(text.size());
  if (text[size_t(p)] == Lf) return 1;
  if (text[size_t(p)] != Cr) return 0;
  if (p + 1 < n && text[size_t(p) + 1] == Lf) return 2;
  if (p + 2 < n && text[size_t(p) + 1] == Cr && text[size_t(p) + 2] == Lf) return 3;
  return 1;
}

class LineBuilder {
 public:
  LineBuilder(BytesView text, int32_t width, int32_t y, TextMeasurer& measurer, std::vector<LaidOutRun>& runs)
      : text_(text), width_(width), y_(y), measurer_(measurer), runs_(runs) {}

  // Lays out one line from start; returns the first byte of the next line.
  int32_t Build(int32_t start) {
    const int32_t n = int32_t(text_.size());
    int32_t p = start;
    int32_t x = 0;
    // The last place after blanks or a tab where the line may wrap, and what the runs were there.
    int32_t wrapAt = -1;
    size_t wrapRuns = 0;
    int32_t wrapRunEnd = 0;
    while (p < n) {
      const char c = text_[size_t(p)];
      if (IsBreakByte(c)) return p + BreakLength(text_, p);
      if (c == Blank) {
        int32_t q = p;
        while (q < n && text_[size_t(q)] == Blank) ++q;
        Extend(p, q, x);
        x += measurer_.RunWidth(text_.substr(size_t(p), size_t(q - p)));
        p = q;
        MarkWrap(p, &wrapAt, &wrapRuns, &wrapRunEnd);
        continue;
      }
      if (c == Tab) {
        const int32_t interval = std::max<int32_t>(1, measurer_.TabInterval());
        x = (x / interval + 1) * interval;
        ++p;
        open_ = false;
        MarkWrap(p, &wrapAt, &wrapRuns, &wrapRunEnd);
        continue;
      }
      int32_t q = p;
      while (q < n && q - p < WordPiece && IsWordByte(text_[size_t(q)])) ++q;
      const int32_t pieceWidth = measurer_.RunWidth(text_.substr(size_t(p), size_t(q - p)));
      if (x + pieceWidth <= width_) {
        Extend(p, q, x);
        x += pieceWidth;
        p = q;
        continue;
      }
      if (wrapAt > start) {
        runs_.resize(wrapRuns);
        if (!runs_.empty() && wrapRuns > firstRun_) runs_.back().End = wrapRunEnd;
        return wrapAt;
      }
      // The word does not fit on a line of its own: cut it where it stops fitting, keeping at
      // least one byte so that every line moves on.
      const int32_t fit = LongestFit(p, q, x);
      const int32_t cut = std::max(p + fit, (p == start) ? p + 1 : p);
      if (cut > p) Extend(p, cut, x);
      return cut;
    }
    return n;
  }

  void BeginLine() {
    open_ = false;
    firstRun_ = runs_.size();
  }

 private:
  // Adds [from, to) to the current run, or opens a run at left.
  void Extend(int32_t from, int32_t to, int32_t left) {
    if (open_ && runs_.size() > firstRun_ && runs_.back().End == from) {
      runs_.back().End = to;
    } else {
      runs_.push_back(LaidOutRun{from, to, left, y_});
      open_ = true;
    }
  }

  void MarkWrap(int32_t p, int32_t* wrapAt, size_t* wrapRuns, int32_t* wrapRunEnd) {
    *wrapAt = p;
    *wrapRuns = runs_.size();
    *wrapRunEnd = runs_.empty() ? 0 : runs_.back().End;
  }

  // The number of bytes of [p, q) that fit from x, by halving (widths grow with the length).
  int32_t LongestFit(int32_t p, int32_t q, int32_t x) {
    int32_t low = 0, high = q - p;
    while (low < high) {
      const int32_t mid = low + (high - low + 1) / 2;
      if (x + measurer_.RunWidth(text_.substr(size_t(p), size_t(mid))) <= width_)
        low = mid;
      else
        high = mid - 1;
    }
    return low;
  }

  BytesView text_;
  int32_t width_;
  int32_t y_;
  TextMeasurer& measurer_;
  std::vector<LaidOutRun>& runs_;
  bool open_ = false;
  size_t firstRun_ = 0;
};

}  // namespace

int32_t FormatPage(BytesView text, int32_t start, int32_t end, int32_t width, int32_t height, TextMeasurer& measurer,
                   LaidOutPage* page) {
  end = std::clamp<int32_t>(end, 0, int32_t(text.size()));
  start = std::clamp<int32_t>(start, 0, end);
  const BytesView range = text.substr(0, size_t(end));
  page->Start = start;
  page->LineStarts.clear();
  page->Runs.clear();
  const int32_t lineHeight = std::max<int32_t>(1, measurer.LineHeight());
  int32_t p = start;
  int32_t y = 0;
  do {
    LineBuilder line(range, width, y, measurer, page->Runs);
    line.BeginLine();
    page->LineStarts.push_back(p);
    p = line.Build(p);
    y += lineHeight;
  } while (p < end && y + lineHeight <= height);
  page->Next = p;
  return p;
}
