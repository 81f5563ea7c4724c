#include "engine/convert/case_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define ANSI(text) std::string(AnsiBytes(text))

std::string Transformed(int code, std::string text) {
  EXPECT_TRUE(TransformCaseLayout(code, text)) << code;
  return text;
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct Example {
  int Code;
  std::string Input, Expected;
};

TEST(CaseLayout, Examples) {
  const Example examples[] = {
      {UpperCaseCode, ANSI("ёжик, Ґанок & don't"), ANSI("ЁЖИК, ҐАНОК & DON'T")},
      {UpperCaseCode, ANSI("ўюта"), ANSI("ЎЮТА")},
      {LowerCaseCode, ANSI("ЁЖИК, ҐАНОК & DON'T ЎЮТА"), ANSI("ёжик, ґанок & don't ўюта")},
      // Every letter of two cases that Windows-1251 holds: Belarusian, Serbian, Macedonian.
      {UpperCaseCode, ANSI("ђѓљњќћџўјѕ"), ANSI("ЂЃЉЊЌЋЏЎЈЅ")},
      {LowerCaseCode, ANSI("ЂЃЉЊЌЋЏЎЈЅ"), ANSI("ђѓљњќћџўјѕ")},
      {SwapCaseCode, ANSI("Љубав Ђорђе"), ANSI("љУБАВ ђОРЂЕ")},
      {SwapCaseCode, ANSI("Привет, World ЇЄ"), ANSI("пРИВЕТ, wORLD їє")},
      {TitleCaseCode, "don't STOP-now", "Don'T Stop-Now"},
      {TitleCaseCode, ANSI("ивет мИР, 2ой раз"), ANSI("Ивет Мир, 2Ой Раз")},  // starts mid-word; digits end words
      {TitleCaseCode, ANSI("ўюта ёлка џем"), ANSI("Ўюта Ёлка Џем")},
      {EnglishToRussianCode, "Ghbdtn? ,e", ANSI("Привет, бу")},
      {EnglishToRussianCode, "s]", ANSI("ыъ")},
      {EnglishToRussianCode, ANSI("іІїЇєЄґҐ"), ANSI("ыЫъЪэЭёЁ")},
      {RussianToEnglishCode, ANSI("Руддщ"), "Hello"},
      {RussianToEnglishCode, ANSI("ю"), "."},
      {RussianToEnglishCode, ".", "/"},
      {RussianToEnglishCode, ANSI("іІїЇєЄ"), "sS]}'\""},
      {BothWaysCode, ANSI("Ghbdtn Руддщ"), ANSI("Привет Hello")},
      {BothWaysCode, "!\"?/", ANSI("!Э,.")},  // these stand in both halves: the first decides
      {BothWaysCode, ANSI(";%:,\\."), ANSI("ж%Жб\\ю")},
      {EnglishToUkrainianCode, "s]", ANSI("ії")},
      {EnglishToUkrainianCode, "S}\"'~`", ANSI("ІЇЄєЁё")},
      {EnglishToUkrainianCode, ANSI("ыЫъЪэЭёЁ"), ANSI("іІїЇєЄґҐ")},
      {EnglishToUkrainianCode, "Ghbdsn", ANSI("Привіт")},
      {RussianUkrainianSwapCode, ANSI("ёыэЁЫЭієїґІЄЇҐъЪ абв"), ANSI("ґієҐІЄыэъёЫЭЪЁїЇ абв")},
      {UkrainianIToLatinCode, ANSI("Іі ii"), ANSI("Іi ii")},
  };
  for (const Example& e : examples) EXPECT_EQ(Transformed(e.Code, e.Input), e.Expected) << "code " << e.Code;
}

const int LayoutCodes[] = {RussianUkrainianSwapCode, EnglishToRussianCode, RussianToEnglishCode, BothWaysCode,
                           EnglishToUkrainianCode,   UkrainianIToLatinCode};
const int AllCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 15};

