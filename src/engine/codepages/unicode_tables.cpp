#include "engine/codepages/unicode_tables.h"

#include <array>
#include <utility>

namespace {

using HighHalf = std::array<char16_t, 128>;

// A run of `count` consecutive characters starting at `first`, written into `table` from `at`.
constexpr void Run(HighHalf& table, int at, char16_t first, int count) {
  for (int i = 0; i < count; ++i) table[at + i] = char16_t(first + i);
}

constexpr HighHalf MakeWindows1251() {
  HighHalf t{};
  constexpr char16_t low[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
      0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98: 0x98 is unassigned
      0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
      0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
  };
  for (int i = 0; i < 64; ++i) t[i] = low[i];
  Run(t, 0x40, 0x0410, 64);  // C0-FF: А-я
  return t;
}

constexpr HighHalf MakeDos866() {
  HighHalf t{};
  Run(t, 0x00, 0x0410, 48);  // 80-AF: А-п
  constexpr char16_t boxes[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
  };
  for (int i = 0; i < 48; ++i) t[0x30 + i] = boxes[i];
  Run(t, 0x60, 0x0440, 16);  // E0-EF: р-я
  constexpr char16_t tail[16] = {
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
  };
  for (int i = 0; i < 16; ++i) t[0x70 + i] = tail[i];
  return t;
}

constexpr HighHalf MakeKoi8R() {
  HighHalf t{};
  constexpr char16_t low[64] = {
      0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 80
      0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 88
      0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 90
      0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 98
      0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,  // A0
      0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,  // A8
      0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,  // B0
      0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,  // B8
  };
  for (int i = 0; i < 64; ++i) t[i] = low[i];
  // C0-DF: the small letters in the order of their Latin sound-alikes; E0-FF: the capitals.
  constexpr char16_t letters[32] = {
      0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,  // C0 юабцдефг
      0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,  // C8 хийклмно
      0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,  // D0 пярстужв
      0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,  // D8 ьызшэщчъ
  };
  for (int i = 0; i < 32; ++i) {
    t[0x40 + i] = letters[i];
    t[0x60 + i] = char16_t(letters[i] - 0x20);
  }
  return t;
}

constexpr HighHalf MakeIso8859_5() {
  HighHalf t{};
  Run(t, 0x00, 0x0080, 32);  // 80-9F: the C1 controls
  t[0x20] = 0x00A0;
  Run(t, 0x21, 0x0401, 12);  // A1-AC: Ё-Ќ
  t[0x2D] = 0x00AD;
  Run(t, 0x2E, 0x040E, 2);   // AE-AF: Ў Џ
  Run(t, 0x30, 0x0410, 64);  // B0-EF: А-я
  t[0x70] = 0x2116;
  Run(t, 0x71, 0x0451, 12);  // F1-FC: ё-ќ
  t[0x7D] = 0x00A7;
  Run(t, 0x7E, 0x045E, 2);   // FE-FF: ў џ
  return t;
}

constexpr HighHalf MakeMacCyrillic() {
  HighHalf t{};
  Run(t, 0x00, 0x0410, 32);  // 80-9F: А-Я
  constexpr char16_t middle[64] = {
      0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x0406,  // A0
      0x00AE, 0x00A9, 0x2122, 0x0402, 0x0452, 0x2260, 0x0403, 0x0453,  // A8
      0x221E, 0x00B1, 0x2264, 0x2265, 0x0456, 0x00B5, 0x2202, 0x0408,  // B0
      0x0404, 0x0454, 0x0407, 0x0457, 0x0409, 0x0459, 0x040A, 0x045A,  // B8
      0x0458, 0x0405, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
      0x00BB, 0x2026, 0x00A0, 0x040B, 0x045B, 0x040C, 0x045C, 0x0455,  // C8
      0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x201E,  // D0
      0x040E, 0x045E, 0x040F, 0x045F, 0x2116, 0x0401, 0x0451, 0x044F,  // D8
  };
  for (int i = 0; i < 64; ++i) t[0x20 + i] = middle[i];
  Run(t, 0x60, 0x0430, 31);  // E0-FE: а-ю
  t[0x7F] = 0x00A4;
  return t;
}

constexpr std::array<HighHalf, CodePageCount> HighHalves = {
    MakeWindows1251(), MakeDos866(), MakeKoi8R(), MakeIso8859_5(), MakeMacCyrillic(),
};

// The way back: each code page's 128 characters sorted, with their bytes.
struct ReverseEntry {
  char16_t Character;
  uint8_t Byte;
};
using Reverse = std::array<ReverseEntry, 128>;

constexpr Reverse MakeReverse(const HighHalf& half) {
  Reverse r{};
  for (int i = 0; i < 128; ++i) r[i] = {half[i], uint8_t(0x80 + i)};
  for (int i = 1; i < 128; ++i) {  // insertion sort: constexpr and small
    for (int j = i; j > 0 && r[j - 1].Character > r[j].Character; --j) std::swap(r[j - 1], r[j]);
  }
  return r;
}

constexpr std::array<Reverse, CodePageCount> Reverses = {
    MakeReverse(HighHalves[0]), MakeReverse(HighHalves[1]), MakeReverse(HighHalves[2]),
    MakeReverse(HighHalves[3]), MakeReverse(HighHalves[4]),
};

constexpr uint8_t Known(uint8_t codePage) { return codePage < CodePageCount ? codePage : uint8_t(CodePageAnsi); }

}  // namespace

char16_t ByteToUnicode(uint8_t codePage, uint8_t byte) {
  return byte < 0x80 ? char16_t(byte) : HighHalves[Known(codePage)][byte - 0x80];
}

int UnicodeToByte(uint8_t codePage, char16_t character) {
  if (character < 0x80) return character;
  const Reverse& r = Reverses[Known(codePage)];
  size_t lo = 0, hi = r.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (r[mid].Character < character) lo = mid + 1;
    else hi = mid;
  }
  return lo < r.size() && r[lo].Character == character ? r[lo].Byte : -1;
}

std::u16string BytesToUnicode(uint8_t codePage, BytesView bytes) {
  const HighHalf& half = HighHalves[Known(codePage)];
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t b = uint8_t(bytes[i]);
    out[i] = b < 0x80 ? char16_t(b) : half[b - 0x80];
  }
  return out;
}

char16_t CyrillicLatinLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);
  if (c == 0x0490) return 0x0491;
  return c;
}

bool IsLetterOrDigitByte(uint8_t codePage, uint8_t byte) {
  char16_t c = ByteToUnicode(codePage, byte);
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  // Outside ASCII these code pages hold letters only in the Cyrillic block, plus the micro sign
  // and the Latin small f with hook, and one digit, the superscript two; everything else is a
  // symbol, a box piece or a control.
  return (c >= 0x0400 && c <= 0x04FF) || c == 0x00B5 || c == 0x0192 || c == 0x00B2;
}
