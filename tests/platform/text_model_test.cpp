// TextModel beyond the contract suite: its blocks against a plain string, breaks at block edges,
// the limit, streams in odd pieces, the finder across blocks and its case rules, and the
// written-down word-break rule.
#include "platform/portable/text_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/word_break.h"

namespace {

// An end of -1 stands for the end of the text, so this reads everything.
std::string All(TextModel& model) { return model.GetTextRange({0, -1}); }

// Lines of a text read independently of the model: greedy from the start, 13,13,10 and 13,10
// are one break each, a lone 13 or 10 is a break.
struct ReferenceLines {
  // Starts with 0 because even an empty text has one line. ReadLines keeps this list and TextEnds
  // equally long, so one line number indexes both.
  std::vector<int32_t> Starts{0};  // where each line starts
  std::vector<int32_t> TextEnds;   // where each line's text ends (its break starts)
  int32_t LineOf(int32_t position) const {
    return int32_t(std::upper_bound(Starts.begin(), Starts.end(), position) - Starts.begin()) - 1;
  }
};

ReferenceLines ReadLines(const std::string& s) {
  ReferenceLines lines;
  for (size_t i = 0; i < s.size();) {
    size_t length = 0;
    // The longest break is tried first; otherwise 13,13,10 would be counted as a lone 13 and a
    // pair. In 13,13,13,10 the first 13 fails both longer tests and stands alone, and the other
    // three bytes form one break. Near the end compare sees a shorter piece, which simply does not
    // match.
    if (s.compare(i, 3, "\r\r\n") == 0) length = 3;
    else if (s.compare(i, 2, "\r\n") == 0) length = 2;
    else if (s[i] == '\r' || s[i] == '\n') length = 1;
    if (length == 0) {
      ++i;
      continue;
    }
    lines.TextEnds.push_back(int32_t(i));
    i += length;
    lines.Starts.push_back(int32_t(i));
  }
  // The last line has no break, so its text ends with the text itself. For "a\r\r\nb" the starts
  // are 0 and 4 and the text ends are 1 and 5. A text that ends in a break gets an empty last
  // line.
  lines.TextEnds.push_back(int32_t(s.size()));
  return lines;
}

// Every line query of the model against the reference, at every position and line.
void ExpectLinesMatch(TextModel& model, const std::string& text) {
  ReferenceLines ref = ReadLines(text);
  ASSERT_EQ(model.GetLineCount(), int32_t(ref.Starts.size()));
  for (int32_t line = 0; line < int32_t(ref.Starts.size()); ++line) {
    ASSERT_EQ(model.LineIndex(line), ref.Starts[size_t(line)]) << "line " << line;
  }
  // One past the last line is not clamped to the last line but answered with -1.
  EXPECT_EQ(model.LineIndex(int32_t(ref.Starts.size())), -1);
  // The loop includes the position after the last byte, where a caret can stand. LineLength takes
  // a position, not a line number, and must leave out the break even when the position lies inside
  // it.
  for (int32_t p = 0; p <= int32_t(text.size()); ++p) {
    int32_t line = ref.LineOf(p);
    ASSERT_EQ(model.ExLineFromChar(p), line) << "position " << p;
    ASSERT_EQ(model.LineLength(p), ref.TextEnds[size_t(line)] - ref.Starts[size_t(line)]) << "position " << p;
  }
}

// Where a selection end at p lands: a position strictly inside a break moves to its start.
int32_t OutOfBreak(const std::string& text, int32_t p) {
  ReferenceLines lines = ReadLines(text);
  int32_t line = lines.LineOf(p);
  int32_t breakStart = lines.TextEnds[size_t(line)];
  return p > breakStart ? breakStart : p;
}

std::string RandomText(std::mt19937& rng, size_t length) {
  // Six of the fifteen bytes are break bytes, so pairs, triples and lone ones form often, both
  // within a piece and where pieces meet. The sizeof below is reduced by one to leave out the
  // closing zero.
  static const char alphabet[] = "ab \r\n\r\n\r\r\txyz\xC0\xFF";
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
  return s;
}

// ---- The blocks against a plain string ----------------------------------------------------------

class TextModelBlocks : public testing::TestWithParam<int32_t> {};

TEST_P(TextModelBlocks, LongRandomEditingMatchesAPlainString) {
  TextModel model(GetParam());
  // Raised far beyond what the steps can reach, because the plain string has no limit and would
  // differ as soon as the model cut an insertion.
  model.ExLimitText(1u << 30);
  std::string ref;
  std::string beforeUndoable;  // the text before the last undoable change
  bool canUndo = false;
  std::mt19937 rng(1234 + unsigned(GetParam()));
  size_t bigBlocks = 0;

  size_t lo = 0, hi = 0;
  // Gives the model the raw positions and works out separately where they should land. It also
  // sets lo and hi, which the reference edits below use, so every selection change in the loop has
  // to go through here.
  auto select = [&](int32_t a, int32_t b) {
    model.SetSel(a, b);
    a = OutOfBreak(ref, a);
    b = OutOfBreak(ref, b);
    lo = size_t(std::min(a, b));
    hi = size_t(std::max(a, b));
    return model.ExGetSel() == CharRange{int32_t(lo), int32_t(hi)};
  };
  // Looks at the reference text after the edit, so ref must be updated first. The caret may need
  // moving: a 13 typed just before a 10 joins it, and the place between them is now inside a
  // break, so the caret goes back to the break's start.
  auto caretIs = [&](size_t at) {
    int32_t p = OutOfBreak(ref, int32_t(at));
    return model.ExGetSel() == CharRange{p, p};
  };

  for (int step = 0; step < 3000; ++step) {
    int32_t a = int32_t(rng() % (ref.size() + 1)), b = int32_t(rng() % (ref.size() + 1));
    ASSERT_TRUE(select(a, b)) << "step " << step;
    std::string before = ref;
    int op = int(rng() % 12);
    if (op <= 5) {  // typing and replacing, now and then a large piece
      size_t length = rng() % 5 == 0 ? rng() % 300 : rng() % 4;
      std::string text = RandomText(rng, length);
      bool undoable = rng() % 2;
      model.ReplaceSel(undoable, text);
      ref.replace(lo, hi - lo, text);
      // A replace that is not undoable drops the earlier step even if it changes no byte. An
      // undoable one that changes nothing leaves the earlier step in force, which is why the
      // second branch tests for a real change.
      if (!undoable) {
        canUndo = false;
      } else if (lo != hi || !text.empty()) {
        canUndo = true;
        beforeUndoable = before;
      }
      ASSERT_TRUE(caretIs(lo + text.size())) << "step " << step;
    } else if (op == 6) {
      model.Clear();
      ref.erase(lo, hi - lo);
      // Clearing an empty selection changes nothing and must leave the earlier undo step as it
      // was.
      if (lo != hi) {
        canUndo = true;
        beforeUndoable = before;
      }
      ASSERT_TRUE(caretIs(lo)) << "step " << step;
    } else if (op == 7) {
      // There is one step and no way to redo it: after Undo the flag is false, and a second Undo
      // in a row must leave the text alone.
      ASSERT_EQ(model.CanUndo(), canUndo);
      model.Undo();
      if (canUndo) ref = beforeUndoable;
      canUndo = false;
    } else if (op == 8) {  // deleting a long stretch
      // Widens the selection to the left. The call sets lo and hi again, so the erase below uses
      // the new, moved ends and not the ones chosen at the top of the step.
      ASSERT_TRUE(select(int32_t(lo / 2), int32_t(hi)));
      model.ReplaceSel(false, "");
      ref.erase(lo, hi - lo);
      canUndo = false;
    } else if (op == 9 && rng() % 20 == 0) {
      // Reached in about one step of 240, since op must be 9 and a second draw must hit one in
      // twenty. The other draws of 9 fall through to the last branch, so the text has time to grow
      // between whole replacements.
      std::string text = RandomText(rng, rng() % 500);
      model.SetText(text);
      ref = text;
      canUndo = false;
    } else {  // break bytes exactly at a seam: next to existing break bytes
      std::string text = rng() % 2 ? "\n" : "\r";
      ASSERT_TRUE(select(a, a));
      model.ReplaceSel(true, text);
      ref.insert(lo, text);
      canUndo = true;
      beforeUndoable = before;
    }
    // An empty string means that the model found nothing wrong with its blocks. Asking after every
    // step lets a failure name the edit that caused it, not a later one that tripped over it.
    ASSERT_EQ(model.CheckConsistency(), "") << "step " << step;
    ASSERT_EQ(model.GetTextLength(), int32_t(ref.size())) << "step " << step;
    ASSERT_EQ(All(model), ref) << "step " << step;
    // The line check visits every position of the text, so it runs on every tenth step to keep
    // 3000 steps quick.
    if (step % 10 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectLinesMatch(model, ref)) << "step " << step;
    }
    bigBlocks = std::max(bigBlocks, model.BlockCount());
  }
  // The default block is left out because the text may fit into a few blocks of that size, and the
  // count would prove nothing.
  if (GetParam() < 100) {
    EXPECT_GT(bigBlocks, 3u);  // the edits did go through many blocks
  }
}

