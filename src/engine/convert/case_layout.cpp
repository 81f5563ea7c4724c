#include "engine/convert/case_layout.h"

namespace {

// A list of retyping pairs built at compile time: From[i] becomes To[i].
struct PairList {
  static constexpr size_t Capacity = 160;
  char From[Capacity]{};
  char To[Capacity]{};
  size_t Size = 0;

  constexpr BytesView FromView() const { return {From, Size}; }
  constexpr BytesView ToView() const { return {To, Size}; }
};

constexpr PairList Append(PairList list, BytesView from, BytesView to) {
  if (from.size() != to.size()) throw "pair strings of unequal length";
  if (list.Size + from.size() > PairList::Capacity) throw "pair list too long";
  for (size_t i = 0; i < from.size(); ++i) {
    list.From[list.Size] = from[i];
    list.To[list.Size] = to[i];
    ++list.Size;
  }
  return list;
}

// Position of a byte in a string, or the string's size when it is not there.
constexpr size_t IndexOf(BytesView text, char c) {
  size_t i = 0;
  while (i < text.size() && text[i] != c) ++i;
  return i;
}

constexpr PairList Pairs(BytesView from, BytesView to) { return Append(PairList{}, from, to); }

constexpr PairList Append(PairList list, const PairList& more) { return Append(list, more.FromView(), more.ToView()); }

// The list without the pairs whose source is one of `dropped`; each must be there once.
constexpr PairList WithoutSources(const PairList& list, BytesView dropped) {
  PairList out;
  size_t removed = 0;
  for (size_t i = 0; i < list.Size; ++i) {
    if (IndexOf(dropped, list.From[i]) < dropped.size()) {
      ++removed;
      continue;
    }
    out = Append(out, BytesView(&list.From[i], 1), BytesView(&list.To[i], 1));
  }
  if (removed != dropped.size()) throw "a dropped source is not in the list once";
  return out;
}

// The list with new targets for the given sources; each source must be there.
constexpr PairList WithTargets(PairList list, BytesView sources, BytesView targets) {
  if (sources.size() != targets.size()) throw "pair strings of unequal length";
  for (size_t k = 0; k < sources.size(); ++k) {
    size_t at = IndexOf(list.FromView(), sources[k]);
    if (at == list.Size) throw "source not in the list";
    list.To[at] = targets[k];
  }
  return list;
}

// The US-English keys (each Shift state) and what the same keys give in the Russian layout:
// shifted top row, shifted letter rows with the backslash key, the unshifted grave key, then
// the unshifted rows. Digits, * ( ) _ + - = and the space are the same in both and left out.
constexpr auto EnglishKeys = AnsiBytes(
    "~!@#$%^&"
    "QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?"
    "`"
    "qwertyuiop[]asdfghjkl;'\\zxcvbnm,./");
constexpr auto RussianKeys = AnsiBytes(
    "Ё!\"№;%:?"
    "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,"
    "ё"
    "йцукенгшщзхъфывапролджэ\\ячсмитьбю.");
static_assert(EnglishKeys.Size == 77 && RussianKeys.Size == 77);

constexpr PairList LayoutPairs = Pairs(EnglishKeys, RussianKeys);

// English typed for Russian; a Ukrainian letter becomes the Russian letter on the same key.
constexpr PairList EnglishToRussian = Append(LayoutPairs, AnsiBytes("іІїЇєЄґҐ"), AnsiBytes("ыЫъЪэЭёЁ"));

// Russian typed for English: the layout pairs read backwards, and the Ukrainian letters that
// share a key with an English one.
constexpr PairList RussianToEnglish =
    Append(Pairs(RussianKeys, EnglishKeys), AnsiBytes("іІїЇєЄ"), AnsiBytes("sS]}'\""));

// English typed for Ukrainian: six keys carry Ukrainian letters, and the Russian-only letters
// become the Ukrainian letters on their keys.
constexpr PairList EnglishToUkrainian = Append(WithTargets(LayoutPairs, AnsiBytes("}S\"]s'"), AnsiBytes("ЇІЄїіє")),
                                               AnsiBytes("ыЫъЪэЭёЁ"), AnsiBytes("іІїЇєЄґҐ"));

// Both ways at once: English-to-Russian first, so ! " ? / stand in both halves and convert by
// it; the pairs that would only undo the first half (\ and the punctuation keys) are dropped.
constexpr PairList BothWays =
    Append(WithoutSources(LayoutPairs, AnsiBytes("\\")), WithoutSources(RussianToEnglish, AnsiBytes(";%:,\\.")));

// Letters that share a key in the Russian and Ukrainian layouts, exchanged both ways.
constexpr PairList RussianUkrainianSwap = Pairs(AnsiBytes("ёыэЁЫЭієїґІЄЇҐъЪ"), AnsiBytes("ґієҐІЄыэъёЫЭЪЁїЇ"));

constexpr PairList ToUpper = Pairs(LowerLetters, UpperLetters);
constexpr PairList ToLower = Pairs(UpperLetters, LowerLetters);
constexpr PairList SwapCase = Append(ToLower, ToUpper);

// Only the small Ukrainian і; its capital stays.
constexpr PairList UkrainianIToLatin = Pairs(AnsiBytes("і"), AnsiBytes("i"));

static_assert(EnglishToRussian.Size == 85 && RussianToEnglish.Size == 83 && EnglishToUkrainian.Size == 85 &&
              BothWays.Size == 153 && RussianUkrainianSwap.Size == 16 && SwapCase.Size == 146);

const PairList* ListOf(int code) {
  switch (code) {
    case RussianUkrainianSwapCode:
      return &RussianUkrainianSwap;
    case UpperCaseCode:
      return &ToUpper;
    case LowerCaseCode:
      return &ToLower;
    case SwapCaseCode:
      return &SwapCase;
    case EnglishToRussianCode:
      return &EnglishToRussian;
    case RussianToEnglishCode:
      return &RussianToEnglish;
    case BothWaysCode:
      return &BothWays;
    case EnglishToUkrainianCode:
      return &EnglishToUkrainian;
    case UkrainianIToLatinCode:
      return &UkrainianIToLatin;
    default:
      return nullptr;
  }
}

constexpr ByteMap MapOf(const PairList& list) { return RetypeMap(list.FromView(), list.ToView()); }

constexpr ByteMap RussianUkrainianSwapMap = MapOf(RussianUkrainianSwap);

// The case maps of a mode's page: each pair of the lists whose two letters the page has.
enum class CaseWay { Upper, Lower, Swap };
constexpr ByteMap CaseMap(int page, CaseWay way) {
  ByteMap map = IdentityByteMap();
  const auto character = [](char c) {
    const auto b = static_cast<uint8_t>(c);
    return b < 0x80 ? char32_t(b) : UpperHalves[CodePageAnsi][b - 0x80];
  };
  for (size_t i = 0; i < LowerLetters.Size; ++i) {
    const int lower = CodePageByte(page, character(LowerLetters.Data[i]));
    const int upper = CodePageByte(page, character(UpperLetters.Data[i]));
    if (lower < 0 || upper < 0) continue;
    if (way != CaseWay::Lower) map[size_t(lower)] = static_cast<uint8_t>(upper);
    if (way != CaseWay::Upper) map[size_t(upper)] = static_cast<uint8_t>(lower);
  }
  return map;
}
struct CaseMaps {
  ByteMap Upper, Lower, Swap;
};
constexpr CaseMaps CaseMapsOf(int page) {
  return {CaseMap(page, CaseWay::Upper), CaseMap(page, CaseWay::Lower), CaseMap(page, CaseWay::Swap)};
}
constexpr CaseMaps PageCaseMaps[CodePageModeCount] = {CaseMapsOf(CodePageAnsi), CaseMapsOf(CodePageOem),
                                                      CaseMapsOf(CodePageKoi8)};
constexpr const CaseMaps& CaseMapsFor(uint8_t page) { return PageCaseMaps[page < CodePageModeCount ? page : 0]; }
static_assert(CaseMapsOf(CodePageAnsi).Upper == MapOf(ToUpper) && CaseMapsOf(CodePageAnsi).Swap == MapOf(SwapCase),
              "the ANSI maps are the lists' own");
constexpr ByteMap EnglishToRussianMap = MapOf(EnglishToRussian);
constexpr ByteMap RussianToEnglishMap = MapOf(RussianToEnglish);
constexpr ByteMap BothWaysMap = MapOf(BothWays);
constexpr ByteMap EnglishToUkrainianMap = MapOf(EnglishToUkrainian);
constexpr ByteMap UkrainianIToLatinMap = MapOf(UkrainianIToLatin);

// Title case as two maps: what a byte becomes at a word start and inside a word, and whether
// it is a non-letter (the case change keeps a letter a letter, so the original byte decides).
struct TitleMaps {
  std::array<uint8_t, 512> Rewrite{};  // [0x100 * at word start + byte]
  std::array<uint16_t, 256> Start{};   // 0x100 for a non-letter, else 0
};

constexpr TitleMaps MakeTitleMaps(int page) {
  TitleMaps maps;
  const CaseMaps& cases = PageCaseMaps[page];
  for (int b = 0; b < 256; ++b) {
    maps.Rewrite[b] = cases.Lower[b];
    maps.Rewrite[0x100 + b] = cases.Upper[b];
    maps.Start[b] = cases.Upper[b] == b && cases.Lower[b] == b ? 0x100 : 0;
  }
  return maps;
}
constexpr TitleMaps Titles[CodePageModeCount] = {MakeTitleMaps(CodePageAnsi), MakeTitleMaps(CodePageOem),
                                                 MakeTitleMaps(CodePageKoi8)};

}  // namespace

