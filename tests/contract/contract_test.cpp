// The edit-control contract, run on every implementation: the portable TextModel natively and
// the real RICHEDIT control under Wine. What passes here is what the editor logic may rely on.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "contract_suite.h"

namespace {

constexpr uint8_t kModes[] = {CodePageAnsi, CodePageOem, CodePageKoi8};

std::string AllBytes() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += char(b);
  return bytes;
}

// The bytes of a text in a mode's code page, found through the reference reading.
std::string Encode(uint8_t mode, std::u16string_view text) {
  static const std::string all = AllBytes();
  std::u16string reading = ReferenceReading(mode, all);
  std::string bytes;
  for (char16_t c : text) {
    size_t at = reading.find(c);
    EXPECT_NE(at, std::u16string::npos) << "U+" << std::hex << int(c) << " has no byte in mode " << int(mode);
    bytes += at == std::u16string::npos ? '?' : all[at];
  }
  return bytes;
}

// A stream partner: gives `data` when pulled, collects what is pushed, and notes every request.
struct Partner {
  explicit Partner(std::string given = {}) : data(std::move(given)) {}
  std::string data;
  size_t position = 0;
  std::vector<int32_t> sizes;  // the count of each call
  int stopAtCall = 0;          // answer 7 to this call (1-based), 0 for never
};

uint32_t Pull(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* partner = reinterpret_cast<Partner*>(cookie);
  partner->sizes.push_back(count);
  *done = 0;
  if (partner->stopAtCall == int(partner->sizes.size())) return 7;
  size_t give = std::min(size_t(std::max(count, 0)), partner->data.size() - partner->position);
  std::memcpy(buffer, partner->data.data() + partner->position, give);
  partner->position += give;
  *done = int32_t(give);
  return 0;
}

uint32_t Push(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
  auto* partner = reinterpret_cast<Partner*>(cookie);
  partner->sizes.push_back(count);
  *done = 0;
  if (partner->stopAtCall == int(partner->sizes.size())) return 7;
  partner->data.append(buffer, size_t(count));
  *done = count;
  return 0;
}

int32_t StreamInFrom(EditControl& edit, uint32_t format, Partner& partner, EditStream* used = nullptr) {
  EditStream stream{reinterpret_cast<uintptr_t>(&partner), 0, Pull};
  int32_t result = edit.StreamIn(format, stream);
  if (used) *used = stream;
  return result;
}

std::string StreamOutAll(EditControl& edit, Partner* seen = nullptr) {
  Partner partner;
  EditStream stream{reinterpret_cast<uintptr_t>(&partner), 0, Push};
  int32_t result = edit.StreamOut(SF_TEXT, stream);
  EXPECT_EQ(result, int32_t(partner.data.size()));
  EXPECT_EQ(stream.Error, 0u);
  if (seen) *seen = partner;
  return partner.data;
}

void Load(EditControl& edit, std::string_view bytes) {
  edit.SetText("");
  edit.ReplaceSel(false, bytes);
}

std::string All(EditControl& edit) { return edit.GetTextRange({0, -1}); }

// The line rule written out once more, independently: at 13, a following 13 10 or 10 makes one
// break with it; a lone 13 or 10 is a break of its own.
int BreakAt(std::string_view t, size_t i) {
  if (t[i] == '\n') return 1;
  if (t[i] != '\r') return 0;
  if (i + 1 < t.size() && t[i + 1] == '\n') return 2;
  if (i + 2 < t.size() && t[i + 1] == '\r' && t[i + 2] == '\n') return 3;
  return 1;
}

// Checks the line queries against the rule. With `prefix`, the text is only the start of the
// control's text: its last, maybe cut, line and the count are left out.
void ExpectLines(EditControl& edit, std::string_view text, bool prefix = false) {
  std::vector<int32_t> starts{0}, breakStarts;
  for (size_t i = 0; i < text.size();) {
    int size = BreakAt(text, i);
    if (size == 0) {
      ++i;
      continue;
    }
    breakStarts.push_back(int32_t(i));
    i += size_t(size);
    starts.push_back(int32_t(i));
  }
  breakStarts.push_back(int32_t(text.size()));
  int32_t lines = int32_t(starts.size());
  int32_t lastPosition = int32_t(text.size());
  if (prefix) {
    lastPosition = starts.back() - 1;
    lines -= 1;
  } else {
    ASSERT_EQ(edit.GetLineCount(), lines) << "line count";
    EXPECT_EQ(edit.LineIndex(lines), -1);
  }
  for (int32_t line = 0; line < lines; ++line) EXPECT_EQ(edit.LineIndex(line), starts[size_t(line)]) << "line " << line;
  for (int32_t p = 0; p <= lastPosition; ++p) {
    int32_t line = int32_t(std::upper_bound(starts.begin(), starts.end(), p) - starts.begin()) - 1;
    EXPECT_EQ(edit.ExLineFromChar(p), line) << "line of " << p;
    EXPECT_EQ(edit.LineLength(p), breakStarts[size_t(line)] - starts[size_t(line)]) << "length of the line of " << p;
  }
}

CharFormat FontWithCharset(uint8_t charset) {
  CharFormat format;
  format.Mask = CFM_CHARSET | CFM_FACE;
  format.CharSet = charset;
  std::strcpy(format.FaceName, "Courier New");
  return format;
}

}  // namespace

// --- Bytes in and out ----------------------------------------------------------------------

TEST_P(EditControlContract, EveryByteSurvivesEveryPathUnderEveryCharset) {
  const std::string bytes = AllBytes();
  for (uint8_t mode : kModes) {
    for (uint8_t charset : DefaultCharsets) {
      for (bool formatFirst : {false, true}) {
        for (bool viaStream : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << "mode " << int(mode) << " charset " << int(charset)
                       << (formatFirst ? " format first" : " format after") << (viaStream ? " stream in" : " replace"));
          edit->SetText("");
          edit->SetCodePage(mode);
          if (formatFirst) edit->SetCharFormat(SCF_ALL, FontWithCharset(charset));
          if (viaStream) {
            Partner in{bytes};
            EXPECT_EQ(StreamInFrom(*edit, SF_TEXT, in), 255);
          } else {
            edit->ReplaceSel(false, bytes);
          }
          if (!formatFirst) {
            edit->SetSel(0, -1);
            edit->SetCharFormat(SCF_SELECTION | SCF_ALL, FontWithCharset(charset));
          }
          EXPECT_EQ(edit->GetTextLength(), 255);
          EXPECT_EQ(All(*edit), bytes);
          edit->SetSel(0, -1);
          EXPECT_EQ(edit->GetSelText(), bytes);
          EXPECT_EQ(StreamOutAll(*edit), bytes);
          EXPECT_EQ(edit->DisplayedText(), ReferenceReading(mode, bytes));
        }
      }
    }
  }
}

TEST_P(EditControlContract, PiecesOfTheTextComeOutAsStored) {
  const std::string bytes = AllBytes();
  for (uint8_t mode : kModes) {
    SCOPED_TRACE(testing::Message() << "mode " << int(mode));
    edit->SetText("");
    edit->SetCodePage(mode);
    edit->ReplaceSel(false, bytes);
    for (int32_t start = 0; start < 255; start += 3) {
      int32_t end = std::min(255, start + 5);
      EXPECT_EQ(edit->GetTextRange({start, end}), bytes.substr(size_t(start), size_t(end - start))) << start;
      edit->ExSetSel({start, end});
      EXPECT_EQ(edit->GetSelText(), bytes.substr(size_t(start), size_t(end - start))) << start;
    }
    EXPECT_EQ(edit->GetTextRange({250, -1}), bytes.substr(250));
    EXPECT_EQ(edit->GetTextRange({250, 400}), bytes.substr(250));
    EXPECT_EQ(edit->GetTextRange({7, 7}), "");
  }
}

TEST_P(EditControlContract, ReadingARangeLeavesSelectionAndViewAlone) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  Load(*edit, text);
  edit->SetSel(3, 5);
  int32_t first = edit->GetFirstVisibleLine();
  EXPECT_EQ(edit->GetTextRange({int32_t(text.size()) - 9, int32_t(text.size())}), text.substr(text.size() - 9));
  EXPECT_EQ(edit->ExGetSel(), (CharRange{3, 5}));
  EXPECT_EQ(edit->GetFirstVisibleLine(), first);
}

TEST_P(EditControlContract, GetTextGivesAtMostCapacityLessOne) {
  Load(*edit, "hello\r\nworld");
  EXPECT_EQ(edit->GetText(0), "");
  EXPECT_EQ(edit->GetText(1), "");
  EXPECT_EQ(edit->GetText(7), "hello\r");
  EXPECT_EQ(edit->GetText(100), "hello\r\nworld");
  EXPECT_EQ(edit->GetTextLength(), 12);
}

