// Engine cases that once gave a wrong result without a word: the HTML cleanup's order, table
// files with LF line ends, the restart rule of multi-replace, the script change of LF blocks and
// of a block without a script, and calculator loops that ran for minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "engine/calc/calc.h"
#include "engine/convert/cleanups.h"
#include "engine/convert/multi_replace.h"
#include "engine/tools/script_template.h"

namespace {

Bytes Repeat(const char* piece, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The endless cases spend their whole allowance before they give up; a smaller one than the
// editor's keeps the table quick and still far above what the finishing cases need.
constexpr size_t TestAllowance = size_t(1) << 22;

Bytes Pairs(BytesView file, BytesView text, bool reverse = false) {
  PairList pairs;
  ParsePairTable(file, &pairs);
  Bytes out(text);
  ApplyPairs(pairs, reverse, &out, TestAllowance);
  return out;
}

Bytes Replace(BytesView pattern, BytesView replacement, BytesView text) {
  Bytes out(text), scratch;
  ReplaceOccurrences(pattern, replacement, false, &out, &scratch, TestAllowance);
  return out;
}

// A calculation under a step limit far below the loops' own length: it only succeeds when the
// loop stops as soon as its result is known.
Bytes Calculated(BytesView expression) {
  const int64_t saved = CalcStepLimit;
  CalcStepLimit = 1000000;
  int32_t error = 0;
  Bytes result = CalculateText(expression, error);
  CalcStepLimit = saved;
  return error ? Bytes("error") : result;
}

struct EngineCase {
  const char* Name;
  std::function<Bytes()> Run;
  Bytes Expected;
};

TEST(EngineFaults, Cases) {
  const EngineCase cases[] = {
      // HTML: tags go first, the entities of the text are decoded afterwards.
      {"escaped < stays text", [] { return StripHtml("if a &lt; b then c", false); }, "if a < b then c"},
      {"escaped tag stays text", [] { return StripHtml("Use &lt;b&gt; for bold.", false); }, "Use <b> for bold."},
      {"escaped tag before text", [] { return StripHtml("&lt;b&gt;x", false); }, "<b>x"},
      {"escaped > inside a tag", [] { return StripHtml("<a title=\"a&gt;b\">x</a>", false); }, " x "},
      {"entities decode once", [] { return StripHtml("&amp;lt;&AMP;amp;", false); }, "&lt;&amp;"},
      {"real tags and breaks as before", [] { return StripHtml("a<b>bold</b>c<BR>\r\nd<hr>e", false); },
       "a bold c\r\nd\r\ne"},
      {"link address decoded once", [] { return StripHtml("<a href=&quot;p.htm?a=1&amp;b&quot;>site</a>", true); },
       "p.htm?a=1&b site "},
      // Table files: a 10 alone ends a line, as 13 and 13 10 do.
      {"LF table", [] { return Pairs("colour=color\ncolor=hue", "colour"); }, "hue"},
      {"mixed line ends", [] { return Pairs("a=b\r\nb=c\nc=d\re=f", "a"); }, "d"},
      {"LF table, bar still a break", [] { return Pairs("br=|\nx=y\n", "xbr"); }, "y\r\n"},
      // The restart rule followed exactly, however many rescans it takes.
      {"ab=ba on 300 a then 300 b", [] { return Replace("ab", "ba", Repeat("a", 300) + Repeat("b", 300)); },
       Repeat("b", 300) + Repeat("a", 300)},
      {"ab=ba through a table", [] { return Pairs("ab=ba", Repeat("a", 500) + "x" + Repeat("ab", 200)); },
       Repeat("a", 500) + "x" + Repeat("b", 200) + Repeat("a", 200)},
      {"long key rebuilt by its replacement",
       [] { return Replace(Repeat("a", 299) + "b", "b" + Repeat("a", 298), Repeat("a", 2000) + "b"); },
       Repeat("a", 206) + "b" + Repeat("a", 1788)},
      // A rule that never ends leaves the text as it was.
      {"value holds its key", [] { return Replace("a", "aa", "aba"); }, "aba"},
      {"grows without end", [] { return Replace("ab", "bbaa", "xaab"); }, "xaab"},
      {"endless pair leaves the whole table undone", [] { return Pairs("x=y\r\nab=bbaa", "xaab"); }, "xaab"},
      // Script change: LF blocks, and no block emptied by a script that is none.
      {"LF block", [] { return ApplyScriptChange("1-3\nabcdef\nxyz\n"); }, "abc\nxyz\n"},
      {"lines keep their own breaks", [] { return ApplyScriptChange(" *\r\nab  \ncd  \r\n"); }, "ab\ncd\r\n"},
      {"LF block trimmed", [] { return ApplyScriptChange("*\n  ab  \n cd"); }, "ab\ncd"},
      {"empty first line", [] { return ApplyScriptChange("\r\nabc\r\ndef"); }, "\r\nabc\r\ndef"},
      {"empty first line, LF", [] { return ApplyScriptChange("\nabc\ndef"); }, "\nabc\ndef"},
      {"script line alone", [] { return ApplyScriptChange("1-3"); }, "1-3"},
      {"a result that would be empty", [] { return ApplyScriptChange("9-\r\nabc"); }, "9-\r\nabc"},
      {"empty lines with their breaks", [] { return ApplyScriptChange("9-\r\nabc\r\n"); }, "\r\n"},
      // Calculator loops that stop as soon as the result is known.
      {"FACL of the largest argument", [] { return Calculated("FACL(2147483647)"); }, "43996705655.3785"},
      {"CLN of the largest arguments", [] { return Calculated("CLN(2147483647,1073741823)"); }, "1488522224.24707"},
      {"SUM of the index to the largest bound", [] { return Calculated("SUM(1,2147483647,I)"); },
       "2.30584300813995E18"},
      {"SUM of the index over the whole range", [] { return Calculated("SUM(-2147483648,2147483647,i)"); },
       "-2147483648"},
      {"FACT overflows early", [] { return Calculated("FACT(2147483647)"); }, "error"},
      {"FAC1 reaches zero early", [] { return Calculated("FAC1(2147483647)"); }, "0"},
      {"FI overflows early", [] { return Calculated("FI(2147483647)"); }, "error"},
  };
  for (const EngineCase& c : cases) EXPECT_EQ(c.Run(), c.Expected) << c.Name;
}

// ---- Multi-replace against the rule as it reads ------------------------------------------------

// Find the first occurrence, replace it, search again from the start; false when it has not
// ended after `maxSteps` replacements or once the text outgrows `maxLength`.
bool LiteralRule(const Bytes& pattern, const Bytes& replacement, Bytes* text, int maxSteps, size_t maxLength) {
  if (pattern.empty()) return true;
  for (int steps = 0;; ++steps) {
    size_t at = text->find(pattern);
    if (at == Bytes::npos) return true;
    if (steps >= maxSteps || text->size() > maxLength) return false;
    text->replace(at, pattern.size(), replacement);
  }
}

// Random tables of a few pairs over a small alphabet, so that replacements keep forming new
// occurrences with their neighbours: wherever the literal rule ends, the table's result is its
// result; where the table does not finish, the text is exactly as it came.
TEST(EngineFaults, TablesAgreeWithTheLiteralRule) {
  std::mt19937 random(20261224);
  auto word = [&](size_t minLength, size_t maxLength, const char* alphabet, size_t letters) {
    Bytes w(minLength + random() % (maxLength - minLength + 1), 'a');
    for (char& c : w) c = alphabet[random() % letters];
    return w;
  };
  int agreed = 0, unfinished = 0, undecided = 0;
  for (int round = 0; round < 6000; ++round) {
    const size_t letters = 2 + round % 2;
    PairList pairs(1 + random() % 3);
    for (ReplacePair& pair : pairs) {
      pair.Key = word(1, 4, "abc", letters);
      pair.Value = word(0, 5, "abc", letters);
    }
    const bool reverse = round % 5 == 0;
    const Bytes text = word(0, 40, "abc", letters);
    Bytes expected = text;
    bool ends = true;
    for (const ReplacePair& pair : pairs) {
      const Bytes& pattern = reverse ? pair.Value : pair.Key;
      const Bytes& replacement = reverse ? pair.Key : pair.Value;
      if (!LiteralRule(pattern, replacement, &expected, 600, 2000)) {
        ends = false;
        break;
      }
    }
    Bytes actual = text;
    // An allowance far above what the literal rule is given here, far below the editor's.
    PairsOutcome outcome = ApplyPairs(pairs, reverse, &actual, 1 << 18);
    std::string what = "text " + text + (reverse ? " reversed" : "");
    for (const ReplacePair& pair : pairs) what += " | " + pair.Key + "=" + pair.Value;
    if (ends) {
      EXPECT_TRUE(outcome.Finished) << what;
      EXPECT_EQ(actual, expected) << what;
      ++agreed;
    } else if (!outcome.Finished) {
      EXPECT_EQ(actual, text) << what;
      ++unfinished;
    } else {
      ++undecided;  // finished, but beyond what the literal rule is given here
    }
  }
  EXPECT_GT(agreed, 4000);
  EXPECT_GT(unfinished, 200);
  EXPECT_LT(undecided, 60);
}

// Long keys whose replacements rebuild them with the text before: the linear matcher and the
// bounded restart give the literal rule's result.
TEST(EngineFaults, LongKeysAgreeWithTheLiteralRule) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const size_t length = 20 + random() % 300;
    Bytes key = Repeat("a", length - 1) + "b";
    Bytes value = round % 2 ? "b" + Repeat("a", random() % length) : Repeat("c", random() % (2 * length));
    Bytes text;
    while (text.size() < 6000) text += random() % 3 ? Bytes(random() % 50, 'a') : Bytes(1 + random() % 3, 'b');
    Bytes expected = text;
    ASSERT_TRUE(LiteralRule(key, value, &expected, 1 << 20, 1 << 20));
    Bytes actual = text;
    ReplaceOutcome outcome = ReplaceOccurrences(key, value, false, &actual);
    EXPECT_TRUE(outcome.Finished) << round;
    EXPECT_EQ(actual, expected) << round;
  }
}

