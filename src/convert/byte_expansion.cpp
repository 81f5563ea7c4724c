#include "convert/byte_expansion.h"

#include <cstring>

ByteExpansion::ByteExpansion() {
  for (int b = 0; b < 256; ++b) Set(static_cast<uint8_t>(b), Bytes(1, static_cast<char>(b)));
}

void ByteExpansion::Set(uint8_t byte, BytesView to) {
  images_[byte] = Bytes(to);
  uint64_t word = 0;
  if (to.size() <= 8) std::memcpy(&word, to.data(), to.size());
  packed_[byte] = word;
  length_[byte] = static_cast<uint8_t>(to.size() <= 8 ? to.size() : 255);
  longest_ = 0;
  for (const Bytes& image : images_) longest_ = image.size() > longest_ ? image.size() : longest_;
}

size_t ByteExpansion::Expand(const char* in, size_t count, char* out) const {
  const auto* from = reinterpret_cast<const uint8_t*>(in);
  const uint8_t* end = from + count;
  char* to = out;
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
