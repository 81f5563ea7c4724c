// HTML removal, link extraction, escape decoding and line-break completion.
#include "engine/convert/cleanups.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/multi_replace.h"

namespace {

#define ANSI(text) Bytes(AnsiBytes(text))

struct Case {
  const char* Name;
  Bytes Input, Expected;
};

TEST(StripHtml, TagsAndEntities) {
  const Case cases[] = {
      {"a tag leaves one blank", "a<b>bold</b>c", "a bold c"},
      {"<br> is a line break", "x<br>y", "x\r\ny"},
      {"<BR> and its own line break make one", "x<BR>\r\ny", "x\r\ny"},
      {"<hr> in any case", "x<Hr>y", "x\r\ny"},
      {"only the exact forms break lines", "x<br/>y", "x y"},
      {"entities", "Tom &amp; Jerry&nbsp;!", "Tom & Jerry !"},
      {"quotes", "&QUOT;q&quot;", "\"q\""},
      {"an entity decodes once", "&amp;amp;", "&amp;"},
      {"other entities stay", "&#169; &copy;", "&#169; &copy;"},
      {"decoded brackets are text, not a tag", "&lt;b&gt;x", "<b>x"},
      {"a < without a > after it is text", "text <unclosed", "text <unclosed"},
      {"a lone >", "a > b", "a > b"},
      {"text between tags byte for byte", "<p>a\r\n\tb</p>", " a\r\n\tb "},
      {"zero bytes are text", Bytes("a\0<i>\0b", 7), Bytes("a\0 \0b", 5)},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHtml(c.Input, false), c.Expected) << c.Name;
}

// A "<" begins a tag only when a letter, "/", "!" or "?" follows it and a ">" comes after it;
// any other "<" is text, and so is the rest of the line after it.
TEST(StripHtml, ALessThanThatBeginsNoTagIsText) {
  const Case cases[] = {
      {"a comparison", "if x<y then z", "if x<y then z"},
      {"a blank after it", "a < b", "a < b"},
      {"a digit after it", "1<2 and 3>2", "1<2 and 3>2"},
      {"an equals sign after it", "x <= y", "x <= y"},
      {"a heart", "<3 you", "<3 you"},
      {"at the very end", "a<", "a<"},
      {"twice, then a tag", "<<b>x", "< x"},
      {"a slash at the end", "a</", "a</"},
      {"no > after a tag's start", "text <unclosed and more", "text <unclosed and more"},
      {"a Cyrillic letter after it", ANSI("<Привет>"), ANSI("<Привет>")},
      {"text before a real tag stays", "a <- b <i>c</i>", "a <- b  c "},
      {"a letter and a later > make a tag, as a browser reads it", "if x<y then <b>z", "if x z"},
      {"an end tag", "a</p>b", "a b"},
      {"</> alone", "a</>b", "a b"},
      {"a declaration", "<!DOCTYPE html>x", " x"},
      {"a processing instruction", "<?xml version=\"1.0\"?>x", " x"},
  };
  for (const Case& c : cases)
    for (bool links : {false, true}) EXPECT_EQ(StripHtml(c.Input, links), c.Expected) << c.Name << links;
}

// A ">" ends a tag only outside its quoted attribute values, and a comment only at "-->".
TEST(StripHtml, QuotedValuesAndCommentsHoldTheirGreaterThan) {
  const Case cases[] = {
      {"double quotes", "<a title=\"a>b\">x</a>", " x "},
      {"single quotes", "<img alt='1 > 0'>x", " x"},
      {"blanks around the equals sign", "<a title = \"a>b\">x", " x"},
      {"several values", "<p class=\"c\" title='b>c' id=\"d>e\">x", " x"},
      {"a quote that opens no value is a byte of the tag", "<a b\"c>d\"", " d\""},
      {"an unquoted value ends at >", "<a title=a>b>", " b>"},
      {"a quote inside an unquoted value", "<a title=it's>x'", " x'"},
      {"a value whose quote never closes ends at the first >", "<a title=\"x>y", " y"},
      {"a comment", "a<!-- x > y -->b", "a b"},
      {"commented-out markup", "<!-- <p class=\"a\">old</p> -->x", " x"},
      {"an empty comment", "<!---->x", " x"},
      {"a comment closed at once", "<!-->x", " x"},
      {"a comment that never closes ends at the first >", "<!-- a > b", "  b"},
      {"a comment across lines", "a<!-- 1 >\r\n 2 > -->\r\nb", "a \r\nb"},
  };
  for (const Case& c : cases)
    for (bool links : {false, true}) EXPECT_EQ(StripHtml(c.Input, links), c.Expected) << c.Name << links;
  EXPECT_EQ(StripHtml("<a title=\"a>b\" href=\"x.htm\">x</a>", true), "x.htm x ");
}

// Every entity is decoded once: what it gives is text, not the start of another entity.
TEST(StripHtml, EntitiesDecodeOnce) {
  const Case cases[] = {
      {"an escaped entity", "&amp;lt;", "&lt;"},
      {"escaped twice", "&amp;amp;gt;", "&amp;gt;"},
      {"capitals", "&AMP;quot;&Amp;NBSP;", "&quot;&NBSP;"},
      {"an escaped tag stays text", "&amp;lt;b&amp;gt;", "&lt;b&gt;"},
      {"entities side by side", "&amp;&lt;&gt;&quot;&nbsp;", "&<>\" "},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHtml(c.Input, false), c.Expected) << c.Name;
  EXPECT_EQ(StripHtml("<a href=\"p.htm?a=1&amp;amp;b\">site</a>", true), "p.htm?a=1&amp;b site ");
}

TEST(StripHtml, KeepingLinks) {
  const Case cases[] = {
      {"double-quoted address", "<a href=\"page2.htm\" target=_top>site</a>", "page2.htm site "},
      {"capital HREF", "<A HREF=\"x.htm\">x</A>", "x.htm x "},
      {"single quotes are not recognised", "<a href='page2.htm'>site</a>", "='page2.htm' site "},
      {"tags without a link become blanks", "<b>x</b>", " x "},
      {"an address is not read as a tag again", "<a href=\"a<b\">x</a>", "a<b x "},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHtml(c.Input, true), c.Expected) << c.Name;
}

// The one-scan StripHtml against the replacements applied pass by pass: the cases where a
// replacement forms a new occurrence with its neighbours, tags hiding line-break tags, and
// random texts over the bytes that matter.
TEST(StripHtml, ScanGivesThePassesResult) {
  const Bytes cases[] = {
      "<BR><br><Br>\r\nx",
      "<br><br>x",
      "<br>\r<br>\n",
      "<a <br> b>c",
      "<a <br>\r\n href=\"u\">",
      "&amp;AMP;amp;lt;x",
      "&AMP;QUOT;",
      "&amp;&lt;",
      "&amp;amp;gt;",
      "&&&quot;",
      "&nbsp&nbsp;",
      "x<hr><HR>\r\n",
      "<a href=\"a&amp;b\">t</a>",
      "<a href=&quot;q&quot; x>t</a>",
      "<a hr&amp;ef=\"x\">t</a>",
      "<A HrEf=\"x\" &lt;>t",
      "<a href>",
      "<a hrefhref=\"\"\">",
      "<<br>",
      "text <unclosed &amp;",
      "<unclosed <br> x",
      "&amp",
      "&",
      "<",
      "<br",
  };
  for (const Bytes& c : cases)
    for (bool links : {false, true}) EXPECT_EQ(StripHtml(c, links), StripHtmlByPasses(c, links)) << c << links;

  const char alphabet[] = "<>&;\r\n brBRhHaAmMpPlLtTgGqQuUoOnNsS=\"fFeE";
  uint32_t seed = 19;
  for (int round = 0; round < 40000; ++round) {
    Bytes text;
    size_t length = seed % 24;
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    seed = seed * 1103515245 + 12345;
    for (bool links : {false, true}) ASSERT_EQ(StripHtml(text, links), StripHtmlByPasses(text, links)) << text << links;
  }
}

// Links: random tags made of the pieces a link's tag may hold, entities among them.
TEST(StripHtml, ScanGivesThePassesResultForLinks) {
  const char* const pieces[] = {"<a ",  "<A", "href", "HrEf", "hre",  "f",    "=",    "\"",   "&quot;", "&amp;",
                                "&lt;", ">",  "x",    " ",    "</a>", "<br>", "\r\n", "&gt;", "'",      "&"};
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    Bytes text;
    for (size_t n = random() % 14; n > 0; --n) text += pieces[random() % std::size(pieces)];
    ASSERT_EQ(StripHtml(text, true), StripHtmlByPasses(text, true)) << text;
  }
}

