#include "engine/codepages/code_page_tables.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// Entries that are not the standard's byte: the result and the source bytes that give it,
// written as a list of two-digit hexadecimal bytes.
struct Replacement {
  uint8_t Result;
  std::string_view Sources;
};

constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "bad hexadecimal digit";
}

// Builds a table: listed bytes get their replacement, every other byte the standard's byte of
// its character in the target page. A byte listed twice, or a regular byte whose character the
// target lacks, does not compile.
template <size_t N>
constexpr ByteTable StandardTable(int from, int to, const Replacement (&replacements)[N]) {
  ByteTable table{};
  bool listed[128] = {};
  for (const Replacement& r : replacements) {
    for (size_t pos = 0; pos < r.Sources.size(); pos += 3) {
      int b = HexDigit(r.Sources[pos]) * 16 + HexDigit(r.Sources[pos + 1]);
      if (b < 0x80 || listed[b - 0x80]) throw "source byte out of range or listed twice";
      listed[b - 0x80] = true;
      table[b - 0x80] = r.Result;
    }
  }
  for (int i = 0; i < 128; ++i) {
    if (listed[i]) continue;
    int b = CodePageByte(to, UpperHalves[from][i]);
    if (b < 0) throw "a regular entry has no standard counterpart";
    table[i] = static_cast<uint8_t>(b);
  }
  return table;
}

// The rule of the ISO and Mac tables: every character the target has by the standard (the
// letters, the Ukrainian and Belarusian ones among them, and signs such as ° and √), every other
// byte keeps its value; `zeros` lists the bytes with no counterpart (entry 0).
constexpr ByteTable SharedLettersTable(int from, int to, std::string_view zeros) {
  ByteTable table{};
  for (int i = 0; i < 128; ++i) {
    const int b = CodePageByte(to, UpperHalves[from][i]);
    table[i] = static_cast<uint8_t>(b < 0 ? 0x80 + i : b);
  }
  for (size_t pos = 0; pos < zeros.size(); pos += 3)
    table[HexDigit(zeros[pos]) * 16 + HexDigit(zeros[pos + 1]) - 0x80] = 0;
  return table;
}

// Box drawing and three signs of 866 have no Windows-1251 counterpart: look-alikes instead.
constexpr Replacement OemToAnsiReplacements[] = {
    {0x2B, "B4 C1 C3 C5 CE D7 D8"},
    {0x2D, "B0 B1 B2 BC BD BE C4 D5 D9 DA DB DC DF"},
    {0x3D, "CD"},
    {0x4C, "C0 C8 D3 D4"},
    {0x54, "C2 CB D1 D2"},
    {0xA6, "B3 B5 B6 B9 BA C6 C7 CA CC CF D0 DD DE FE"},
    {0xAC, "B7 B8 BB BF"},
    {0xE3, "C9 D6"},
    {0x95, "F9"},
    {0x76, "FB"},
};

// Windows-1251 punctuation and signs that 866 lacks.
constexpr Replacement AnsiToOemReplacements[] = {
    {0x3F, "80 81 83 88 8A 8C 8D 8E 8F 90 98 9A 9C 9D 9E 9F A3 A5 B4 BC BD BE"},
    {0x27, "82 91 92"},
    {0x22, "84 93 94"},
    {0x2D, "96 97 AD"},
    {0x3C, "8B AB"},
    {0x3E, "9B BB"},
    {0x3A, "85"},
    {0x25, "89"},
    {0x54, "99"},
    {0x63, "A9"},
    {0x52, "AE"},
    {0x2B, "B1"},
    {0x49, "B2"},
    {0x69, "B3"},
    {0x07, "95"},  // the OEM bullet glyph
    {0x14, "B6"},  // the OEM pilcrow glyph
    {0x15, "A7"},  // the OEM section-sign glyph
    {0xB3, "A6"},
    {0xBF, "AC"},
    {0xC5, "86"},
    {0xD8, "87"},
    {0xE7, "B5"},  // µ as the letter ч
};

// The Ukrainian and Belarusian letters and two signs of 866 that KOI8-R lacks.
constexpr Replacement OemToKoi8Replacements[] = {
    {0x45, "F2"}, {0x65, "F3"}, {0x49, "F4"}, {0x69, "F5"}, {0x59, "F6"}, {0x79, "F7"}, {0x4E, "FC"}, {0xBF, "FD"},
};

// The mathematical signs of KOI8-R that 866 lacks.
constexpr Replacement Koi8ToOemReplacements[] = {
    {0xB3, "93 9B"}, {0xCD, "97"}, {0x3C, "98"}, {0x3E, "99"}, {0xF8, "9D"}, {0x3A, "9F"}, {0xFD, "BF"},
};

