#include "engine/codepages/unicode_text.h"

#include <array>
#include <cstring>
#include <memory>

#include "engine/codepages/unicode_tables.h"

namespace {

constexpr int16_t None = -1;

// For every UTF-16 unit, its byte in each page or None: built once, 128 KB a page.
// The Cyrillic block U+0400-U+047F, where almost every letter of Russian text is: its UTF-8 is
// D0 or D1 and one byte more. For each page the byte of each of its 128 characters (0 where the
// page has none: no character of the block is byte 0), and for each byte of the page its place
// in the block (0xFF where it is not there), for the look-ups of the wide registers.
struct CyrillicBlock {
  alignas(16) uint8_t ByteOf[128];
  alignas(16) uint8_t PlaceOf[128];  // for the bytes 0x80-0xFF
};

struct ReverseTables {
  std::array<std::unique_ptr<int16_t[]>, CodePageCount> Page;
  std::array<CyrillicBlock, CodePageCount> Block;
  ReverseTables() {
    for (int page = 0; page < CodePageCount; ++page) {
      Page[size_t(page)] = std::make_unique<int16_t[]>(0x10000);
      int16_t* table = Page[size_t(page)].get();
      for (size_t c = 0; c < 0x10000; ++c) table[c] = None;
      for (int b = 0; b < 256; ++b) table[ByteToUnicode(uint8_t(page), uint8_t(b))] = int16_t(b);
      CyrillicBlock& block = Block[size_t(page)];
      for (size_t k = 0; k < 128; ++k) {
        block.ByteOf[k] = table[0x400 + k] < 0 ? 0 : uint8_t(table[0x400 + k]);
        const char16_t c = ByteToUnicode(uint8_t(page), uint8_t(0x80 + k));
        block.PlaceOf[k] = c >= 0x400 && c < 0x480 ? uint8_t(c - 0x400) : 0xFF;
      }
    }
  }
};

const ReverseTables& Reverse() {
  static const ReverseTables tables;
  return tables;
}

size_t PageRow(uint8_t page) { return page < CodePageCount ? size_t(page) : size_t(CodePageAnsi); }

const int16_t* ReverseTable(uint8_t page) { return Reverse().Page[PageRow(page)].get(); }

// A byte's character as UTF-8, at most three bytes.
struct Utf8Of {
  uint8_t Length;
  char Bytes[3];
};
struct ForwardTables {
  std::array<std::array<Utf8Of, 256>, CodePageCount> Utf8;
  std::array<std::array<char16_t, 256>, CodePageCount> Unit;
  ForwardTables() {
    for (int page = 0; page < CodePageCount; ++page)
      for (int b = 0; b < 256; ++b) {
        const char16_t c = ByteToUnicode(uint8_t(page), uint8_t(b));
        Unit[size_t(page)][size_t(b)] = c;
        Utf8Of& u = Utf8[size_t(page)][size_t(b)];
        if (c < 0x80) {
          u = {1, {char(c), 0, 0}};
        } else if (c < 0x800) {
          u = {2, {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F)), 0}};
        } else {
          u = {3, {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))}};
        }
      }
  }
};

const ForwardTables& Forward() {
  static const ForwardTables tables;
  return tables;
}