bool IsCaseLayoutCode(int code) { return code == TitleCaseCode || ListOf(code) != nullptr; }

CaseLayoutPreparation CaseLayoutPreparationFor(int code) {
  switch (code) {
    case EnglishToRussianCode:
      return {RussianKeyboardLayout, true};
    case RussianToEnglishCode:
      return {EnglishKeyboardLayout, false};
    case EnglishToUkrainianCode:
      return {UkrainianKeyboardLayout, true};
    default:
      return {};
  }
}

RetypeList CaseLayoutList(int code) {
  const PairList* list = ListOf(code);
  if (!list) return {};
  return {list->FromView(), list->ToView()};
}

const ByteMap* CaseLayoutByteMap(int code, uint8_t page) {
  switch (code) {
    case RussianUkrainianSwapCode:
      return &RussianUkrainianSwapMap;
    case UpperCaseCode:
      return &CaseMapsFor(page).Upper;
    case LowerCaseCode:
      return &CaseMapsFor(page).Lower;
    case SwapCaseCode:
      return &CaseMapsFor(page).Swap;
    case EnglishToRussianCode:
      return &EnglishToRussianMap;
    case RussianToEnglishCode:
      return &RussianToEnglishMap;
    case BothWaysCode:
      return &BothWaysMap;
    case EnglishToUkrainianCode:
      return &EnglishToUkrainianMap;
    case UkrainianIToLatinCode:
      return &UkrainianIToLatinMap;
    default:
      return nullptr;
  }
}

bool TitleCase(char* text, size_t count, bool atWordStart, uint8_t page) {
  const TitleMaps& Title = Titles[page < CodePageModeCount ? page : 0];
  auto* p = reinterpret_cast<unsigned char*>(text);
  // Each byte's rule depends only on the original byte before it, so there is no chain from
  // one step to the next.
  unsigned char before = atWordStart ? ' ' : 'a';
  for (size_t i = 0; i < count; ++i) {
    unsigned char b = p[i];
    p[i] = Title.Rewrite[Title.Start[before] | b];
    before = b;
  }
  return count == 0 ? atWordStart : Title.Start[before] != 0;
}

bool TransformCaseLayout(int code, char* text, size_t count, uint8_t page) {
  if (code == TitleCaseCode) {
    TitleCase(text, count, true, page);
    return true;
  }
  const ByteMap* map = CaseLayoutByteMap(code, page);
  if (!map) return false;
  ApplyByteMap(text, count, *map);
  return true;
}

bool TransformCaseLayout(int code, Bytes& text, uint8_t page) {
  return TransformCaseLayout(code, text.data(), text.size(), page);
}