TEST_P(EditControlContract, InsertedTextEndsAtItsFirstZero) {
  edit->ReplaceSel(false, std::string_view("ab\0cd", 5));
  EXPECT_EQ(All(*edit), "ab");
  EXPECT_EQ(edit->ExGetSel(), (CharRange{2, 2}));
  edit->SetText(std::string_view("xy\0z", 4));
  EXPECT_EQ(All(*edit), "xy");
}

// --- Breaks and lines ----------------------------------------------------------------------

TEST_P(EditControlContract, LinesFollowTheBreakRule) {
  const char* texts[] = {"",           "abc",        "ab\r\n", "ab\r", "\n\r", "a\rb\nc\r\nd\r\r\ne",
                         "\r\r\r\n\n", "x\r\n\r\ny", "\r",     "\n\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(testing::Message() << "text of " << std::strlen(text)
                                    << " bytes: " << testing::PrintToString(std::string(text)));
    Load(*edit, text);
    EXPECT_EQ(All(*edit), text);
    ExpectLines(*edit, text);
  }
}

TEST_P(EditControlContract, ABreakCountsTwoPositions) {
  Load(*edit, "ab\r\ncd");
  EXPECT_EQ(edit->GetTextLength(), 6);
  edit->SetSel(0, 4);
  EXPECT_EQ(edit->GetSelText(), "ab\r\n");
  CharRange selection = edit->ExGetSel();
  EXPECT_EQ(selection.cpMax - selection.cpMin, 4);
  EXPECT_EQ(edit->LineIndex(1), 4);
  EXPECT_EQ(edit->LineLength(0), 2);
}

TEST_P(EditControlContract, LongLinesDoNotWrap) {
  Load(*edit, std::string(2000, 'w') + "\r\n" + std::string(3000, 'v'));
  EXPECT_EQ(edit->GetLineCount(), 2);
  EXPECT_EQ(edit->LineLength(2500), 3000);
}

struct SeamCase {
  const char* before;
  int32_t start, end;
  enum { Replace, Clear, StreamSelection } how;
  const char* text;
  const char* after;
  int32_t caret;
};

// Edits where breaks meet: the bytes are exactly the edit's, the lines are those of the resulting
// bytes however the text got there, and the caret is after the inserted text or, when that is
// inside a break, at the start of the break.
TEST_P(EditControlContract, EditsAtBreakSeamsKeepBytesAndLines) {
  const SeamCase cases[] = {
      {"ab\r", 3, 3, SeamCase::Replace, "\n", "ab\r\n", 4},
      {"ab\rX\ncd", 3, 4, SeamCase::Clear, "", "ab\r\ncd", 2},
      {"ab\ncd", 2, 2, SeamCase::Replace, "\r", "ab\r\ncd", 2},
      {"a\rb", 2, 3, SeamCase::Replace, "\n", "a\r\n", 3},
      {"ab\r\ncd", 2, 4, SeamCase::Replace, "", "abcd", 2},
      {"a\r\nb", 1, 1, SeamCase::Replace, "\r", "a\r\r\nb", 1},
      {"a\rb\nc", 2, 3, SeamCase::Clear, "", "a\r\nc", 1},
      {"x\r\r\ny", 1, 1, SeamCase::Replace, "\r", "x\r\r\r\ny", 2},
      {"ab\r\ncd", 4, 4, SeamCase::Replace, "\n", "ab\r\n\ncd", 5},
      {"ab\r", 3, 3, SeamCase::StreamSelection, "\n", "ab\r\n", 4},
      {"ab\ncd", 2, 2, SeamCase::StreamSelection, "x\r", "abx\r\ncd", 3},
      {"a\r\nb", 1, 1, SeamCase::StreamSelection, "\r", "a\r\r\nb", 1},
      {"a\rb\nc", 2, 3, SeamCase::StreamSelection, "", "a\r\nc", 1},
      {"ab\rcd", 3, 3, SeamCase::StreamSelection, "\nz", "ab\r\nzcd", 5},
  };
  for (const SeamCase& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(c.before)) << " (" << c.start << ", " << c.end
                                    << ") " << testing::PrintToString(std::string(c.text)));
    Load(*edit, c.before);
    edit->ExSetSel({c.start, c.end});
    if (c.how == SeamCase::Replace) {
      edit->ReplaceSel(false, c.text);
    } else if (c.how == SeamCase::Clear) {
      edit->Clear();
    } else {
      Partner in{c.text};
      EXPECT_EQ(StreamInFrom(*edit, SF_TEXT | SFF_SELECTION, in), int32_t(std::strlen(c.text)));
    }
    EXPECT_EQ(All(*edit), c.after);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{c.caret, c.caret}));
    ExpectLines(*edit, c.after);
  }
}

// --- Selection -----------------------------------------------------------------------------

TEST_P(EditControlContract, SelectAllNeverEndsBeyondTheText) {
  edit->SetSel(0, -1);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 0}));
  EXPECT_EQ(edit->SelectionType(), 0);
  EXPECT_EQ(edit->GetSelText(), "");
  Load(*edit, "abc\r\n");
  edit->SetSel(0, -1);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 5}));
  EXPECT_NE(edit->SelectionType(), 0);
  edit->ExSetSel({0, -1});
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 5}));
  edit->ExSetSel({1, 100});
  EXPECT_EQ(edit->ExGetSel(), (CharRange{1, 5}));
  edit->SetSel(2, 100);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{2, 5}));
}

TEST_P(EditControlContract, EqualEndsPutTheCaret) {
  Load(*edit, "abc de\r\nf");
  for (int32_t p : {0, 1, 3, 6, 8, 9}) {
    edit->SetSel(p, p);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{p, p}));
    EXPECT_EQ(edit->SelectionType(), 0);
    edit->ExSetSel({p, p});
    EXPECT_EQ(edit->ExGetSel(), (CharRange{p, p}));
  }
}

// A selection never ends inside a line break: such an end moves to the start of the break.
TEST_P(EditControlContract, SelectionEndsInsideABreakMoveToItsStart) {
  struct Case {
    const char* text;
    CharRange set, got;
  };
  const Case cases[] = {
      {"ab\r\ncd", {3, 3}, {2, 2}}, {"ab\r\ncd", {3, 4}, {2, 4}}, {"ab\r\ncd", {0, 3}, {0, 2}},
      {"ab\r\ncd", {3, 6}, {2, 6}}, {"a\r\r\nb", {2, 2}, {1, 1}}, {"a\r\r\nb", {3, 3}, {1, 1}},
      {"a\r\r\nb", {2, 4}, {1, 4}}, {"a\r\r\nb", {0, 3}, {0, 1}}, {"a\rb\nc", {2, 4}, {2, 4}},
  };
  for (const Case& c : cases) {
    Load(*edit, c.text);
    edit->ExSetSel(c.set);
    EXPECT_EQ(edit->ExGetSel(), c.got) << testing::PrintToString(std::string(c.text)) << " " << c.set.cpMin << ","
                                       << c.set.cpMax;
    edit->SetSel(c.set.cpMax, c.set.cpMin);
    EXPECT_EQ(edit->ExGetSel(), c.got) << testing::PrintToString(std::string(c.text)) << " reversed";
  }
  Load(*edit, "ab\r\ncd");
  edit->ExSetSel({3, 3});
  edit->ReplaceSel(false, "X");
  EXPECT_EQ(All(*edit), "abX\r\ncd");
}

TEST_P(EditControlContract, ReversedAndNegativeRangesAreOrderedAndClamped) {
  Load(*edit, "abcdef");
  edit->ExSetSel({4, 1});
  EXPECT_EQ(edit->ExGetSel(), (CharRange{1, 4}));
  edit->SetSel(5, 2);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{2, 5}));
  edit->ExSetSel({-5, 2});
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 2}));
}

TEST_P(EditControlContract, ReplaceAndClearLeaveTheCaretWhereTheContractSays) {
  Load(*edit, "hello world");
  edit->ExSetSel({6, 11});
  edit->ReplaceSel(false, "there");
  EXPECT_EQ(All(*edit), "hello there");
  EXPECT_EQ(edit->ExGetSel(), (CharRange{11, 11}));
  edit->ExSetSel({0, 6});
  edit->Clear();
  EXPECT_EQ(All(*edit), "there");
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 0}));
  edit->SetModify(false);
  edit->ReplaceSel(false, "");
  EXPECT_EQ(All(*edit), "there");
  EXPECT_FALSE(edit->GetModify());
}

// --- The view ------------------------------------------------------------------------------