// Eight bytes at once: whether all are ASCII.
bool AllAscii8(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// The length a lead byte promises and whether the second byte is allowed after it (which rules
// out overlong forms, surrogates and values past U+10FFFF); 0 for a byte no sequence begins with.
size_t SequenceLength(uint8_t lead) {
  return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}
bool SecondAllowed(uint8_t lead, uint8_t second) {
  if ((second & 0xC0) != 0x80) return false;
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
#define TAVO_WIDE_REGISTERS 1
}  // namespace
#include <immintrin.h>
namespace {

// For each 8-bit mask of bytes to keep, the shuffle that moves them to the front.
struct Compaction {
  alignas(16) uint8_t Shuffle[256][16];
  uint8_t Count[256];
  Compaction() {
    for (int mask = 0; mask < 256; ++mask) {
      int n = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit)) Shuffle[mask][n++] = uint8_t(bit);
      Count[mask] = uint8_t(n);
      for (int k = n; k < 16; ++k) Shuffle[mask][k] = 0x80;
    }
  }
};
// For each 8-bit mask of letters among eight input bytes, the shuffle that takes from their
// interleaved first and second UTF-8 bytes the first of each and the second of each letter.
struct Expansion {
  alignas(16) uint8_t Shuffle[256][16];
  uint8_t Count[256];
  Expansion() {
    for (int mask = 0; mask < 256; ++mask) {
      int n = 0;
      for (int k = 0; k < 8; ++k) {
        Shuffle[mask][n++] = uint8_t(2 * k);
        if (mask & (1 << k)) Shuffle[mask][n++] = uint8_t(2 * k + 1);
      }
      Count[mask] = uint8_t(n);
      for (int k = n; k < 16; ++k) Shuffle[mask][k] = 0x80;
    }
  }
};
const Expansion& Expand() {
  static const Expansion tables;
  return tables;
}

const Compaction& Compact() {
  static const Compaction tables;
  return tables;
}

// A table of 128 bytes in eight registers, and the byte of each of 16 indexes below 128 at once.
struct Table128 {
  __m128i Part[8];
};
__attribute__((target("ssse3"), always_inline)) inline Table128 LoadTable128(const uint8_t* table) {
  Table128 loaded;
  for (int k = 0; k < 8; ++k) loaded.Part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(table + 16 * k));
  return loaded;
}
__attribute__((target("ssse3"), always_inline)) inline __m128i LookUp128(const Table128& table, __m128i index) {
  const __m128i high = _mm_and_si128(_mm_srli_epi16(index, 4), _mm_set1_epi8(0x07));
  __m128i result = _mm_setzero_si128();
  for (int k = 0; k < 8; ++k) {
    const __m128i part = _mm_shuffle_epi8(table.Part[k], index);
    result = _mm_or_si128(result, _mm_and_si128(part, _mm_cmpeq_epi8(high, _mm_set1_epi8(char(k)))));
  }
  return result;
}

// As many blocks of 16 bytes from in (n readable) as are ASCII and letters of the Cyrillic block
// the page has, as bytes of the page at out; the bytes read (0 when the first block is anything
// else, which is then read one character at a time) and in *written the bytes put there. A block
// is read only with a byte after it, and a letter cut by its end waits for the next one.
__attribute__((target("ssse3"))) size_t DecodeCyrillicRun(const uint8_t* in, size_t n, const CyrillicBlock& block,
                                                           const Compaction& compact, char* out, size_t* written) {
  const Table128 table = LoadTable128(block.ByteOf);
  size_t read = 0, put = 0;
  while (read + 17 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + read));
    const unsigned high = unsigned(_mm_movemask_epi8(v));
    if (high == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put), v);
      read += 16;
      put += 16;
      continue;
    }
    const __m128i isLead = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xFE))), _mm_set1_epi8(char(0xD0)));
    const unsigned lead = unsigned(_mm_movemask_epi8(isLead));
    const unsigned leadOrAbove = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(0xBF))))) & high;
    const size_t length = (lead & 0x8000) ? 15 : 16;
    const unsigned within = (1u << length) - 1;
    const unsigned continuation = high & ~leadOrAbove;
    // Each lead read has its continuation right after it, even the one before a lead left for
    // the next block; every other byte beyond ASCII is such a continuation.
    if ((leadOrAbove & within) != (lead & within) || (continuation & 0xFFFF) != (((lead & within) << 1) & 0xFFFF)) break;
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + read + 1));
    const __m128i upper = _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(1)), _mm_set1_epi8(1)),
                                        _mm_set1_epi8(0x40));
    const __m128i index = _mm_or_si128(upper, _mm_and_si128(next, _mm_set1_epi8(0x3F)));
    const __m128i letters = LookUp128(table, index);
    const unsigned missing = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(letters, _mm_setzero_si128())));
    if (missing & lead & within) break;
    const __m128i bytes = _mm_or_si128(_mm_and_si128(isLead, letters), _mm_andnot_si128(isLead, v));
    const unsigned keep = ~continuation & within;
    const unsigned low = keep & 0xFF, top = keep >> 8;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put),
                     _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(compact.Shuffle[low]))));
    put += compact.Count[low];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put),
                     _mm_shuffle_epi8(_mm_srli_si128(bytes, 8),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(compact.Shuffle[top]))));
    put += compact.Count[top];
    read += length;
  }
  *written = put;
  return read;
}

