// HTML removal, link extraction, escape decoding and line-break completion.
#include "engine/convert/cleanups.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/html_reader.h"
#include "engine/convert/multi_replace.h"

namespace {

// Checks the text cleanups in three ways: tables pair an input with its written-out result, random
// texts go through a cleanup and a plainer statement of the same rules, and random pieces are
// cleaned one at a time and joined. The tables fix what the right answer is; the random
// comparisons only show that two ways of working agree, so a changed rule has to be changed in the
// tables and in the byte-by-byte helpers alike. The random generators start from constant seeds,
// so a failing text turns up again on the next run. No state passes from one test to another.
#define ANSI(text) Bytes(AnsiBytes(text))

// Input and Expected hold counted bytes, so a zero byte can be part of a case. A plain literal
// would end at its first zero, which is why such cases give a length: "a\0<i>\0b" is 7 bytes and
// its result "a\0 \0b" is 5.
struct Case {
  const char* Name;
  Bytes Input, Expected;
};

// Links are off here, so a tag turns into one blank or, for the exact forms of br and hr, into a
// line break. A <BR> followed by CR LF takes that pair with it: "x<BR>\r\ny" holds one break
// afterwards, not two.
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
  // The letter after "<" must be a Latin one; a Cyrillic letter in Windows-1251 is a byte above
  // 0x7F and leaves the "<" as text. Once a tag has begun, a further "<" is just a byte of it: in
  // "if x<y then <b>z" the tag runs from "<y" to the first ">", so one blank replaces "<y then
  // <b>" and "if x z" is left.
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
  // None of these inputs has an href, so keeping links must change nothing, and one expected text
  // serves both settings.
  for (const Case& c : cases)
    for (bool links : {false, true}) EXPECT_EQ(StripHtml(c.Input, links), c.Expected) << c.Name << links;
}

// A ">" ends a tag only outside its quoted attribute values, and a comment only at "-->".
TEST(StripHtml, QuotedValuesAndCommentsHoldTheirGreaterThan) {
  // A quote protects a ">" only where a value is due, directly after an "=" or after blanks behind
  // it. In <a b"c>d" no "=" comes before the quote, so the tag ends at the ">" and d" stays as
  // text. The line break after a comment stays too, since a comment leaves a blank and does not
  // take the break as <br> does.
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
  // The href comes after a value holding a ">", so it is found only if the tag is read to its real
  // end. The address brings its own trailing blank in place of the tag's blank: "x.htm " + "x" +
  // the blank of </a>.
  EXPECT_EQ(StripHtml("<a title=\"a>b\" href=\"x.htm\">x</a>", true), "x.htm x ");
}

// Every entity is decoded once: what it gives is text, not the start of another entity.
TEST(StripHtml, EntitiesDecodeOnce) {
  // Names match in any case, but the text they leave keeps its case: in "&Amp;NBSP;" only "&Amp;"
  // is decoded, and the result "&NBSP;" is not read again.
  const Case cases[] = {
      {"an escaped entity", "&amp;lt;", "&lt;"},
      {"escaped twice", "&amp;amp;gt;", "&amp;gt;"},
      {"capitals", "&AMP;quot;&Amp;NBSP;", "&quot;&NBSP;"},
      {"an escaped tag stays text", "&amp;lt;b&amp;gt;", "&lt;b&gt;"},
      {"entities side by side", "&amp;&lt;&gt;&quot;&nbsp;", "&<>\" "},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHtml(c.Input, false), c.Expected) << c.Name;
  // A kept address is decoded once as well: "&amp;amp;b" inside the quotes becomes "&amp;b", not
  // "&b".
  EXPECT_EQ(StripHtml("<a href=\"p.htm?a=1&amp;amp;b\">site</a>", true), "p.htm?a=1&amp;b site ");
}