TEST_P(EditControlContract, FirstVisibleLineAndLineScroll) {
  ASSERT_GT(visibleLines, 2);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  Load(*edit, text);
  const int32_t lines = edit->GetLineCount();
  ASSERT_EQ(lines, 61);
  const int32_t lowest = lines - visibleLines;
  // The caret, at the end after the insertion, is in view.
  EXPECT_EQ(edit->GetFirstVisibleLine(), lowest);
  edit->SetSel(0, 0);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 0);
  edit->LineScroll(5);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 5);
  edit->LineScroll(-2);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 3);
  edit->LineScroll(-100);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 0);
  edit->LineScroll(1000);
  EXPECT_EQ(edit->GetFirstVisibleLine(), lowest);
  // A caret moved out of view is brought back with the least scroll.
  edit->LineScroll(-1000);
  int32_t below = edit->LineIndex(visibleLines);
  edit->SetSel(below, below);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 1);
  edit->LineScroll(10);
  int32_t above = edit->LineIndex(3);
  edit->ExSetSel({above, above});
  EXPECT_EQ(edit->GetFirstVisibleLine(), 3);
  edit->ExSetSel({above + 1, above + 2});
  EXPECT_EQ(edit->GetFirstVisibleLine(), 3);
}

TEST_P(EditControlContract, AShortTextNeverScrolls) {
  Load(*edit, "a\r\nb\r\nc");
  edit->LineScroll(2);
  EXPECT_EQ(edit->GetFirstVisibleLine(), 0);
}

// --- Word breaks ---------------------------------------------------------------------------

TEST_P(EditControlContract, WordBreaksFollowTheWrittenRule) {
  struct Case {
    int code;
    int32_t position, expected;
  };
  // "ab  cd\r\n\tef": words at 0-1, 4-5 and 9-10; spaces are 32, 9, 13 and 10.
  const Case cases[] = {
      {WB_MOVEWORDRIGHT, 0, 4},  {WB_MOVEWORDRIGHT, 1, 4},   {WB_MOVEWORDRIGHT, 2, 4},    {WB_MOVEWORDRIGHT, 4, 9},
      {WB_MOVEWORDRIGHT, 9, 11}, {WB_MOVEWORDRIGHT, 11, 11}, {WB_MOVEWORDRIGHT, 100, 11}, {WB_MOVEWORDLEFT, 4, 0},
      {WB_MOVEWORDLEFT, 3, 0},   {WB_MOVEWORDLEFT, 5, 4},    {WB_MOVEWORDLEFT, 9, 4},     {WB_MOVEWORDLEFT, 11, 9},
      {WB_MOVEWORDLEFT, 0, 0},   {WB_MOVEWORDLEFT, -5, 0},
  };
  for (uint8_t mode : kModes) {
    edit->SetText("");
    edit->SetCodePage(mode);
    edit->ReplaceSel(false, "ab  cd\r\n\tef");
    for (const Case& c : cases)
      EXPECT_EQ(edit->FindWordBreak(c.code, c.position), c.expected)
          << "mode " << int(mode) << " code " << c.code << " from " << c.position;
    // Bytes of 128 and up are word bytes like any other that is not a space.
    edit->SetText("");
    edit->ReplaceSel(false, Encode(mode, u"пр ив\xA0юк"));
    EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDRIGHT, 0), 3) << "mode " << int(mode);
    EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDRIGHT, 3), 8) << "mode " << int(mode);
    EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDLEFT, 8), 3) << "mode " << int(mode);
  }
}

TEST_P(EditControlContract, WordBreaksAcrossALongWord) {
  Load(*edit, "x " + std::string(1000, 'w') + " y");
  EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDRIGHT, 2), 1003);
  EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDLEFT, 1002), 2);
  EXPECT_EQ(edit->FindWordBreak(WB_MOVEWORDLEFT, 1003), 2);
}

// --- Finding -------------------------------------------------------------------------------

TEST_P(EditControlContract, FindInsideARangeWithAndWithoutCaseAndWholeWord) {
  struct Case {
    uint32_t flags;
    int32_t from, to;
    std::u16string pattern;
    int32_t expected;
  };
  // "Привет, ПРИВЕТ! приветствие привет abc ABC abcd ёлка Ёлка": words at 0, 8, 16, 28, 35, 39,
  // 43, 48 and 53.
  const std::u16string text = u"Привет, ПРИВЕТ! приветствие привет abc ABC abcd ёлка Ёлка";
  const uint32_t Case_ = 0, Match = FR_MATCHCASE, Whole = FR_WHOLEWORD;
  const Case cases[] = {
      {Case_, 0, -1, u"привет", 0},       {Match, 0, -1, u"привет", 16},  {Match | Whole, 0, -1, u"привет", 28},
      {Whole, 1, -1, u"привет", 8},       {Case_, 1, 13, u"привет", -1},  // the match would end beyond the range
      {Case_, 1, 14, u"привет", 8},       {Whole, 17, -1, u"ПРИВЕТ", 28}, {Match, 0, -1, u"ПРИВЕТ", 8},
      {Case_, 0, -1, u"ЁЛКА", 48},        {Match, 0, -1, u"Ёлка", 53},    {Case_, 30, -1, u"ABC", 35},
      {Match, 30, -1, u"ABC", 39},        {Whole, 40, -1, u"abc", -1},    {Case_, 40, -1, u"abc", 43},
      {Whole, 0, -1, u"приветствие", 16}, {Case_, 0, -1, u"", -1},        {Case_, 58, -1, u"Ёлка", -1},
      {Case_, 0, -1, u"нет", -1},
  };
  for (uint8_t mode : kModes) {
    edit->SetText("");
    edit->SetCodePage(mode);
    edit->ReplaceSel(false, Encode(mode, text));
    for (const Case& c : cases)
      EXPECT_EQ(edit->FindText(c.flags, {c.from, c.to}, Encode(mode, c.pattern)), c.expected)
          << "mode " << int(mode) << " flags " << c.flags << " range (" << c.from << ", " << c.to << ") pattern of "
          << c.pattern.size();
  }
}

TEST_P(EditControlContract, WholeWordLooksAtTheTextBeyondTheRange) {
  for (uint8_t mode : kModes) {
    edit->SetText("");
    edit->SetCodePage(mode);
    edit->ReplaceSel(false, Encode(mode, u"xabcx abc a_b a-b °слово° ёж"));
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {1, 4}, "abc"), -1) << int(mode);
    EXPECT_EQ(edit->FindText(0, {1, 4}, "abc"), 1) << int(mode);
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {1, -1}, "abc"), 6) << int(mode);
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {0, -1}, "a"), 10) << int(mode);   // "_" parts words
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {13, -1}, "b"), 16) << int(mode);  // so does "-"
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {0, -1}, Encode(mode, u"слово")), 19) << int(mode);
    EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {0, -1}, Encode(mode, u"ё")), -1) << int(mode);
  }
}

TEST_P(EditControlContract, BoxDrawingPartsWordsInOem) {
  edit->SetCodePage(CodePageOem);
  edit->ReplaceSel(false, Encode(CodePageOem, u"║Итог║ ═итог═"));
  EXPECT_EQ(edit->FindText(FR_WHOLEWORD, {0, -1}, Encode(CodePageOem, u"итог")), 1);
  EXPECT_EQ(edit->FindText(FR_WHOLEWORD | FR_MATCHCASE, {0, -1}, Encode(CodePageOem, u"итог")), 8);
}

TEST_P(EditControlContract, FindsAcrossBreaksAndInLongTexts) {
  std::string text(100000, 'x');
  text.replace(70000, 6, "ab\r\ncd");
  edit->ExLimitText(1 << 20);
  Load(*edit, text);
  EXPECT_EQ(edit->FindText(0, {0, -1}, "b\r\nc"), 70001);
  EXPECT_EQ(edit->FindText(0, {70002, -1}, "b\r\nc"), -1);
  EXPECT_EQ(edit->FindText(FR_MATCHCASE, {0, -1}, "xxxxab"), 69996);
}

// --- Streams -------------------------------------------------------------------------------

TEST_P(EditControlContract, StreamsMoveInTheControlsOwnChunks) {
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "строка " + std::to_string(i) + "\r\n";
  for (uint8_t mode : kModes) {
    SCOPED_TRACE(testing::Message() << "mode " << int(mode));
    edit->SetText("");
    edit->SetCodePage(mode);
    Partner in{text};
    EXPECT_EQ(StreamInFrom(*edit, SF_TEXT, in), int32_t(text.size()));
    ASSERT_GE(in.sizes.size(), 3u);
    // Pulled in several requests of one size, each filled until the data ran out.
    for (int32_t size : in.sizes) EXPECT_EQ(size, in.sizes[0]);
    EXPECT_LT(in.sizes[0], int32_t(text.size()));
    EXPECT_EQ(All(*edit), text);
    ExpectLines(*edit, text.substr(0, 200), true);
    EXPECT_EQ(edit->GetLineCount(), int32_t(std::count(text.begin(), text.end(), '\n')) + 1);

    Partner out;
    EXPECT_EQ(StreamOutAll(*edit, &out), text);
    ASSERT_GE(out.sizes.size(), 2u);
    for (size_t i = 0; i + 1 < out.sizes.size(); ++i) EXPECT_EQ(out.sizes[i], out.sizes[0]);
    EXPECT_LE(out.sizes.back(), out.sizes[0]);
  }
}