// As many blocks of 16 bytes from in (n readable) as are ASCII and letters of the Cyrillic block,
// as UTF-8 at out (32 writable beyond each block's place); the bytes read, and in *written the
// bytes put there.
__attribute__((target("ssse3"))) size_t EncodeCyrillicRun(const uint8_t* in, size_t n, const CyrillicBlock& block,
                                                           const Expansion& expand, char* out, size_t* written) {
  const Table128 table = LoadTable128(block.PlaceOf);
  size_t read = 0, put = 0;
  for (; read + 16 <= n; read += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + read));
    const unsigned high = unsigned(_mm_movemask_epi8(v));
    if (high == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put), v);
      put += 16;
      continue;
    }
    const __m128i isHigh = _mm_cmplt_epi8(v, _mm_setzero_si128());
    const __m128i place = LookUp128(table, _mm_and_si128(v, _mm_set1_epi8(0x7F)));
    // 0xFF: not in the block.
    if (_mm_movemask_epi8(_mm_and_si128(isHigh, _mm_cmpeq_epi8(place, _mm_set1_epi8(char(0xFF)))))) break;
    const __m128i leadBytes =
        _mm_or_si128(_mm_set1_epi8(char(0xD0)), _mm_and_si128(_mm_srli_epi16(place, 6), _mm_set1_epi8(1)));
    const __m128i first = _mm_or_si128(_mm_and_si128(isHigh, leadBytes), _mm_andnot_si128(isHigh, v));
    const __m128i second = _mm_or_si128(_mm_set1_epi8(char(0x80)), _mm_and_si128(place, _mm_set1_epi8(0x3F)));
    const unsigned low = high & 0xFF, top = high >> 8;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put),
                     _mm_shuffle_epi8(_mm_unpacklo_epi8(first, second),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(expand.Shuffle[low]))));
    put += expand.Count[low];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put),
                     _mm_shuffle_epi8(_mm_unpackhi_epi8(first, second),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(expand.Shuffle[top]))));
    put += expand.Count[top];
  }
  *written = put;
  return read;
}

// The same two runs with registers of 32 bytes, where the processor has them: the 128-byte
// tables in both halves, and the bytes put out half by half as above.
struct Table128x2 {
  __m256i Part[8];
};
__attribute__((target("avx2"), always_inline)) inline Table128x2 LoadTable128x2(const uint8_t* table) {
  Table128x2 loaded;
  for (int k = 0; k < 8; ++k)
    loaded.Part[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
  return loaded;
}
__attribute__((target("avx2"), always_inline)) inline __m256i LookUp128x2(const Table128x2& table, __m256i index) {
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(index, 4), _mm256_set1_epi8(0x07));
  __m256i result = _mm256_setzero_si256();
  for (int k = 0; k < 8; ++k) {
    const __m256i part = _mm256_shuffle_epi8(table.Part[k], index);
    result = _mm256_or_si256(result, _mm256_and_si256(part, _mm256_cmpeq_epi8(high, _mm256_set1_epi8(char(k)))));
  }
  return result;
}

