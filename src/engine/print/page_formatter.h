// The page formatter: lays a byte text out into the text rectangle of a page for a measuring
// device, one page at a time, and says where the next page begins. The same layout serves the
// page count, the printout and the preview, so all three break lines and pages alike.
//
// Lines follow the document's breaks (13 10, 13 13 10, a lone 13, a lone 10), wrap after blanks
// and tabs, and a word longer than the line is cut where it stops fitting. Blanks and tabs at
// the end of a line hang beyond its right edge instead of starting the next line. Every byte
// belongs to exactly one page: the pages' ranges [Start, Next) follow one another.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/types.h"

// Widths of text in the device's own units, in the document's font.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The advance of a run of bytes drawn side by side (no tab or line break among them).
  virtual int32_t RunWidth(BytesView run) = 0;
  // The distance from one line's top to the next.
  virtual int32_t LineHeight() = 0;
  // The distance between two tab stops; tabs move to the next multiple of it.
  virtual int32_t TabInterval() = 0;
};

// Bytes drawn in one piece: [Start, End) of the document with its left edge at X and its top at
// Y, both from the text rectangle's top-left corner.
struct LaidOutRun {
  int32_t Start = 0, End = 0;
  int32_t X = 0, Y = 0;
};

struct LaidOutPage {
  int32_t Start = 0;  // the page's first byte
  int32_t Next = 0;   // the first byte of the following page; Start when nothing was left
  std::vector<int32_t> LineStarts;
  std::vector<LaidOutRun> Runs;
};

// Lays out text[start, end) from start into a text rectangle of width by height device units,
// as many lines as fit (at least one), into page (its vectors are reused). Returns page->Next.
int32_t FormatPage(BytesView text, int32_t start, int32_t end, int32_t width, int32_t height, TextMeasurer& measurer,
                   LaidOutPage* page);
