// Rewrites in which every byte becomes a string of its own, whatever its neighbours: the
// transliteration, and a run of multi-replace pairs whose keys are single bytes. One pass over
// the text, one table lookup a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/types.h"

class ByteExpansion {
 public:
  // Every byte to itself.
  ByteExpansion();

  void Set(uint8_t byte, BytesView to);
  BytesView Of(uint8_t byte) const { return images_[byte]; }
  // The longest image of any byte.
  size_t Longest() const { return longest_; }

  // The room Expand may need for `count` bytes: their longest output and the few bytes it
  // may write past the end of the output (short images are stored eight bytes at a time).
  size_t Room(size_t count) const { return count * longest_ + Slack; }
  // Writes the images of in[0 .. count) to out, which has room for them and Slack bytes more;
  // returns the number of bytes of output.
  size_t Expand(const char* in, size_t count, char* out) const;
  // The images of text, appended to *out; `length` is their total length when the caller knows
  // it (SIZE_MAX: not known).
  void AppendExpanded(BytesView text, Bytes* out, size_t length = SIZE_MAX) const;

  // The vector form where the processor has it, else byte by byte (the tests compare the two).
  void UseVectors(bool use) { vector_ = use; }

  // Room for the vector form's whole 64-byte stores past the end, and the scalar 8-byte ones.
  static constexpr size_t Slack = 64;

 private:
  std::array<Bytes, 256> images_;
  // Images of up to eight bytes as one word (the rest zero) and their lengths.
  std::array<uint64_t, 256> packed_{};
  std::array<uint8_t, 256> length_{};
  size_t longest_ = 1;
  // For images of at most two bytes: their first byte, second byte, and 0xFF where each is there.
  uint8_t upToTwo_[4][256] = {};
  bool vector_ = true;
};

// The number of times each byte value occurs in text.
using ByteCounts = std::array<uint64_t, 256>;
ByteCounts CountBytes(BytesView text);