__attribute__((target("avx2"))) size_t DecodeCyrillicRun32(const uint8_t* in, size_t n, const CyrillicBlock& block,
                                                            const Compaction& compact, char* out, size_t* written) {
  const Table128x2 table = LoadTable128x2(block.ByteOf);
  size_t read = 0, put = 0;
  while (read + 33 <= n) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + read));
    const uint32_t high = uint32_t(_mm256_movemask_epi8(v));
    if (high == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + put), v);
      read += 32;
      put += 32;
      continue;
    }
    const __m256i isLead =
        _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(char(0xFE))), _mm256_set1_epi8(char(0xD0)));
    const uint32_t lead = uint32_t(_mm256_movemask_epi8(isLead));
    const uint32_t leadOrAbove = uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(char(0xBF))))) & high;
    const size_t length = (lead & 0x80000000u) ? 31 : 32;
    const uint32_t within = length == 32 ? 0xFFFFFFFFu : 0x7FFFFFFFu;
    const uint32_t continuation = high & ~leadOrAbove;
    if ((leadOrAbove & within) != (lead & within) || continuation != ((lead & within) << 1)) break;
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + read + 1));
    const __m256i upper = _mm256_and_si256(
        _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(1)), _mm256_set1_epi8(1)), _mm256_set1_epi8(0x40));
    const __m256i index = _mm256_or_si256(upper, _mm256_and_si256(next, _mm256_set1_epi8(0x3F)));
    const __m256i letters = LookUp128x2(table, index);
    const uint32_t missing = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(letters, _mm256_setzero_si256())));
    if (missing & lead & within) break;
    const __m256i bytes = _mm256_or_si256(_mm256_and_si256(isLead, letters), _mm256_andnot_si256(isLead, v));
    const uint32_t keep = ~continuation & within;
    const __m128i halves[2] = {_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)};
    for (int group = 0; group < 4; ++group) {
      const unsigned mask = (keep >> (8 * group)) & 0xFF;
      const __m128i from = group & 1 ? _mm_srli_si128(halves[group / 2], 8) : halves[group / 2];
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put),
                       _mm_shuffle_epi8(from, _mm_load_si128(reinterpret_cast<const __m128i*>(compact.Shuffle[mask]))));
      put += compact.Count[mask];
    }
    read += length;
  }
  *written = put;
  return read;
}

__attribute__((target("avx2"))) size_t EncodeCyrillicRun32(const uint8_t* in, size_t n, const CyrillicBlock& block,
                                                            const Expansion& expand, char* out, size_t* written) {
  const Table128x2 table = LoadTable128x2(block.PlaceOf);
  size_t read = 0, put = 0;
  for (; read + 32 <= n; read += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + read));
    const uint32_t high = uint32_t(_mm256_movemask_epi8(v));
    if (high == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + put), v);
      put += 32;
      continue;
    }
    const __m256i isHigh = _mm256_cmpgt_epi8(_mm256_setzero_si256(), v);
    const __m256i place = LookUp128x2(table, _mm256_and_si256(v, _mm256_set1_epi8(0x7F)));
    if (_mm256_movemask_epi8(_mm256_and_si256(isHigh, _mm256_cmpeq_epi8(place, _mm256_set1_epi8(char(0xFF)))))) break;
    const __m256i leadBytes = _mm256_or_si256(_mm256_set1_epi8(char(0xD0)),
                                              _mm256_and_si256(_mm256_srli_epi16(place, 6), _mm256_set1_epi8(1)));
    const __m256i first = _mm256_or_si256(_mm256_and_si256(isHigh, leadBytes), _mm256_andnot_si256(isHigh, v));
    const __m256i second =
        _mm256_or_si256(_mm256_set1_epi8(char(0x80)), _mm256_and_si256(place, _mm256_set1_epi8(0x3F)));
    // Per half of 16: the low interleave holds its bytes 0-7, the high one its bytes 8-15.
    const __m256i low = _mm256_unpacklo_epi8(first, second), top = _mm256_unpackhi_epi8(first, second);
    const __m128i pairs[4] = {_mm256_castsi256_si128(low), _mm256_castsi256_si128(top), _mm256_extracti128_si256(low, 1),
                              _mm256_extracti128_si256(top, 1)};
    for (int group = 0; group < 4; ++group) {
      const unsigned mask = (high >> (8 * group)) & 0xFF;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put),
                       _mm_shuffle_epi8(pairs[group], _mm_load_si128(reinterpret_cast<const __m128i*>(expand.Shuffle[mask]))));
      put += expand.Count[mask];
    }
  }
  *written = put;
  return read;
}