// Small sizes put block edges next to almost every edit, and 13 keeps them from falling on powers
// of two. The default size checks the same edits with blocks as they are in normal use.
INSTANTIATE_TEST_SUITE_P(BlockSizes, TextModelBlocks, testing::Values(8, 13, 64, TextModel::DefaultBlockBytes));

TEST(TextModelBlocks, GrowingSplitsAndShrinkingMerges) {
  TextModel model(16);
  model.ExLimitText(1u << 20);
  std::string ref;
  for (int i = 0; i < 400; ++i) {  // typing at one place splits the block again and again
    model.SetSel(int32_t(ref.size() / 2), int32_t(ref.size() / 2));
    // After four steps the text is b, 10, 13, a: the 10s gather left of the middle and the 13s
    // right of it. No 13,10 ever forms, so no selection here is moved out of a break and the
    // reference can use the plain offsets in both loops. Another order of these bytes could break
    // that.
    char c = "ab\r\n"[i % 4];
    model.ReplaceSel(false, std::string(1, c));
    ref.insert(ref.size() / 2, 1, c);
    ASSERT_EQ(model.CheckConsistency(), "");
  }
  EXPECT_EQ(All(model), ref);
  size_t grown = model.BlockCount();
  // A block holds at most 16 bytes, so 400 bytes need at least 25 blocks.
  EXPECT_GE(grown, ref.size() / 16);
  for (int i = 0; i < 390; ++i) {  // deleting one byte at a time merges them again
    model.SetSel(1, 2);
    model.Clear();
    ref.erase(1, 1);
    ASSERT_EQ(model.CheckConsistency(), "");
  }
  EXPECT_EQ(All(model), ref);
  EXPECT_LE(model.BlockCount(), 2u);  // 10 bytes: no block under a quarter of the largest is kept beside another
  ExpectLinesMatch(model, ref);
}

TEST(TextModelBlocks, AllByteValuesSurviveManySmallBlocks) {
  TextModel model(8);
  std::string all;
  for (int b = 1; b <= 255; ++b) all += char(b);
  all += all;
  model.SetText(all);
  // The text is 510 bytes long, which takes at least 64 blocks of 8, well over the number asked
  // for.
  EXPECT_GT(model.BlockCount(), 30u);
  EXPECT_EQ(All(model), all);
  EXPECT_EQ(model.CheckConsistency(), "");
  // Steps of 7 with reads of 9 bytes start at changing offsets within the blocks and regularly
  // cross an edge. The last read asks for 504 to 513 and must be cut at 510, as substr does.
  for (int32_t p = 0; p < int32_t(all.size()); p += 7) EXPECT_EQ(model.GetTextRange({p, p + 9}), all.substr(size_t(p), 9));
}