// Keys long enough that the matcher keeps its states, built from a short period with a few
// changed bytes so that they have many borders; texts and replacements made of pieces of the key.
TEST(EngineFaults, PeriodicLongKeysAgreeWithTheLiteralRule) {
  std::mt19937 random(99);
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    const Bytes period = round % 3 ? Bytes("ab") : Bytes("aab");
    Bytes key;
    while (key.size() < 64 + random() % 40) key += period;
    for (int flips = random() % 3; flips > 0; --flips) key[random() % key.size()] = 'b';
    auto piece = [&] {
      size_t from = random() % key.size(), length = random() % (key.size() - from + 1);
      return key.substr(from, length);
    };
    Bytes value = piece() + (random() % 2 ? piece() : Bytes());
    Bytes text;
    while (text.size() < 600) text += random() % 4 ? piece() : key;
    Bytes expected = text;
    if (!LiteralRule(key, value, &expected, 20000, 4000)) continue;
    Bytes actual = text, scratch;
    ReplaceOutcome outcome = ReplaceOccurrences(key, value, false, &actual, &scratch, TestAllowance);
    EXPECT_TRUE(outcome.Finished) << "key " << key << " value " << value << " text " << text;
    EXPECT_EQ(actual, expected) << "key " << key << " value " << value << " text " << text;
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

TEST(EngineFaults, ARuleBeyondTheBoundLeavesTheTextAndSaysWhichPair) {
  PairList pairs{{"x", "y"}, {"ab", "ba"}};
  const Bytes text = "x" + Repeat("a", 300) + Repeat("b", 300);
  Bytes small = text;
  PairsOutcome stopped = ApplyPairs(pairs, false, &small, 1000);
  EXPECT_FALSE(stopped.Finished);
  EXPECT_EQ(stopped.StoppedPair, 1u);
  EXPECT_EQ(small, text);  // the first pair's change is undone too
  std::string message = UnfinishedPairsMessage(pairs, stopped, false);
  EXPECT_NE(message.find("pair 2 (\"ab\" -> \"ba\")"), std::string::npos) << message;
  EXPECT_NE(message.find("left as it was"), std::string::npos) << message;

  Bytes generous = text;
  PairsOutcome finished = ApplyPairs(pairs, false, &generous);
  EXPECT_TRUE(finished.Finished);
  EXPECT_EQ(generous, "y" + Repeat("b", 300) + Repeat("a", 300));
}

TEST(EngineFaults, PairsBeyondTheLimitAreCounted) {
  Bytes file;
  for (int i = 0; i < 105; ++i) file += "k" + std::to_string(i) + "=v\n";
  file += "no pair line\n=neither\n";
  PairList pairs;
  size_t ignored = 0;
  EXPECT_EQ(ParsePairTable(file, &pairs, &ignored), MaxReplacePairs);
  EXPECT_EQ(ignored, 5u);
  EXPECT_EQ(pairs.back().Key, "k99");
  EXPECT_EQ(PairLimitMessage(5), "Only the first 100 pairs of the tables are used; 5 more pairs were left out.");
  EXPECT_EQ(PairLimitMessage(1), "Only the first 100 pairs of the tables are used; 1 more pair was left out.");
}

TEST(EngineFaults, ScriptOutcomesAreNamed) {
  struct Case {
    Bytes Text;
    ScriptOutcome Outcome;
  };
  const Case cases[] = {
      {"1-3\nabcdef", ScriptOutcome::Changed},
      {"", ScriptOutcome::Unchanged},
      {"3-1\r\nabc", ScriptOutcome::TemplateInError},
      {"\r\nabc", ScriptOutcome::EmptyScriptLine},
      {"*", ScriptOutcome::NoLines},
      {"*\r\n", ScriptOutcome::NoLines},
      {"* \n   ", ScriptOutcome::WouldEmpty},
  };
  for (const Case& c : cases) {
    ScriptChangeResult result = RunScriptChange(c.Text);
    EXPECT_EQ(int(result.Outcome), int(c.Outcome)) << c.Text;
    if (c.Outcome != ScriptOutcome::Changed) {
      EXPECT_EQ(result.Text, c.Text) << c.Text;
    }
    EXPECT_EQ(ScriptOutcomeMessage(c.Outcome).empty(),
              c.Outcome == ScriptOutcome::Changed || c.Outcome == ScriptOutcome::Unchanged)
        << c.Text;
  }
}

// ---- Calculator loops -------------------------------------------------------------------------

// The loops as they read, for arguments where they can still be run.
CalcValue LoopLogFactorial(int32_t n) {
  CalcValue sum = 0;
  for (int32_t k = n; k >= 2; --k) sum += std::log(CalcValue(k));
  return sum;
}
CalcValue LoopLogBinomial(int32_t n, int32_t k) {
  int32_t m = std::min(k, n - k);
  CalcValue sum = 0;
  for (int32_t i = 1; i <= m; ++i) sum += std::log((CalcValue(n) - i + 1) / i);
  return sum;
}

TEST(EngineFaults, ShortCutLoopsPrintWhatTheFullLoopPrints) {
  const int32_t factorials[] = {65536, 65537, 65538, 99991, 250000, 1000003, 3000000};
  for (int32_t n : factorials) {
    int32_t error = 0;
    EXPECT_EQ(CalculateText("FACL(" + std::to_string(n) + ")", error), FormatCalcValue(LoopLogFactorial(n))) << n;
    EXPECT_EQ(error, 0);
  }
  const std::pair<int32_t, int32_t> binomials[] = {{131074, 65537},   {131075, 65538},    {200000, 100000},
                                                   {1000000, 70000},  {2000001, 1000000}, {2147483647, 65540},
                                                   {3000000, 2900000}};
  for (auto [n, k] : binomials) {
    int32_t error = 0;
    EXPECT_EQ(CalculateText("CLN(" + std::to_string(n) + "," + std::to_string(k) + ")", error),
              FormatCalcValue(LoopLogBinomial(n, k)))
        << n << " " << k;
    EXPECT_EQ(error, 0);
  }
  // The sum of the index is exact: every partial sum of the loop is a whole number below 2^63.
  int32_t error = 0;
  EXPECT_EQ(EvaluateExpression("SUM(1,2147483647,I)", error), 2305843008139952128.0L);
  EXPECT_EQ(EvaluateExpression("SUM(-7,100000,I)+SUM(5,5,I)", error), 5000050000.0L - 28 + 5);
  EXPECT_EQ(EvaluateExpression("SUM(3,1,I)", error), 3);  // upper below lower: read once, an error
  EXPECT_EQ(error, 1);
  error = 0;
  EXPECT_EQ(EvaluateExpression("SUM(1,4,I)*10+SUM(1,3,I*I)+SUM(1,2,IF(I<2,I,0))", error), 100 + 14 + 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(LetterVariables['I' - 'A'], 0);
}

TEST(EngineFaults, ALongLoopStopsAtTheStepLimitOrWhenAsked) {
  const int64_t savedLimit = CalcStepLimit;
  const Bytes nested = "SUM(1,1000,SUM(1,1000,SUM(1,1000,I*1)))";
  int32_t error = 0;
  CalcStepLimit = 200000;
  CalculateText(nested, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(int(CalcStopReason), int(CalcStop::StepLimit));
  EXPECT_NE(CalcStopMessage(CalcStopReason).find("200000 steps"), std::string::npos);

  // The check runs every CalcInterruptInterval steps; the third call says stop.
  static int asked;
  asked = 0;
  CalcInterruptCheck = [] { return ++asked == 3; };
  CalcStepLimit = 0;
  error = 0;
  CalculateText(nested, error);
  CalcInterruptCheck = nullptr;
  EXPECT_EQ(error, 1);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(int(CalcStopReason), int(CalcStop::Interrupted));
  EXPECT_EQ(LetterVariables['I' - 'A'], 0);

  // A loop that ends within the limit is not disturbed, and the reason is cleared.
  CalcStepLimit = CalcDefaultStepLimit;
  error = 0;
  EXPECT_EQ(CalculateText("SUM(1,100,SUM(1,100,I*1))", error), "505000");
  EXPECT_EQ(int(CalcStopReason), int(CalcStop::None));
  EXPECT_TRUE(CalcStopMessage(CalcStop::None).empty());
  CalcStepLimit = savedLimit;
}

}  // namespace