TEST(CaseLayout, DigitsSpaceAndUnsharedKeysNeverChange) {
  const std::string same = "0123456789 *()_+-=\r\n\t";
  for (int code : LayoutCodes) EXPECT_EQ(Transformed(code, same), same) << code;
}

TEST(CaseLayout, LengthKeptAndSwapsUndoThemselves) {
  const std::string all = AllBytes();
  for (int code : AllCodes) EXPECT_EQ(Transformed(code, all).size(), all.size()) << code;
  EXPECT_EQ(Transformed(SwapCaseCode, Transformed(SwapCaseCode, all)), all);
  EXPECT_EQ(Transformed(RussianUkrainianSwapCode, Transformed(RussianUkrainianSwapCode, all)), all);
}

TEST(CaseLayout, CaseCommandsTouchOnlyTheListedLetters) {
  const std::string all = AllBytes();
  const std::string lower(LowerLetters.View()), upper(UpperLetters.View());
  std::string up = Transformed(UpperCaseCode, all), down = Transformed(LowerCaseCode, all),
              swapped = Transformed(SwapCaseCode, all);
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    size_t lo = lower.find(static_cast<char>(b)), hi = upper.find(static_cast<char>(b));
    EXPECT_EQ(up[b], lo != std::string::npos ? upper[lo] : all[b]) << b;
    EXPECT_EQ(down[b], hi != std::string::npos ? lower[hi] : all[b]) << b;
    EXPECT_EQ(swapped[b], lo != std::string::npos ? upper[lo] : hi != std::string::npos ? lower[hi] : all[b]) << b;
    changed += swapped[b] != all[b];
  }
  EXPECT_EQ(changed, 146);
}

TEST(CaseLayout, EnglishAndRussianRetypingAreInverseOnTheLayoutKeys) {
  const std::string english = "~!@#$%^&QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?`qwertyuiop[]asdfghjkl;'\\zxcvbnm,./";
  const std::string russian = Transformed(EnglishToRussianCode, english);
  EXPECT_EQ(russian, ANSI("Ё!\"№;%:?ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,ёйцукенгшщзхъфывапролджэ\\ячсмитьбю."));
  EXPECT_EQ(Transformed(RussianToEnglishCode, russian), english);
}

TEST(CaseLayout, ListSizes) {
  struct Size {
    int Code;
    size_t Pairs;
  };
  const Size sizes[] = {{0, 16}, {1, 73}, {2, 73}, {3, 146}, {4, 85}, {5, 83}, {6, 153}, {7, 85}, {9, 0}, {15, 1}};
  for (const Size& s : sizes) {
    RetypeList list = CaseLayoutList(s.Code);
    EXPECT_EQ(list.From.size(), s.Pairs) << s.Code;
    EXPECT_EQ(list.To.size(), s.Pairs) << s.Code;
    // The list and the byte map agree: retyping with the list gives what the code gives.
    if (s.Pairs == 0) continue;
    std::string viaList = AllBytes();
    RetypeCharacters(viaList, list.From, list.To);
    EXPECT_EQ(viaList, Transformed(s.Code, AllBytes())) << s.Code;
  }
}

