// The portable RTF reader: plain characters, paragraph ends, escapes and skipped destinations.
#include "engine/convert/rtf_reader.h"

#include <gtest/gtest.h>

#include "engine/codepages/code_page_tables.h"

namespace {

// Expected text is written in ordinary characters and turned into Windows-1251 bytes here, so
// ANSI("П") equals the single byte CF that \'CF yields.
#define ANSI(text) Bytes(AnsiBytes(text))

// Name only labels a failure. An input holding a zero byte must give its length, as the 16-byte
// case does, because a plain literal would end at the zero.
struct Case {
  const char* Name;
  Bytes Rtf, Expected;
};

// The result starts as "untouched", so a reader that returned true without writing, or appended
// instead of replacing, would fail the comparison. EXPECT is used because a fatal ASSERT cannot
// stand in a function that returns a value.
Bytes Plain(const Bytes& rtf) {
  Bytes plain = "untouched";
  EXPECT_TRUE(RtfToPlainText(rtf, &plain)) << rtf;
  return plain;
}

TEST(RtfToPlainText, OnlyTextThatBeginsAsRtf) {
  // Near misses of the opening: nothing, one letter short, no brace, a blank in front, and
  // capitals. The signature has to stand at the first byte, in lower case.
  for (const char* text : {"", "{\\rt", "plain text", " {\\rtf1 x}", "{\\RTF1 x}"}) {
    Bytes plain = "untouched";
    EXPECT_FALSE(RtfToPlainText(text, &plain)) << text;
    // A refusal must leave the caller's output as it was.
    EXPECT_EQ(plain, "untouched");
  }
  // The five opening characters suffice; neither a version number nor a closing brace is needed.
  EXPECT_TRUE(IsRtfText("{\\rtf"));
}

TEST(RtfToPlainText, TextAndBreaks) {
  // Two rows are easy to misread. A cell mark writes a tab after its cell, so the last cell of a
  // row has one before the line break. Of the two blanks after \b0 the first ends the word and the
  // second is text.
  const Case cases[] = {
      {"paragraphs", "{\\rtf1\\ansi Hello\\par World}", "Hello\r\nWorld"},
      {"a final paragraph mark", "{\\rtf1 a\\par\r\n}", "a\r\n"},
      {"line, page and section ends", "{\\rtf1 a\\line b\\page c\\sect d}", "a\r\nb\r\nc\r\nd"},
      {"a backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a\r\nb"},
      {"source line ends mean nothing", "{\\rtf1 a\r\nb\nc}", "abc"},
      {"tabs", "{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
      {"a table: cells and rows", "{\\rtf1 \\trowd a\\cell b\\cell\\row c}", "a\tb\t\r\nc"},
      {"escaped specials", "{\\rtf1 \\{x\\} \\\\}", "{x} \\"},
      {"the delimiting blank belongs to the word", "{\\rtf1\\b bold\\b0  x}", "bold x"},
      {"numbers end a word", "{\\rtf1\\fs20x}", "x"},
      {"formatting groups keep their text", "{\\rtf1 a{\\b b}{\\i c}d}", "abcd"},
      {"no-break space, hyphens", "{\\rtf1 a\\~b\\-c\\_d}", "a\xA0" "bc-d"},
      {"punctuation words", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
       ANSI("—–•‘’“”")},
      {"zero bytes are dropped", Bytes("{\\rtf1 a\0b\\'00c}", 16), "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(c.Rtf), c.Expected) << c.Name;
}

TEST(RtfToPlainText, BytesAndUnicode) {
  const Case cases[] = {
      {"hex bytes", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", ANSI("Привет")},
      {"hex in capitals", "{\\rtf1 \\'CF}", ANSI("П")},
      {"a broken hex escape is dropped", "{\\rtf1 a\\'zb}", "azb"},
      {"unicode with its fallback skipped", "{\\rtf1\\uc1 \\u1055?\\u1088?}", ANSI("Пр")},
      {"negative numbers count from 65536", "{\\rtf1 \\u-64448?}", ANSI("р")},  // 65536 - 64448 = U+0440
      {"hex fallback", "{\\rtf1\\uc1 \\u1080\\'e8x}", ANSI("и") + "x"},
      {"two fallback characters", "{\\rtf1\\uc2 \\u8470 No.}", ANSI("№") + "."},
      {"no fallback", "{\\rtf1\\uc0 \\u1080 x}", ANSI("и") + "x"},
      {"a character Windows-1251 lacks gives its fallback", "{\\rtf1\\uc1 \\u9731?x}", "?x"},
      {"... with a longer fallback", "{\\rtf1\\uc3 \\u9731(*)x}", "(*)x"},
      {"... and a question mark without one", "{\\rtf1\\uc0 \\u9731 x}", "?x"},
      {"a group ends the fallback", "{\\rtf1\\uc3 {\\u1080 a}bc}", ANSI("и") + "bc"},
      {"\\uc is per group", "{\\rtf1\\uc2 {\\uc1 \\u1080?}\\u1080??x}", ANSI("ии") + "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(c.Rtf), c.Expected) << c.Name;
}

TEST(RtfToPlainText, SkippedParts) {
  // For \bin5 the blank ends the word and the next five bytes, }{\}b, are data, so their braces
  // must not change the group depth. The brace after them closes the group, and "c" is text again.
  const Case cases[] = {
      {"font, colour and style tables",
       "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\stylesheet{\\s0 Normal;}}text}",
       "text"},
      {"information group", "{\\rtf1{\\info{\\title T}{\\author A}}x}", "x"},
      {"ignorable destinations", "{\\rtf1 a{\\*\\generator Writer;}{\\*\\unknown{nested} text}b}", "ab"},
      {"pictures", "{\\rtf1 a{\\pict\\pngblip\\picw10 89504e470d0a}b}", "ab"},
      {"a picture inside an ignorable destination", "{\\rtf1 a{\\*\\shppict{\\pict 00ff}}b}", "ab"},
      {"binary data is skipped whatever it holds", "{\\rtf1 a{\\*\\blob\\bin5 }{\\}b}c}", "ac"},
      {"binary data outside a skipped group", "{\\rtf1 a\\bin3 xyzb}", "ab"},
      {"headers and footers", "{\\rtf1{\\header H}{\\footer F}body}", "body"},
      {"field instruction skipped, result kept",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
      {"hidden text", "{\\rtf1 a\\v hidden\\v0 b{\\v h}c\\v d\\plain e}", "abce"},
      {"text after the document", "{\\rtf1 a}after", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(c.Rtf), c.Expected) << c.Name;
}

TEST(RtfToPlainText, BadInput) {
  const Case cases[] = {
      {"truncated in the text", "{\\rtf1 abc", "abc"},
      {"truncated in a control word", "{\\rtf1 a\\pa", "a"},
      {"truncated in a hex escape", "{\\rtf1 a\\'c", "a"},
      {"truncated after a backslash", "{\\rtf1 a\\", "a"},
      {"too many closing braces", "{\\rtf1 a}}}b", "a"},
      {"unclosed groups", "{\\rtf1 a{{{b", "ab"},
      {"a huge number", "{\\rtf1\\fs99999999999999999999 x\\u99999999999?}", "x?"},
      {"a huge binary length", "{\\rtf1 a\\bin99999999999 xyz}", "a"},
      {"a huge fallback count", "{\\rtf1\\uc99999999 \\u1080 abc}d", ANSI("и")},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(c.Rtf), c.Expected) << c.Name;

  // 200000 nested groups would exhaust the stack of a reader that called itself for each brace.
  // The document's own brace stays open, which is accepted as well.
  Bytes deep = "{\\rtf1 ";
  deep += Bytes(200000, '{') + "x" + Bytes(200000, '}');
  EXPECT_EQ(Plain(deep), "x");
}

}  // namespace