// ---- Breaks at block edges ----------------------------------------------------------------------

TEST(TextModelBreaks, BreakAtEveryOffsetOfSmallBlocks) {
  for (const char* brk : {"\r\n", "\r\r\n", "\r", "\n"}) {
    std::string b = brk;
    // Moving the break through 31 offsets puts it before, across and after the edges of several
    // blocks of 8 bytes. The line count and starts must not depend on where the cut falls.
    for (size_t at = 0; at <= 30; ++at) {
      std::string text = std::string(at, 'x') + b + std::string(30, 'y');
      TextModel model(8);
      model.SetText(text);
      ASSERT_EQ(model.CheckConsistency(), "") << at;
      ASSERT_EQ(model.GetLineCount(), 2) << at;
      EXPECT_EQ(model.LineIndex(1), int32_t(at + b.size())) << at;
      EXPECT_EQ(model.LineLength(0), int32_t(at)) << at;
      EXPECT_EQ(model.ExLineFromChar(int32_t(at + b.size() - 1)), 0) << at;  // the break's last byte
      EXPECT_EQ(model.ExLineFromChar(int32_t(at + b.size())), 1) << at;
    }
  }
}

// Inserting or deleting next to a 13 at a block's end must join or split the break across it.
TEST(TextModelBreaks, EditsJoinAndSplitBreaksAcrossBlockEdges) {
  struct Case {
    const char* Name;
    std::string Before;
    // The selection as asked for, before it is moved out of a break. In the row with 21 to 22
    // inside 13,10 the start goes back to 20, so both bytes are deleted and one line is left.
    int32_t Start, End;
    std::string Insert;
    int32_t Lines;
  };
  const std::string x(20, 'x');
  const Case cases[] = {
      {"10 after a lone 13 joins it", x + "\r" + x, 21, 21, "\n", 2},
      {"13 before a lone 10 joins it", x + "\n" + x, 20, 20, "\r", 2},
      {"13 before 13,10 makes one break", x + "\r\n" + x, 20, 20, "\r", 2},
      {"deleting between 13 and 10 joins them", x + "\rz\n" + x, 21, 22, "", 2},
      {"deleting between 13 and 13,10", x + "\rz\r\n" + x, 21, 22, "", 2},
      {"a selection inside 13,10 takes the whole break", x + "\r\n" + x, 21, 22, "", 1},
      {"13 after 13,10 is a break of its own", x + "\r\n" + x, 22, 22, "\r", 3},
      {"10 then 13 stay two breaks", x + "\n" + x, 21, 21, "\r", 3},
  };
  for (const Case& c : cases) {
    for (int32_t block : {8, 9, 10, 11, 12}) {  // move the block edges around the seam
      TextModel model(block);
      model.SetText(c.Before);
      model.SetSel(c.Start, c.End);
      // Worked out from the text before the edit, since that is the text the model's selection was
      // made on. Both ends are moved, so the expected string is changed at the same bytes as the
      // model.
      int32_t start = OutOfBreak(c.Before, c.Start), end = OutOfBreak(c.Before, c.End);
      model.ReplaceSel(false, c.Insert);
      std::string expected = c.Before;
      expected.replace(size_t(start), size_t(end - start), c.Insert);
      ASSERT_EQ(All(model), expected) << c.Name;
      ASSERT_EQ(model.CheckConsistency(), "") << c.Name << " block " << block;
      EXPECT_EQ(model.GetLineCount(), c.Lines) << c.Name << " block " << block;
      ExpectLinesMatch(model, expected);
    }
  }
}

TEST(TextModelBreaks, LongRunsOfBreakBytes) {
  // 13s that never end a break, a long run of pairs: the block cuts must still find room.
  for (std::string text : {std::string(200, '\r') + "\n", std::string(300, '\r'), std::string(150, '\n')}) {
    std::string pairs;
    for (int i = 0; i < 100; ++i) pairs += "\r\n";
    // A leading 13 turns the first pair into 13,13,10 and shifts all the others by one byte, so
    // the block cuts meet the pairs at the other offset as well.
    for (const std::string& t : {text, pairs, "\r" + pairs, text + pairs}) {
      TextModel model(8);
      model.SetText(t);
      ASSERT_EQ(model.CheckConsistency(), "");
      ExpectLinesMatch(model, t);
    }
  }
}

// ---- The limit ----------------------------------------------------------------------------------

TEST(TextModelLimit, ReplaceCutsWhatWouldNotFit) {
  TextModel model;
  EXPECT_EQ(model.TextLimit(), 32767u);  // the platform's control starts with this
  model.ReplaceSel(false, std::string(40000, 'a'));
  EXPECT_EQ(model.GetTextLength(), 32767);

  model.ExLimitText(10);
  model.SetText("abcdef");
  model.SetSel(6, 6);
  // Six bytes are in and ten are allowed, so the first four are taken and "56" is dropped.
  model.ReplaceSel(false, "123456");
  EXPECT_EQ(All(model), "abcdef1234");
  model.SetSel(1, 3);  // replacing two bytes leaves room for two
  model.ReplaceSel(false, "XYZ");
  EXPECT_EQ(All(model), "aXYdef1234");
  EXPECT_EQ(model.ExGetSel(), (CharRange{3, 3}));
  model.ReplaceSel(false, "Q");  // full: nothing goes in
  EXPECT_EQ(All(model), "aXYdef1234");
}