// In DOS 866 and KOI8-R the case commands change the same letters where the page has them, not the
// bytes that would be those letters in Windows-1251.
TEST(CaseLayout, CaseFollowsTheLettersOfEachPage) {
  const struct {
    uint8_t Page;
    int Code;
    const char* Input;
    const char* Expected;
  } cases[] = {
      {CodePageOem, UpperCaseCode, "съешь ёжика, ўюта! Їжак, є", "СЪЕШЬ ЁЖИКА, ЎЮТА! ЇЖАК, Є"},
      {CodePageOem, LowerCaseCode, "СЪЕШЬ ЁЖИКА ╔═╗ ЎЇЄ", "съешь ёжика ╔═╗ ўїє"},
      {CodePageOem, SwapCaseCode, "Привет, World", "пРИВЕТ, wORLD"},
      {CodePageOem, TitleCaseCode, "война и мир ║ ўюта", "Война И Мир ║ Ўюта"},
      {CodePageKoi8, UpperCaseCode, "съешь же ещё этих булок", "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ БУЛОК"},
      {CodePageKoi8, LowerCaseCode, "ПРИВЕТ, МИР ≤ 5", "привет, мир ≤ 5"},
      {CodePageKoi8, TitleCaseCode, "война и мир", "Война И Мир"},
  };
  for (const auto& c : cases) {
    const std::string utf8in = c.Input, utf8out = c.Expected;
    std::string text, expected;
    // The bytes of the page, by its tables.
    for (size_t at = 0; at < utf8in.size();) text += char(CodePageByte(c.Page, code_page_text::DecodeUtf8(utf8in, at)));
    for (size_t at = 0; at < utf8out.size();)
      expected += char(CodePageByte(c.Page, code_page_text::DecodeUtf8(utf8out, at)));
    EXPECT_TRUE(TransformCaseLayout(c.Code, text, c.Page));
    EXPECT_EQ(text, expected) << int(c.Page) << " " << c.Code << ": " << c.Input;
  }
  // The layout commands stay Windows-1251 whatever the page.
  std::string typed = "Ghbdtn";
  TransformCaseLayout(EnglishToRussianCode, typed, CodePageOem);
  EXPECT_EQ(typed, ANSI("Привет"));
}

TEST(TitleCase, PiecesGiveTheSameAsTheWhole) {
  const std::string text = ANSI("ПРИВЕТ, мир! don't STOP-now ЁЛКА ўюта");
  std::string whole = text;
  TitleCase(whole.data(), whole.size());
  for (size_t split = 0; split <= text.size(); ++split) {
    std::string pieces = text;
    bool atWordStart = TitleCase(pieces.data(), split);
    TitleCase(pieces.data() + split, pieces.size() - split, atWordStart);
    EXPECT_EQ(pieces, whole) << split;
  }
  // Continuing after a letter: the next letter is not at a word start.
  std::string rest = "ABC";
  TitleCase(rest.data(), rest.size(), false);
  EXPECT_EQ(rest, "abc");
}

TEST(CaseLayout, PreparationTellsTheCallerLayoutAndMode) {
  struct Case {
    int Code;
    const char* Layout;
    bool Ansi;
  };
  const Case cases[] = {
      {EnglishToRussianCode, "00000419", true},
      {RussianToEnglishCode, "00000409", false},
      {EnglishToUkrainianCode, "00000422", true},
      {BothWaysCode, nullptr, false},
      {RussianUkrainianSwapCode, nullptr, false},
      {UpperCaseCode, nullptr, false},
      {TitleCaseCode, nullptr, false},
      {UkrainianIToLatinCode, nullptr, false},
  };
  for (const Case& c : cases) {
    CaseLayoutPreparation p = CaseLayoutPreparationFor(c.Code);
    if (c.Layout)
      EXPECT_STREQ(p.KeyboardLayout, c.Layout) << c.Code;
    else
      EXPECT_EQ(p.KeyboardLayout, nullptr) << c.Code;
    EXPECT_EQ(p.SetsAnsiMode, c.Ansi) << c.Code;
  }
}

TEST(CaseLayout, OtherCodesAreNotCaseOrLayout) {
  for (int code : AllCodes) EXPECT_TRUE(IsCaseLayoutCode(code)) << code;
  for (int code : {-1, 8, 10, 11, 12, 13, 14, 16, 17}) {
    EXPECT_FALSE(IsCaseLayoutCode(code)) << code;
    std::string text = "abc";
    EXPECT_FALSE(TransformCaseLayout(code, text)) << code;
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(CaseLayoutByteMap(code), nullptr);
  }
}

TEST(CaseLayout, EmptyTextStaysEmpty) {
  for (int code : AllCodes) EXPECT_EQ(Transformed(code, ""), "") << code;
}

}  // namespace