TEST_P(EditControlContract, ABreakAcrossAChunkEdgeStaysOneBreak) {
  Partner probe{std::string(50000, 'x')};
  StreamInFrom(*edit, SF_TEXT, probe);
  const int32_t chunk = probe.sizes.at(0);
  for (int32_t shift : {-2, -1, 0, 1}) {
    std::string text = std::string(size_t(chunk + shift), 'x') + "\r\n" + "yy\r\r\nzz";
    Partner in{text};
    StreamInFrom(*edit, SF_TEXT, in);
    EXPECT_EQ(All(*edit), text) << shift;
    EXPECT_EQ(edit->GetLineCount(), 3) << shift;
  }
}

TEST_P(EditControlContract, StreamInOfTheSelectionOnly) {
  Load(*edit, "hello world");
  edit->ExSetSel({6, 11});
  Partner in{"there"};
  EXPECT_EQ(StreamInFrom(*edit, SF_TEXT | SFF_SELECTION, in), 5);
  EXPECT_EQ(All(*edit), "hello there");
  EXPECT_EQ(edit->ExGetSel(), (CharRange{11, 11}));
  // Nothing streamed over a selection deletes it.
  edit->ExSetSel({0, 6});
  Partner none{""};
  EXPECT_EQ(StreamInFrom(*edit, SF_TEXT | SFF_SELECTION, none), 0);
  EXPECT_EQ(All(*edit), "there");
}

TEST_P(EditControlContract, StreamInOfNothingEmptiesAndStreamOutOfNothingCallsNothing) {
  Load(*edit, "some text");
  Partner none{""};
  EXPECT_EQ(StreamInFrom(*edit, SF_TEXT, none), 0);
  EXPECT_EQ(edit->GetTextLength(), 0);
  Partner out;
  EditStream stream{reinterpret_cast<uintptr_t>(&out), 0, Push};
  EXPECT_EQ(edit->StreamOut(SF_TEXT, stream), 0);
  EXPECT_TRUE(out.sizes.empty());
  EXPECT_TRUE(out.data.empty());
}

TEST_P(EditControlContract, WholeStreamInPutsTheCaretFirstAndSetsTheFlag) {
  Load(*edit, "old");
  edit->SetModify(false);
  Partner in{"new text"};
  StreamInFrom(*edit, SF_TEXT, in);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 0}));
  EXPECT_TRUE(edit->GetModify());
  EXPECT_FALSE(edit->CanUndo());
}

TEST_P(EditControlContract, AStreamCallbackThatStopsLeavesItsValue) {
  Partner in{std::string(30000, 'q')};
  in.stopAtCall = 2;
  EditStream used;
  StreamInFrom(*edit, SF_TEXT, in, &used);
  EXPECT_EQ(used.Error, 7u);
  EXPECT_EQ(in.sizes.size(), 2u);

  Load(*edit, std::string(30000, 'r'));
  Partner out;
  out.stopAtCall = 1;
  EditStream stream{reinterpret_cast<uintptr_t>(&out), 0, Push};
  edit->StreamOut(SF_TEXT, stream);
  EXPECT_EQ(stream.Error, 7u);
  EXPECT_EQ(out.sizes.size(), 1u);
}

TEST_P(EditControlContract, PlainStreamsTakeLookalikeStartsAsBytes) {
  // A 1251 text may start with the bytes of a UTF-8 mark or of rich text; it is still plain.
  const std::string starts[] = {"\xEF\xBB\xBF\xE0\xE1\xE2", "{\\rtf1 \\b x}\r\n", "\xFF\xFEtext", "\xFE\xFFtext"};
  for (const std::string& text : starts) {
    Partner in{text};
    StreamInFrom(*edit, SF_TEXT, in);
    EXPECT_EQ(All(*edit), text);
    EXPECT_EQ(StreamOutAll(*edit), text);
  }
}

// --- The limit -----------------------------------------------------------------------------

TEST_P(EditControlContract, InsertionsStopAtTheLimit) {
  edit->ExLimitText(10);
  edit->ReplaceSel(false, "0123456789abc");
  EXPECT_EQ(All(*edit), "0123456789");
  edit->ReplaceSel(false, "x");
  EXPECT_EQ(All(*edit), "0123456789");
  edit->ExSetSel({0, 3});
  edit->ReplaceSel(false, "ABCDE");
  EXPECT_EQ(All(*edit), "ABC3456789");
  edit->ExSetSel({0, 2});
  Partner in{"xyzw"};
  StreamInFrom(*edit, SF_TEXT | SFF_SELECTION, in);
  EXPECT_EQ(All(*edit), "xyC3456789");
  // Loading the whole text is the caller's to check against the limit.
  edit->SetText("a text longer than ten");
  EXPECT_EQ(All(*edit), "a text longer than ten");
  Partner whole{"another long text"};
  StreamInFrom(*edit, SF_TEXT, whole);
  EXPECT_EQ(All(*edit), "another long text");
}

// --- The modified flag and the one-step undo ---------------------------------------------------

TEST_P(EditControlContract, TheModifiedFlag) {
  EXPECT_FALSE(edit->GetModify());
  edit->ReplaceSel(false, "abc");
  EXPECT_TRUE(edit->GetModify());
  edit->SetModify(false);
  EXPECT_FALSE(edit->GetModify());
  edit->SetSel(0, -1);
  edit->SetCharFormat(SCF_SELECTION | SCF_ALL, FontWithCharset(204));
  EXPECT_TRUE(edit->GetModify());
  edit->SetModify(false);
  edit->SetCharFormat(SCF_ALL, FontWithCharset(255));
  EXPECT_TRUE(edit->GetModify());
  edit->SetModify(false);
  edit->ExSetSel({0, 1});
  edit->Clear();
  EXPECT_TRUE(edit->GetModify());
  edit->SetModify(true);
  edit->SetText("fresh");
  EXPECT_FALSE(edit->GetModify());
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 0}));
}

TEST_P(EditControlContract, TheOneStepUndo) {
  Load(*edit, "hello world");
  EXPECT_FALSE(edit->CanUndo());
  edit->ExSetSel({6, 11});
  edit->ReplaceSel(true, "there");
  EXPECT_TRUE(edit->CanUndo());
  edit->Undo();
  EXPECT_EQ(All(*edit), "hello world");
  EXPECT_FALSE(edit->CanUndo());
  // Only the last step is kept.
  edit->SetSel(0, 0);
  edit->ReplaceSel(true, "1");
  edit->ReplaceSel(true, "2");
  edit->Undo();
  EXPECT_EQ(All(*edit), "1hello world");
  EXPECT_FALSE(edit->CanUndo());
  edit->SetSel(1, 1);
  // A change that is not undoable forgets the step; so does emptying the buffer.
  edit->ReplaceSel(true, "3");
  edit->ReplaceSel(false, "4");
  EXPECT_FALSE(edit->CanUndo());
  edit->ReplaceSel(true, "5");
  edit->EmptyUndoBuffer();
  EXPECT_FALSE(edit->CanUndo());
  EXPECT_EQ(All(*edit), "1345hello world");
  // Deleting is undoable.
  edit->ExSetSel({0, 4});
  edit->Clear();
  EXPECT_TRUE(edit->CanUndo());
  edit->Undo();
  EXPECT_EQ(All(*edit), "1345hello world");
}

TEST_P(EditControlContract, UndoOfAnEditAtABreakRestoresTheBytes) {
  Load(*edit, "ab\rX\ncd");
  edit->ExSetSel({3, 4});
  edit->Clear();
  EXPECT_EQ(All(*edit), "ab\r\ncd");
  ExpectLines(*edit, "ab\r\ncd");
  edit->Undo();
  EXPECT_EQ(All(*edit), "ab\rX\ncd");
  ExpectLines(*edit, "ab\rX\ncd");
}

// --- What the user sees --------------------------------------------------------------------

TEST_P(EditControlContract, TheTextIsShownInTheModesCodePage) {
  const std::string bytes = AllBytes();
  for (uint8_t mode : kModes) {
    edit->SetText("");
    edit->SetCodePage(mode);
    EXPECT_EQ(edit->GetCodePage(), mode);
    edit->ReplaceSel(false, bytes);
    EXPECT_EQ(edit->DisplayedText(), ReferenceReading(mode, bytes)) << "mode " << int(mode);
  }
  // Samples a reader knows: the same word in each code page shows as the same letters.
  for (uint8_t mode : kModes) {
    edit->SetText("");
    edit->SetCodePage(mode);
    edit->ReplaceSel(false, Encode(mode, u"Привет, мир! Ёё"));
    EXPECT_EQ(edit->DisplayedText(), u"Привет, мир! Ёё") << "mode " << int(mode);
  }
  edit->SetText("");
  edit->SetCodePage(CodePageOem);
  edit->ReplaceSel(false, "\xC9\xCD\xBB\r\n\xBA\xA8\xBA\r\n\xC8\xCD\xBC");
  EXPECT_EQ(edit->DisplayedText(), u"╔═╗\r\n║и║\r\n╚═╝");
}