TEST(StripHtml, KeepingLinks) {
  // The address goes out as finished text. In the last case its "<" would otherwise begin a new
  // tag with the bytes after it and swallow part of the result.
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
  // No expected texts are needed, because each input goes through both functions. The inputs are
  // chosen where order matters: "<a <br> b>c" has a line-break tag inside another tag,
  // "<br>\r<br>\n" puts CR and LF next to breaks that replacements produce, and "&AMP;QUOT;" forms
  // a second entity once the first is decoded.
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

  // Holds the letters of br, hr, href and the five entity names in both cases, so these can come
  // together by chance. The "- 1" where it is indexed leaves out the literal's closing zero.
  const char alphabet[] = "<>&;\r\n brBRhHaAmMpPlLtTgGqQuUoOnNsS=\"fFeE";
  uint32_t seed = 19;
  for (int round = 0; round < 40000; ++round) {
    Bytes text;
    // Between 0 and 23 bytes; the first round takes 19 % 24 = 19.
    size_t length = seed % 24;
    for (size_t i = 0; i < length; ++i) {
      // Unsigned arithmetic wraps at 32 bits, which is the modulus this generator relies on. The
      // letter is then picked from the upper half of the seed, because the low bits of such a
      // generator repeat after very few steps.
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    // Steps the seed once more outside the inner loop. With a length of 0 that loop does not run,
    // and without this step the seed would stay put and all remaining rounds would test the same
    // empty text.
    seed = seed * 1103515245 + 12345;
    for (bool links : {false, true}) ASSERT_EQ(StripHtml(text, links), StripHtmlByPasses(text, links)) << text << links;
  }
}

// Links: random tags made of the pieces a link's tag may hold, entities among them.
TEST(StripHtml, ScanGivesThePassesResultForLinks) {
  // Whole pieces make link tags far more often than single random bytes would. "hre" and "f" are
  // separate as well, so the name can also form across a joint.
  const char* const pieces[] = {"<a ",  "<A", "href", "HrEf", "hre",  "f",    "=",    "\"",   "&quot;", "&amp;",
                                "&lt;", ">",  "x",    " ",    "</a>", "<br>", "\r\n", "&gt;", "'",      "&"};
  // The sequence of mt19937 for a given seed is fixed by the C++ standard, and a plain remainder
  // is used instead of a library distribution, whose results may differ between implementations.
  // The same texts therefore come up everywhere.
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    Bytes text;
    for (size_t n = random() % 14; n > 0; --n) text += pieces[random() % std::size(pieces)];
    ASSERT_EQ(StripHtml(text, true), StripHtmlByPasses(text, true)) << text;
  }
}

// HrefExtract gets the inside of a tag, without its brackets, and rewrites it in place. When it
// finds an href in any case it leaves the address and one blank; otherwise it returns false and
// the tag stays as it was.
TEST(HrefExtract, AddressRules) {
  struct HrefCase {
    Bytes Tag;
    bool Found;
    Bytes Result;
  };
  // Only double quotes delimit an address. Without them the "=" stays in the result, as in
  // "=page.htm ", and a value whose quote is not closed runs to the end of the tag.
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
    // The call overwrites its argument, so it works on a copy and c.Tag can still name the case in
    // a failure message.
    Bytes tag = c.Tag;
    EXPECT_EQ(HrefExtract(&tag), c.Found) << c.Tag;
    EXPECT_EQ(tag, c.Result) << c.Tag;
  }
}

