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

constexpr uint8_t NoBreakSpace1251 = 0xA0;

// A letter of DOS 866 next to A0, which makes it that page's а; another A0 does not.
constexpr bool OemLetterBeside(uint8_t b) { return b != NoBreakSpace1251 && LettersOfPage[CodePageOem][b] != NoLetter; }

}  // namespace

CodePageCounts CountCodePageMarkers(BytesView text) {
  size_t n = std::min(text.size(), CodePageSampleSize);
  auto at = [&](size_t i) -> uint8_t { return i < n ? uint8_t(text[i]) : 0; };
  CodePageCounts counts;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = uint8_t(text[i]);
    uint8_t kind = Kinds[b];
    // A0 is the DOS 866 letter а only inside a word; beside no other letter of that page
    // (indentation, a run of them, a space or a dash next to it) it is the no-break space of
    // Windows-1251.
    if (b == NoBreakSpace1251 && (i == 0 || !OemLetterBeside(uint8_t(text[i - 1]))) && !OemLetterBeside(at(i + 1)))
      kind = NoMarker;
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

// ---- Short texts: a file name, a menu item, a catalogue's message, one line in a word or two.
// Their few letter pairs cannot give the lead above, so each reading is weighed more closely:
// where its words begin and end, their case, and what it makes of the bytes that are no Russian
// letter in it. All figures are in the same half bits as the table.

// A text with fewer bytes from 80 up than this is read as a short text.
constexpr size_t ShortTextHighBytes = 32;

enum class ByteKind : uint8_t { Other, Small, Capital, Foreign, Symbol, Punctuation };
struct ByteReading {
  int8_t Letter = NoLetter;
  ByteKind Kind = ByteKind::Other;
};

constexpr std::array<ByteReading, 256> ReadingsOf(uint8_t page) {
  std::array<ByteReading, 256> readings{};
  const std::array<int8_t, 256>& letters = LettersOfPage[page];
  for (int b = 0x80; b < 256; ++b) {
    const char32_t c = CodePageCharacter(page, uint8_t(b));
    ByteReading& r = readings[b];
    r.Letter = letters[b];
    if (r.Letter != NoLetter)
      r.Kind = (c >= U'а' && c <= U'я') || c == U'ё' ? ByteKind::Small : ByteKind::Capital;
    else if (c >= 0x400 && c <= 0x4FF)
      r.Kind = ByteKind::Foreign;  // Ukrainian, Belarusian, Serbian and Macedonian letters
    else if (c == U'«' || c == U'»' || c == U'—' || c == U'–' || c == U'…' || c == U'“' || c == U'”' ||
             c == U'„' || c == U'‘' || c == U'’' || c == U'‚' || c == U'№' || c == U'•' || c == U'°' ||
             c == U'·' || c == 0xAD)
      r.Kind = ByteKind::Punctuation;
    else if (c != 0xA0)
      r.Kind = ByteKind::Symbol;  // box drawing, signs, and what the page leaves undefined
  }
  return readings;
}
constexpr std::array<std::array<ByteReading, 256>, 3> ReadingsOfPage = {
    ReadingsOf(CodePageAnsi), ReadingsOf(CodePageOem), ReadingsOf(CodePageKoi8)};

// What a reading pays for what Russian text practically never has. A capitalised KOI8-R word
// read as Windows-1251 (and the other way round) is a small letter followed by capitals.
constexpr int32_t SmallThenCapital = 20;       // inside a word
constexpr int32_t CapitalisedBackwards = 40;   // a word of 3 letters or more, small and then all capitals
constexpr int32_t AllCapitalWord = 4;          // rarer than small letters, and common in headings
constexpr int32_t ForeignLetter = 12;          // a Cyrillic letter Russian has not
constexpr int32_t SymbolRun = 24;              // a run of box drawing or signs in a text of letters
constexpr int32_t SymbolBesideLetter = 32;     // a sign touching a letter, once for each side
constexpr int32_t PunctuationInWord = 8;       // a dash or a quote between two letters
// Another reading is taken for a short text only with a lead of 5 bits. With two letters it
// needs 15: two capitals in Windows-1251 are an abbreviation (МБ, ЦП) far more often than two
// small KOI8-R letters are a word. One letter needs 8: the one-letter words (и, в, с) are
// frequent, and what a byte of one of them is in the other page hardly ever stands alone.
constexpr int32_t ShortLead = 10, OneLetterLead = 16, FewLettersLead = 30;
constexpr int32_t FewLetters = 3;

struct ShortEvidence {
  int32_t Score = 0;
  int32_t Letters = 0;
};

// The bytes from 80 up of a short text, where they are; only they read differently in each page.
struct HighBytes {
  std::array<uint16_t, ShortTextHighBytes> At;
  size_t Count = 0;
};

ShortEvidence WeighShortText(BytesView sample, const HighBytes& high, uint8_t page) {
  const std::array<ByteReading, 256>& readings = ReadingsOfPage[page];
  ShortEvidence e;
  ByteReading before2, before;  // the two bytes before this one
  int32_t wordLength = 0, capitals = 0;
  bool firstSmall = false;
  auto endWord = [&](int8_t last) {
    e.Score += RussianWordEnds[last];
    if (wordLength >= 3 && firstSmall && capitals == wordLength - 1) e.Score -= CapitalisedBackwards;
    if (wordLength >= 2 && capitals == wordLength) e.Score -= AllCapitalWord;
  };
  auto read = [&](const ByteReading r) {
    const bool letter = r.Letter != NoLetter, afterLetter = before.Letter != NoLetter;
    if (letter) {
      if (!afterLetter) {
        e.Score += RussianWordStarts[r.Letter];
        wordLength = capitals = 0;
        firstSmall = r.Kind == ByteKind::Small;
      } else {
        e.Score += RussianLetterPairs[before.Letter][r.Letter];
        if (before.Kind == ByteKind::Small && r.Kind == ByteKind::Capital) e.Score -= SmallThenCapital;
      }
      ++wordLength;
      capitals += r.Kind == ByteKind::Capital;
      ++e.Letters;
      if (before.Kind == ByteKind::Symbol) e.Score -= SymbolBesideLetter;
      if (before.Kind == ByteKind::Punctuation && before2.Letter != NoLetter) e.Score -= PunctuationInWord;
    } else if (afterLetter) {
      endWord(before.Letter);
    }
    if (r.Kind == ByteKind::Symbol) {
      if (before.Kind != ByteKind::Symbol) e.Score -= SymbolRun;
      if (afterLetter) e.Score -= SymbolBesideLetter;
    }
    if (r.Kind == ByteKind::Foreign) e.Score -= ForeignLetter;
    before2 = before;
    before = r;
  };
  // The bytes below 80 are the same in every page and no Russian letter: between two high bytes
  // only whether one or two or more stand there counts.
  const ByteReading ascii;
  for (size_t k = 0; k < high.Count; ++k) {
    const size_t at = high.At[k];
    if (k > 0 && at > high.At[k - 1] + 1u) {
      read(ascii);
      if (at > high.At[k - 1] + 2u) read(ascii);
    }
    read(readings[uint8_t(sample[at])]);
  }
  if (before.Letter != NoLetter) endWord(before.Letter);
  return e;
}

uint8_t DetectShortText(BytesView sample, const HighBytes& high) {
  const int32_t ansi = WeighShortText(sample, high, CodePageAnsi).Score;
  int32_t best = ansi;
  uint8_t guess = CodePageAnsi;
  for (uint8_t page : {CodePageKoi8, CodePageOem}) {
    const ShortEvidence other = WeighShortText(sample, high, page);
    const int32_t lead = other.Letters == 1 ? OneLetterLead : other.Letters < FewLetters ? FewLettersLead : ShortLead;
    if (other.Letters > 0 && other.Score > best && other.Score - ansi >= lead) {
      best = other.Score;
      guess = page;
    }
  }
  return guess;
}

}  // namespace

int32_t RussianPairScore(BytesView text, uint8_t page) { return ScoreLetterPairs(text, page).Score; }

uint8_t DetectCodePage(BytesView text) {
  uint8_t guess = DetectCodePageByMarkers(text);
  if (guess != CodePageAnsi) return guess;
  const BytesView sample = text.substr(0, std::min(text.size(), CodePageSampleSize));
  HighBytes high;
  for (size_t i = 0; i < sample.size() && high.Count < ShortTextHighBytes; ++i)
    if (uint8_t(sample[i]) >= 0x80) high.At[high.Count++] = uint16_t(i);
  if (high.Count < ShortTextHighBytes) return DetectShortText(sample, high);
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