TEST(TextModelLimit, ZeroMeansTheDefaultMaximum) {
  TextModel model;
  // Zero does not forbid all text; it selects the fixed maximum of 65536.
  model.ExLimitText(0);
  EXPECT_EQ(model.TextLimit(), 65536u);
}

TEST(TextModelLimit, WholeTextsAreNotLimitedButPastingIs) {
  TextModel model;
  model.ExLimitText(5);
  model.SetText("0123456789");
  EXPECT_EQ(model.GetTextLength(), 10);  // SetText is not limited: a load checks the size itself

  std::string data = "abcdefgh";
  struct Source {
    std::string Data;
    size_t At = 0;
  } source{data};
  // Without captures the lambda converts to the plain callback pointer the stream needs, so its
  // state travels through the cookie. It hands over what is left, up to the count asked for; once
  // nothing is left it reports 0 bytes, which ends the stream.
  auto pull = [](uintptr_t cookie, char* buffer, int32_t count, int32_t* done) -> uint32_t {
    auto* s = reinterpret_cast<Source*>(cookie);
    size_t n = std::min(size_t(count), s->Data.size() - s->At);
    std::copy_n(s->Data.data() + s->At, n, buffer);
    s->At += n;
    *done = int32_t(n);
    return 0;
  };
  EditStream stream{reinterpret_cast<uintptr_t>(&source), 0, pull};
  // All eight bytes come in although the limit is 5: a stream that replaces the whole text is
  // treated like SetText.
  EXPECT_EQ(model.StreamIn(SF_TEXT, stream), 8);
  EXPECT_EQ(All(model), "abcdefgh");

  model.SetSel(2, 6);  // "cdef" goes: 4 left, room for one more
  // The source was read to its end above and must be rewound before it is used again. The result
  // of 1 below counts the bytes that went into the text, not the five that were offered.
  source.At = 0;
  source.Data = "12345";
  EXPECT_EQ(model.StreamIn(SF_TEXT | SFF_SELECTION, stream), 1);
  EXPECT_EQ(All(model), "ab1gh");
}

// ---- Streams ------------------------------------------------------------------------------------

struct Sink {
  std::string Data;
  std::vector<int32_t> Offers;
  int32_t TakeAtMost = 1 << 30;
  uint32_t StopAfter = 0;  // answer this after that many calls, when set
  int Calls = 0;
};

uint32_t Push(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* sink = reinterpret_cast<Sink*>(cookie);
  ++sink->Calls;
  // The offer is noted before the stop is tested, so a refused call still counts in Calls and
  // Offers but adds nothing to Data.
  sink->Offers.push_back(count);
  if (sink->StopAfter && uint32_t(sink->Calls) > sink->StopAfter) return 77;
  int32_t take = std::min(count, sink->TakeAtMost);
  sink->Data.append(buffer, size_t(take));
  *done = take;
  return 0;
}

TEST(TextModelStreams, OutInChunksOfTheModelsOwnSizeAcrossBlocks) {
  TextModel model(64);
  std::mt19937 rng(5);
  std::string text = RandomText(rng, 10000);
  model.SetText(text);
  Sink sink;
  EditStream stream{reinterpret_cast<uintptr_t>(&sink), 0, Push};
  EXPECT_EQ(model.StreamOut(SF_TEXT, stream), 10000);
  EXPECT_EQ(sink.Data, text);
  // 4096 + 4096 + 1808 = 10000: the chunks are filled across the 64-byte blocks and do not follow
  // their edges.
  EXPECT_EQ(sink.Offers, (std::vector<int32_t>{4096, 4096, 1808}));

  // The expected 4900 bytes assume that neither end is moved, that is, that 100 and 5000 lie
  // outside any break in the text seed 5 gives. A change to the seed or to RandomText's alphabet
  // may call for other positions.
  model.SetSel(100, 5000);
  Sink part;
  EditStream partStream{reinterpret_cast<uintptr_t>(&part), 0, Push};
  EXPECT_EQ(model.StreamOut(SF_TEXT | SFF_SELECTION, partStream), 4900);
  EXPECT_EQ(part.Data, text.substr(100, 4900));
}

TEST(TextModelStreams, OutOffersTheRestWhenTheCallbackTakesPart) {
  TextModel model;
  std::string text(5000, 'q');
  text[4999] = 'E';
  model.SetText(text);
  Sink sink;
  sink.TakeAtMost = 1000;
  EditStream stream{reinterpret_cast<uintptr_t>(&sink), 0, Push};
  EXPECT_EQ(model.StreamOut(SF_TEXT, stream), 5000);
  EXPECT_EQ(sink.Data, text);
  EXPECT_EQ(sink.Offers.front(), 4096);
  // After taking 1000 of 4096 the callback is offered the 3096 bytes left of that chunk, not a
  // fresh full one. The differing last byte of the text would show a tail that was lost or
  // repeated.
  EXPECT_EQ(sink.Offers[1], 3096);
}

TEST(TextModelStreams, OutStopsAtTheCallbacksErrorAndKeepsIt) {
  TextModel model;
  model.SetText(std::string(10000, 'z'));
  Sink sink;
  sink.StopAfter = 1;
  EditStream stream{reinterpret_cast<uintptr_t>(&sink), 0, Push};
  // The first call takes 4096 bytes and the second answers 77. The result counts what was
  // accepted, the error stays in the stream for the caller, and no third call is made.
  EXPECT_EQ(model.StreamOut(SF_TEXT, stream), 4096);
  EXPECT_EQ(stream.Error, 77u);
  EXPECT_EQ(sink.Calls, 2);
}

struct Feed {
  std::vector<std::string> Pieces;  // what each call gives
  uint32_t StopWith = 0;            // answered once the pieces are used up, when set
  size_t Next = 0;
  std::vector<int32_t> Requests{};
};