TEST(DecodeEscapes, QuotedPrintableAndRtfEscapes) {
  // An apostrophe counts as an escape sign even without a backslash, so "it'ab" loses three bytes
  // to the single byte AB. A sign with fewer than two hexadecimal digits after it stays text, and
  // so a soft line break "=\r\n" passes through unchanged.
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
  // Only a 13 without a 10 behind it is completed. In "\r\r" the first 13 is followed by another
  // 13, so each of them gets its own 10.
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
  // Past the end this reads as 0, which is no hexadecimal digit, so an escape cut off by the end
  // of the text fails the tests below without separate bounds checks. The cast keeps bytes from
  // 0x80 up positive where char is signed.
  auto at = [&](size_t i) -> int { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
  auto hex = [](int c) {
    // Gives -1 for anything that is no digit. Callers compare with >= 0, since 0 is the value of a
    // valid digit.
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  Bytes out;
  for (size_t i = 0; i < text.size();) {
    // Steps over the backslash without writing it, and only when both digits are there. The next
    // test then finds the apostrophe with the same digits and must succeed: for \'e0 at position
    // 0, i goes to 1, the byte is 14 * 16 + 0 = 224, and i ends at 4.
    if (at(i) == '\\' && at(i + 1) == '\'' && hex(at(i + 2)) >= 0 && hex(at(i + 3)) >= 0) ++i;
    if ((at(i) == '=' || at(i) == '\'') && hex(at(i + 1)) >= 0 && hex(at(i + 2)) >= 0) {
      out += static_cast<char>(hex(at(i + 1)) * 16 + hex(at(i + 2)));
      // Moves past the sign and both digits, so the decoded byte is not looked at again: "=3D41"
      // gives "=41", not "A".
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
    // The end of the text is tested first, because text[i + 1] may not be read there; a final 13
    // gets its 10 by that test. In a 13 10 pair the 10 is left to its own turn of the loop and is
    // not doubled.
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

Bytes TranslitByteByByte(BytesView text, uint8_t mode) {
  Bytes oem(text);
  // The letter tables are indexed by DOS 866 bytes, so the text is brought to that page first.
  // NoTable marks a mode for which there is nothing to convert.
  if (IntoOemTable[mode] != NoTable) ApplyTable(oem, IntoOemTable[mode]);
  Bytes out;
  for (char ch : oem) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
      continue;
    }
    out += static_cast<char>(TranslitLetterTable[c - 0x80]);
    // A zero entry means that one byte is enough for the letter, so the result may be longer than
    // the text but holds no added zero bytes. The index c - 0x80 stays within 0 to 127, as lower
    // bytes have been copied above.
    if (TranslitSecondLetter[c - 0x80]) out += static_cast<char>(TranslitSecondLetter[c - 0x80]);
  }
  return out;
}

TEST(Cleanups, ScansGiveTheByteByByteResult) {
  // "0aF9" are hexadecimal digits and "g" and "x" are not, so escapes both succeed and fail. The
  // bytes above 0x7F exercise the transliteration tables.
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
    // The same text is read in each page, since the bytes above 0x7F go through a different
    // conversion for each. The mode is printed as an int because a uint8_t would go to the stream
    // as a character.
    for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8})
      ASSERT_EQ(TransliterateBlock(text, mode), TranslitByteByByte(text, mode)) << text << int(mode);
  }
}

}  // namespace

namespace {

// The markup reader against the rules of a tag written out byte by byte: after its name, a
// value in quotes follows an "=" (blanks around it) and a ">" anywhere else ends the tag; a
// tag that does not end so, or a comment without "-->", ends at the first ">"; nothing after
// the "<" to end it, and it is text. Gives the position after the markup, or 0 for text.
size_t MarkupEndByteByByte(BytesView text, size_t open) {
  // Past the end this gives a zero, which is neither a letter nor a blank, so a "<" at the very
  // end falls through to text.
  auto at = [&](size_t i) -> char { return i < text.size() ? text[i] : '\0'; };
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  const size_t firstGreater = text.find('>', open);
  // A real end is at least 2, for the "<" and the ">", so 0 is free to mean text even when open is
  // 0.
  const size_t fallback = firstGreater == BytesView::npos ? 0 : firstGreater + 1;
  // Has to come before the test for "<!", which a comment would also meet and which would end it
  // at the first ">".
  if (text.substr(open).starts_with("<!--")) {
    // The search starts at the opening dashes, so they can serve as the closing ones too: in
    // "<!-->" the "-->" is found at 2 and the end is 5.
    size_t end = text.find("-->", open + 2);
    return end == BytesView::npos ? fallback : end + 3;
  }
  // Quotes have no meaning in these forms; they end at the first ">" whatever surrounds it.
  if (at(open + 1) == '!' || at(open + 1) == '?' || (at(open + 1) == '/' && !letter(at(open + 2)))) return fallback;
  if (!letter(at(open + 1)) && !(at(open + 1) == '/' && letter(at(open + 2)))) return 0;
  // The tag's name runs to a blank, "/" or ">", so an "=" or a quote directly behind it belongs to
  // the name and opens no value: <a="x>y"> ends at its first ">".
  size_t i = open + 1;
  while (i < text.size() && !blank(text[i]) && text[i] != '/' && text[i] != '>') ++i;
  // inName says that an attribute name has been read which an "=" may still follow; valueNext says
  // that the "=" has come and a value is awaited. In <a b=">"> the b at 3 sets the first, the "="
  // at 4 the second, the value spans 5 to 7, and the ">" at 8 gives 9.
  bool valueNext = false, inName = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '>') return i + 1;
    if (valueNext && (c == '"' || c == '\'')) {
      size_t close = text.find(c, i + 1);
      // A quote that does not close gives up the whole reading, and the tag ends at its first ">",
      // even one behind that quote.
      if (close == BytesView::npos) return fallback;
      // Lands on the closing quote, and the loop's own step moves past it. Bytes directly after it
      // may start a new name, as d does in <a b="c"d="e>f">.
      i = close;
      valueNext = inName = false;
    } else if (valueNext && !blank(c)) {
      while (i < text.size() && !blank(text[i]) && text[i] != '>') ++i;  // an unquoted value
      // The inner loop stopped on a blank or ">", which the outer loop would step over. Without
      // this step back the ">" in <a b=c"d>e"> would be missed and the tag would not end at 9.
      --i;
      valueNext = inName = false;
    } else if (c == '=' && inName) {
      valueNext = true;
    } else if (blank(c)) {
      // blanks keep a name waiting for its "="
    } else if (c == '/') {
      // A slash parts a name from an "=" after it. In <a b/=">"> the "=" then counts as a name,
      // the quote opens no value, and the tag ends at 8.
      inName = false;
    } else if (!valueNext) {
      inName = true;  // a name, or one that follows the blanks after another
    }
  }
  // The text ran out before a ">" outside the values. <a b=">" falls back to the ">" inside its
  // value and gives 7.
  return fallback;
}