constexpr ByteTable OemToAnsiValues = StandardTable(CodePageOem, CodePageAnsi, OemToAnsiReplacements);
constexpr ByteTable AnsiToOemValues = StandardTable(CodePageAnsi, CodePageOem, AnsiToOemReplacements);
constexpr ByteTable OemToKoi8Values = StandardTable(CodePageOem, CodePageKoi8, OemToKoi8Replacements);
constexpr ByteTable Koi8ToOemValues = StandardTable(CodePageKoi8, CodePageOem, Koi8ToOemReplacements);
constexpr ByteTable OemToMacValues = SharedLettersTable(CodePageOem, CodePageMac, "");
// « » – — of Mac Cyrillic have no 866 counterpart.
constexpr ByteTable MacToOemValues = SharedLettersTable(CodePageMac, CodePageOem, "C7 C8 D0 D1");
constexpr ByteTable OemToIsoValues = SharedLettersTable(CodePageOem, CodePageIso, "");
constexpr ByteTable IsoToOemValues = SharedLettersTable(CodePageIso, CodePageOem, "");

constexpr ByteMap FullMap(const ByteTable& table) {
  ByteMap map = IdentityByteMap();
  for (int i = 0; i < 128; ++i) map[0x80 + i] = table[i];
  return map;
}

// The zero entries of the Mac table, replaced by what the Windows-1251 table gives for the same
// punctuation, so that the text never receives a zero byte.
constexpr ByteMap MacToOemMap() {
  ByteMap map = FullMap(MacToOemValues);
  map[0xC7] = '<';
  map[0xC8] = '>';
  map[0xD0] = '-';
  map[0xD1] = '-';
  return map;
}

constexpr ByteMap TableMaps[ByteTableCount + 1] = {
    FullMap(OemToAnsiValues), FullMap(AnsiToOemValues), FullMap(OemToKoi8Values),
    FullMap(Koi8ToOemValues), FullMap(OemToMacValues),  MacToOemMap(),
    FullMap(OemToIsoValues),  FullMap(IsoToOemValues),  IdentityByteMap(),
};

constexpr ByteMap FidoMap() {
  ByteMap map = IdentityByteMap();
  map[0x8D] = 'H';
  map[0xE0] = 'p';
  return map;
}
constexpr ByteMap FidoByteMap = FidoMap();

// The KOI8-R letters in their byte order 0xC0-0xFF, held as Windows-1251.
constexpr auto Koi8LettersInAnsi = AnsiBytes(
    "юабцдефгхийклмнопярстужвьызшэщчъ"
    "ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");
static_assert(Koi8LettersInAnsi.Size == 64);

constexpr std::array<char, 64> Koi8LetterBytes() {
  std::array<char, 64> bytes{};
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<char>(0xC0 + i);
  return bytes;
}
constexpr std::array<char, 64> Koi8LetterByteValues = Koi8LetterBytes();

constexpr bool Koi8PairsAgreeWithPages() {
  for (int i = 0; i < 64; ++i)
    if (CodePageByte(CodePageAnsi, UpperHalves[CodePageKoi8][0x40 + i]) !=
        static_cast<uint8_t>(Koi8LettersInAnsi.Data[i]))
      return false;
  return true;
}
static_assert(Koi8PairsAgreeWithPages());

constexpr ByteMap Koi8RetypeMap = RetypeMap(BytesView(Koi8LetterByteValues.data(), 64), Koi8LettersInAnsi.View());

}  // namespace

const ByteTable OemToAnsiTable = OemToAnsiValues;
const ByteTable AnsiToOemTable = AnsiToOemValues;
const ByteTable OemToKoi8Table = OemToKoi8Values;
const ByteTable Koi8ToOemTable = Koi8ToOemValues;
const ByteTable OemToMacTable = OemToMacValues;
const ByteTable MacToOemTable = MacToOemValues;
const ByteTable OemToIsoTable = OemToIsoValues;
const ByteTable IsoToOemTable = IsoToOemValues;

const BytesView Koi8RetypeFrom(Koi8LetterByteValues.data(), Koi8LetterByteValues.size());
const BytesView Koi8RetypeTo = Koi8LettersInAnsi.View();

const ByteTable* ByteTableByNumber(int number) {
  static const ByteTable* const tables[ByteTableCount] = {&OemToAnsiTable, &AnsiToOemTable, &OemToKoi8Table,
                                                          &Koi8ToOemTable, &OemToMacTable,  &MacToOemTable,
                                                          &OemToIsoTable,  &IsoToOemTable};
  return number >= 0 && number < ByteTableCount ? tables[number] : nullptr;
}

const ByteMap& TableByteMap(int table) {
  return TableMaps[table >= 0 && table < ByteTableCount ? table : ByteTableCount];
}