uint32_t Pull(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* feed = reinterpret_cast<Feed*>(cookie);
  feed->Requests.push_back(count);
  if (feed->Next == feed->Pieces.size()) {
    *done = 0;
    return feed->StopWith;
  }
  const std::string& piece = feed->Pieces[feed->Next++];
  // Copies the piece whole, without looking at count, so a test's piece must not be longer than
  // the request. The longest used is 3000 bytes against requests of 4096.
  std::copy(piece.begin(), piece.end(), buffer);
  *done = int32_t(piece.size());
  return 0;
}

TEST(TextModelStreams, InTakesPiecesOfAnySizeAndJoinsBreaksBetweenThem) {
  TextModel model(8);
  // The cuts fall inside both breaks: 13 | 10, then 13 | 13 | 10. Joined they are one pair and one
  // triple, hence three lines; a model that closed a line at the end of each piece would count
  // more.
  Feed feed{{"ab\r", "\ncd\r", "\r", "\nef", std::string(3000, 'g')}, 0};
  EditStream stream{reinterpret_cast<uintptr_t>(&feed), 0, Pull};
  std::string expected = "ab\r\ncd\r\r\nef" + std::string(3000, 'g');
  EXPECT_EQ(model.StreamIn(SF_TEXT, stream), int32_t(expected.size()));
  EXPECT_EQ(All(model), expected);
  EXPECT_EQ(model.GetLineCount(), 3);
  for (int32_t request : feed.Requests) EXPECT_EQ(request, 4096);
  EXPECT_EQ(model.CheckConsistency(), "");
}

TEST(TextModelStreams, InKeepsWhatCameBeforeAnErrorAndDropsZeroBytes) {
  TextModel model;
  model.SetText("old");
  Feed feed{{std::string("a\0b", 3), "cd"}, 9};
  EditStream stream{reinterpret_cast<uintptr_t>(&feed), 0, Pull};
  // Five bytes arrive and one of them is zero, so 4 is the number kept, not the number read. The
  // old text is gone although the stream ended in an error.
  EXPECT_EQ(model.StreamIn(SF_TEXT, stream), 4);
  EXPECT_EQ(stream.Error, 9u);
  EXPECT_EQ(All(model), "abcd");
}

TEST(TextModelStreams, RichTextIsNotReadYet) {
  TextModel model;
  model.SetText("keep");
  Feed feed{{"{\\rtf1 new}"}, 0};
  EditStream stream{reinterpret_cast<uintptr_t>(&feed), 0, Pull};
  EXPECT_EQ(model.StreamIn(SF_RTF, stream), 0);
  // The format is refused before the callback is asked for anything, so the source is not used up
  // and the text stays.
  EXPECT_TRUE(feed.Requests.empty());
  EXPECT_EQ(All(model), "keep");
  Sink sink;
  EditStream out{reinterpret_cast<uintptr_t>(&sink), 0, Push};
  EXPECT_EQ(model.StreamOut(SF_RTF, out), 0);
  EXPECT_EQ(sink.Calls, 0);
}

TEST(TextModelStreams, SelectionStreamInIsOneUndoStep) {
  TextModel model;
  model.SetText("hello world");
  model.SetSel(6, 11);
  Feed feed{{"there"}, 0};
  EditStream stream{reinterpret_cast<uintptr_t>(&feed), 0, Pull};
  model.StreamIn(SF_TEXT | SFF_SELECTION, stream);
  EXPECT_EQ(All(model), "hello there");
  // The caret ends behind what was inserted: 6 + 5 = 11. One Undo must bring back the replaced
  // word as well as remove the new one.
  EXPECT_EQ(model.ExGetSel(), (CharRange{11, 11}));
  ASSERT_TRUE(model.CanUndo());
  model.Undo();
  EXPECT_EQ(All(model), "hello world");
}

// ---- Undo, modified flag, formats ---------------------------------------------------------------

TEST(TextModelUndo, OneStepThatRestoresBytesAndSelection) {
  TextModel model;
  model.SetText("abc\r\ndef");
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.GetModify());
  // Takes "c", the whole break and "d", so undoing has to restore a line break as well as letters.
  model.SetSel(2, 6);
  model.ReplaceSel(true, "XY");
  EXPECT_EQ(All(model), "abXYef");
  EXPECT_TRUE(model.GetModify());
  // Cleared so that the check after Undo shows that undoing sets the flag itself, even though the
  // text is back to what was loaded.
  model.SetModify(false);
  ASSERT_TRUE(model.CanUndo());
  model.Undo();
  EXPECT_EQ(All(model), "abc\r\ndef");
  EXPECT_EQ(model.ExGetSel(), (CharRange{2, 6}));
  EXPECT_TRUE(model.GetModify());
  EXPECT_FALSE(model.CanUndo());
  model.Undo();  // nothing left: nothing happens
  EXPECT_EQ(All(model), "abc\r\ndef");
}

TEST(TextModelUndo, WhatMakesAndWhatEmptiesTheStep) {
  struct Case {
    const char* Name;
    void (*Act)(TextModel&);
    bool CanUndo;
  };
  const Case cases[] = {
      {"undoable replace", [](TextModel& m) { m.ReplaceSel(true, "x"); }, true},
      {"plain replace", [](TextModel& m) { m.ReplaceSel(false, "x"); }, false},
      {"clear", [](TextModel& m) { m.Clear(); }, true},
      {"set text", [](TextModel& m) { m.SetText("new"); }, false},
      {"format", [](TextModel& m) { m.SetCharFormat(SCF_ALL, CharFormat{}); }, true},
      {"empty buffer", [](TextModel& m) { m.EmptyUndoBuffer(); }, false},
  };
  for (const Case& c : cases) {
    TextModel model;
    model.SetText("some text");
    model.SetSel(0, 4);
    // Gives every row a step to start from. Without it the rows that expect false would also pass
    // on a model that never empties its step.
    model.ReplaceSel(true, "SOME");  // an earlier step
    model.SetSel(5, 9);
    c.Act(model);
    EXPECT_EQ(model.CanUndo(), c.CanUndo) << c.Name;
  }
}