TEST(HtmlReader, WhereMarkupsEnd) {
  struct ReaderCase {
    Bytes Text;
    HtmlMarkupKind Kind;
    size_t End;
    Bytes Name;
  };
  const ReaderCase cases[] = {
      {"<b>x", HtmlMarkupKind::StartTag, 3, "b"},
      {"<br/>", HtmlMarkupKind::StartTag, 5, "br"},
      {"<BR clear=all>", HtmlMarkupKind::StartTag, 14, "BR"},
      {"</p >", HtmlMarkupKind::EndTag, 5, "p"},
      {"<a title=\"1>2\" href='x>y'>z", HtmlMarkupKind::StartTag, 26, "a"},
      {"<a title = \"1>2\">", HtmlMarkupKind::StartTag, 17, "a"},
      {"<a =\"1>2\">", HtmlMarkupKind::StartTag, 7, "a"},  // an "=" with no name before it is a name
      {"<a b=c\"d>e\">", HtmlMarkupKind::StartTag, 9, "a"},
      {"<a b=\"c\"d=\"e>f\">", HtmlMarkupKind::StartTag, 16, "a"},
      {"<a b=\"never closed>", HtmlMarkupKind::StartTag, 19, "a"},
      {"<a b=\">\"", HtmlMarkupKind::StartTag, 7, "a"},  // no ">" after the value: the first one
      {"<!-- a > b -->", HtmlMarkupKind::Comment, 14, ""},
      {"<!-->", HtmlMarkupKind::Comment, 5, ""},
      {"<!--->", HtmlMarkupKind::Comment, 6, ""},
      {"<!-- open > x", HtmlMarkupKind::Comment, 11, ""},
      {"<!DOCTYPE html>", HtmlMarkupKind::Other, 15, ""},
      {"<?php x ?>", HtmlMarkupKind::Other, 10, ""},
      {"</>", HtmlMarkupKind::Other, 3, ""},
      {"</ x>", HtmlMarkupKind::Other, 5, ""},
      {"< b>", HtmlMarkupKind::Text, 0, ""},
      {"<3>", HtmlMarkupKind::Text, 0, ""},
      {"<b", HtmlMarkupKind::Text, 0, ""},
      {"<", HtmlMarkupKind::Text, 0, ""},
      {"</", HtmlMarkupKind::Text, 0, ""},
      {"<!-- no end", HtmlMarkupKind::Text, 0, ""},
  };
  for (const ReaderCase& c : cases) {
    HtmlReader reader(c.Text, false);
    const HtmlMarkup markup = reader.Read(0);
    EXPECT_EQ(int(markup.Kind), int(c.Kind)) << c.Text;
    // For text no end is compared; the 0 in those rows only fills the field.
    if (markup.Kind != HtmlMarkupKind::Text) EXPECT_EQ(markup.End, c.End) << c.Text;
    EXPECT_EQ(markup.Name, c.Name) << c.Text;
  }
}

