// ReplaceOccurrences, the pair tables and the built-in transliteration.
#include "engine/convert/multi_replace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/codepages/code_page_tables.h"

namespace {

#define ANSI(text) Bytes(AnsiBytes(text))
#define OEM(text) Bytes(OemBytes(text))

// The rule as it reads: find the first occurrence, replace it, search again from the start.
// Gives up (false) after `maxSteps` replacements or when the text outgrows `maxLength`.
bool RestartFromStart(const Bytes& pattern, const Bytes& replacement, bool fold, Bytes* text, int maxSteps,
                      size_t maxLength) {
  if (pattern.empty()) return true;
  for (int steps = 0;; ++steps) {
    Bytes searched = *text;
    if (fold)
      for (char& c : searched)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    size_t at = searched.find(pattern);
    if (at == Bytes::npos) return true;
    if (steps >= maxSteps || text->size() > maxLength) return false;
    text->replace(at, pattern.size(), replacement);
  }
}

struct ReplaceCase {
  const char* Name;
  Bytes Pattern, Replacement;
  bool Fold;
  Bytes Text, Expected;
  bool Finished;
};

TEST(ReplaceOccurrences, Cases) {
  const ReplaceCase cases[] = {
      {"restart finds what a replacement forms", "&AMP;", "&", false, "&AMP;AMP;", "&", true},
      {"folded search, capital pattern", "&AMP;", "&", true, "x &amp;amp; &Amp;", "x & &", true},
      {"folding leaves the pattern alone", "&amp;", "&", true, "&amp;", "&amp;", true},
      {"folding touches only a-z", ANSI("Ж"), "zh", true, ANSI("жЖ"), ANSI("ж") + "zh", true},
      {"folded capital first byte", "AB", "-", true, "xaBAb", "x--", true},
      {"empty pattern has no occurrence", "", "x", false, "abc", "abc", true},
      {"one byte to many", ANSI("ш"), "sh", false, ANSI("шишка"), "sh" + ANSI("и") + "sh" + ANSI("ка"), true},
      {"a deletion joins its neighbours", "ab", "", false, "aabbx", "x", true},
      {"a replacement forms the pattern with the byte before it", "ab", "ba", false, "aab", "baa", true},
      {"a replacement inside the pattern", "abcd", "bc", false, "aabcdd", "bc", true},
      {"pattern longer than text", "abc", "", false, "ab", "ab", true},
      {"value holds its key: left as it was", "a", "aa", false, "aba", "aba", false},
      {"folded value holds its key: left as it was", "AB", "xab", true, "ab-AB", "ab-AB", false},
      {"same pattern and value: left as it was", "x", "x", false, "xyx", "xyx", false},
      {"value holds its key but the text does not", "a", "aa", false, "xyz", "xyz", true},
      {"grows without end although the value lacks the key", "ab", "bbaa", false, "aab", "aab", false},
  };
  for (const ReplaceCase& c : cases) {
    Bytes text = c.Text, scratch;
    // A small bound: the endless cases spend all of it before they give up.
    ReplaceOutcome outcome = ReplaceOccurrences(c.Pattern, c.Replacement, c.Fold, &text, &scratch, 1 << 20);
    EXPECT_EQ(text, c.Expected) << c.Name;
    EXPECT_EQ(outcome.Finished, c.Finished) << c.Name;
  }
}

// Small alphabets reach every overlap there is; the result must be the restart rule's whenever
// that rule ends, and the text as it was whenever the outcome is not Finished.
TEST(ReplaceOccurrences, AgreesWithRestartingAtTheStart) {
  std::mt19937 random(1234);
  auto word = [&](size_t maxLength, const char* alphabet) {
    Bytes w(random() % (maxLength + 1), 'a');
    for (char& c : w) c = alphabet[random() % std::strlen(alphabet)];
    return w;
  };
  int compared = 0, endless = 0, undecided = 0;
  for (int round = 0; round < 8000; ++round) {
    bool fold = round % 4 == 0;
    Bytes pattern = word(3, fold ? "AB-" : "ab-");
    if (pattern.empty()) pattern = "a";
    Bytes replacement = word(5, "abAB-");
    Bytes text = word(14, "abAB-");
    Bytes expected = text;
    Bytes foldedReplacement = replacement;
    if (fold)
      for (char& c : foldedReplacement)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // A replacement that holds its pattern re-creates it for ever; the rule need not be run.
    bool ends = foldedReplacement.find(pattern) == Bytes::npos
                    ? RestartFromStart(pattern, replacement, fold, &expected, 2000, 4000)
                    : RestartFromStart(pattern, replacement, fold, &expected, 0, 0);  // only without occurrences
    Bytes actual = text, scratch;
    ReplaceOutcome outcome = ReplaceOccurrences(pattern, replacement, fold, &actual, &scratch, 1 << 20);
    std::string what = "pattern " + pattern + " replacement " + replacement + " text " + text;
    if (ends) {
      EXPECT_TRUE(outcome.Finished) << what;
      EXPECT_EQ(actual, expected) << what;
      ++compared;
    } else if (!outcome.Finished) {
      EXPECT_EQ(actual, text) << what;
      ++endless;
    } else {
      ++undecided;  // settles, but beyond what the plain rule is given here
    }
  }
  EXPECT_GT(compared, 4000);
  EXPECT_GT(endless, 50);
  EXPECT_LT(undecided, 100);
}

TEST(ReplaceOccurrences, LongTextsGiveTheSameResultAsTheRule) {
  // Long enough that a restart after every replacement would be felt, short enough for the rule.
  Bytes text;
  for (int i = 0; i < 3000; ++i) text += i % 7 ? "&AMP;" : "AMP;x";
  Bytes expected = text;
  ASSERT_TRUE(RestartFromStart("&AMP;", "&", false, &expected, 1 << 30, SIZE_MAX));
  ReplaceOutcome outcome = ReplaceOccurrences("&AMP;", "&", false, &text);
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(outcome.Finished);
}

// Texts long enough for the vector search of a pattern's first two bytes (32 places at a time),
// with occurrences at every distance from the ends of its blocks: the literal rule's result.
TEST(ReplaceOccurrences, LongTextsAgreeWithTheLiteralRuleAtEveryPlace) {
  std::mt19937 random(33);
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes pattern(2 + random() % 3, 'a');
    for (char& c : pattern) c = "ab\xE0"[random() % 3];
    Bytes replacement(random() % 4, 'c');
    for (char& c : replacement) c = "abc"[random() % 3];
    Bytes text(40 + random() % 3000, 'x');
    for (char& c : text) c = random() % 4 ? 'x' : "ab\xE0"[random() % 3];
    for (size_t at = random() % 40; at + pattern.size() <= text.size(); at += 1 + random() % 90)
      text.replace(at, pattern.size(), pattern);
    Bytes expected = text;
    if (!RestartFromStart(pattern, replacement, false, &expected, 20000, 20000)) continue;
    Bytes actual = text, scratch;
    ReplaceOutcome outcome = ReplaceOccurrences(pattern, replacement, false, &actual, &scratch, 1 << 24);
    ASSERT_TRUE(outcome.Finished) << pattern << " -> " << replacement;
    ASSERT_EQ(actual, expected) << pattern << " -> " << replacement;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

TEST(ReplaceOccurrences, EndlessGrowthStopsAtTheBoundAndLeavesTheText) {
  // "ab" -> "bbaa" forms a new "ab" with every replacement; the rule never ends.
  Bytes text(2000, 'a');
  text += 'b';
  Bytes original = text, scratch;
  ReplaceOutcome outcome = ReplaceOccurrences("ab", "bbaa", false, &text, &scratch, 100000);
  EXPECT_FALSE(outcome.Finished);
  EXPECT_EQ(outcome.Replacements, 0u);
  EXPECT_GT(outcome.Work, 100000u);
  EXPECT_EQ(text, original);
  // The same pair on a text where the rule settles is not cut short.
  text = "bab";
  EXPECT_TRUE(ReplaceOccurrences("ab", "bbaa", false, &text, &scratch, 100000).Finished);
  EXPECT_EQ(text, "bbbaa");
}

// ---- Pair tables ------------------------------------------------------------------------------

struct TableCase {
  const char* Name;
  Bytes File;
  PairList Expected;
};

TEST(ParsePairTable, LineRules) {
  const TableCase cases[] = {
      {"pairs on CR LF lines", ANSI("ш=sh\r\nщ=shch\r\n"), {{ANSI("ш"), "sh"}, {ANSI("щ"), "shch"}}},
      {"blanks belong to key and value", "x = y", {{"x ", " y"}}},
      {"a bar in the value is a line break", "br=|\r\nq=a|b", {{"br", "\r\n"}, {"q", "a\r\nb"}}},
      {"a bar in the key stays", "a|b=c", {{"a|b", "c"}}},
      {"an empty value", "a=\r\n", {{"a", ""}}},
      {"the first = divides", "a=b=c", {{"a", "b=c"}}},
      {"no key, a lone =, no = at all", "=b\r\n=\r\nnothing\r\nk=v", {{"k", "v"}}},
      {"13 without 10 ends a line", "a=b\rc=d", {{"a", "b"}, {"c", "d"}}},
      {"10 alone ends a line too", "a=b\nc=d", {{"a", "b"}, {"c", "d"}}},
      {"13 10 is one line end, 10 13 two", "a=b\r\nc=d\n\re=f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"26 ends the file",
       "a=b\r\n\x1a"
       "c=d\r\n",
       {{"a", "b"}}},
      {"26 inside a line",
       "a=b\x1a"
       "c",
       {{"a", "b"}}},
      {"empty lines and an empty file", "\r\n\r\n\r\n", {}},
  };
  for (const TableCase& c : cases) {
    PairList pairs;
    size_t added = ParsePairTable(c.File, &pairs);
    EXPECT_EQ(pairs, c.Expected) << c.Name;
    EXPECT_EQ(added, c.Expected.size()) << c.Name;
  }
}

TEST(ParsePairTable, AtMostAHundredPairsOverBothFiles) {
  auto lines = [](int from, int count) {
    Bytes file;
    for (int i = from; i < from + count; ++i) file += "k" + std::to_string(i) + "=v\r\n";
    return file;
  };
  PairList pairs;
  EXPECT_EQ(ParsePairTable(lines(0, 60), &pairs), 60u);
  EXPECT_EQ(ParsePairTable(lines(60, 60), &pairs), 40u);
  ASSERT_EQ(pairs.size(), MaxReplacePairs);
  EXPECT_EQ(pairs.front().Key, "k0");
  EXPECT_EQ(pairs.back().Key, "k99");
  EXPECT_EQ(ParsePairTable("more=pairs", &pairs), 0u);
}

TEST(PairTableFileNames, ExtensionTableOrMbx) {
  struct Case {
    const char* Document;
    bool Default;
    const char* Expected;
  };
  const Case cases[] = {
      {"C:\\Docs\\letter.txt", false, "C:\\Tavo\\.txt.tbl"},
      {"C:\\Docs\\README", false, "C:\\Tavo\\mbx.tbl"},
      {"NoName", false, "C:\\Tavo\\mbx.tbl"},
      {"C:\\Docs\\letter.txt", true, "C:\\Tavo\\mbx.tbl"},
      {"C:\\Docs\\page.HTM", false, "C:\\Tavo\\.HTM.tbl"},
  };
  for (const Case& c : cases) {
    PairTableNames names = PairTableFileNames("C:\\Tavo\\tavo2.exe", c.Document, c.Default);
    EXPECT_EQ(names.ExtensionTable, c.Expected) << c.Document;
    EXPECT_EQ(names.CommonTable, "C:\\Tavo\\all.tbl") << c.Document;
  }
}

TEST(LoadPairTableFiles, ReadsInOrderAndSkipsMissingFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tavo2-tables-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const char* name, const Bytes& bytes) {
    FILE* f = std::fopen((dir / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write("mbx.tbl", "a=b\r\n");
  write("all.tbl", "b=c\r\n");
  PairList pairs{{"stale", "pair"}};
  EXPECT_EQ(LoadPairTableFiles({(dir / "missing.tbl").string(), (dir / "mbx.tbl").string(), (dir / "all.tbl").string()},
                               &pairs),
            2u);
  EXPECT_EQ(pairs, (PairList{{"a", "b"}, {"b", "c"}}));
  EXPECT_EQ(LoadPairTableFiles({(dir / "missing.tbl").string()}, &pairs), 0u);
  EXPECT_TRUE(pairs.empty());
  fs::remove_all(dir);
}

TEST(ApplyPairs, ForwardAndReversedInListOrder) {
  const PairList kTranslit = {{ANSI("ш"), "sh"}, {ANSI("и"), "i"}, {ANSI("к"), "k"}, {ANSI("а"), "a"}};
  struct Case {
    const char* Name;
    PairList Pairs;
    bool Reverse;
    Bytes Text, Expected;
  };
  const Case cases[] = {
      {"translit forward", kTranslit, false, ANSI("шишка"), "shishka"},
      {"translit back", kTranslit, true, "shishka", ANSI("шишка")},
      {"one pair back", {{ANSI("ш"), "sh"}}, true, "shishka", ANSI("ш") + "i" + ANSI("ш") + "ka"},
      {"bar forward", {{"br", "|"}}, false, "abrc", "a\r\nc"},
      {"bar back", {{"br", "|"}}, true, "a\r\nb\r\n", "abrbbr"},
      {"empty value deletes forward", {{"a", ""}}, false, "banana", "bnn"},
      {"empty value does nothing back", {{"a", ""}}, true, "banana", "banana"},
      {"chained forward", {{"a", "b"}, {"b", "c"}}, false, "a", "c"},
      {"reversed keeps the list order", {{"a", "b"}, {"b", "c"}}, true, "c", "b"},
  };
  for (const Case& c : cases) {
    Bytes text = c.Text;
    PairList pairs;
    for (const ReplacePair& p : c.Pairs) {
      Bytes file = p.Key + "=" + p.Value;
      ParsePairTable(file, &pairs);  // the bar rule applies as it does to a table file
    }
    ApplyPairs(pairs, c.Reverse, &text);
    EXPECT_EQ(text, c.Expected) << c.Name;
  }
}

// ---- Transliteration ----------------------------------------------------------------------------

TEST(Transliteration, Alphabet) {
  EXPECT_EQ(TransliterateOem(OEM("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")), "ABVGDEEZHZIYKLMNOPRSTUFHCCHSHSH'I'EIUIA");
  EXPECT_EQ(TransliterateOem(OEM("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")), "abvgdeezhziyklmnoprstufhcchshsh'y'eiuia");
}

TEST(Transliteration, OtherBytesStayAsTheyAre) {
  for (int b = 0; b < 256; ++b) {
    bool letter = (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1);
    if (letter) continue;
    Bytes one(1, static_cast<char>(b));
    EXPECT_EQ(TransliterateOem(one), one) << "byte " << b;
  }
}

TEST(Transliteration, BlockInTheDocumentsCodePage) {
  EXPECT_EQ(TransliterateBlock(ANSI("Щука и ёж"), CodePageAnsi), "SHuka i ezh");
  EXPECT_EQ(TransliterateBlock(ANSI("Ыы"), CodePageAnsi), "Iy");
  EXPECT_EQ(TransliterateBlock(ANSI("№"), CodePageAnsi), "\xFC");  // the 866 byte of №
  EXPECT_EQ(TransliterateBlock(OEM("Щука"), CodePageOem), "SHuka");
  Bytes koi8 = ANSI("Щука");
  ConvertCodePage(koi8, CodePageAnsi, CodePageKoi8);
  EXPECT_EQ(TransliterateBlock(koi8, CodePageKoi8), "SHuka");
  EXPECT_EQ(TransliterateBlock("", CodePageAnsi), "");
}

// One byte for another is rewritten where it lies: the same text and count as the pairs applied
// one after another, and a later pair that does not finish still gives the text back as it came.
TEST(ApplyPairs, OneByteForAnotherInPlace) {
  const PairList lists[] = {
      {{"a", "b"}, {"b", "c"}},               // a chain: every a ends as c
      {{"\xE0", "a"}, {"a", "\xE0"}},         // there and back
      {{"x", "y"}, {"xy", "z"}, {"y", "x"}},  // one byte between longer pairs
      {{Bytes(1, '\0'), "0"}},                // a zero byte
  };
  std::mt19937 random(19);
  for (const PairList& pairs : lists) {
    for (int round = 0; round < 200; ++round) {
      Bytes text;
      for (size_t i = random() % 64; i > 0; --i) text += "abcxyz\xE0\0"[random() % 8];  // the literal's own zero too
      Bytes expected = text;
      size_t count = 0;
      for (const ReplacePair& pair : pairs)
        for (size_t at; (at = expected.find(pair.Key)) != Bytes::npos; ++count)
          expected.replace(at, pair.Key.size(), pair.Value);
      PairsOutcome outcome = ApplyPairs(pairs, false, &text);
      EXPECT_TRUE(outcome.Finished);
      EXPECT_EQ(text, expected);
      EXPECT_EQ(outcome.Replacements, count);
    }
  }
  Bytes text = "abc";
  PairsOutcome outcome = ApplyPairs({{"a", "b"}, {"c", "cc"}}, false, &text);
  EXPECT_FALSE(outcome.Finished);
  EXPECT_EQ(outcome.StoppedPair, 1u);
  EXPECT_EQ(text, "abc");
}

}  // namespace

namespace {

void ExpectSameAsOneByOne(const PairList& pairs, bool reverse, const Bytes& text, size_t allowance, unsigned threads,
                          size_t pieceSize, const std::string& what) {
  Bytes expected = text, actual = text;
  const PairsOutcome reference = ApplyPairsOneByOne(pairs, reverse, &expected, allowance);
  const PairsOutcome outcome = ApplyPairs(pairs, reverse, &actual, allowance, threads, pieceSize);
  ASSERT_EQ(outcome.Finished, reference.Finished) << what;
  if (!reference.Finished) {
    EXPECT_EQ(outcome.StoppedPair, reference.StoppedPair) << what;
  }
  EXPECT_EQ(outcome.Replacements, reference.Replacements) << what;
  ASSERT_EQ(actual, expected) << what;
}

std::string Described(const PairList& pairs, bool reverse, const Bytes& text) {
  std::string what = (reverse ? "reversed" : "forward") + std::string(" text ") + text;
  for (const ReplacePair& pair : pairs) what += " | " + pair.Key + "=" + pair.Value;
  return what;
}

}  // namespace

// Passing over absent pairs, folding runs of one-byte patterns and cutting the text into pieces
// give the text, the outcome, the stopping pair and the count of the pairs applied one by one
// to the whole text: random tables over a few letters and line feeds, many one-byte patterns,
// replacements that hold their pattern, form it again or hold the line feed.
TEST(ApplyPairs, SameAsThePairsOneByOne) {
  std::mt19937 random(2026);
  auto word = [&](size_t minLength, size_t maxLength, const char* alphabet) {
    Bytes w(minLength + random() % (maxLength - minLength + 1), 'a');
    for (char& c : w) c = alphabet[random() % std::strlen(alphabet)];
    return w;
  };
  int unfinished = 0, rounds = 0;
  for (int round = 0; round < 1500; ++round, ++rounds) {
    PairList pairs(1 + random() % 8);
    const bool feedInValues = round % 7 == 0;
    for (ReplacePair& pair : pairs) {
      pair.Key = word(1, random() % 3 ? 1 : 3, "abcd");
      pair.Value = word(0, 4, feedInValues ? "abcdXY\n" : "abcdXYZ");
    }
    const bool reverse = round % 5 == 0;
    Bytes text;
    for (size_t lines = random() % 40; lines > 0; --lines) text += word(0, 30, "abcdex") + "\n";
    if (random() % 2) text += word(0, 10, "abc");
    const std::string what = Described(pairs, reverse, text);
    ExpectSameAsOneByOne(pairs, reverse, text, 1 << 16, 1, 1, what + " (pieces of 1)");
    ExpectSameAsOneByOne(pairs, reverse, text, 1 << 16, 3, 40, what + " (pieces of 40, 3 threads)");
    ExpectSameAsOneByOne(pairs, reverse, text, 1 << 16, 1, 0, what + " (whole)");
    Bytes copy = text;
    unfinished += !ApplyPairsOneByOne(pairs, reverse, &copy, 1 << 16).Finished;
  }
  EXPECT_GT(unfinished, 100);  // the failing tables are among them
  EXPECT_GT(rounds - unfinished, 800);
}

// Runs of one-byte patterns: chains, pairs that undo each other, deletions, images that grow past
// the limit of a folded run (every «a» doubles fourteen times over), and a pair whose
// replacement holds its pattern at the end of a run, on texts with and without that pattern.
TEST(ApplyPairs, FoldedRunsOfOneBytePatterns) {
  PairList doubling;
  for (int i = 0; i < 7; ++i) {  // 2^14 bytes for each «a» at the end
    doubling.push_back({"a", "bb"});
    doubling.push_back({"b", "aa"});
  }
  PairList mixed = {{"a", "b"}, {"bc", "x"}, {"b", "c"}, {"x", ""}, {"c", "\xE0\xE1"}, {"\xE0", "a"}};
  const struct {
    const char* Name;
    PairList Pairs;
    Bytes Text;
  } cases[] = {
      {"chain", {{"a", "b"}, {"b", "c"}, {"c", "d"}}, "abcdabcd\nxyz"},
      {"there and back", {{"a", "b"}, {"b", "a"}}, "aabb\n"},
      {"deletions", {{"a", ""}, {"b", ""}, {"\n", ""}}, "ab\nab\nc"},
      {"doubling past the image limit", doubling, "a\nb\nc"},
      {"one-byte and longer patterns mixed", mixed, "abc\nbcb\n\xE0\xE1"},
      {"a replacement holding its pattern, pattern present", {{"a", "b"}, {"b", "bb"}}, "xa"},
      {"a replacement holding its pattern, pattern absent", {{"a", "c"}, {"b", "bb"}}, "xa"},
      {"an empty text", {{"a", "b"}}, ""},
  };
  for (const auto& c : cases)
    for (bool reverse : {false, true})
      for (size_t pieceSize : {size_t(0), size_t(1), size_t(3)}) {
        SCOPED_TRACE(c.Name);
        ExpectSameAsOneByOne(c.Pairs, reverse, c.Text, RestartWorkAllowance, 2, pieceSize,
                             Described(c.Pairs, reverse, c.Text));
      }
}

// Long texts in many pieces, as the command line gives them to several threads: the 100 pairs
// of the benchmarks (pairs of letters, then one-byte patterns to three letters) on a megabyte.
TEST(ApplyPairs, ManyPiecesOfALongText) {
  PairList pairs;
  for (int i = 0; i < 50; ++i)
    pairs.push_back({Bytes{static_cast<char>(0xE0 + i % 8), static_cast<char>(0xE8 + i / 8)}, "x" + std::to_string(i)});
  for (int i = 0; i < 50; ++i) pairs.push_back({Bytes(1, static_cast<char>(0x80 + i)), "q" + std::to_string(i)});
  std::mt19937 random(5);
  Bytes text;
  while (text.size() < (1 << 20)) {
    for (int n = 1 + random() % 9; n > 0; --n) text += static_cast<char>(0x80 + random() % 128);
    text += random() % 8 ? " " : "\r\n";
  }
  for (bool reverse : {false, true})
    for (unsigned threads : {1u, 4u})
      ExpectSameAsOneByOne(pairs, reverse, text, RestartWorkAllowance, threads, PairPieceSize,
                           reverse ? "reversed" : "forward");
}

TEST(NatureOfPairs, PathsAndSeparator) {
  const struct {
    const char* Name;
    PairList Pairs;
    bool Reverse, BoundedWork, MayNotFinish;
    int Separator;
  } cases[] = {
      {"one-byte patterns", {{"a", "bc"}}, false, false, false, '\n'},
      {"a replacement holding its pattern", {{"a", "ba"}}, false, false, true, '\n'},
      {"reversed, the key holds the value", {{"ab", "b"}}, true, false, true, '\n'},
      {"forms its pattern with the text around it", {{"ab", "a"}}, false, true, true, '\n'},
      {"a line break in a value", {{"br", "|"}}, false, false, false, ' '},
      {"every byte in some pair (the value holds its key)", {}, false, false, true, -1},
  };
  for (const auto& c : cases) {
    PairList pairs = c.Pairs;
    if (c.Separator == -1) {
      Bytes all;
      for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
      pairs.push_back({"x", all});
    } else {
      for (ReplacePair& pair : pairs) {
        Bytes file = pair.Key + "=" + pair.Value;  // the bar as a table file has it
        PairList parsed;
        ParsePairTable(file, &parsed);
        pair = parsed.at(0);
      }
    }
    const PairsNature nature = NatureOfPairs(pairs, c.Reverse);
    EXPECT_EQ(nature.BoundedWork, c.BoundedWork) << c.Name;
    EXPECT_EQ(nature.MayNotFinish, c.MayNotFinish) << c.Name;
    EXPECT_EQ(nature.Separator, c.Separator) << c.Name;
  }
}