TEST_P(EditControlContract, SwitchingTheModeChangesNoByte) {
  const std::string bytes = AllBytes() + "\r\n" + AllBytes();
  std::string tall;
  for (int i = 0; i < 40; ++i) tall += bytes + "\r\n";
  for (uint8_t from : kModes) {
    for (uint8_t to : kModes) {
      if (from == to) continue;
      for (bool modified : {false, true}) {
        SCOPED_TRACE(testing::Message() << "from " << int(from) << " to " << int(to) << " modified " << modified);
        edit->SetText("");
        edit->SetCodePage(from);
        edit->ReplaceSel(false, tall);
        edit->SetModify(modified);
        edit->SetSel(0, 0);
        edit->LineScroll(30);
        int32_t first = edit->GetFirstVisibleLine();
        ASSERT_GT(first, 0);
        edit->SetSel(int32_t(first * bytes.size()) + 40, int32_t(first * bytes.size()) + 45);
        CharRange selection = edit->ExGetSel();
        first = edit->GetFirstVisibleLine();
        edit->SetCodePage(to);
        EXPECT_EQ(edit->GetCodePage(), to);
        EXPECT_EQ(All(*edit), tall);
        EXPECT_EQ(edit->DisplayedText(), ReferenceReading(to, tall));
        EXPECT_EQ(edit->ExGetSel(), selection);
        EXPECT_EQ(edit->GetFirstVisibleLine(), first);
        EXPECT_EQ(edit->GetModify(), modified);
        ExpectLines(*edit, tall.substr(0, 600), true);
      }
    }
  }
}

// The mode's reading and its format given together, as a mode switch does, to a short text and
// to one long enough to go with its window: every byte stays, the format is the text's and the
// default, and the whole text is left selected.
TEST_P(EditControlContract, ShowingTheTextInAModeWithItsFormat) {
  const std::string line = AllBytes() + "\r\n";
  std::string tall;
  while (tall.size() < 30000) tall += line;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"short", line}, {"long", tall}, {"empty", ""}};
  for (const Case& c : cases) {
    for (uint8_t from : kModes) {
      for (uint8_t to : kModes) {
        SCOPED_TRACE(testing::Message() << c.name << " from " << int(from) << " to " << int(to));
        edit->SetText("");
        edit->SetCodePage(from);
        edit->SetSel(0, -1);
        edit->SetCharFormat(SCF_SELECTION | SCF_ALL, FontWithCharset(204));
        edit->ReplaceSel(false, c.text);
        CharFormat format;
        format.Mask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_CHARSET;
        format.Effects = to == CodePageOem ? CFE_BOLD : 0;
        format.Height = 200 + 40 * to;
        format.CharSet = to == CodePageOem ? 255 : 204;
        std::strcpy(format.FaceName, to == CodePageKoi8 ? "Arial" : "Courier New");
        edit->ShowInCodePage(to, format);
        EXPECT_EQ(edit->GetCodePage(), to);
        EXPECT_EQ(All(*edit), c.text);
        EXPECT_EQ(edit->DisplayedText(), ReferenceReading(to, c.text));
        EXPECT_EQ(edit->ExGetSel(), (CharRange{0, int32_t(c.text.size())}));
        for (uint32_t scope : {uint32_t(SCF_SELECTION), uint32_t(SCF_DEFAULT)}) {
          SCOPED_TRACE(scope == SCF_DEFAULT ? "default" : "selection");
          const CharFormat got = edit->GetCharFormat(scope);
          EXPECT_EQ(got.Effects & (CFE_BOLD | CFE_ITALIC), format.Effects);
          EXPECT_EQ(got.Height, format.Height);
          EXPECT_EQ(int(got.CharSet), int(format.CharSet));
          EXPECT_STREQ(got.FaceName, format.FaceName);
        }
        ExpectLines(*edit, c.text.substr(0, 600), true);
      }
    }
  }
}

// A whole text replaced by another shown in a new mode, as a whole-text conversion does it, ends
// as the plain sequence of steps leaves it (the mode switch, an emptied undo, a stream over the
// whole text): text, reading, caret, flag, undo, and the text the undo brings back.
TEST_P(EditControlContract, ReplacingTheTextShownInAModeIsTheStreamOverIt) {
  std::string old, fresh;
  for (int i = 0; old.size() < 30000; ++i) old += "\xCF\xF0\xE8 " + std::to_string(i) + " \xC9\xCD\r\n";
  for (int i = 0; fresh.size() < 25000; ++i) fresh += "\x8F\xE0\xA8 " + std::to_string(i) + " \xB0\r\n";
  struct State {
    std::string text;
    std::u16string reading;
    CharRange selection;
    bool modified, canUndo;
    std::string undone;
    uint8_t modeAfterUndo;
  };
  CharFormat format;
  format.Mask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
  format.Height = 240;
  format.CharSet = 255;
  std::strcpy(format.FaceName, "Courier New");
  const std::pair<std::string, std::string> texts[] = {{old, fresh}, {"short", fresh}, {old, "short"}, {old, ""}};
  for (const auto& [before, after] : texts) {
    for (uint8_t to : kModes) {
      SCOPED_TRACE(testing::Message() << before.size() << " to " << after.size() << " in mode " << int(to));
      State states[2];
      for (bool reference : {true, false}) {
        edit->SetText("");
        edit->SetCodePage(CodePageAnsi);
        edit->ReplaceSel(false, before);
        edit->SetModify(false);
        edit->SetSel(0, -1);
        if (reference)
          edit->EditControl::ReplaceShownInCodePage(to, format, after);
        else
          edit->ReplaceShownInCodePage(to, format, after);
        State& state = states[reference ? 0 : 1];
        state.text = All(*edit);
        state.reading = edit->DisplayedText();
        state.selection = edit->ExGetSel();
        state.modified = edit->GetModify();
        state.canUndo = edit->CanUndo();
        EXPECT_EQ(int(edit->GetCharFormat(SCF_SELECTION).CharSet), 255);
        edit->Undo();
        state.undone = All(*edit);
        state.modeAfterUndo = edit->GetCodePage();
      }
      EXPECT_EQ(states[1].text, after);
      EXPECT_EQ(states[1].reading, ReferenceReading(to, after));
      EXPECT_EQ(states[1].text, states[0].text);
      EXPECT_EQ(states[1].reading, states[0].reading);
      EXPECT_EQ(states[1].selection, states[0].selection);
      EXPECT_EQ(states[1].modified, states[0].modified);
      EXPECT_EQ(states[1].canUndo, states[0].canUndo);
      EXPECT_EQ(states[1].undone, states[0].undone);
      EXPECT_EQ(states[1].modeAfterUndo, states[0].modeAfterUndo);
    }
  }
}

// A long text replaced as a whole, each way the editor does it: the new text with its lines, the
// caret, the flag and the undo as for a short one, and the control as usable as before.
TEST_P(EditControlContract, ALongTextReplacedAsAWhole) {
  std::string old;
  for (int i = 0; old.size() < 16000; ++i) old += "line " + std::to_string(i) + " \xE0\xE1\xE2\r\n";
  // Written in one message, and (the longer one) through the control's stream.
  for (size_t size : {10000, 20000}) {
    std::string fresh;
    for (int i = 0; fresh.size() < size; ++i) fresh += "\xCF\xF0\xE8 " + std::to_string(i) + "\n\r";
    const int32_t limit = int32_t(fresh.size()) + 20000;
    struct Way {
      const char* name;
      void (*replace)(EditControl&, const std::string&);
      bool modified;
      CharRange caret;  // where the caret is afterwards, -1 for the end of the text
    };
    const Way ways[] = {
        {"SetText", [](EditControl& e, const std::string& t) { e.SetText(t); }, false, {0, 0}},
        {"whole stream-in",
         [](EditControl& e, const std::string& t) {
           Partner in{t};
           StreamInFrom(e, SF_TEXT, in);
         },
         true,
         {0, 0}},
        {"ReplaceSel over all",
         [](EditControl& e, const std::string& t) {
           e.SetSel(0, -1);
           e.ReplaceSel(false, t);
         },
         true,
         {-1, -1}},
    };
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      edit->ExLimitText(limit);
      edit->SetCodePage(CodePageOem);
      Load(*edit, old);
      edit->SetModify(!way.modified);
      edit->ExSetSel({100, 100});
      edit->ReplaceSel(true, "x");
      way.replace(*edit, fresh);
      EXPECT_EQ(All(*edit), fresh);
      EXPECT_EQ(edit->DisplayedText(), ReferenceReading(CodePageOem, fresh));
      ExpectLines(*edit, fresh.substr(0, 400), true);
      EXPECT_EQ(edit->GetLineCount(), 2 * int32_t(std::count(fresh.begin(), fresh.end(), '\n')) + 1);
      const int32_t end = int32_t(fresh.size());
      CharRange caret = way.caret.cpMin < 0 ? CharRange{end, end} : way.caret;
      EXPECT_EQ(edit->ExGetSel(), caret);
      EXPECT_EQ(edit->GetModify(), way.modified);
      EXPECT_FALSE(edit->CanUndo());
      EXPECT_EQ(edit->GetCodePage(), CodePageOem);
      // Still the same control for what follows: its limit, its undo, its mode switch.
      edit->SetSel(0, 0);
      edit->ReplaceSel(true, "ab");
      EXPECT_TRUE(edit->CanUndo());
      edit->Undo();
      EXPECT_EQ(All(*edit), fresh);
      edit->SetSel(end, end);
      edit->ReplaceSel(false, std::string(30000, 'z'));
      EXPECT_EQ(edit->GetTextLength(), limit);
      edit->SetCodePage(CodePageAnsi);
      EXPECT_EQ(All(*edit).substr(0, fresh.size()), fresh);
      EXPECT_EQ(edit->DisplayedText().substr(0, 3), u"\u041F\u0440\u0438");
    }
  }
}

