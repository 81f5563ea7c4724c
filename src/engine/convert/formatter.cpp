#include "engine/convert/formatter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array<bool, 256> BlankBytes = [] {
  std::array<bool, 256> blank{};
  for (uint8_t b : {0, 9, 10, 13, 32}) blank[b] = true;
  return blank;
}();
inline bool IsBlank(char c) { return BlankBytes[static_cast<uint8_t>(c)]; }

struct Word {
  size_t Start;
  size_t Length;
};

// The right margin and the two indents as the formatter uses them.
struct Margins {
  int64_t Right, Left, First;
};
Margins MarginsOf(FormatCommand command, const FormatSettings& settings) {
  Margins m{settings.RightMargin, settings.LeftIndent,
            command == FormatCentre ? settings.LeftIndent : settings.FirstIndent};
  if (m.Left >= m.Right - 8) m.Left = 0;
  if (m.First >= m.Right - 8) m.First = 0;
  // A negative count of blanks cannot be written; it counts as none, for the width too.
  m.Left = std::max<int64_t>(m.Left, 0);
  m.First = std::max<int64_t>(m.First, 0);
  return m;
}

}  // namespace

Bytes FormatParagraphs(FormatCommand command, BytesView block, const FormatSettings& settings) {
  return FormatParagraphsPiece(command, block, settings, true, true);
}

Bytes FormatParagraphsPiece(FormatCommand command, BytesView block, const FormatSettings& settings, bool first,
                            bool last) {
  const Margins margins = MarginsOf(command, settings);
  const int64_t right = margins.Right, left = margins.Left;
  int64_t firstIndent = margins.First;
  // A later piece goes on where a line feed ended the previous one: on a line of its own.
  if (!first) firstIndent = left;

  const size_t n = block.size();
  Bytes out;
  out.reserve(n + n / 4 + 64);
  std::vector<Word> words;
  out.append(static_cast<size_t>(firstIndent), ' ');
  int64_t indent = firstIndent;
  size_t p = 0;
  bool firstLine = true;
  // With source breaks ignored an empty line still ends a paragraph: the lines after it begin a
  // new one, after as many empty lines as there were.
  size_t emptyLines = 0;
  bool paragraphStarts = false;
  while (p < n) {
    if (!firstLine) {
      out.append(static_cast<size_t>(paragraphStarts ? margins.First : left), ' ');
      indent = paragraphStarts ? margins.First : left;
    }
    firstLine = false;
    paragraphStarts = false;
    const int64_t width = right - indent;

    // Greedy fill; `used` is the words' length laid out with single blanks (-1 for no word).
    words.clear();
    int64_t used = -1;
    bool paragraphEnds = false;
    for (;;) {
      bool lineBreak = false;
      size_t feeds = 0;
      while (p < n && IsBlank(block[p])) {
        if (block[p] == '\n') {
          if (!settings.IgnoreBreaks) {
            ++p;
            lineBreak = true;
            break;
          }
          ++feeds;
        }
        ++p;
      }
      // A piece that ends in an empty line ends its paragraph: the next piece begins the next one.
      if (feeds >= 2 && !words.empty() && (p < n || !last)) {
        paragraphEnds = true;
        emptyLines = feeds - 1;
        break;
      }
      if (lineBreak || p >= n) break;
      size_t start = p;
      while (p < n && !IsBlank(block[p])) ++p;
      size_t length = p - start;
      if (!words.empty() && used + 1 + static_cast<int64_t>(length) > width) {
        p = start;  // given back: it begins the next line
        break;
      }
      words.push_back({start, length});
      used += 1 + static_cast<int64_t>(length);
    }

    const size_t k = words.size();
    const int64_t free = width - used;
    const bool lastLine = (p >= n && last) || paragraphEnds;
    int64_t lead = 0, gapBase = 1, gapExtra = 0;
    switch (command) {
      case FormatJustify:
        if (free > 0 && k > 1 && !lastLine) {
          gapBase = free / static_cast<int64_t>(k - 1) + 1;
          gapExtra = free % static_cast<int64_t>(k - 1);
        }
        break;
      case FormatCentre:
        lead = free > 0 ? free / 2 : 0;
        break;
      case FormatRight:
        lead = free > 0 ? free : 0;
        break;
      default:
        break;
    }
    out.append(static_cast<size_t>(lead), ' ');
    for (size_t i = 0; i < k; ++i) {
      if (i > 0) out.append(static_cast<size_t>(gapBase + (static_cast<int64_t>(i) <= gapExtra ? 1 : 0)), ' ');
      out.append(block.substr(words[i].Start, words[i].Length));
    }
    out.append("\r\n");
    if (paragraphEnds) {
      for (size_t e = 0; e < emptyLines; ++e) out.append("\r\n");
      paragraphStarts = true;
    }
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out.append("\r\n");
  return out;
}

size_t FormatLineCut(FormatCommand command, BytesView pending, const FormatSettings& settings, bool first,
                     bool* paragraphStart) {
  const Margins margins = MarginsOf(command, settings);
  const int64_t right = margins.Right, left = margins.Left;
  const size_t n = pending.size();
  size_t p = 0, cut = 0;
  int64_t indent = first ? margins.First : left;
  if (paragraphStart) *paragraphStart = false;
  size_t feeds = 0;
  // A line feed ends the line being filled: what follows it is not known to belong to it. With
  // source breaks ignored, the line feeds are counted: two or more end a paragraph.
  auto skipBlanks = [&] {
    feeds = 0;
    while (p < n && IsBlank(pending[p])) {
      if (pending[p] == '\n') {
        if (!settings.IgnoreBreaks) return false;
        ++feeds;
      }
      ++p;
    }
    return p < n;
  };
  for (;;) {
    const int64_t width = right - indent;
    int64_t used = -1;
    bool any = false, paragraphEnds = false;
    for (;;) {
      if (!skipBlanks()) return cut;
      if (any && feeds >= 2) {
        paragraphEnds = true;  // p is at the first word of the next paragraph
        break;
      }
      const size_t start = p;
      while (p < n && !IsBlank(pending[p])) ++p;
      if (p >= n) return cut;  // the word may go on in the next read
      const int64_t length = static_cast<int64_t>(p - start);
      if (any && used + 1 + length > width) {
        p = start;  // the line is complete; this word begins the next one
        break;
      }
      any = true;
      used += 1 + length;
    }
    cut = p;
    if (paragraphStart) *paragraphStart = paragraphEnds;
    indent = paragraphEnds ? margins.First : left;
  }
}

CharRange WidenToWholeLines(BytesView text, CharRange selection) {
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t start = std::clamp(selection.cpMin, 0, n);
  int32_t end = selection.cpMax < 0 ? n : std::clamp(selection.cpMax, 0, n);
  if (end < start) std::swap(start, end);

  size_t newline = start > 0 ? text.rfind('\n', static_cast<size_t>(start - 1)) : BytesView::npos;
  int32_t lineStart = newline == BytesView::npos ? 0 : static_cast<int32_t>(newline) + 1;
  if (lineStart == start) return {start, end};

  size_t next = text.find('\n', static_cast<size_t>(end));
  int32_t lineEnd = n;
  if (next != BytesView::npos) {
    lineEnd = static_cast<int32_t>(next);
    if (lineEnd > 0 && text[lineEnd - 1] == '\r') --lineEnd;
  }
  return {lineStart, std::max(end, lineEnd)};
}
