// The paragraph formatter: re-flows plain text into lines of a fixed width in characters,
// justified, centred, flush left or flush right, with indents. Pure functions over bytes.
#pragma once

#include <cstdint>

#include "engine/types.h"

// The four alignments, numbered as the commands that run them.
enum FormatCommand : int {
  FormatJustify = 19,
  FormatCentre = 20,
  FormatLeft = 21,
  FormatRight = 22,
};

// The settings "IG", "FI", "LI" and "RI" as the formatter reads them (defaults 0, 0, 0, 80).
struct FormatSettings {
  bool IgnoreBreaks = false;  // source line breaks are blanks: the block is one paragraph
  int32_t FirstIndent = 0;    // blanks before the first line of the block
  int32_t LeftIndent = 0;     // blanks before every other line
  int32_t RightMargin = 80;   // a line is at most this long, indent included, unless it holds one longer word
};

// Formats a block. Blanks are 0, 9, 10, 13 and 32; a word is a run of other bytes. Lines are
// filled greedily; with IgnoreBreaks off every source line feed ends a line (further breaks
// give empty lines); with it on single line feeds are blanks, and an empty line (two line feeds
// or more, blanks between) ends a paragraph: it stays, and the next line begins a paragraph with
// the first-line indent. Each output line ends with 13, 10. For centring the first-line indent is
// the left one; an indent of RightMargin - 8 or more counts as 0, a negative one as 0.
Bytes FormatParagraphs(FormatCommand command, BytesView block, const FormatSettings& settings);

// One piece of a long block, so that the block can be formatted piece by piece: with
// IgnoreBreaks off, cut each piece just after a line feed that has more bytes after it, and the
// pieces' results joined are FormatParagraphs of the whole. A piece after the first starts on a
// line with the left indent, or with the first-line indent when `first` (the block's start, or a
// paragraph's that FormatLineCut told); only the last piece's last line is the block's last line.
Bytes FormatParagraphsPiece(FormatCommand command, BytesView piece, const FormatSettings& settings, bool first,
                            bool last);

// Where a piece of one long line may end for FormatParagraphsPiece (pending holds no line feed
// with bytes after it, or IgnoreBreaks is on): at the first word of the last output line that
// the greedy filling begins inside pending, once the line before it is complete and that word
// is wholly there, or at the first word of a paragraph (*paragraphStart then true: the piece from
// there on is formatted as a first one); 0 when there is none yet. first: pending starts the block.
size_t FormatLineCut(FormatCommand command, BytesView pending, const FormatSettings& settings, bool first,
                     bool* paragraphStart = nullptr);

// The block of a non-empty selection: a selection that starts inside a line is widened to whole
// lines (its start back to the line's first byte, its end forward to the end of its own line,
// before the break); one that starts at a line's first byte is kept. Lines end at a 10 (and the
// 13 before it, when there is one).
CharRange WidenToWholeLines(BytesView text, CharRange selection);