namespace {

void ApplyByteMapScalar(unsigned char* p, size_t count, const ByteMap& map) {
  // Eight independent lookups per step keep the loads in flight.
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    unsigned char b0 = map[p[i]], b1 = map[p[i + 1]], b2 = map[p[i + 2]], b3 = map[p[i + 3]];
    unsigned char b4 = map[p[i + 4]], b5 = map[p[i + 5]], b6 = map[p[i + 6]], b7 = map[p[i + 7]];
    p[i] = b0, p[i + 1] = b1, p[i + 2] = b2, p[i + 3] = b3;
    p[i + 4] = b4, p[i + 5] = b5, p[i + 6] = b6, p[i + 7] = b7;
  }
  for (; i < count; ++i) p[i] = map[p[i]];
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TAVO_BYTE_MAP_AVX2 1

// 32 bytes at a time: the map is cut into sixteen rows of sixteen entries (by the high nibble);
// each row that is not the identity is one in-register shuffle, blended in where the high
// nibble selects it. A code-page table changes only the eight upper rows.
__attribute__((target("avx2"))) void ApplyByteMapAvx2(unsigned char* p, size_t count, const ByteMap& map) {
  __m256i rows[16];
  __m256i nibbles[16];
  int changed = 0;
  for (int row = 0; row < 16; ++row) {
    bool identity = true;
    for (int k = 0; k < 16; ++k) identity = identity && map[row * 16 + k] == row * 16 + k;
    if (identity) continue;
    __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + row * 16));
    rows[changed] = _mm256_broadcastsi128_si256(entries);
    nibbles[changed] = _mm256_set1_epi8(static_cast<char>(row));
    ++changed;
  }
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), low4);
    __m256i index = _mm256_and_si256(x, low4);
    __m256i result = x;
    for (int r = 0; r < changed; ++r) {
      __m256i looked = _mm256_shuffle_epi8(rows[r], index);
      result = _mm256_blendv_epi8(result, looked, _mm256_cmpeq_epi8(high, nibbles[r]));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), result);
  }
  ApplyByteMapScalar(p + i, count - i, map);
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

}  // namespace

void ApplyByteMap(char* bytes, size_t count, const ByteMap& map) {
  auto* p = reinterpret_cast<unsigned char*>(bytes);
#ifdef TAVO_BYTE_MAP_AVX2
  // Below a few hundred bytes preparing the rows costs more than it saves.
  if (count >= 256 && HasAvx2()) {
    ApplyByteMapAvx2(p, count, map);
    return;
  }
#endif
  ApplyByteMapScalar(p, count, map);
}

void ApplyTable(char* bytes, size_t count, int table) {
  if (table < 0 || table >= ByteTableCount) return;
  ApplyByteMap(bytes, count, TableMaps[table]);
}

void ApplyTable(Bytes& text, int table) { ApplyTable(text.data(), text.size(), table); }

void ConvertCodePage(char* bytes, size_t count, int fromPage, int toPage) {
  if (fromPage < 0 || fromPage >= CodePageCount || toPage < 0 || toPage >= CodePageCount) return;
  int into = IntoOemTable[fromPage];
  int outOf = OutOfOemTable[toPage];
  if (into < 0 || outOf < 0) {
    ApplyTable(bytes, count, into >= 0 ? into : outOf);
    return;
  }
  // Both steps composed into one map, so the text is read once.
  const ByteMap& first = TableMaps[into];
  const ByteMap& second = TableMaps[outOf];
  ByteMap both;
  for (int i = 0; i < 256; ++i) both[i] = second[first[i]];
  ApplyByteMap(bytes, count, both);
}

void ConvertCodePage(Bytes& text, int fromPage, int toPage) {
  ConvertCodePage(text.data(), text.size(), fromPage, toPage);
}

void FidoSubstitution(char* bytes, size_t count) { ApplyByteMap(bytes, count, FidoByteMap); }

void FidoSubstitution(Bytes& text) { FidoSubstitution(text.data(), text.size()); }

void ConvertBlockBytes(char* bytes, size_t count, int firstTable, int secondStep) {
  if (firstTable >= 0) ApplyTable(bytes, count, firstTable);
  if (secondStep >= 0 && secondStep < ByteTableCount)
    ApplyTable(bytes, count, secondStep);
  else if (secondStep == FidoStep)
    FidoSubstitution(bytes, count);
}

void RetypeCharacters(char* text, size_t count, BytesView from, BytesView to) {
  ApplyByteMap(text, count, RetypeMap(from, to));
}

void RetypeCharacters(Bytes& text, BytesView from, BytesView to) {
  RetypeCharacters(text.data(), text.size(), from, to);
}

void RetypeKoi8Letters(char* text, size_t count) { ApplyByteMap(text, count, Koi8RetypeMap); }