bool HasWiderRegisters() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && UnicodeRegisterWidth >= 32;
}

__attribute__((target("sse2"))) size_t CountLineFeedsWide(const uint8_t* p, size_t n, size_t* done) {
  const __m128i feed = _mm_set1_epi8('\n');
  size_t count = 0, i = 0;
  while (i + 16 <= n) {
    // Up to 255 blocks into byte counters, then summed.
    __m128i counters = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16)
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), feed));
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  *done = i;
  return count;
}

bool HasWideRegisters() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has && UnicodeRegisterWidth >= 16;
}
#endif

Decoded DecodeUtf8(BytesView in, size_t row, bool last, char* out, size_t* written) {
  const int16_t* table = Reverse().Page[row].get();
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  char* w = out;
  size_t i = 0;
  Decoded result;
#ifdef TAVO_WIDE_REGISTERS
  const bool wide = HasWideRegisters(), wider = HasWiderRegisters();
  const CyrillicBlock& block = Reverse().Block[row];
  const Compaction& compact = Compact();
  size_t narrowUntil = 0;  // after a block the wide registers could not take, one by one up to here
#endif
  while (i < n) {
#ifdef TAVO_WIDE_REGISTERS
    if (wide && i >= narrowUntil && i + 17 <= n) {
      size_t put = 0;
      const size_t read = wider ? DecodeCyrillicRun32(p + i, n - i, block, compact, w, &put)
                                : DecodeCyrillicRun(p + i, n - i, block, compact, w, &put);
      i += read;
      w += put;
      narrowUntil = i + 16;
      continue;
    }
#endif
    if (i + 8 <= n && AllAscii8(p + i)) {
      std::memcpy(w, p + i, 8);
      w += 8;
      i += 8;
      continue;
    }
    const uint8_t lead = p[i];
    if (lead < 0x80) {
      *w++ = char(lead);
      ++i;
      continue;
    }
    const size_t length = SequenceLength(lead);
    bool malformed = length == 0;
    bool cut = false;
    char32_t code = 0;
    if (!malformed) {
      // Each byte there is must be right before a cut sequence may wait for the next piece.
      code = lead & (0x7F >> length);
      for (size_t k = 1; k < length && !malformed; ++k) {
        if (i + k >= n) {
          cut = true;
          break;
        }
        const uint8_t next = p[i + k];
        if (k == 1 ? !SecondAllowed(lead, next) : (next & 0xC0) != 0x80) malformed = true;
        code = code << 6 | (next & 0x3F);
      }
    }
    if (cut && !malformed && !last) break;
    if (cut || malformed) {
      result.Stopped = result.Malformed = true;
      result.Character = 0xFFFD;
      break;
    }
    const int16_t byte = code <= 0xFFFF ? table[code] : None;
    if (byte == None) {
      result.Stopped = true;
      result.Character = code;
      break;
    }
    *w++ = char(byte);
    i += length;
  }
  result.Read = i;
  *written = size_t(w - out);
  return result;
}