TEST(TextModelUndo, ClearIsUndoneWithTheBreakItTook) {
  TextModel model;
  model.SetText("ab\r\ncd");
  model.SetSel(1, 5);
  model.Clear();
  EXPECT_EQ(All(model), "ad");
  EXPECT_EQ(model.ExGetSel(), (CharRange{1, 1}));
  EXPECT_EQ(model.GetLineCount(), 1);
  model.Undo();
  EXPECT_EQ(All(model), "ab\r\ncd");
  EXPECT_EQ(model.GetLineCount(), 2);
}

TEST(TextModelFormats, ModifiedByTextAndFormatsButNotTheDefault) {
  TextModel model;
  model.SetText("text");
  EXPECT_FALSE(model.GetModify());
  model.SetCharFormat(SCF_DEFAULT, CharFormat{});
  EXPECT_FALSE(model.GetModify());
  model.SetCharFormat(SCF_SELECTION, CharFormat{});
  EXPECT_TRUE(model.GetModify());

  model.SetModify(false);
  model.SetSel(2, 2);
  model.ReplaceSel(false, "");  // nothing changes
  EXPECT_FALSE(model.GetModify());
  // The same empty replacement as above, now with all the text selected: it deletes four bytes,
  // and that does set the flag.
  model.SetSel(0, -1);
  model.ReplaceSel(false, "");
  EXPECT_TRUE(model.GetModify());
}

TEST(TextModelFormats, FieldsAreTakenByTheirMaskAndKeptForTheWholeText) {
  TextModel model;
  model.SetText("text");
  CharFormat face{};
  face.Mask = CFM_FACE | CFM_CHARSET;
  std::strcpy(face.FaceName, "Terminal");
  face.CharSet = 255;
  // The mask names face and charset, so this height must be ignored. The last checks would expose
  // it: undoing the bold step brings back a height of 200, not 999.
  face.Height = 999;  // not in the mask
  model.SetCharFormat(SCF_ALL, face);
  CharFormat bold{};
  bold.Mask = CFM_BOLD | CFM_SIZE;
  bold.Effects = CFE_BOLD;
  bold.Height = 240;
  model.SetSel(0, -1);
  model.SetCharFormat(SCF_SELECTION, bold);
  CharFormat now = model.GetCharFormat(SCF_SELECTION);
  EXPECT_STREQ(now.FaceName, "Terminal");
  EXPECT_EQ(now.CharSet, 255);
  EXPECT_EQ(now.Height, 240);
  EXPECT_EQ(now.Effects & CFE_BOLD, CFE_BOLD);
  ASSERT_EQ(model.FormatCalls().size(), 2u);
  // The selection was made with an end of -1 and is recorded as 4, the actual end of the text.
  EXPECT_EQ(model.FormatCalls()[1].Selection, (CharRange{0, 4}));
  model.Undo();  // the last format step
  EXPECT_EQ(model.GetCharFormat(SCF_SELECTION).Height, 200);
  EXPECT_STREQ(model.GetCharFormat(SCF_SELECTION).FaceName, "Terminal");
}

// ---- View ---------------------------------------------------------------------------------------

TEST(TextModelView, CaretIsBroughtIntoViewByTheLeastScroll) {
  TextModel model;
  model.SetVisibleLineCount(10);
  std::string text;
  for (int i = 0; i < 31; ++i) text += "line\r\n";
  text += "end";  // 32 lines
  model.SetText(text);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
  model.SetSel(model.LineIndex(10), model.LineIndex(10));
  EXPECT_EQ(model.GetFirstVisibleLine(), 1);
  model.SetSel(model.LineIndex(5), model.LineIndex(5));  // still in view: no scroll
  EXPECT_EQ(model.GetFirstVisibleLine(), 1);
  model.SetSel(0, model.LineIndex(25));  // the caret is the end of the range
  EXPECT_EQ(model.GetFirstVisibleLine(), 16);
  model.SetSel(3, 3);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);

  model.LineScroll(1000);
  EXPECT_EQ(model.GetFirstVisibleLine(), 22);  // lines - visible
  model.LineScroll(-5);
  EXPECT_EQ(model.GetFirstVisibleLine(), 17);
  model.LineScroll(-1000);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);

  model.SetSel(model.GetTextLength(), -1);  // the end of the text
  model.ReplaceSel(false, "\r\nmore\r\nlines");
  // Two breaks were added, which makes 34 lines with the caret on the last, and 34 - 10 = 24.
  EXPECT_EQ(model.GetFirstVisibleLine(), 24);
  model.SetVisibleLineCount(40);  // a taller window shows everything from the top
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

// ---- Code page ----------------------------------------------------------------------------------

TEST(TextModelCodePage, DisplayedTextFollowsTheModeAndNoByteChanges) {
  TextModel model(8);
  const std::string oem = "\x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xBB";  // Привет ╔═╗ in 866
  model.SetText(oem);
  model.SetSel(2, 4);
  model.SetCodePage(CodePageOem);
  EXPECT_EQ(model.DisplayedText(), u"Привет ╔═╗");
  model.SetCodePage(CodePageKoi8);
  EXPECT_EQ(model.GetCodePage(), CodePageKoi8);
  model.SetCodePage(CodePageIso);  // not a document mode: ignored
  EXPECT_EQ(model.GetCodePage(), CodePageKoi8);
  // The mode changes how bytes are read for display, so text, selection and modified flag must
  // come through all the switches above untouched.
  EXPECT_EQ(All(model), oem);
  EXPECT_EQ(model.ExGetSel(), (CharRange{2, 4}));
  EXPECT_FALSE(model.GetModify());
}

