// The rewrite of every byte into a string of its own, and the byte counts: the vector form and
// the byte-by-byte one against the images written out one by one.
#include "engine/convert/byte_expansion.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/convert/multi_replace.h"

namespace {

Bytes OneByOne(const ByteExpansion& expansion, BytesView text) {
  Bytes out;
  for (char c : text) out += expansion.Of(static_cast<uint8_t>(c));
  return out;
}

TEST(ByteExpansion, VectorAndByteByByteFormsAgreeWithTheImages) {
  std::mt19937 random(64);
  // Images of at most two bytes (the vector form), with empty ones; of up to eight bytes; longer.
  for (size_t longest : {1u, 2u, 8u, 40u}) {
    for (int round = 0; round < 20; ++round) {
      ByteExpansion expansion;
      for (int b = 0; b < 256; ++b) {
        if (random() % 3 == 0) continue;  // stays itself
        Bytes image(random() % (longest + 1), 'x');
        for (char& c : image) c = static_cast<char>(random() % 256);
        expansion.Set(static_cast<uint8_t>(b), image);
      }
      for (size_t length : {0u, 1u, 63u, 64u, 255u, 256u, 257u, 1000u, 4096u + 17u}) {
        Bytes text(length, 'a');
        for (char& c : text) c = static_cast<char>(random() % 256);
        const Bytes expected = OneByOne(expansion, text);
        for (bool vectors : {true, false}) {
          expansion.UseVectors(vectors);
          Bytes out = "kept";
          expansion.AppendExpanded(text, &out);
          ASSERT_EQ(out, "kept" + expected) << "longest " << longest << " length " << length << " vectors " << vectors;
          out = "kept";
          expansion.AppendExpanded(text, &out, expected.size());
          ASSERT_EQ(out, "kept" + expected) << "known length";
        }
      }
    }
  }
}

TEST(ByteExpansion, LongestFollowsTheImages) {
  ByteExpansion expansion;
  EXPECT_EQ(expansion.Longest(), 1u);
  expansion.Set('a', "abc");
  expansion.Set('b', "ab");
  EXPECT_EQ(expansion.Longest(), 3u);
  expansion.Set('a', "");
  EXPECT_EQ(expansion.Longest(), 2u);
  EXPECT_EQ(expansion.Of('a'), "");
}

TEST(CountBytes, EveryValue) {
  Bytes text;
  for (int b = 0; b < 256; ++b) text += Bytes(b, static_cast<char>(b));
  const ByteCounts counts = CountBytes(text);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(counts[b], uint64_t(b)) << b;
}

// The transliteration of every code page through its vector form and byte by byte.
TEST(ByteExpansion, TransliterationInBothForms) {
  Bytes all;
  for (int i = 0; i < 40; ++i)
    for (int b = 0; b < 256; ++b) all += static_cast<char>((b * 7 + i) % 256);
  for (uint8_t mode = 0; mode < CodePageCount; ++mode) {
    ByteExpansion scalar = TranslitExpansionOf(mode);
    scalar.UseVectors(false);
    Bytes byBytes;
    scalar.AppendExpanded(all, &byBytes);
    EXPECT_EQ(TransliterateBlock(all, mode), byBytes) << int(mode);
    EXPECT_EQ(TransliterateBlock(all, mode), OneByOne(scalar, all)) << int(mode);
  }
}

}  // namespace