// A long text deleted or replaced as a whole, or all but its last line break, is one undoable
// step like a short one: the same text, caret and flag afterwards, and Undo brings it back. A
// newer step, or a change that forgets the undo, leaves nothing of it to undo.
TEST_P(EditControlContract, ALongTextReplacedUndoablyComesBackWithUndo) {
  std::string longText;
  for (int i = 0; longText.size() < 20000; ++i) longText += "\xE0\xE1\xE2 line " + std::to_string(i) + "\r\n";
  const std::string shortText = longText.substr(0, 200);
  struct Way {
    const char* name;
    void (*replace)(EditControl&);
    std::string inserted;
  };
  const Way ways[] = {
      {"Clear", [](EditControl& e) { e.Clear(); }, ""},
      {"ReplaceSel", [](EditControl& e) { e.ReplaceSel(true, "new\r\n\xE0"); }, "new\r\n\xE0"},
      {"stream-in of the selection",
       [](EditControl& e) {
         Partner in{"streamed \xE0"};
         StreamInFrom(e, SF_TEXT | SFF_SELECTION, in);
       },
       "streamed \xE0"},
  };
  edit->ExLimitText(100000);
  for (const Way& way : ways) {
    for (int32_t keptAfter : {0, 2}) {
      for (const std::string* text : {&shortText, static_cast<const std::string*>(&longText)}) {
        SCOPED_TRACE(testing::Message() << way.name << ", " << keptAfter << " bytes kept after, " << text->size());
        const int32_t end = int32_t(text->size()) - keptAfter;
        const std::string after = way.inserted + text->substr(size_t(end));
        Load(*edit, *text);
        edit->SetModify(false);
        edit->ExSetSel({0, end});
        way.replace(*edit);
        EXPECT_EQ(All(*edit), after);
        ExpectLines(*edit, after);
        EXPECT_EQ(edit->ExGetSel(), (CharRange{int32_t(way.inserted.size()), int32_t(way.inserted.size())}));
        EXPECT_TRUE(edit->GetModify());
        ASSERT_TRUE(edit->CanUndo());
        edit->Undo();
        EXPECT_EQ(All(*edit), *text);
        ExpectLines(*edit, text->substr(0, 300), true);
        EXPECT_FALSE(edit->CanUndo());
      }
    }
  }

  // Typed after the deletion: Undo takes the typing back, and the deletion stays.
  Load(*edit, longText);
  edit->SetSel(0, -1);
  edit->Clear();
  edit->ReplaceSel(true, "x");
  edit->Undo();
  EXPECT_EQ(All(*edit), "");
  EXPECT_FALSE(edit->CanUndo());

  // A change that forgets the undo, and emptying it.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    Load(*edit, longText);
    edit->SetSel(0, -1);
    edit->ReplaceSel(true, "new");
    if (way == 0) edit->ReplaceSel(false, "y");
    if (way == 1) edit->EmptyUndoBuffer();
    EXPECT_FALSE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(All(*edit), way == 0 ? "newy" : "new");
  }
}

TEST_P(EditControlContract, TypingInAModeUsesItsBytes) {
  // Text handed in after a switch is read in the new mode; the old text keeps its bytes.
  edit->SetCodePage(CodePageKoi8);
  edit->ReplaceSel(false, Encode(CodePageKoi8, u"да"));
  edit->SetCodePage(CodePageAnsi);
  edit->ReplaceSel(false, Encode(CodePageAnsi, u"нет"));
  EXPECT_EQ(All(*edit), Encode(CodePageKoi8, u"да") + Encode(CodePageAnsi, u"нет"));
  std::u16string shown = edit->DisplayedText();
  EXPECT_EQ(shown.substr(2), u"нет");
  EXPECT_EQ(shown.substr(0, 2), ReferenceReading(CodePageAnsi, Encode(CodePageKoi8, u"да")));
}

// --- The control's own keys and line breaks ----------------------------------------------------

namespace {

// The breaks of a text by the rule above, as [start, end) each.
std::vector<std::pair<int32_t, int32_t>> BreaksOf(std::string_view text) {
  std::vector<std::pair<int32_t, int32_t>> breaks;
  for (size_t i = 0; i < text.size();) {
    const int size = BreakAt(text, i);
    if (size == 0) {
      ++i;
      continue;
    }
    breaks.push_back({int32_t(i), int32_t(i) + size});
    i += size_t(size);
  }
  return breaks;
}

bool InsideABreak(std::string_view text, int32_t position) {
  for (auto [start, end] : BreaksOf(text))
    if (start < position && position < end) return true;
  return false;
}

// A text with every kind of break: 13 10, a lone 13, a lone 10 and 13 13 10, and a break at
// each end.
const std::string kBreakText = "\r\nab\r\ncd\re\nf\r\r\ngh\r\n";

const struct {
  ControlKey key;
  const char* name;
} kControlKeys[] = {
    {ControlKey::Left, "Left"},           {ControlKey::Right, "Right"},       {ControlKey::Up, "Up"},
    {ControlKey::Down, "Down"},           {ControlKey::Home, "Home"},         {ControlKey::End, "End"},
    {ControlKey::PageUp, "PageUp"},       {ControlKey::PageDown, "PageDown"}, {ControlKey::Delete, "Delete"},
    {ControlKey::Backspace, "Backspace"},
};

}  // namespace

// Whatever key, with or without Shift and Ctrl, from wherever the caret stands: no selection end
// rests between a 13 and its 10 afterwards, and what a deleting key takes is one piece of the
// text that cuts no break in two.
TEST_P(EditControlContract, NoKeyLeavesASelectionEndInsideABreak) {
  const int32_t length = int32_t(kBreakText.size());
  for (const auto& k : kControlKeys) {
    for (int modifiers = 0; modifiers < 4; ++modifiers) {
      const bool shift = modifiers & 1, ctrl = modifiers & 2;
      for (int32_t start = 0; start <= length; ++start) {
        if (InsideABreak(kBreakText, start)) continue;
        SCOPED_TRACE(std::string(k.name) + (shift ? " +Shift" : "") + (ctrl ? " +Ctrl" : "") + " from " +
                     std::to_string(start));
        Load(*edit, kBreakText);
        edit->SetSel(start, start);
        edit->PressKey(k.key, shift, ctrl);
        const std::string text = All(*edit);
        const CharRange now = edit->ExGetSel();
        EXPECT_FALSE(InsideABreak(text, now.cpMin)) << now.cpMin;
        EXPECT_FALSE(InsideABreak(text, now.cpMax)) << now.cpMax;
        if (text == kBreakText) continue;
        // A deletion: the text is the old one less [from, from + removed), both ends outside
        // the old text's breaks.
        ASSERT_TRUE(k.key == ControlKey::Delete || k.key == ControlKey::Backspace) << "only deleting keys change text";
        ASSERT_LT(text.size(), kBreakText.size());
        const size_t removed = kBreakText.size() - text.size();
        size_t from = 0;
        while (from < text.size() && text[from] == kBreakText[from]) ++from;
        while (from > 0 && kBreakText.compare(from + removed, std::string::npos, text, from) != 0) --from;
        ASSERT_EQ(kBreakText.substr(0, from) + kBreakText.substr(from + removed), text);
        EXPECT_FALSE(InsideABreak(kBreakText, int32_t(from)) || InsideABreak(kBreakText, int32_t(from + removed)))
            << "removed " << removed << " at " << from;
      }
    }
  }
}