// ---- Finder -------------------------------------------------------------------------------------

// The case pairs of Windows-1251 written out from the code page's chart, independently of the
// Unicode tables the model folds through.
uint8_t Fold1251(uint8_t b) {
  // The regular ranges lie 0x20 apart, so 0xC0 becomes 0xE0. The irregular pairs follow in the
  // table, and a byte found in neither, lower-case letters included, is returned as it is.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return uint8_t(b + 0x20);
  static const uint8_t pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                     {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                     {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (const auto& p : pairs) {
    if (b == p[0]) return p[1];
  }
  return b;
}

// Letters and digits of Windows-1251, from its chart: the Cyrillic letters above 0x7F and µ.
bool IsWord1251(uint8_t b) {
  static const uint8_t letters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C,
                                    0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2,
                                    0xB3, 0xB4, 0xB5, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
  // Every byte from 0xC0 up counts as a letter, so the list holds just the scattered ones below
  // it. The hyphen and the underscore are not word bytes.
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 ||
         std::find(std::begin(letters), std::end(letters), b) != std::end(letters);
}

int32_t ReferenceFind(const std::string& text, const std::string& pattern, int32_t lo, int32_t hi, bool matchCase,
                      bool whole) {
  if (hi == -1) hi = int32_t(text.size());
  // The whole match has to end within the range, not merely begin there. A range whose end lies
  // before its start makes no pass and gives -1.
  for (int32_t at = std::max(lo, 0); at + int32_t(pattern.size()) <= hi; ++at) {
    bool same = true;
    for (size_t i = 0; i < pattern.size() && same; ++i) {
      uint8_t a = uint8_t(text[size_t(at) + i]), b = uint8_t(pattern[i]);
      same = matchCase ? a == b : Fold1251(a) == Fold1251(b);
    }
    if (!same) continue;
    // The neighbours are taken from the whole text, even outside the range, and the ends of the
    // text count as no neighbour. A match that fails this test does not end the search; it goes on
    // at the next byte.
    size_t after = size_t(at) + pattern.size();
    if (whole && ((at > 0 && IsWord1251(uint8_t(text[size_t(at) - 1]))) ||
                  (after < text.size() && IsWord1251(uint8_t(text[after])))))
      continue;
    return at;
  }
  return -1;
}

TEST(TextModelFind, RandomSearchesAcrossBlocksMatchAPlainSearch) {
  std::mt19937 rng(99);
  // Few different bytes, several of them case partners, so patterns of one to three bytes are
  // often found and both settings of each flag make a difference.
  const std::string alphabet = "aA \xC0\xE0\xA8\xB8\xB5\x80\x90-1\r\n";  // А а Ё ё µ Ђ ђ
  for (int32_t block : {8, 16, TextModel::DefaultBlockBytes}) {
    TextModel model(block);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += alphabet[rng() % alphabet.size()];
    model.SetText(text);
    for (int trial = 0; trial < 3000; ++trial) {
      std::string pattern;
      size_t length = 1 + rng() % 3;
      for (size_t i = 0; i < length; ++i) pattern += alphabet[rng() % alphabet.size()];
      // The end is drawn without regard to the start, so many ranges are backwards and must find
      // nothing; one in four runs to the end of the text.
      int32_t lo = int32_t(rng() % text.size()), hi = rng() % 4 == 0 ? -1 : int32_t(rng() % (text.size() + 1));
      bool matchCase = rng() % 2, whole = rng() % 2;
      uint32_t flags = (matchCase ? FR_MATCHCASE : 0) | (whole ? FR_WHOLEWORD : 0);
      ASSERT_EQ(model.FindText(flags, {lo, hi}, pattern), ReferenceFind(text, pattern, lo, hi, matchCase, whole))
          << "block " << block << " pattern " << pattern << " range " << lo << " " << hi << " flags " << flags;
    }
  }
}

TEST(TextModelFind, CaseFoldsTheLettersOfTheCurrentCodePageOnly) {
  struct Case {
    uint8_t Mode;
    std::string Text, Pattern;
    int32_t Found;
  };
  const Case cases[] = {
      {CodePageAnsi, "x \xCF\xF0\xE8\xE2\xE5\xF2", "\xEF\xD0\xC8\xE2\xC5\xD2", 2},  // Привет / пРИвЕТ
      {CodePageAnsi, "\xA8\xEB\xEA\xE0", "\xB8\xCB\xCA\xC0", 0},                    // Ёлка / ёЛКА
      {CodePageAnsi, "\xA5\xE0\xE4", "\xB4\xC0\xC4", 0},                            // Ґад / ґАД
      {CodePageAnsi, "\xB5", "\xCC", -1},                                           // µ is not М
      {CodePageAnsi, "STRASSE", "strasse", 0},
      {CodePageOem, "\x8F\xE0\xA8", "\xAF\x90\x88", 0},  // При / пРИ in 866
      {CodePageOem, "\xF0\xF2", "\xF1\xF3", 0},          // ЁЄ / ёє in 866
      {CodePageOem, "\xB0", "\xE0", -1},                 // ░ is no letter
      {CodePageKoi8, "\xF0\xD2\xC9", "\xD0\xF2\xE9", 0},  // При / пРИ in KOI8-R
      {CodePageKoi8, "\xB3", "\xA3", 0},                  // Ё / ё in KOI8-R
      {CodePageKoi8, "\xCF\xF0", "\xEF\xD0", 0},          // the 1251 reading would not fold these the same
  };
  for (const Case& c : cases) {
    TextModel model;
    model.SetCodePage(c.Mode);
    model.SetText(c.Text);
    EXPECT_EQ(model.FindText(0, {0, -1}, c.Pattern), c.Found) << int(c.Mode) << " " << c.Pattern;
    // No row has equal text and pattern, so with case matched each one expects -1. That shows the
    // finds above come from folding alone.
    EXPECT_EQ(model.FindText(FR_MATCHCASE, {0, -1}, c.Pattern), c.Text == c.Pattern ? 0 : -1);
  }
}

TEST(TextModelFind, RangesPatternsAndWordNeighbours) {
  TextModel model;
  // "abc" stands at 1, 6 and 10, but as a whole word only at 6: the first has an x on both sides
  // and the last is followed by d. A whole-word search from 7 therefore finds nothing.
  model.SetText("xabcx abc abcd");
  struct Case {
    uint32_t Flags;
    CharRange Range;
    std::string Pattern;
    int32_t Found;
  } cases[] = {
      {0, {0, -1}, "abc", 1},
      {0, {2, -1}, "abc", 6},
      {0, {0, 3}, "abc", -1},  // must end inside the range
      {0, {0, 4}, "abc", 1},
      {FR_WHOLEWORD, {1, 4}, "abc", -1},  // the neighbours outside the range count
      {FR_WHOLEWORD, {0, -1}, "abc", 6},
      {FR_WHOLEWORD, {7, -1}, "abc", -1},
      {0, {0, -1}, "", -1},
      {0, {0, -1}, std::string("bc\0zz", 5), 2},  // the pattern ends at its zero byte
      {0, {5, 2}, "a", -1},
      {0, {-10, 100}, "abcd", 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(model.FindText(c.Flags, c.Range, c.Pattern), c.Found) << c.Pattern << " " << c.Range.cpMin;

  model.SetText("xabc");  // only the byte before is a letter
  EXPECT_EQ(model.FindText(FR_WHOLEWORD, {0, -1}, "abc"), -1);
  model.SetText("abc1");  // only the byte after is a digit
  EXPECT_EQ(model.FindText(FR_WHOLEWORD, {0, -1}, "abc"), -1);
  model.SetText("-abc_");
  // Neither the hyphen nor the underscore is a letter or digit, so both leave the word whole.
  EXPECT_EQ(model.FindText(FR_WHOLEWORD, {0, -1}, "abc"), 1);
}

// ---- Word breaks --------------------------------------------------------------------------------

TEST(WordBreak, TheWrittenRule) {
  // Moving right passes the rest of the word and then the blanks or breaks after it: from 0 in "ab
  // cd" to 4. Moving left passes blanks first and then the word: from 3 to 0, but from 5 to 4, the
  // start of the word it is in. Other codes give back the position, clamped to the text.
  struct Case {
    const char* Text;
    int Code;
    int32_t From, To;
  };
  const Case cases[] = {
      {"ab  cd", WB_MOVEWORDRIGHT, 0, 4},  {"ab  cd", WB_MOVEWORDRIGHT, 1, 4},
      {"ab  cd", WB_MOVEWORDRIGHT, 2, 4},  {"ab  cd", WB_MOVEWORDRIGHT, 4, 6},
      {"ab  cd", WB_MOVEWORDRIGHT, 6, 6},  {"ab  cd", WB_MOVEWORDLEFT, 4, 0},
      {"ab  cd", WB_MOVEWORDLEFT, 3, 0},   {"ab  cd", WB_MOVEWORDLEFT, 5, 4},
      {"ab  cd", WB_MOVEWORDLEFT, 6, 4},   {"ab  cd", WB_MOVEWORDLEFT, 0, 0},
      {"ab\r\ncd", WB_MOVEWORDRIGHT, 0, 4}, {"ab\r\ncd", WB_MOVEWORDLEFT, 4, 0},
      {"a\tb", WB_MOVEWORDRIGHT, 0, 2},    {"a,b.c", WB_MOVEWORDRIGHT, 0, 5},  // punctuation is part of a word
      {"  ab", WB_MOVEWORDLEFT, 2, 0},     {"  ab", WB_MOVEWORDRIGHT, 0, 2},
      {"ab cd", WB_MOVEWORDRIGHT, -5, 3},  {"ab cd", WB_MOVEWORDLEFT, 99, 3},  // clamped first
      {"ab cd", 0, 4, 4},                  {"ab cd", 7, 99, 5},                // other codes
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    // The bytes are read with at(), so a rule that looked outside the text would throw and fail
    // the test instead of reading a stray byte.
    int32_t got = FindWordBoundary(c.Code, c.From, int32_t(text.size()),
                                   [&](int32_t i) { return uint8_t(text.at(size_t(i))); });
    EXPECT_EQ(got, c.To) << c.Text << " code " << c.Code << " from " << c.From;
    // The same rows run on a model with 8-byte blocks, to show that it applies the shared rule to
    // its own bytes.
    TextModel model(8);
    model.SetText(text);
    EXPECT_EQ(model.FindWordBreak(c.Code, c.From), c.To) << c.Text << " on the model";
  }
}

TEST(WordBreak, LongWordsAcrossManyBlocks) {
  TextModel model(8);
  std::string text = "start " + std::string(1000, 'w') + " \t\r\n end";
  model.SetText(text);
  // The text has 1014 bytes, so "end" starts at 1011. The move crosses 1000 letters and then
  // space, tab, break and space in one go, over more than a hundred blocks.
  EXPECT_EQ(model.FindWordBreak(WB_MOVEWORDRIGHT, 6), int32_t(text.size()) - 3);
  EXPECT_EQ(model.FindWordBreak(WB_MOVEWORDLEFT, int32_t(text.size()) - 3), 6);
  EXPECT_EQ(model.FindWordBreak(WB_MOVEWORDLEFT, 500), 6);
}

}  // namespace