TEST(HrefExtract, AddressRules) {
  struct HrefCase {
    Bytes Tag;
    bool Found;
    Bytes Result;
  };
  const HrefCase cases[] = {
      {"a href=\"page2.htm\" target=\"_blank\"", true, "page2.htm "},
      {"a hReF=\"x\"", true, "x "},
      {"a href=page.htm", true, "=page.htm "},
      {"a href=\"unterminated", true, "unterminated "},
      {"a href\"x\"y", true, "x "},  // a quote as the first byte is dropped with the rest
      {"a href=\"", true, " "},
      {"a href\"", true, "\" "},  // a quote only as the first byte is not taken as one
      {"a name=top", false, "a name=top"},
      {"", false, ""},
  };
  for (const HrefCase& c : cases) {
    Bytes tag = c.Tag;
    EXPECT_EQ(HrefExtract(&tag), c.Found) << c.Tag;
    EXPECT_EQ(tag, c.Result) << c.Tag;
  }
}

TEST(DecodeEscapes, QuotedPrintableAndRtfEscapes) {
  const Case cases[] = {
      {"quoted-printable", "=D8=e0", "\xD8\xE0"},
      {"rtf", "\\'e0\\'e1", ANSI("аб")},
      {"an escaped equals sign", "=3D", "="},
      {"a soft line break stays", "=\r\n", "=\r\n"},
      {"not hexadecimal", "=G1", "=G1"},
      {"a backslash before an escape goes", "\\'e0z", ANSI("аz")},
      {"an apostrophe in ordinary text", "it'ab", "it\xAB"},
      {"one digit at the end", "x=4", "x=4"},
      {"escape at the very end", "x=41", "xA"},
      {"a backslash at the end", "a\\", "a\\"},
      {"zero bytes are kept", Bytes("=00a\0b", 6), Bytes("\0a\0b", 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEscapes(c.Input), c.Expected) << c.Name;
}

// «\'» without two hexadecimal digits after it is no escape: its backslash stays.
TEST(DecodeEscapes, ABackslashBeforeNoEscapeStays) {
  const Case cases[] = {
      {"letters after it", "\\'zz", "\\'zz"},
      {"one digit", "\\'e", "\\'e"},
      {"one digit and a letter", "\\'4g", "\\'4g"},
      {"at the very end", "a\\'", "a\\'"},
      {"an escape after one that is none", "\\'\\'e0", "\\'" + Bytes(ANSI("а"))},
      {"two backslashes", "\\\\'zz", "\\\\'zz"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEscapes(c.Input), c.Expected) << c.Name;
}

TEST(CompleteLineBreaks, LoneCarriageReturns) {
  const Case cases[] = {
      {"from the example", "a\rb\r\nc\r", "a\r\nb\r\nc\r\n"},
      {"a lone 10 stays", "a\nb", "a\nb"},
      {"runs of 13", "\r\r", "\r\n\r\n"},
      {"10 13", "\n\r", "\n\r\n"},
      {"zero bytes are kept", Bytes("\r\0", 2), Bytes("\r\n\0", 3)},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteLineBreaks(c.Input), c.Expected) << c.Name;
}

// The scanning cleanups against the rules written out byte by byte, on random texts over the
// bytes that matter to them.
Bytes EscapesByteByByte(BytesView text) {
  auto at = [&](size_t i) -> int { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
  auto hex = [](int c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  Bytes out;
  for (size_t i = 0; i < text.size();) {
    if (at(i) == '\\' && at(i + 1) == '\'' && hex(at(i + 2)) >= 0 && hex(at(i + 3)) >= 0) ++i;
    if ((at(i) == '=' || at(i) == '\'') && hex(at(i + 1)) >= 0 && hex(at(i + 2)) >= 0) {
      out += static_cast<char>(hex(at(i + 1)) * 16 + hex(at(i + 2)));
      i += 3;
    } else {
      out += static_cast<char>(at(i++));
    }
  }
  return out;
}

Bytes BreaksByteByByte(BytesView text) {
  Bytes out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

Bytes TranslitByteByByte(BytesView text, uint8_t mode) {
  Bytes oem(text);
  if (IntoOemTable[mode] != NoTable) ApplyTable(oem, IntoOemTable[mode]);
  Bytes out;
  for (char ch : oem) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
      continue;
    }
    out += static_cast<char>(TranslitLetterTable[c - 0x80]);
    if (TranslitSecondLetter[c - 0x80]) out += static_cast<char>(TranslitSecondLetter[c - 0x80]);
  }
  return out;
}

TEST(Cleanups, ScansGiveTheByteByByteResult) {
  const char alphabet[] = "=\\'\r\n0aF9gx\xE0\xC6\x86\xD6\xFF";
  uint32_t seed = 7;
  for (int round = 0; round < 20000; ++round) {
    Bytes text;
    size_t length = seed % 20;
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    seed = seed * 1103515245 + 12345;
    ASSERT_EQ(DecodeEscapes(text), EscapesByteByByte(text)) << text;
    ASSERT_EQ(CompleteLineBreaks(text), BreaksByteByByte(text)) << text;
    for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8})
      ASSERT_EQ(TransliterateBlock(text, mode), TranslitByteByByte(text, mode)) << text << int(mode);
  }
}

}  // namespace
