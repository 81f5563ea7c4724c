/*
 * Guesses a code page from the start of a text by counting marker bytes and a KOI8 letter pattern,
 * then comparing the counts.
 */
#include "files/code_page_guess.h"

#include <algorithm>
#include <array>

namespace {

enum : uint8_t { NoMarker = 0, AnsiMarker = 1, OemMarker = 2 };

constexpr std::array<uint8_t, 256> MarkerKinds() {
  std::array<uint8_t, 256> kinds{};
  for (uint8_t b : OemMarkerBytes) kinds[b] = OemMarker;
  for (uint8_t b : AnsiMarkerBytes) kinds[b] = AnsiMarker;  // a byte in both lists counts as ANSI
  return kinds;
}
constexpr std::array<uint8_t, 256> Kinds = MarkerKinds();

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
    // KOI8-R has capitals at E0 to FF and small letters at C0 to DF: 20 F0 D2 counts as a
    // capitalised word.
    counts.Koi8 += b < 0x61 && next >= 0xE0 && after >= 0xC0 && after <= 0xDF;
  }
  return counts;
}

uint8_t DetectCodePage(BytesView text) {
  CodePageCounts counts = CountCodePageMarkers(text);
  // OEM goes first: 2 ANSI, 3 OEM and 9 KOI8 give OEM. Equal counts never beat ANSI.
  if (counts.Ansi < counts.Oem) return CodePageOem;
  if (counts.Ansi < counts.Koi8) return CodePageKoi8;
  return CodePageAnsi;
}
