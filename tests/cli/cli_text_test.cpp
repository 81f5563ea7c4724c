// tavo2-cli multireplace, translit, strip-html, rtf, unescape, breaks and format, run as a user
// runs them: the built program with files, standard input and --in-place.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/cleanups.h"
#include "engine/convert/formatter.h"
#include "engine/convert/multi_replace.h"

namespace {

namespace fs = std::filesystem;

#define ANSI(text) std::string(AnsiBytes(text))
#define OEM(text) std::string(OemBytes(text))

using Result = CliResult;

class CliText : public CliFixture {};

TEST_F(CliText, MultiReplaceForwardReversedAndTwoTables) {
  Write("mbx.tbl", ANSI("ш=sh\r\nи=i\r\nк=k\r\nа=a\r\nbr=|\r\n"));
  Write("all.tbl", "a=b\r\nb=c\r\n");
  Result forward = Run("multireplace --table mbx.tbl", ANSI("шишка") + "br");
  EXPECT_EQ(forward.Exit, 0);
  EXPECT_EQ(forward.Out, "shishka\r\n");
  Result back = Run("multireplace --reverse --table mbx.tbl", "shishka\r\n");
  EXPECT_EQ(back.Out, ANSI("шишка") + "br");
  // Pairs in the order of the options: mbx.tbl's а=a, then all.tbl's a=b and b=c.
  EXPECT_EQ(Run("multireplace --table mbx.tbl --table=all.tbl", ANSI("а")).Out, "c");
  EXPECT_EQ(Run("multireplace --table all.tbl --table mbx.tbl", ANSI("а")).Out, "a");
}

TEST_F(CliText, MultiReplaceTakesAHundredPairsAtMost) {
  std::string first, second;
  for (int i = 0; i < 90; ++i) first += "x" + std::to_string(i) + "y=-\r\n";
  second = "p=1\r\nq=2\r\nr=3\r\ns=4\r\nt=5\r\nu=6\r\nv=7\r\nw=8\r\nz=9\r\nk=10\r\nm=11\r\n";
  Write("one.tbl", first);
  Write("two.tbl", second);
  EXPECT_EQ(Run("multireplace --table one.tbl --table two.tbl", "x89y pqrstuvwzkm").Out, "- 12345678910m");
}

TEST_F(CliText, MultiReplaceErrors) {
  ExpectUsageError("multireplace");
  ExpectUsageError("multireplace --table");
  ExpectUsageError("multireplace --table a --table b --table c");
  ExpectUsageError("multireplace --backwards --table a");
  Result missing = Run("multireplace --table missing.tbl", "text");
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_EQ(missing.Out, "");
  EXPECT_NE(missing.Err.find("missing.tbl"), std::string::npos);
}

TEST_F(CliText, Translit) {
  EXPECT_EQ(Run("translit", ANSI("Щука и ёж, №1")).Out,
            "SHuka i ezh, \xFC"
            "1");
  EXPECT_EQ(Run("translit --from oem", OEM("Ыы")).Out, "Iy");
  std::string koi8 = ANSI("Жук");
  ConvertCodePage(koi8, CodePageAnsi, CodePageKoi8);
  EXPECT_EQ(Run("translit --from=koi8", koi8).Out, "ZHuk");
  ExpectUsageError("translit --from iso");
  ExpectUsageError("translit --from");
}

TEST_F(CliText, StripHtml) {
  std::string page = "<p>Tom &amp; Jerry</p><a href=\"page2.htm\">site</a>x<br>y";
  Result plain = Run("strip-html", page);
  EXPECT_EQ(plain.Exit, 0);
  EXPECT_EQ(plain.Out, " Tom & Jerry  site x\r\ny");
  EXPECT_EQ(Run("strip-html --keep-links", page).Out, " Tom & Jerry page2.htm site x\r\ny");
  // Zero bytes are text; a "<" without a ">" after it is text too.
  EXPECT_EQ(Run("strip-html", std::string("a\0<b>c\0<d", 9)).Out, std::string("a\0 c\0<d", 7));
  ExpectUsageError("strip-html --keep-links=yes");
}

// The text a reader sees: script, style and comments gone, entities decoded into the code page
// named by --from (Windows-1251 without it), the others left as they are.
TEST_F(CliText, StripHtmlText) {
  const std::string page =
      "<html><head><style>p > b {}</style><script>if (a<b) x = '</p>';</script></head>\r\n"
      "<body><!-- note > -->&laquo;<b>Tom</b>&nbsp;&amp;&nbsp;Jerry&raquo; &mdash; &#8470;1 &hearts;</body>";
  Result text = Run("strip-html --text", page);
  EXPECT_EQ(text.Exit, 0) << text.Err;
  EXPECT_EQ(text.Out,
            "   \r\n \xABTom\xA0&\xA0Jerry\xBB \x97 \xB9"
            "1 &hearts; ");
  EXPECT_EQ(Run("strip-html --text --from ansi", page).Out, text.Out);
  // DOS 866 has № and the no-break space, not « » or —.
  EXPECT_EQ(Run("strip-html --text --from=oem", page).Out,
            "   \r\n &laquo;Tom\xFF&\xFFJerry&raquo; &mdash; \xFC"
            "1 &hearts; ");
  EXPECT_EQ(Run("strip-html --text --from koi8", "&#1046;&nbsp;&copy;").Out, "\xF6\x9A\xBF");
  EXPECT_EQ(Run("strip-html --text --keep-links", "<a href=\"x.htm\">x</a>").Out, "x.htm x");
  ExpectUsageError("strip-html --from oem");
  ExpectUsageError("strip-html --text --from iso");
  ExpectUsageError("strip-html --text --from");
  ExpectUsageError("strip-html --text=yes");
}

TEST_F(CliText, RtfUnescapeBreaks) {
  EXPECT_EQ(Run("rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\'cf\\'f0\\'e8\\par x}").Out, ANSI("При") + "\r\nx");
  EXPECT_EQ(Run("rtf", "not rtf \\par").Out, "not rtf \\par");
  EXPECT_EQ(Run("unescape", "=D8=e0 \\'e0 =3D =G1").Out, ANSI("Ша а") + " = =G1");
  EXPECT_EQ(Run("unescape", "\\'zz \\'e0").Out, "\\'zz " + ANSI("а"));
  EXPECT_EQ(Run("breaks", "a\rb\r\nc\r").Out, "a\r\nb\r\nc\r\n");
  ExpectUsageError("rtf --plain");
}

TEST_F(CliText, Format) {
  std::string text = "one two three four five six seven";
  EXPECT_EQ(Run("format justify --right 20", text).Out, "one  two  three four\r\nfive six seven\r\n");
  EXPECT_EQ(Run("format left --right=12 --first 2 --left 1", text).Out,
            "  one two\r\n three four\r\n five six\r\n seven\r\n");
  // An indent of RI - 8 or more counts as none.
  EXPECT_EQ(Run("format left --right=10 --first 2", text).Out, "one two\r\nthree four\r\nfive six\r\nseven\r\n");
  EXPECT_EQ(Run("format right --right 12", "ab\r\ncd").Out, "          ab\r\n          cd\r\n");
  EXPECT_EQ(Run("format right --right 12 --ignore-breaks", "ab\r\ncd").Out, "       ab cd\r\n");
  EXPECT_EQ(Run("format centre --right 12", "ab").Out, "     ab\r\n");
  EXPECT_EQ(Run("format left", "").Out, "");
  ExpectUsageError("format");
  ExpectUsageError("format middle");
  ExpectUsageError("format left --right");
  ExpectUsageError("format left --right ten");
  ExpectUsageError("format left --left -3");
  ExpectUsageError("format left --right 99999999");
  ExpectUsageError("format left --left 80");
  ExpectUsageError("format justify --right 20 --left 25");
  ExpectUsageError("format left --right 10 --first 10");
  EXPECT_EQ(Run("format left --right 20 --left 25", "a").Err,
            "tavo2-cli: format: --left 25 leaves no room before --right 20\n");
  EXPECT_EQ(Run("format left --right 20 --left 19", "a b").Out, "a b\r\n") << "a margin of RI - 8 or more still counts as 0";
}

TEST_F(CliText, SeveralFilesAndInPlace) {
  Write("a.txt", "a\rb");
  Write("b.txt", "c\r");
  Result out = Run("breaks a.txt b.txt");
  EXPECT_EQ(out.Exit, 0);
  EXPECT_EQ(out.Out, "a\r\nbc\r\n");

  Result inPlace = Run("breaks --in-place a.txt b.txt");
  EXPECT_EQ(inPlace.Exit, 0);
  EXPECT_EQ(inPlace.Out, "");
  EXPECT_EQ(Read("a.txt"), "a\r\nb");
  EXPECT_EQ(Read("b.txt"), "c\r\n");

  // A missing file is reported and the others are still done.
  Write("c.txt", "<b>x</b>");
  Result partly = Run("strip-html --in-place missing.txt c.txt");
  EXPECT_EQ(partly.Exit, 1);
  EXPECT_NE(partly.Err.find("missing.txt"), std::string::npos);
  EXPECT_EQ(Read("c.txt"), " x ");
  ExpectUsageError("format left --in-place");
}

TEST_F(CliText, InPlaceLeavesAFileItCannotReplace) {
  // The new file cannot be written beyond the size limit, even by root.
  std::string large = "a\rb" + std::string(2048, 'x');
  Write("t.txt", large);
  Write("u.txt", "c\r");
  shellPrefix_ = "trap '' XFSZ; ulimit -f 1; ";
  Result r = Run("breaks --in-place t.txt u.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("t.txt"), std::string::npos);
  EXPECT_EQ(Read("t.txt"), large);
  EXPECT_EQ(Read("u.txt"), "c\r\n");
}

}  // namespace

namespace {

// Commands that pass their input piece by piece give what the engine gives on the whole text,
// to standard output and in place, with escapes, line breaks and tags cut by the reads: the
// texts are longer than a piece, made of runs of an odd length.
TEST_F(CliText, PieceByPieceCommandsGiveWhatTheWholeTextGives) {
  std::string qp, text, html;
  for (int i = 0; qp.size() < (1u << 20) + 4096; ++i) {
    qp += "=C0=e1\\'e2\\\\'e3 =G1=\r\n=\r";
    qp += std::string(i % 7, 'x');
    text += ANSI("Щука и ёж\r\r\n") + "a b\r" + std::string(i % 5, ' ') + (i % 3 ? "\n" : "\r\n\r\n");
    html += "<p>Tom &amp; <b>Jerry</b></p>\r\n<a href=\"p" + std::to_string(i) + ".htm\">site\r\n</a>&lt;b&gt;<br>\r\n";
    html += i % 4 ? "x &amp\n" : "<BR>\r\n<i\nx>";
  }
  // A break split by the first read; and a text of exactly two reads that ends in a line feed,
  // so that its last line is known to be the last only at the end.
  std::string split = std::string((1u << 20) - 1, 'x') + "\r\ny\r";
  std::string exact;
  while (exact.size() < (2u << 20) - 4) exact += "a b c d e f g h i j k l m n o p\n";
  exact.resize((2u << 20) - 4);
  exact += "a b\n";
  // HTML on one line of three reads and more: tags, entities, runs of <BR>, a <br> before its
  // line break and a tag that holds a "<".
  std::string htmlLine;
  for (int i = 0; htmlLine.size() < (3u << 20) + 777; ++i)
    htmlLine += "<p>Tom &amp; <b>Jerry</b> &lt;x&gt; " + std::string(i % 3, 'y') + "<BR><br>" +
                (i % 5 ? "" : "\r\n") + "<a href=\"p" + std::to_string(i) + ".htm\">site</a> &quot;";
  // A <BR> that ends the first read exactly, its line break in the second.
  std::string brAtSeam = std::string((1u << 20) - 8, 'x') + "<b>x<BR>\r\nrest <i>of</i> it";
  // HTML whose markups reach over the reads' seams: a "<" that is text as the last byte of the
  // first read, a comment and a quoted value holding a ">" across the second seam, a script
  // across the third; and a "<" that begins a tag whose ">" comes two reads later.
  std::string seams = std::string((1u << 20) - 1, 'x') + "< b <= c\r\n<p>";
  seams += std::string((2u << 20) - 5 - seams.size(), 'y') + "<!-- a > b -->z <a title=\"x\r\n>\" href=\"q.htm\">t</a>";
  seams +=
      std::string((3u << 20) - 7 - seams.size(), 'w') + "<script>if (a<b) s = '</p>';</script>&amp;lt; &#1046;\r\n";
  std::string farTag = "if x<y then z " + std::string(5u << 19, 'v') + " > w <b>bold</b>\r\nend\r\n";
  // A "<" without a ">" after it anywhere: the text is held and cleaned as a whole.
  std::string neverClosed = "if x<y then z\r\n";
  while (neverClosed.size() < (3u << 20)) neverClosed += "a line of text, 2 < 3 and so on\r\n";
  // A page of the usual markup, repeated over several reads.
  std::string page;
  for (int i = 0; page.size() < (3u << 20) + 555; ++i)
    page += "<tr><td class=\"c\">" + std::to_string(i) + "</td><td><a href='#" + std::to_string(i) +
            "' title=\"1 > 0\">&laquo;x&raquo;&nbsp;&#8212;</a><!-- c --></td></tr>\n" +
            (i % 9 ? "" : "<style>td > a {}</style><br />\n<script>\nx<y\n</script>\n");
  // One paragraph of three reads and more, which has no place to cut before its end.
  std::string paragraph;
  while (paragraph.size() < (3u << 20) + 333) paragraph += "word and other words ";
  FormatSettings oneParagraph;
  oneParagraph.IgnoreBreaks = true;
  FormatSettings paragraphs = oneParagraph;
  paragraphs.RightMargin = 30;
  paragraphs.FirstIndent = 4;
  paragraphs.LeftIndent = 2;
  // A table that always finishes streams too: pairs of letters and one-byte pairs.
  Write("t.tbl", ANSI("ш=sh\r\nщ=sch\r\nи=i\r\na b=ab\r\n") + "\r\n=x\r\nb=c\r\n");
  PairList pairs;
  ParsePairTable(Read("t.tbl"), &pairs);
  Bytes replaced = text;
  ApplyPairsOneByOne(pairs, false, &replaced);
  // A table whose patterns hold the space, over the paragraph of one line: the pieces end after
  // bytes no pair holds (the h of «other»), and give the same text.
  Write("words.tbl", "word and=W&A\r\nds w=DSW\r\n");
  PairList wordPairs;
  ParsePairTable(Read("words.tbl"), &wordPairs);
  Bytes wordsReplaced = paragraph;
  ApplyPairsOneByOne(wordPairs, false, &wordsReplaced);
  FormatSettings wide;
  FormatSettings settings;
  settings.RightMargin = 30;
  settings.FirstIndent = 4;
  settings.LeftIndent = 2;
  struct {
    const char* Args;
    std::string Input, Expected;
  } const cases[] = {
      {"unescape", qp, DecodeEscapes(qp)},
      {"breaks", text, CompleteLineBreaks(text)},
      {"breaks", split, CompleteLineBreaks(split)},
      {"format justify", exact, FormatParagraphs(FormatJustify, exact, wide)},
      {"translit", text, TransliterateBlock(text, CodePageAnsi)},
      {"format justify --right 30 --first 4 --left 2", text, FormatParagraphs(FormatJustify, text, settings)},
      {"format centre --right 30 --left 2", text, FormatParagraphs(FormatCentre, text, settings)},
      {"strip-html", html, StripHtml(html, false)},
      {"strip-html --keep-links", html, StripHtml(html, true)},
      {"strip-html", htmlLine, StripHtml(htmlLine, false)},
      {"strip-html", brAtSeam, StripHtml(brAtSeam, false)},
      {"strip-html --keep-links", htmlLine, StripHtml(htmlLine, true)},
      {"strip-html --text", htmlLine, HtmlVisibleText(htmlLine, CodePageAnsi, false)},
      {"strip-html", seams, StripHtml(seams, false)},
      {"strip-html --keep-links", seams, StripHtml(seams, true)},
      {"strip-html --text", seams, HtmlVisibleText(seams, CodePageAnsi, false)},
      {"strip-html", farTag, StripHtml(farTag, false)},
      {"strip-html --text", farTag, HtmlVisibleText(farTag, CodePageAnsi, false)},
      {"strip-html", neverClosed, StripHtml(neverClosed, false)},
      {"strip-html", page, StripHtml(page, false)},
      {"strip-html --text --keep-links --from oem", page, HtmlVisibleText(page, CodePageOem, true)},
      {"strip-html --text", page, HtmlVisibleText(page, CodePageAnsi, false)},
      {"format left --ignore-breaks", paragraph, FormatParagraphs(FormatLeft, paragraph, oneParagraph)},
      // A line of three reads and more is cut where its output lines begin: each alignment, the
      // first line's indent, and the breaks read as blanks.
      {"format justify --right 30 --first 4 --left 2", paragraph, FormatParagraphs(FormatJustify, paragraph, settings)},
      {"format right --right 30 --first 4 --left 2", paragraph, FormatParagraphs(FormatRight, paragraph, settings)},
      {"format centre --right 30 --left 2", paragraph, FormatParagraphs(FormatCentre, paragraph, settings)},
      {"format justify --ignore-breaks", text, FormatParagraphs(FormatJustify, text, oneParagraph)},
      // Paragraphs ended by empty lines, their first lines indented, cut where they begin too.
      {"format justify --ignore-breaks --right 30 --first 4 --left 2", text,
       FormatParagraphs(FormatJustify, text, paragraphs)},
      {"multireplace --table t.tbl", text, replaced},
      {"multireplace --table words.tbl", paragraph, wordsReplaced},
  };
  for (const auto& c : cases) {
    Write("in.txt", c.Input);
    Result out = Run(std::string(c.Args) + " in.txt");
    EXPECT_EQ(out.Exit, 0) << c.Args << ": " << out.Err;
    EXPECT_TRUE(out.Out == c.Expected) << c.Args << ": output differs from the whole-text result";
    if (&c == &cases[0]) {  // standard input goes through the same pieces as a file
      Result piped = Run(c.Args, c.Input);
      EXPECT_TRUE(piped.Out == c.Expected) << c.Args << ": standard input differs from the whole-text result";
    }
    Result inPlace = Run(std::string(c.Args) + " --in-place in.txt");
    EXPECT_EQ(inPlace.Exit, 0) << c.Args << ": " << inPlace.Err;
    EXPECT_TRUE(Read("in.txt") == c.Expected) << c.Args << ": in place differs from the whole-text result";
  }
  // The byte rewrites in place go piece by piece too; title case carries the start of a word
  // over the pieces' seams, as it does to standard output.
  for (const char* args : {"case title", "case swap", "convert ansi koi8"}) {
    Write("in.txt", paragraph);
    const Result out = Run(std::string(args) + " in.txt");
    ASSERT_EQ(Run(std::string(args) + " --in-place in.txt").Exit, 0) << args;
    EXPECT_TRUE(Read("in.txt") == out.Out) << args << ": in place differs from standard output";
  }
}

}  // namespace