// In a piece, what the bytes after it decide is Unknown; what the piece decides is as in the whole.
TEST(HtmlReader, APieceLeavesOpenWhatFollowsDecides) {
  // Each of these could still become something else: "<!-" may grow into a comment or a
  // declaration, and in <a href="x> the quote may yet close, which would put the ">" inside the
  // value.
  const Bytes open[] = {"<", "</", "<!", "<!-", "<b", "<a href=\"x>", "<!-- x > y", "<a b='>' c", "<? x"};
  for (const Bytes& text : open) {
    HtmlReader reader(text, true);
    EXPECT_EQ(int(reader.Read(0).Kind), int(HtmlMarkupKind::Unknown)) << text;
  }
  const Bytes decided[] = {"< ", "<3", "<b>", "<a href=\"x>\">", "<!-- x > -->", "<!x>", "</>"};
  for (const Bytes& text : decided) {
    // The same bytes are read once as a piece and once as a whole text. Where nothing that follows
    // could change the answer, both must give the same kind and end.
    HtmlReader piece(text, true), whole(text, false);
    const HtmlMarkup a = piece.Read(0), b = whole.Read(0);
    EXPECT_EQ(int(a.Kind), int(b.Kind)) << text;
    EXPECT_EQ(a.End, b.End) << text;
  }
}

TEST(HtmlReader, ReadsAsTheRulesWrittenOut) {
  const char alphabet[] = "<>!-/?=\"' \nab";
  std::mt19937 random(11);
  for (int round = 0; round < 100000; ++round) {
    // Starting with "<" makes every round examine a markup, as Read(0) looks at the first byte.
    Bytes text = "<";
    for (size_t n = random() % 16; n > 0; --n) text += alphabet[random() % (sizeof alphabet - 1)];
    HtmlReader reader(text, false);
    const HtmlMarkup markup = reader.Read(0);
    const size_t expected = MarkupEndByteByByte(text, 0);
    // Text is turned into 0 on the reader's side to match the helper, which gives 0 for text and
    // at least 2 for a markup.
    ASSERT_EQ(markup.Kind == HtmlMarkupKind::Text ? 0 : markup.End, expected) << text;
  }
}