// Left and Right pass a whole break in one step, as one character, and a lone 13 or 10 too;
// Delete and Backspace take a whole break. From a caret, without Shift or Ctrl; on a text with
// every kind of break, and on one where they follow each other (10 13 is two breaks).
TEST_P(EditControlContract, ArrowsAndDeletionsTakeABreakAsOne) {
  for (const std::string& sample : {kBreakText, std::string("ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\r\r\nmn")}) {
    SCOPED_TRACE("text of " + std::to_string(sample.size()) + " bytes");
    const auto breaks = BreaksOf(sample);
    const int32_t length = int32_t(sample.size());
    auto breakFrom = [&](int32_t p) {
      for (auto b : breaks)
        if (b.first == p) return b.second;
      return -1;
    };
    auto breakTo = [&](int32_t p) {
      for (auto b : breaks)
        if (b.second == p) return b.first;
      return -1;
    };
    for (int32_t p = 0; p <= length; ++p) {
      if (InsideABreak(sample, p)) continue;
      SCOPED_TRACE("from " + std::to_string(p));
      const int32_t right = p == length ? p : breakFrom(p) >= 0 ? breakFrom(p) : p + 1;
      const int32_t left = p == 0 ? p : breakTo(p) >= 0 ? breakTo(p) : p - 1;

      Load(*edit, sample);
      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Right, false, false);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{right, right})) << "Right";
      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Left, false, false);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{left, left})) << "Left";
      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Right, true, false);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{p, right})) << "Shift+Right";
      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Left, true, false);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{left, p})) << "Shift+Left";
      // A second Shift+Left goes on from the moving end; the other end stays.
      edit->PressKey(ControlKey::Left, true, false);
      const int32_t further = left == 0 ? 0 : breakTo(left) >= 0 ? breakTo(left) : left - 1;
      EXPECT_EQ(edit->ExGetSel(), (CharRange{further, p})) << "Shift+Left twice";

      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Delete, false, false);
      EXPECT_EQ(All(*edit), sample.substr(0, size_t(p)) + sample.substr(size_t(right))) << "Delete";
      Load(*edit, sample);
      edit->SetSel(p, p);
      edit->PressKey(ControlKey::Backspace, false, false);
      EXPECT_EQ(All(*edit), sample.substr(0, size_t(left)) + sample.substr(size_t(p))) << "Backspace";
    }
  }
}

// Every end stays within the text, whatever the key: Right, Shift+Right and Ctrl+Right at the
// end, and select-all. Ctrl+Right goes to the next word's start and Ctrl+Left to the start of
// the word before, over every kind of break, and never the other way.
TEST_P(EditControlContract, KeysKeepTheSelectionWithinTheTextAndWordsGoOneWay) {
  const std::string sample = "ab\r\ncd\ref\ngh\r\n\r\nij\n\rkl\r\r\nmn";
  const int32_t length = int32_t(sample.size());
  const std::vector<int32_t> words = {0, 4, 7, 10, 16, 20, 25};
  Load(*edit, sample);
  edit->SetSel(length, length);
  edit->PressKey(ControlKey::Right, false, false);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{length, length})) << "Right at the end";
  edit->PressKey(ControlKey::Right, false, true);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{length, length})) << "Ctrl+Right at the end";
  edit->SetSel(0, -1);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, length})) << "select all";
  edit->PressKey(ControlKey::Right, true, false);
  EXPECT_EQ(edit->ExGetSel(), (CharRange{0, length})) << "Shift+Right over all";
  // What the selection really is, typed over: nothing of the text may stay or go beyond it.
  edit->ReplaceSel(true, "x");
  EXPECT_EQ(All(*edit), "x");

  for (int32_t p = 0; p <= length; ++p) {
    if (InsideABreak(sample, p)) continue;
    SCOPED_TRACE("from " + std::to_string(p));
    int32_t next = length, previous = 0;
    for (int32_t w : words) {
      if (w > p && next == length) next = w;
      if (w < p) previous = w;
    }
    Load(*edit, sample);
    edit->SetSel(p, p);
    edit->PressKey(ControlKey::Right, false, true);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{next, next})) << "Ctrl+Right";
    edit->SetSel(p, p);
    edit->PressKey(ControlKey::Left, false, true);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{previous, previous})) << "Ctrl+Left";
    edit->SetSel(p, p);
    edit->PressKey(ControlKey::Right, true, true);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{p, next})) << "Ctrl+Shift+Right";
    // The moving end goes on from where it is; the other one stays.
    edit->SetSel(p, p);
    edit->PressKey(ControlKey::Left, true, true);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{previous, p})) << "Ctrl+Shift+Left";
    edit->PressKey(ControlKey::Right, true, true);
    const auto after = std::upper_bound(words.begin(), words.end(), previous);
    const int32_t again = after == words.end() ? length : *after;
    EXPECT_EQ(edit->ExGetSel(), (CharRange{std::min(p, again), std::max(p, again)}))
        << "Ctrl+Shift+Right after Ctrl+Shift+Left";
  }
}

// Typing after a key: the character goes in beside the break, never into it.
TEST_P(EditControlContract, TextInsertedAfterAKeyKeepsTheBreakWhole) {
  Load(*edit, "abc\r\ndef");
  edit->SetSel(3, 3);  // the end of the first line
  edit->PressKey(ControlKey::Right, false, false);
  edit->ReplaceSel(false, "X");
  EXPECT_EQ(All(*edit), "abc\r\nXdef");
  edit->SetSel(5, 5);  // the start of the second line
  edit->PressKey(ControlKey::Left, false, false);
  edit->ReplaceSel(false, "Y");
  EXPECT_EQ(All(*edit), "abcY\r\nXdef");
}

namespace {

// A stream-in source over bytes that stops the stream (answers 1) at its call number stopAt.
struct StoppingSource {
  std::string_view rest;
  int stopAt = -1;
  int calls = 0;
  static uint32_t Give(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
    auto* source = reinterpret_cast<StoppingSource*>(cookie);
    *done = 0;
    if (source->calls++ == source->stopAt) return 1;
    const size_t n = std::min(source->rest.size(), size_t(std::max(count, 0)));
    std::memcpy(buffer, source->rest.data(), n);
    source->rest.remove_prefix(n);
    *done = int32_t(n);
    return 0;
  }
};

int32_t StreamWhole(EditControl& edit, uint8_t mode, const CharFormat& format, std::string_view text, bool undoable,
                    int stopAt = -1) {
  StoppingSource source{text, stopAt};
  EditStream stream{reinterpret_cast<uintptr_t>(&source), 0, StoppingSource::Give};
  const int32_t taken = edit.StreamInWhole(mode, format, stream, undoable);
  EXPECT_EQ(stream.Error, stopAt >= 0 && source.calls > stopAt ? 1u : 0u);
  return taken;
}

// Lines of every length up to 200 ending in every kind of break (lone 13 and 10, 13 10, 13 13 10,
// 10 13), some with no letter at all, so that the pieces a control may take it in meet at all
// of them.
std::string MixedBreaks(size_t size) {
  static const char* const breaks[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n"};
  std::string text;
  uint32_t seed = 12345;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text.append((seed >> 8) % 200, char(0xE0 + (seed >> 20) % 32));
    text += breaks[(seed >> 16) % 6];
  }
  text.resize(size);
  return text;
}

// The breaks of a text found from its start: 13 13 10 and 13 10 are one each.
int32_t BreakCount(std::string_view text) {
  int32_t breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    ++breaks;
    if (text.compare(i, 3, "\r\r\n") == 0)
      i += 2;
    else if (text.compare(i, 2, "\r\n") == 0)
      i += 1;
  }
  return breaks;
}

CharFormat CourierFormat() {
  CharFormat format;
  format.Mask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
  format.Height = 240;
  format.CharSet = 255;
  std::strcpy(format.FaceName, "Courier New");
  return format;
}

}  // namespace

// A whole stream-in beyond the control's limit takes all of the text (a control that holds a whole
// text beyond its limit) or none of it (one that keeps to it): then the old text, its mode, the
// selection and the flag stay, and the stream says so. Never a part.
TEST_P(EditControlContract, AWholeStreamInBeyondTheLimitTakesAllOrNone) {
  for (bool undoable : {false, true}) {
    SCOPED_TRACE(undoable ? "undoable" : "not undoable");
    edit->ExLimitText(1000);
    edit->SetText("");
    edit->SetCodePage(CodePageAnsi);
    edit->ReplaceSel(false, "the old text\r\nstays");
    edit->SetSel(4, 7);
    edit->SetModify(true);
    const std::string fresh(1500, 'x');
    StoppingSource source{fresh, -1};
    EditStream stream{reinterpret_cast<uintptr_t>(&source), 0, StoppingSource::Give};
    const int32_t taken = edit->StreamInWhole(CodePageOem, CourierFormat(), stream, undoable);
    if (taken >= 0) {
      EXPECT_EQ(taken, 1500);
      EXPECT_EQ(stream.Error, 0u);
      EXPECT_TRUE(edit->GetTextRange({0, -1}) == fresh);
      continue;
    }
    EXPECT_EQ(stream.Error, StreamTookPart);
    EXPECT_EQ(edit->GetTextRange({0, -1}), "the old text\r\nstays");
    EXPECT_EQ(edit->GetCodePage(), CodePageAnsi);
    EXPECT_EQ(edit->ExGetSel(), (CharRange{4, 7}));
    EXPECT_TRUE(edit->GetModify());
    // One that fits the limit to the byte goes in.
    StoppingSource fits{std::string_view(fresh).substr(0, 1000), -1};
    EditStream whole{reinterpret_cast<uintptr_t>(&fits), 0, StoppingSource::Give};
    EXPECT_EQ(edit->StreamInWhole(CodePageAnsi, CourierFormat(), whole, undoable), 1000);
    EXPECT_EQ(whole.Error, 0u);
  }
}

