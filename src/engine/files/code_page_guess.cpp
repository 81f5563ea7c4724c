#include "engine/files/code_page_guess.h"

#include <algorithm>
#include <array>

#include "engine/codepages/code_page_tables.h"
#include "engine/files/russian_letter_pairs.h"

namespace {

enum : uint8_t { NoMarker = 0, AnsiMarker = 1, OemMarker = 2 };

constexpr std::array<uint8_t, 256> MarkerKinds() {
  std::array<uint8_t, 256> kinds{};
  for (uint8_t b : OemMarkerBytes) kinds[b] = OemMarker;
  for (uint8_t b : AnsiMarkerBytes) kinds[b] = AnsiMarker;  // a byte in both lists counts as ANSI
  return kinds;
}
constexpr std::array<uint8_t, 256> Kinds = MarkerKinds();

constexpr int8_t NoLetter = -1;

// For each byte of a page, the Russian letter it is (0 to 31 for а to я in either case, 32 for
// ё) or NoLetter: Latin letters, box drawing and the other Cyrillic letters are none.
constexpr std::array<int8_t, 256> RussianLetters(uint8_t page) {
  std::array<int8_t, 256> letters{};
  for (int b = 0; b < 256; ++b) {
    char32_t c = CodePageCharacter(page, uint8_t(b));
    letters[b] = c >= U'а' && c <= U'я'   ? int8_t(c - U'а')
                 : c >= U'А' && c <= U'Я' ? int8_t(c - U'А')
                 : c == U'ё' || c == U'Ё' ? int8_t(32)
                                          : NoLetter;
  }
  return letters;
}
constexpr std::array<std::array<int8_t, 256>, 3> LettersOfPage = {
    RussianLetters(CodePageAnsi), RussianLetters(CodePageOem), RussianLetters(CodePageKoi8)};

}  // namespace

CodePageCounts CountCodePageMarkers(BytesView text) {
  size_t n = std::min(text.size(), CodePageSampleSize);
  auto at = [&](size_t i) -> uint8_t { return i < n ? uint8_t(text[i]) : 0; };
  CodePageCounts counts;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = uint8_t(text[i]);
    uint8_t kind = Kinds[b];
    counts.Ansi += kind == AnsiMarker;
    counts.Oem += kind == OemMarker;
    uint8_t next = at(i + 1), after = at(i + 2);
    counts.Koi8 += b < 0x61 && next >= 0xE0 && after >= 0xC0 && after <= 0xDF;
  }
  return counts;
}

uint8_t DetectCodePageByMarkers(BytesView text) {
  CodePageCounts counts = CountCodePageMarkers(text);
  if (counts.Ansi < counts.Oem) return CodePageOem;
  if (counts.Ansi < counts.Koi8) return CodePageKoi8;
  return CodePageAnsi;
}

namespace {

struct PairScore {
  int32_t Score = 0;
  int32_t Pairs = 0;
};

PairScore ScoreLetterPairs(BytesView text, uint8_t page) {
  PairScore result;
  if (page >= LettersOfPage.size()) return result;
  const std::array<int8_t, 256>& letters = LettersOfPage[page];
  size_t n = std::min(text.size(), CodePageSampleSize);
  int8_t previous = NoLetter;
  for (size_t i = 0; i < n; ++i) {
    int8_t letter = letters[uint8_t(text[i])];
    if (letter != NoLetter && previous != NoLetter) {
      result.Score += RussianLetterPairs[previous][letter];
      ++result.Pairs;
    }
    previous = letter;
  }
  return result;
}

// A table unit is half a bit of evidence. Another reading wins only with a lead of 8 bits plus
// half a bit per letter pair it has, and only when it looks Russian itself (a positive score).
// On real prose the right reading leads by 2 bits a pair and more; near ties keep ANSI.
constexpr int32_t MinimumLead = 16;

}  // namespace

int32_t RussianPairScore(BytesView text, uint8_t page) { return ScoreLetterPairs(text, page).Score; }

uint8_t DetectCodePage(BytesView text) {
  uint8_t guess = DetectCodePageByMarkers(text);
  if (guess != CodePageAnsi) return guess;
  // The counts miss common texts (KOI8-R prose in small letters has no capital-after-small
  // triples): a second opinion from how Russian each reading of the sample looks.
  int32_t best = ScoreLetterPairs(text, CodePageAnsi).Score;
  const int32_t ansi = best;
  for (uint8_t page : {CodePageKoi8, CodePageOem}) {
    PairScore other = ScoreLetterPairs(text, page);
    if (other.Score > 0 && other.Score > best && other.Score - ansi >= MinimumLead + other.Pairs) {
      best = other.Score;
      guess = page;
    }
  }
  return guess;
}