TEST(HtmlReader, CharacterReferences) {
  struct ReferenceCase {
    Bytes Text;
    uint8_t Page;
    bool InAttribute;
    Bytes Out;  // empty: no reference, the "&" stays
    size_t After;
  };
  // After is the position behind the reference, so it shows how much was consumed: "&notit;" gives
  // 4, leaving "it;" as text, while "&#X416" gives 6 without a semicolon. It is 0 when the "&"
  // stays, whether the reference is malformed or the page has no such character.
  const ReferenceCase cases[] = {
      {"&laquo;", CodePageAnsi, false, "\xAB", 7},
      {"&nbsp;", CodePageAnsi, false, "\xA0", 6},
      {"&nbsp;", CodePageOem, false, "\xFF", 6},
      {"&mdash;", CodePageAnsi, false, "\x97", 7},
      {"&numero;", CodePageOem, false, "\xFC", 8},
      {"&laquo;", CodePageOem, false, "", 0},  // DOS 866 has no «
      {"&Eacute;", CodePageAnsi, false, "", 0},
      {"&NBSP;", CodePageAnsi, false, "", 0},  // names are written in their case
      {"&AMP;", CodePageAnsi, false, "&", 5},
      {"&fjlig;", CodePageKoi8, false, "fj", 7},       // a name of two characters
      {"&copy 2024", CodePageAnsi, false, "\xA9", 5},  // an old name without its semicolon
      {"&copy=2", CodePageAnsi, true, "", 0},          // but not so before "=" in an attribute value
      {"&copyx", CodePageAnsi, true, "", 0},
      {"&copyx", CodePageAnsi, false, "\xA9", 5},
      {"&notit;", CodePageAnsi, false, "\xAC", 4},  // the longest name the text begins with
      {"&notin;", CodePageAnsi, false, "", 0},      // a name of its own, which 1251 lacks
      {"&unknown;", CodePageAnsi, false, "", 0},
      {"&#1046;", CodePageAnsi, false, "\xC6", 7},
      {"&#x416;", CodePageKoi8, false, "\xF6", 7},
      {"&#X416", CodePageOem, false, "\x86", 6},
      {"&#00065;", CodePageAnsi, false, "A", 8},
      {"&#150;&#151;", CodePageAnsi, false, "\x96", 6},  // 128-159 as Windows-1252 reads them
      {"&#152;", CodePageAnsi, false, "", 0},            // U+02DC, which 1251 lacks
      {"&#0;", CodePageAnsi, false, "", 0},
      {"&#xD800;", CodePageAnsi, false, "", 0},
      {"&#x110000;", CodePageAnsi, false, "", 0},
      {"&#99999999999999999999;", CodePageAnsi, false, "", 0},
      {"&#;", CodePageAnsi, false, "", 0},
      {"&#x;", CodePageAnsi, false, "", 0},
      {"&", CodePageAnsi, false, "", 0},
  };
  for (const ReferenceCase& c : cases) {
    Bytes out;
    EXPECT_EQ(DecodeHtmlReference(c.Text, 0, c.Page, c.InAttribute, &out), c.After) << c.Text;
    EXPECT_EQ(out, c.Out) << c.Text;
  }
}

TEST(HtmlVisibleText, WhatAReaderSees) {
  // Unlike StripHtml, this drops tags used within words without a blank and accepts line-break
  // tags with a slash or attributes. The break after a <br> is kept in the form the text has it,
  // so "y<br>\nz" gets a lone 10 rather than 13 10.
  const Case cases[] = {
      {"scripts and styles go with their contents",
       "a<script type=\"x\">if (a<b) s = '</p>';</script>b<STYLE>p>b{}</Style >c", "abc"},
      {"a script without its end tag loses its start tag", "<script>x<b>y", " xy"},
      {"comments and declarations go", "<!DOCTYPE html>a<!-- c > d -->b<?x?>", "ab"},
      {"tags of words leave nothing", "a<b>bold</b>c<a href=\"x\">l</a><span>s</span>", "aboldcls"},
      {"other tags a blank", "a<p>b</p><td>c", "a b  c"},
      {"line breaks", "x<br/>y<BR clear=all>z<hr>w</br>v", "x\r\ny\r\nz\r\nw\r\nv"},
      {"a line break of the text after <br> is its break", "x<br>\r\ny<br>\nz", "x\r\ny\nz"},
      {"entities", "&laquo;&nbsp;&raquo; &mdash; &numero;&nbsp;1 &copy; &hellip;",
       "\xAB\xA0\xBB \x97 \xB9\xA0"
       "1 \xA9 \x85"},
      {"numbers", "&#171;&#xBB;&#8212;&#8470;&#150;", "\xAB\xBB\x97\xB9\x96"},
      {"characters 1251 lacks stay", "&#x2603; &hearts; &alpha; &#0; &bogus;",
       "&#x2603; &hearts; &alpha; &#0; &bogus;"},
      {"decoded once", "&amp;lt;b&amp;gt; &amp;amp;", "&lt;b&gt; &amp;"},
      {"escaped brackets are text", "&lt;b&gt;x", "<b>x"},
      {"a < that begins no tag", "if x<y then z", "if x<y then z"},
      {"Cyrillic text as it is", ANSI("<p>Привет, мир</p>"), ANSI(" Привет, мир ")},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlVisibleText(c.Input, CodePageAnsi, false), c.Expected) << c.Name;
  // The page decides what can be decoded: DOS 866 has no «, so that reference stays as written,
  // while the other two become one byte each.
  EXPECT_EQ(HtmlVisibleText("&laquo;&#x2550;&numero;", CodePageOem, false), "&laquo;\xCD\xFC");
  EXPECT_EQ(HtmlVisibleText("&#1046;&nbsp;&copy;", CodePageKoi8, false), "\xF6\x9A\xBF");
  // Links: the address with its references decoded as in an attribute value.
  EXPECT_EQ(HtmlVisibleText("<a href=\"p.htm?a=1&amp;b=2&copy=3\">site</a>.", CodePageAnsi, true),
            "p.htm?a=1&b=2&copy=3 site.");
  // A link inside a comment goes with the comment, even when links are kept.
  EXPECT_EQ(HtmlVisibleText("<!-- <a href=\"x\"> -->t", CodePageAnsi, true), "t");
}

