#include "engine/convert/byte_expansion.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TAVO_EXPANSION_AVX512 1
#endif

ByteExpansion::ByteExpansion() {
  for (int b = 0; b < 256; ++b) {
    images_[b] = Bytes(1, static_cast<char>(b));
    packed_[b] = static_cast<uint64_t>(b);
    length_[b] = 1;
    upToTwo_[0][b] = static_cast<uint8_t>(b);
    upToTwo_[2][b] = 0xFF;
  }
}

void ByteExpansion::Set(uint8_t byte, BytesView to) {
  const size_t before = images_[byte].size();
  images_[byte] = Bytes(to);
  uint64_t word = 0;
  if (to.size() <= 8) std::memcpy(&word, to.data(), to.size());
  packed_[byte] = word;
  length_[byte] = static_cast<uint8_t>(to.size() <= 8 ? to.size() : 255);
  if (to.size() >= longest_) {
    longest_ = to.size();
  } else if (before == longest_) {
    longest_ = 0;
    for (const Bytes& image : images_) longest_ = image.size() > longest_ ? image.size() : longest_;
  }
  upToTwo_[0][byte] = to.size() > 0 ? static_cast<uint8_t>(to[0]) : 0;
  upToTwo_[1][byte] = to.size() > 1 ? static_cast<uint8_t>(to[1]) : 0;
  upToTwo_[2][byte] = to.size() > 0 ? 0xFF : 0;
  upToTwo_[3][byte] = to.size() > 1 ? 0xFF : 0;
}

#ifdef TAVO_EXPANSION_AVX512
namespace {

bool HasAvx512Compress() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vbmi2");
  }();
  return has;
}

// Images of at most two bytes, 64 bytes at a time: four 256-entry lookups (the first and second
// byte of each image, and whether it has them) by two-register permutes, the first and second
// bytes interleaved, and the bytes an image lacks squeezed out by a compress. Returns the bytes
// of input done (a multiple of 64); the rest is left to the caller.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2"))) size_t ExpandUpToTwoAvx512(
    const uint8_t* in, size_t count, const uint8_t (*tables)[256], char** out) {
  __m512i table[4][4];
  for (int t = 0; t < 4; ++t)
    for (int q = 0; q < 4; ++q) table[t][q] = _mm512_loadu_si512(tables[t] + 64 * q);
  alignas(64) uint8_t lowIndex[64], highIndex[64];
  for (int j = 0; j < 64; ++j) {
    lowIndex[j] = static_cast<uint8_t>((j & 1 ? 64 : 0) + j / 2);  // first 0, second 0, first 1, ...
    highIndex[j] = static_cast<uint8_t>((j & 1 ? 64 : 0) + 32 + j / 2);
  }
  const __m512i low = _mm512_load_si512(lowIndex), high = _mm512_load_si512(highIndex);
  char* to = *out;
  size_t done = 0;
  for (; done + 64 <= count; done += 64) {
    const __m512i x = _mm512_loadu_si512(in + done);
    const __mmask64 upper = _mm512_movepi8_mask(x);
    __m512i looked[4];
    for (int t = 0; t < 4; ++t)
      looked[t] = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(table[t][0], x, table[t][1]),
                                         _mm512_permutex2var_epi8(table[t][2], x, table[t][3]));
    const __mmask64 keepLow =
        _mm512_movepi8_mask(_mm512_permutex2var_epi8(looked[2], low, looked[3]));  // has a first, has a second
    const __mmask64 keepHigh = _mm512_movepi8_mask(_mm512_permutex2var_epi8(looked[2], high, looked[3]));
    const __m512i bytesLow = _mm512_permutex2var_epi8(looked[0], low, looked[1]);
    const __m512i bytesHigh = _mm512_permutex2var_epi8(looked[0], high, looked[1]);
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(keepLow, bytesLow));
    to += _mm_popcnt_u64(keepLow);
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(keepHigh, bytesHigh));
    to += _mm_popcnt_u64(keepHigh);
  }
  *out = to;
  return done;
}

}  // namespace
#endif

size_t ByteExpansion::Expand(const char* in, size_t count, char* out) const {
  const auto* from = reinterpret_cast<const uint8_t*>(in);
  const uint8_t* end = from + count;
  char* to = out;
#ifdef TAVO_EXPANSION_AVX512
  if (longest_ <= 2 && vector_ && count >= 256 && HasAvx512Compress())
    from += ExpandUpToTwoAvx512(from, count, upToTwo_, &to);
#endif
  if (longest_ <= 8) {
    // Every image is one eight-byte store, whatever its length; the next store starts where the
    // image ends and overwrites what was written past it. Four bytes a step keep the loads of
    // the table in flight.
    for (; end - from >= 4; from += 4) {
      const uint8_t b0 = from[0], b1 = from[1], b2 = from[2], b3 = from[3];
      const uint64_t w0 = packed_[b0], w1 = packed_[b1], w2 = packed_[b2], w3 = packed_[b3];
      std::memcpy(to, &w0, 8);
      to += length_[b0];
      std::memcpy(to, &w1, 8);
      to += length_[b1];
      std::memcpy(to, &w2, 8);
      to += length_[b2];
      std::memcpy(to, &w3, 8);
      to += length_[b3];
    }
    for (; from != end; ++from) {
      std::memcpy(to, &packed_[*from], 8);
      to += length_[*from];
    }
    return static_cast<size_t>(to - out);
  }
  for (; from != end; ++from) {
    if (length_[*from] <= 8) {
      std::memcpy(to, &packed_[*from], 8);
      to += length_[*from];
    } else {
      const Bytes& image = images_[*from];
      std::memcpy(to, image.data(), image.size());
      to += image.size();
    }
  }
  return static_cast<size_t>(to - out);
}

void ByteExpansion::AppendExpanded(BytesView text, Bytes* out, size_t length) const {
  if (length == SIZE_MAX) {
    if (longest_ <= 8) {
      length = text.size() * longest_;
    } else {
      length = 0;
      for (char c : text) length += images_[static_cast<uint8_t>(c)].size();
    }
  }
  const size_t start = out->size();
  // The string grows by its final length and the slack once; the slack is cut off after.
  out->resize(start + length + Slack);
  const size_t written = Expand(text.data(), text.size(), out->data() + start);
  out->resize(start + written);
}

ByteCounts CountBytes(BytesView text) {
  // Four tables, so that a run of one byte value does not wait on one counter.
  std::array<std::array<uint32_t, 256>, 4> partial{};
  ByteCounts counts{};
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    // Each table counts at most 2^30 bytes between flushes, so that no counter overflows.
    size_t block = left < (size_t(1) << 30) ? left : (size_t(1) << 30);
    left -= block;
    for (; block >= 4; block -= 4, p += 4) {
      ++partial[0][p[0]];
      ++partial[1][p[1]];
      ++partial[2][p[2]];
      ++partial[3][p[3]];
    }
    for (; block > 0; --block) ++partial[0][*p++];
    for (auto& table : partial)
      for (int b = 0; b < 256; ++b) {
        counts[b] += table[b];
        table[b] = 0;
      }
  }
  return counts;
}