Decoded DecodeUtf16(BytesView in, bool little, const int16_t* table, bool last, char* out, size_t* written) {
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  const auto unit = [&](size_t i) -> char32_t { return little ? char32_t(p[i] | p[i + 1] << 8) : char32_t(p[i] << 8 | p[i + 1]); };
  char* w = out;
  size_t i = 0;
  Decoded result;
  while (i < n) {
    if (i + 2 > n) {
      if (!last) break;
      result.Stopped = result.Malformed = true;  // half a unit at the end
      result.Character = 0xFFFD;
      break;
    }
    char32_t code = unit(i);
    size_t length = 2;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 4 > n && !last) break;
      if (i + 4 <= n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        length = 4;
      } else {
        code = 0xFFFD;
        result.Malformed = true;
      }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      code = 0xFFFD;
      result.Malformed = true;
    }
    const int16_t byte = result.Malformed || code > 0xFFFF ? None : table[code];
    if (byte == None) {
      result.Stopped = true;
      result.Character = code;
      break;
    }
    *w++ = char(byte);
    i += length;
  }
  result.Read = i;
  *written = size_t(w - out);
  return result;
}

}  // namespace

int UnicodeRegisterWidth = 32;

size_t CountLineFeeds(BytesView text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t count = 0, i = 0;
#ifdef TAVO_WIDE_REGISTERS
  count = CountLineFeedsWide(p, text.size(), &i);
#endif
  for (; i < text.size(); ++i) count += p[i] == '\n';
  return count;
}

int PageByteOf(uint8_t page, char32_t character) {
  return character <= 0xFFFF ? ReverseTable(page)[character] : -1;
}

Decoded DecodeIntoPage(BytesView in, UnicodeForm form, uint8_t page, bool last, Bytes* out) {
  // Never more bytes out than in: one a character.
  const size_t before = out->size();
  out->resize(before + in.size());
  size_t written = 0;
  const Decoded result = form == UnicodeForm::Utf8 ? DecodeUtf8(in, PageRow(page), last, out->data() + before, &written)
                                                   : DecodeUtf16(in, form == UnicodeForm::Utf16LE, ReverseTable(page), last,
                                                                 out->data() + before, &written);
  out->resize(before + written);
  return result;
}

void EncodeFromPage(BytesView in, uint8_t page, UnicodeForm form, Bytes* out) {
  const ForwardTables& tables = Forward();
  const size_t row = PageRow(page);
  const size_t before = out->size();
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const size_t n = in.size();
  if (form == UnicodeForm::Utf8) {
    out->resize(before + n * 3);
    char* w = out->data() + before;
    const auto& utf8 = tables.Utf8[row];
#ifdef TAVO_WIDE_REGISTERS
    const bool wide = HasWideRegisters(), wider = HasWiderRegisters();
    const CyrillicBlock& block = Reverse().Block[row];
    const Expansion& expand = Expand();
    size_t narrowUntil = 0;
#endif
    for (size_t i = 0; i < n;) {
#ifdef TAVO_WIDE_REGISTERS
      if (wide && i >= narrowUntil && i + 16 <= n) {
        size_t put = 0;
        i += wider ? EncodeCyrillicRun32(p + i, n - i, block, expand, w, &put)
                   : EncodeCyrillicRun(p + i, n - i, block, expand, w, &put);
        w += put;
        narrowUntil = i + 16;
        continue;
      }
#endif
      if (i + 8 <= n && AllAscii8(p + i)) {
        std::memcpy(w, p + i, 8);
        w += 8;
        i += 8;
        continue;
      }
      const Utf8Of& u = utf8[p[i++]];
      std::memcpy(w, u.Bytes, 3);
      w += u.Length;
    }
    out->resize(size_t(w - out->data()));
    return;
  }
  out->resize(before + n * 2);
  char* w = out->data() + before;
  const auto& units = tables.Unit[row];
  const bool little = form == UnicodeForm::Utf16LE;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = units[p[i]];
    w[little ? 0 : 1] = char(c & 0xFF);
    w[little ? 1 : 0] = char(c >> 8);
    w += 2;
  }
}