// The cleanups run piece by piece, each piece ending where HtmlPieceEnd allows, give what they
// give on the whole text: on random texts of the bytes that matter, read in windows of random
// sizes as a stream is read.
TEST(HtmlPieceEnd, PiecesGiveWhatTheWholeGives) {
  // Names and marks are split over several pieces, such as "&", "amp;" and "lt;", so windows often
  // end inside an entity, a tag or a comment.
  const char* const pieces[] = {"<",     ">",   "<b>",      "<br>", "<BR>",     "\r\n",      "\n",      "<hr>",
                                "<!--",  "-->", "\"",       "'",    "=",        " ",         "x",       "&",
                                "amp;",  "lt;", "<a href=", "</a>", "<script>", "</script>", "<style>", "</style",
                                "<br/>", "</",  "<!",       "<?",   "3"};
  std::mt19937 random(5);
  for (int round = 0; round < 30000; ++round) {
    Bytes text;
    for (size_t n = random() % 24; n > 0; --n) text += pieces[random() % std::size(pieces)];
    // Mode 0 is StripHtml without links, 1 is StripHtml with them, and 2 is HtmlVisibleText.
    for (int mode = 0; mode < 3; ++mode) {
      const bool visible = mode == 2;
      auto clean = [&](BytesView piece) {
        return visible ? HtmlVisibleText(piece, CodePageAnsi, false) : StripHtml(piece, mode == 1);
      };
      Bytes streamed;
      size_t start = 0, window = 1 + random() % 12;
      while (start < text.size()) {
        const BytesView pending = BytesView(text).substr(start, window);
        // The last window is taken whole, since nothing follows that could change its reading.
        // Earlier ones must ask for a cut: parting "x<br>\r\ny" after the tag would give two line
        // breaks where the whole text gives one.
        size_t cut = pending.size() == text.size() - start ? pending.size() : HtmlPieceEnd(pending, visible);
        // No cut is possible yet, so the same start is read again with a longer window. It grows
        // by at least 1 each time and in the end reaches the end of the text, where the cut is not
        // 0, so the loop finishes.
        if (cut == 0) {
          window += 1 + random() % 12;
          continue;
        }
        streamed += clean(pending.substr(0, cut));
        start += cut;
        window = 1 + random() % 12;
      }
      ASSERT_EQ(streamed, clean(text)) << text << " mode " << mode;
    }
  }
}

// The scan against the passes on random texts with quoted values, comments and declarations.
TEST(StripHtml, ScanGivesThePassesResultWithQuotesAndComments) {
  // Quotes, "=" and the comment marks come as separate pieces, so values and comments are left
  // open about as freely as they are closed, and the fallback to the first ">" is compared too.
  const char* const pieces[] = {"<a ", "<b>", "<br>", "<BR>", "\r\n",  "<hr>", "<!--", "-->", "\"", "'",  "=",
                                " ",   "x",   ">",    "<",    "&amp;", "&lt;", "href", "</",  "<!", "<?", "/"};
  std::mt19937 random(8);
  for (int round = 0; round < 30000; ++round) {
    Bytes text;
    for (size_t n = random() % 16; n > 0; --n) text += pieces[random() % std::size(pieces)];
    for (bool links : {false, true}) ASSERT_EQ(StripHtml(text, links), StripHtmlByPasses(text, links)) << text << links;
  }
}

}  // namespace
