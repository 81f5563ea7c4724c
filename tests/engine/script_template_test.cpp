// The script change of a block: numbers, the column template and its error state, the trimming
// kinds and the line rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/tools/script_template.h"

namespace {

struct NumberCase {
  const char* Text;
  int32_t Value;
  bool Valid;
};

TEST(ParseScriptNumber, DecimalHexadecimalAndWhatMakesANumberInvalid) {
  const NumberCase cases[] = {
      {"10", 10, true},
      {"  7", 7, true},
      {"$1F", 31, true},
      {"x1f", 31, true},
      {"X10", 16, true},
      {"0x10", 16, true},
      {"0X0a", 10, true},
      {"0", 0, true},
      {"", 0, false},
      {"   ", 0, false},
      {"a1", 0, false},
      {"1a", 1, false},
      {"12 ", 12, false},
      {"$", 0, false},
      {"0x", 0, false},
      {"3-1", 3, false},
      {"-3", 0, false},
      {"1f", 1, false},
      {"$G", 0, false},
      {"2147483647", 2147483647, true},
      {"2147483648", 214748364, false},  // beyond 32 bits: invalid, with what fitted
  };
  for (const NumberCase& c : cases) {
    ScriptNumber n = ParseScriptNumber(c.Text);
    EXPECT_EQ(n.Value, c.Value) << "«" << c.Text << "»";
    EXPECT_EQ(n.Valid, c.Valid) << "«" << c.Text << "»";
  }
}

TEST(ClassifyScriptLine, OnlyTheExactTrimLinesTrim) {
  EXPECT_EQ(ClassifyScriptLine(" *"), ScriptKind::TrimTrailing);
  EXPECT_EQ(ClassifyScriptLine("* "), ScriptKind::TrimLeading);
  EXPECT_EQ(ClassifyScriptLine("*"), ScriptKind::TrimBoth);
  for (const char* other : {"**", " * ", "*\t", "", "1-3"}) EXPECT_EQ(ClassifyScriptLine(other), ScriptKind::Template);
}

TEST(ParseScriptTemplate, ItemsOfTheWorkedExample) {
  ScriptTemplate t = ParseScriptTemplate("1-3,' | ',10-");
  ASSERT_EQ(t.Items.size(), 4u);
  EXPECT_TRUE(t.Valid) << "the last number read, 10, is valid";
  EXPECT_FALSE(t.Items[0].Literal);
  EXPECT_EQ(t.Items[0].Start, 1);
  EXPECT_EQ(t.Items[0].End, 3);
  EXPECT_TRUE(t.Items[1].Literal);
  EXPECT_EQ(t.Items[1].Text, " | ");
  EXPECT_EQ(t.Items[2].Start, 0) << "the comma after the literal makes an empty column item";
  EXPECT_EQ(t.Items[3].Start, 10);
  EXPECT_EQ(t.Items[3].End, 0) << "an empty second number runs to the end of the line";
}

struct TemplateCase {
  const char* Line;
  bool Valid;
};

TEST(ParseScriptTemplate, TheLastNumberReadDecidesThenBackwardColumnsAreErrors) {
  const TemplateCase cases[] = {
      {"3-1", false},          // start after end
      {"a1-3", false},         // «a1» reads as column 0: every line would become empty
      {"1-3,'x',", false},     // ends with an empty, invalid number
      {"'text'", true},        // no number read at all
      {"'unbalanced", false},  // a quoted text without its closing apostrophe
      {"5-", true},
      {"1-3 ", false},   // a blank after the digits
      {"1-3 ,5", true},  // ... but 5 is read after it, and 3 was read before the blank
      {"$2-x4", true},
      {"0-0", false},  // column 0
      {"0", false},
      {"5-0", false},
      {"-3", false},  // a negative column: the first number is missing
      {"2-2", true},
      {"1--3", false},  // «-3» has no digits where they belong
      {"", true},       // no items: every line becomes empty
      {",", false},
      {"1-3,' | ',10-", true},  // the comma after the quoted text only separates
  };
  for (const TemplateCase& c : cases) EXPECT_EQ(ParseScriptTemplate(c.Line).Valid, c.Valid) << "«" << c.Line << "»";
}

// What is wrong is told naming the item, for the message.
TEST(ParseScriptTemplate, TheProblemNamesTheItem) {
  const struct {
    const char* Line;
    const char* Problem;
  } cases[] = {
      {"1-3,0", "'0' in '0' is not a column (columns count from 1)"},
      {"2,0-0", "'0' in '0-0' is not a column (columns count from 1)"},
      {"1,-3", "the item '-3' lacks a column number"},
      {"1-3,'abc", "the text ''abc' has no closing apostrophe"},
      {"4-2", "the columns '4-2' run backwards"},
      {"1-3,x", "'x' in 'x' is not a column (columns count from 1)"},
      {"1-3,7q", "'7q' in '7q' is not a number"},
      {"'a',", "the template ends with a comma after its last quoted text"},
      {"1-3,' | ',10-", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseScriptTemplate(c.Line).Problem, c.Problem) << c.Line;
}

TEST(ParseScriptTemplate, MoreThanTwentyItemsIsAnError) {
  std::string twenty, twentyOne;
  for (int i = 1; i <= 20; ++i) twenty += (i > 1 ? "," : "") + std::to_string(i);
  twentyOne = twenty + ",21";
  EXPECT_TRUE(ParseScriptTemplate(twenty).Valid);
  EXPECT_EQ(ParseScriptTemplate(twenty).Items.size(), 20u);
  EXPECT_FALSE(ParseScriptTemplate(twentyOne).Valid);
  // Twenty literals written back to back, then one more.
  std::string literals;
  for (int i = 0; i < 21; ++i) literals += "'a'";
  EXPECT_FALSE(ParseScriptTemplate(literals).Valid);
}

struct ApplyCase {
  const char* Name;
  std::string Text;
  std::string Result;
};

TEST(ApplyScriptChange, TrimsColumnsLiteralsAndLineBreaks) {
  const ApplyCase cases[] = {
      {"worked example", "1-3,' | ',10-\r\nabcdefghijkl\r\n123456789012\r\n", "abc | jkl\r\n123 | 012\r\n"},
      {"trailing blanks", " *\r\nab  \r\n  cd", "ab\r\n  cd"},
      {"leading blanks", "* \r\nab  \r\n  cd", "ab  \r\ncd"},
      {"both, tabs kept", "*\r\n ab \r\n\tcd\t ", "ab\r\n\tcd\t"},
      {"from column 5, short lines empty", "5-\r\nabcdefg\r\nabc\r\n", "efg\r\n\r\n"},
      {"columns beyond every line give nothing", "9-\r\nabcdef\r\nxyz", "\r\n"},
      {"literal only", "'text'\r\none\r\ntwo", "text\r\ntext"},
      {"single columns, reordered", "3,1,2\r\nabc\r\nxy", "cab\r\nxy"},
      {"beyond the line: only the bytes there", "2-10\r\nabc", "bc"},
      {"last line without a break stays without", "1\r\nab\r\ncd", "a\r\nc"},
      {"script line alone is left as it is", "1-3", "1-3"},
      {"script line and a break only is left as it is", "1-3\r\n", "1-3\r\n"},
      {"hexadecimal columns", "$2-x3\r\nabcd", "bc"},
      {"empty lines pass as empty", "1-2\r\n\r\n\r\nabc", "\r\n\r\nab"},
      {"a lone 13 is part of the line, a lone 10 ends it", "1-3\r\na\rbcd\ne", "a\rb\ne"},
  };
  for (const ApplyCase& c : cases) EXPECT_EQ(ApplyScriptChange(c.Text), c.Result) << c.Name;
}

TEST(ApplyScriptChange, ATemplateInErrorGivesTheTextBackWhole) {
  for (const char* text : {"3-1\r\nabcdef\r\n", "1-3,'x',\r\nabcdef", "1-3 \r\nabc"})
    EXPECT_EQ(ApplyScriptChange(text), text);
}

}  // namespace