// The whole text put in from a stream as a whole ends as the replacement in a mode would leave
// it (undoable), or as a fresh text in that mode (not): text, reading, caret, flag and undo.
TEST_P(EditControlContract, AWholeStreamInEndsAsTheReplacementInAMode) {
  edit->ExLimitText(8 << 20);
  std::string old;
  for (int i = 0; old.size() < 20000; ++i) old += "\xCF\xF0\xE8 " + std::to_string(i) + " \xC9\xCD\r\n";
  const CharFormat format = CourierFormat();
  // The long one in more than two pieces on a control that takes it in pieces (of 256 KB first).
  const std::string texts[] = {MixedBreaks(520 * 1024), "short\r\n\r", ""};
  for (const std::string& fresh : texts) {
    for (uint8_t to : {CodePageOem, CodePageAnsi}) {
      if (fresh.size() > 1000 && to == CodePageAnsi) continue;  // one mode is enough for the seams
      SCOPED_TRACE(testing::Message() << fresh.size() << " bytes in mode " << int(to));
      // Undoable: as the contract's replacement in the mode.
      std::string reference[2];
      CharRange referenceSelection[2];
      for (bool byReference : {true, false}) {
        edit->SetText("");
        edit->SetCodePage(CodePageAnsi);
        edit->ReplaceSel(false, old);
        edit->SetModify(false);
        edit->SetSel(0, -1);
        if (byReference)
          edit->EditControl::ReplaceShownInCodePage(to, format, fresh);
        else
          EXPECT_EQ(StreamWhole(*edit, to, format, fresh, true), int32_t(fresh.size()));
        reference[byReference] = All(*edit);
        referenceSelection[byReference] = edit->ExGetSel();
        EXPECT_TRUE(edit->GetModify());
        EXPECT_EQ(edit->GetCodePage(), to);
        EXPECT_EQ(int(edit->GetCharFormat(SCF_SELECTION).CharSet), 255);
        ASSERT_TRUE(edit->CanUndo());
      }
      EXPECT_TRUE(reference[false] == fresh) << "the text came in as it was given";
      EXPECT_EQ(referenceSelection[false], referenceSelection[true]);
      EXPECT_TRUE(edit->DisplayedText() == ReferenceReading(to, fresh));
      edit->Undo();
      EXPECT_TRUE(All(*edit) == old) << "the one undo step brings back the text before";

      // Not undoable: as a text set anew in the mode.
      EXPECT_EQ(StreamWhole(*edit, to, format, fresh, false), int32_t(fresh.size()));
      EXPECT_TRUE(All(*edit) == fresh);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{0, 0}));
      EXPECT_FALSE(edit->GetModify());
      EXPECT_FALSE(edit->CanUndo());
      EXPECT_EQ(edit->GetCodePage(), to);
      EXPECT_EQ(edit->GetLineCount(), 1 + BreakCount(fresh))
          << "13 10 and 13 13 10 are one break each wherever the pieces met";
      // The control takes typing as before.
      edit->SetSel(0, 0);
      edit->ReplaceSel(true, "x");
      EXPECT_EQ(edit->GetTextRange({0, 1}), "x");
    }
  }
}

// A whole stream-in that its callback stops, at once, part-way or at its very end, leaves
// everything as it was.
TEST_P(EditControlContract, AStoppedWholeStreamInChangesNothing) {
  edit->ExLimitText(8 << 20);
  std::string old;
  for (int i = 0; old.size() < 30000; ++i) old += "\xCF\xF0\xE8 " + std::to_string(i) + " \xC9\xCD\r\n";
  const std::string fresh = MixedBreaks(400 * 1024);
  auto start = [&] {
    edit->SetText("");
    edit->SetCodePage(CodePageKoi8);
    edit->ReplaceSel(false, old);
    edit->SetSel(100, 100);
    edit->ReplaceSel(true, "typed");
    edit->SetSel(7, 12);
    edit->LineScroll(50);
  };
  for (bool undoable : {false, true}) {
    // How many times this control asks for the text when nothing stops it.
    start();
    StoppingSource counting{fresh};
    EditStream stream{reinterpret_cast<uintptr_t>(&counting), 0, StoppingSource::Give};
    ASSERT_EQ(edit->StreamInWhole(CodePageOem, CourierFormat(), stream, undoable), int32_t(fresh.size()));
    const int calls = counting.calls;
    ASSERT_GE(calls, 2);
    for (int stopAt : {0, calls / 2, calls - 1}) {
      SCOPED_TRACE(testing::Message() << (undoable ? "undoable" : "not undoable") << ", stopped at call " << stopAt
                                      << " of " << calls);
      start();
      const int32_t top = edit->GetFirstVisibleLine();
      const std::u16string reading = edit->DisplayedText();
      const CharFormat looks = edit->GetCharFormat(SCF_SELECTION);
      EXPECT_EQ(StreamWhole(*edit, CodePageOem, CourierFormat(), fresh, undoable, stopAt), -1);
      EXPECT_EQ(edit->GetCodePage(), CodePageKoi8);
      EXPECT_TRUE(edit->DisplayedText() == reading);
      EXPECT_EQ(edit->ExGetSel(), (CharRange{7, 12}));
      EXPECT_EQ(edit->GetFirstVisibleLine(), top);
      EXPECT_TRUE(edit->GetModify());
      EXPECT_EQ(edit->GetCharFormat(SCF_SELECTION).CharSet, looks.CharSet);
      EXPECT_STREQ(edit->GetCharFormat(SCF_SELECTION).FaceName, looks.FaceName);
      ASSERT_TRUE(edit->CanUndo()) << "the typing can still be undone";
      edit->Undo();
      EXPECT_TRUE(All(*edit) == old);
    }
  }
}

// The plain text of rich text, as the control may read it aside, is what the stream of the rich
// text in place of the whole text and the whole text read back give, in every mode, with the
// mode's character set as the default, over a short text and over one long enough to go with its
// window: Cyrillic escapes with and without a font's character set, bytes no font names one for,
// Unicode escapes, tabs and line ends, a break that ends the text, a long text in many chunks.
TEST_P(EditControlContract, ThePlainTextOfRichTextIsTheStreamOfIt) {
  std::string longRtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ";
  for (int i = 0; longRtf.size() < 40000; ++i)
    longRtf += "\\'cf\\'f0\\'e8 " + std::to_string(i) + " \xe2\xe5\xf2 \\u1046?\\par\r\n";
  longRtf += "end}";
  const std::string rtfs[] = {
      "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 Hi \\'cf\\'f0\\'e8\\par end}",
      "{\\rtf1\\ansi Hello \xcf\xf0\xe8\xe2\xe5\xf2\\par World}",
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset255 Terminal;}}\\f0 \\'8f\\'e0\\'a8 \\'c9\\'cd\\'bb\\par}",
      "{\\rtf1 a\\u1046?b\\tab c\\line d \\b bold\\b0  \\i it\\i0\\par\\par}",
      "{\\rtf1}",
      longRtf,
  };
  std::string tall;
  for (int i = 0; tall.size() < 30000; ++i) tall += "\xCF\xF0\xE8 " + std::to_string(i) + "\r\n";
  for (const std::string& before : {std::string("short text"), tall}) {
    for (uint8_t mode : kModes) {
      for (size_t k = 0; k < std::size(rtfs); ++k) {
        SCOPED_TRACE(testing::Message() << "text of " << before.size() << " in mode " << int(mode) << ", rich text "
                                        << k);
        std::optional<std::string> read[2];
        for (bool reference : {true, false}) {
          edit->SetText("");
          edit->SetCodePage(mode);
          edit->SetCharFormat(SCF_DEFAULT, FontWithCharset(mode == CodePageOem ? 255 : 204));
          edit->ReplaceSel(false, before);
          read[reference ? 0 : 1] =
              reference ? edit->EditControl::PlainTextOfRtf(rtfs[k]) : edit->PlainTextOfRtf(rtfs[k]);
        }
        EXPECT_EQ(read[1].has_value(), read[0].has_value());
        EXPECT_EQ(read[1].value_or("(none)"), read[0].value_or("(none)"));
        // The control goes on as before whatever the reading left in it.
        edit->SetText("after");
        EXPECT_EQ(All(*edit), "after");
      }
    }
  }
}
