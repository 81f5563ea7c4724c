// libFuzzer target: the table-file reader and the multi-replace built on it. Any bytes must be
// read without a crash, give well-formed pairs, replace in bounded time, and give through the
// table's shortcuts what the pairs give one by one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/convert/multi_replace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesView file(reinterpret_cast<const char*>(data), size);
  PairList pairs;
  ParsePairTable(file, &pairs);
  if (pairs.size() > MaxReplacePairs) std::abort();
  for (const ReplacePair& pair : pairs) {
    if (pair.Key.empty() || pair.Key.find('=') != Bytes::npos || pair.Key.find('\r') != Bytes::npos ||
        pair.Key.find('\x1a') != Bytes::npos || pair.Value.find('|') != Bytes::npos)
      std::abort();
  }
  // The file's own bytes as the text, the pairs both ways; a pair that finished leaves none of
  // its pattern behind, one that did not leaves the text as it was. A list of pairs can multiply the text's length with
  // each pair ("a=aa" a hundred times), so the run stops once the text has grown large.
  // The editor's bound of work is seconds; under the fuzzer's instrumentation a much smaller one
  // keeps every run short and reaches the rule's "not finished" path just as well.
  constexpr size_t FuzzWorkBound = size_t(1) << 22;
  Bytes scratch;
  for (bool reverse : {false, true}) {
    Bytes text(file);
    for (const ReplacePair& pair : pairs) {
      if (text.size() > 65536) break;
      const Bytes& pattern = reverse ? pair.Value : pair.Key;
      const Bytes& replacement = reverse ? pair.Key : pair.Value;
      const Bytes before = text;
      ReplaceOutcome outcome = ReplaceOccurrences(pattern, replacement, false, &text, &scratch, FuzzWorkBound);
      if (outcome.Finished && !pattern.empty() && text.find(pattern) != Bytes::npos) std::abort();
      if (!outcome.Finished && text != before) std::abort();
    }
  }
  // The table against the pairs one by one: passing over absent pairs, folding one-byte
  // patterns and cutting into pieces (of a few bytes, so that the file's text has many) give the
  // same text, outcome and count. The pairs are taken while the text cannot outgrow 64 KB.
  PairList taken;
  for (bool reverse : {false, true}) {
    taken.clear();
    double growth = 1;
    for (const ReplacePair& pair : pairs) {
      const Bytes& pattern = reverse ? pair.Value : pair.Key;
      const Bytes& replacement = reverse ? pair.Key : pair.Value;
      if (!pattern.empty() && replacement.size() > pattern.size())
        growth *= double(replacement.size()) / double(pattern.size());
      if (growth * double(file.size()) > 65536) break;
      taken.push_back(pair);
    }
    Bytes expected(file), actual(file);
    const PairsOutcome reference = ApplyPairsOneByOne(taken, reverse, &expected, FuzzWorkBound);
    const PairsOutcome outcome = ApplyPairs(taken, reverse, &actual, FuzzWorkBound, 1, 1 + size % 16);
    if (outcome.Finished != reference.Finished || actual != expected || outcome.Replacements != reference.Replacements)
      std::abort();
    if (!reference.Finished && outcome.StoppedPair != reference.StoppedPair) std::abort();
  }
  return 0;
}
