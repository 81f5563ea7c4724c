// The paragraph formatter and the widening of a selection to whole lines.
#include "engine/convert/formatter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

FormatSettings Settings(bool ignore, int first, int left, int right) { return {ignore, first, left, right}; }

struct Case {
  const char* Name;
  FormatCommand Command;
  FormatSettings Settings;
  Bytes Block, Expected;
};

std::string Blanks(int n) { return std::string(n, ' '); }

TEST(FormatParagraphs, Cases) {
  const Case cases[] = {
      {"the worked example", FormatJustify, Settings(true, 0, 0, 20), "one two three four five six seven",
       "one  two  three four\r\nfive six seven\r\n"},
      {"flush left", FormatLeft, Settings(false, 0, 0, 80), "a b c", "a b c\r\n"},
      {"a block that ends with its break", FormatLeft, Settings(false, 0, 0, 80), "a b c\r\n", "a b c\r\n"},
      {"runs of blanks and tabs become single gaps", FormatLeft, Settings(false, 0, 0, 80), "  a \t\t b   c  ",
       "a b c\r\n"},
      {"every source break ends a line", FormatLeft, Settings(false, 0, 0, 80), "A\r\n\r\nB", "A\r\n\r\nB\r\n"},
      {"single breaks are blanks when ignored", FormatLeft, Settings(true, 0, 0, 80), "A\r\nB\nC", "A B C\r\n"},
      // An empty line still ends a paragraph: it stays, the next paragraph begins with the first
      // indent, and the paragraph's last line is not stretched.
      {"an empty line ends a paragraph when breaks are ignored", FormatLeft, Settings(true, 0, 0, 80),
       "A\r\nB\r\n\r\nC\r\nD", "A B\r\n\r\nC D\r\n"},
      {"empty lines with blanks, two of them, stay", FormatLeft, Settings(true, 0, 0, 80), "A\r\n \t\r\n\r\nB",
       "A\r\n\r\n\r\nB\r\n"},
      {"each paragraph gets the first indent", FormatLeft, Settings(true, 2, 1, 12), "aaa bbb ccc\n\nddd eee fff",
       "  aaa bbb\r\n ccc\r\n\r\n  ddd eee\r\n fff\r\n"},
      {"justify leaves each paragraph's last line", FormatJustify, Settings(true, 0, 0, 8),
       "a b c d e f\r\n\r\ng h i j k l", "a  b c d\r\ne f\r\n\r\ng  h i j\r\nk l\r\n"},
      {"empty lines at the block's ends go, as before", FormatLeft, Settings(true, 0, 0, 80), "\r\n\r\nA\r\n\r\n",
       "A\r\n"},
      {"right: the empty line is RI - LI + 1 blanks", FormatRight, Settings(false, 0, 4, 20), "A\r\n\r\nB",
       Blanks(19) + "A\r\n" + Blanks(4) + Blanks(17) + "\r\n" + Blanks(4) + Blanks(15) + "B\r\n"},
      {"centre: the empty line is half of that", FormatCentre, Settings(false, 0, 4, 20), "A\r\n\r\nB",
       Blanks(4) + Blanks(7) + "A\r\n" + Blanks(4) + Blanks(8) + "\r\n" + Blanks(4) + Blanks(7) + "B\r\n"},
      {"justify stretches every line but the block's last", FormatJustify, Settings(false, 0, 0, 12),
       "a b c\r\nd e f", "a     b    c\r\nd e f\r\n"},
      {"a last line ended by the block's final break keeps single gaps", FormatJustify,
       Settings(false, 0, 0, 12), "a b c\r\nd e f\r\n", "a     b    c\r\nd e f\r\n"},
      {"a long word stands alone, longer than RI", FormatLeft, Settings(true, 0, 0, 10),
       "ab abcdefghijklmn cd", "ab\r\nabcdefghijklmn\r\ncd\r\n"},
      {"a line may be exactly RI long", FormatLeft, Settings(true, 0, 0, 10), "abcd efghi j", "abcd efghi\r\nj\r\n"},
      {"first and left indents", FormatLeft, Settings(true, 3, 1, 12), "aaa bbb ccc ddd",
       "   aaa bbb\r\n ccc ddd\r\n"},
      {"an indent of RI - 8 or more counts as 0", FormatLeft, Settings(true, 0, 75, 80), "a b\r\nc", "a b c\r\n"},
      {"centring takes LI for the first line", FormatCentre, Settings(true, 10, 2, 12), "ab", Blanks(2) + Blanks(4) + "ab\r\n"},
      {"right alignment", FormatRight, Settings(true, 0, 0, 10), "ab cd", Blanks(5) + "ab cd\r\n"},
      {"a single word wider than the line gets no lead", FormatRight, Settings(true, 0, 0, 10), "abcdefghijkl",
       "abcdefghijkl\r\n"},
      {"zero bytes are blanks", FormatLeft, Settings(true, 0, 0, 80), Bytes("a\0b", 3), "a b\r\n"},
      {"trailing blanks give no extra line", FormatLeft, Settings(true, 0, 0, 80), "a   ", "a\r\n"},
      {"only blanks", FormatRight, Settings(true, 0, 0, 10), "   ", Blanks(11) + "\r\n"},
      {"negative indents count as none", FormatLeft, Settings(true, -5, -5, 10), "aaaa bbbb cc",
       "aaaa bbbb\r\ncc\r\n"},
      {"an empty block", FormatLeft, Settings(false, 2, 0, 80), "", "  \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatParagraphs(c.Command, c.Block, c.Settings), c.Expected) << c.Name;
  }
}

TEST(FormatParagraphs, JustifiedLinesFillTheWidth) {
  Bytes text;
  for (int i = 0; i < 200; ++i) text += std::string(1 + i % 9, 'x') + (i % 17 ? " " : "\r\n");
  for (int right : {10, 33, 80}) {
    Bytes out = FormatParagraphs(FormatJustify, text, Settings(true, 0, 0, right));
    size_t start = 0, lines = 0;
    for (size_t end; (end = out.find("\r\n", start)) != Bytes::npos; start = end + 2, ++lines) {
      Bytes line = out.substr(start, end - start);
      bool last = end + 2 == out.size();
      if (last) {
        EXPECT_EQ(line.find("  "), Bytes::npos) << line;  // the block's last line keeps single gaps
      } else if (line.find(' ') != Bytes::npos) {
        EXPECT_EQ(line.size(), size_t(right)) << line;
      }
    }
    EXPECT_GT(lines, 2u);
    EXPECT_EQ(start, out.size());
  }
}

// A long block formatted piece by piece, cut after any line feed with bytes after it, gives
// what the whole block gives: every alignment, indents, empty lines, blanks after a break.
TEST(FormatParagraphs, PiecesCutAfterLineFeedsJoinToTheWhole) {
  std::mt19937 random(5);
  const char* words[] = {"a", "bb", "ccc", "dddddddd", "\r\n", "\n", " ", "\t", "  \r\n  ", "\r\n\r\n"};
  for (int round = 0; round < 40; ++round) {
    Bytes block;
    while (block.size() < 600) block += std::string(words[random() % 10]) + (random() % 2 ? " " : "");
    for (FormatCommand command : {FormatJustify, FormatCentre, FormatLeft, FormatRight}) {
      for (const FormatSettings& settings : {Settings(false, 0, 0, 20), Settings(false, 5, 2, 24),
                                             Settings(false, 1, 30, 40), Settings(false, -1, 3, 12)}) {
        Bytes whole = FormatParagraphs(command, block, settings);
        // Cut after every line feed that has bytes after it, or after only some of them.
        for (size_t every : {1u, 3u}) {
          Bytes joined;
          size_t start = 0, feeds = 0;
          for (size_t i = 0; i + 1 < block.size(); ++i) {
            if (block[i] != '\n' || ++feeds % every != 0) continue;
            joined += FormatParagraphsPiece(command, BytesView(block).substr(start, i + 1 - start), settings,
                                            start == 0, false);
            start = i + 1;
          }
          joined += FormatParagraphsPiece(command, BytesView(block).substr(start), settings, start == 0, true);
          ASSERT_EQ(joined, whole) << "round " << round << ", command " << command << ", every " << every;
        }
      }
    }
  }
}

// With source breaks ignored, a block read in windows and cut where FormatLineCut says — inside a
// paragraph, or where one begins, which makes the next piece a first one — gives the whole
// block's result: every alignment, indents, paragraphs ended by empty lines.
TEST(FormatParagraphs, PiecesCutWhereFormatLineCutSaysJoinToTheWhole) {
  std::mt19937 random(11);
  const char* words[] = {"a", "bb", "ccc", "dddddddd", "\r\n", "\n", " ", "\t", "\r\n\r\n", "\n \n\n"};
  size_t paragraphCuts = 0;
  for (int round = 0; round < 40; ++round) {
    Bytes block;
    while (block.size() < 600) block += std::string(words[random() % 10]) + (random() % 2 ? " " : "");
    for (FormatCommand command : {FormatJustify, FormatCentre, FormatLeft, FormatRight}) {
      for (const FormatSettings& settings : {Settings(true, 0, 0, 20), Settings(true, 5, 2, 24), Settings(true, 3, 1, 12)}) {
        const Bytes whole = FormatParagraphs(command, block, settings);
        for (size_t window : {17u, 40u, 95u}) {
          Bytes joined;
          size_t at = 0;
          bool starts = true;
          while (at < block.size()) {
            const BytesView pending = BytesView(block).substr(at, window);
            bool paragraph = false;
            size_t cut = pending.size() == block.size() - at ? pending.size()
                                                             : FormatLineCut(command, pending, settings, starts, &paragraph);
            if (cut == 0) {  // no place yet: the rest goes whole
              cut = block.size() - at;
              paragraph = false;
            }
            joined += FormatParagraphsPiece(command, BytesView(block).substr(at, cut), settings, starts,
                                            at + cut == block.size());
            paragraphCuts += paragraph;
            starts = paragraph;
            at += cut;
          }
          ASSERT_EQ(joined, whole) << "round " << round << ", command " << command << ", window " << window;
        }
      }
    }
  }
  EXPECT_GT(paragraphCuts, 100u) << "cuts fall where paragraphs begin";
}

TEST(WidenToWholeLines, StartInsideALine) {
  // Lines start at 0, 4, 8 and 12.
  const Bytes text = "ab\r\ncd\r\nef\r\ngh";
  struct Case {
    CharRange Selection, Expected;
  };
  const Case cases[] = {
      {{5, 8}, {4, 10}},    // middle of line 2 to the first byte of line 3: lines 2 and 3
      {{4, 9}, {4, 9}},     // from a line's first byte: as it is
      {{0, 1}, {0, 1}},
      {{1, 2}, {0, 2}},     // already at its line's end
      {{1, 1}, {0, 2}},
      {{13, 14}, {12, 14}}, // the last line has no break
      {{13, -1}, {12, 14}},
      {{1, 3}, {0, 3}},     // between 13 and 10: not moved back
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidenToWholeLines(text, c.Selection), c.Expected) << c.Selection.cpMin << "," << c.Selection.cpMax;
}

TEST(WidenToWholeLines, BlockFromTheExample) {
  Bytes text;
  for (int line = 1; line <= 8; ++line) text += "line" + std::to_string(line) + "\r\n";
  auto start = [&](int line) { return static_cast<int32_t>((line - 1) * 7); };
  // From the middle of line 3 to the first byte of line 6: all of lines 3 to 6.
  EXPECT_EQ(WidenToWholeLines(text, {start(3) + 2, start(6)}), (CharRange{start(3), start(6) + 5}));
  // From the first byte of line 3 to the middle of line 5: as it is.
  EXPECT_EQ(WidenToWholeLines(text, {start(3), start(5) + 2}), (CharRange{start(3), start(5) + 2}));
}

}  // namespace
