#include "engine/convert/multi_replace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/byte_expansion.h"
#include "engine/files/path_names.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TAVO_PAIR_SEARCH_AVX2 1
#endif

namespace {

constexpr uint8_t FoldByte(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

inline uint8_t At(BytesView s, size_t i) { return static_cast<uint8_t>(s[i]); }

Bytes FoldedCopy(BytesView text) {
  Bytes folded(text);
  for (char& c : folded) c = static_cast<char>(FoldByte(static_cast<uint8_t>(c)));
  return folded;
}

#ifdef TAVO_PAIR_SEARCH_AVX2
bool HasAvx2Here() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// The first i from `from` on with text[i] == a and text[i + 1] == b, 32 places at a time; the
// last few places are left to the caller (it returns where it stopped looking).
__attribute__((target("avx2"))) size_t PairSearchAvx2(const char* text, size_t from, size_t n, char a, char b) {
  const __m256i first = _mm256_set1_epi8(a), second = _mm256_set1_epi8(b);
  for (; from + 33 <= n; from += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + from));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + from + 1));
    const unsigned both = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, first), _mm256_cmpeq_epi8(y, second))));
    if (both) return from + static_cast<size_t>(__builtin_ctz(both));
  }
  return from;
}
#endif

// The pattern's failure function: Borders[i] is the longest proper border of pattern[0..i].
std::vector<uint32_t> Borders(BytesView pattern) {
  std::vector<uint32_t> borders(pattern.size(), 0);
  for (size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = borders[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    borders[i] = static_cast<uint32_t>(k);
  }
  return borders;
}

// The matcher of one pattern over bytes that are folded first when folding is on: the state is
// the length of the longest end of what was read that begins the pattern. Each byte costs
// amortised constant time, so a long pattern is as cheap per byte as a short one.
class Matcher {
 public:
  Matcher(BytesView pattern, bool fold) : pattern_(pattern), fold_(fold), borders_(Borders(pattern)) {
    const uint8_t first = At(pattern, 0);
    firstSmall_ = fold && first >= 'A' && first <= 'Z' ? uint8_t(first + 32) : first;
    never_ = fold && first >= 'a' && first <= 'z';  // folded text holds no small letters
  }

  size_t Length() const { return pattern_.size(); }
  BytesView Pattern() const { return pattern_; }
  // The next shorter state that is also an end of what was read (0 when none).
  size_t Border(size_t state) const { return state ? borders_[state - 1] : 0; }

  size_t Step(size_t state, uint8_t c) const {
    if (fold_) c = FoldByte(c);
    if (state == pattern_.size()) state = borders_[state - 1];
    while (state > 0 && c != At(pattern_, state)) state = borders_[state - 1];
    return c == At(pattern_, state) ? state + 1 : 0;
  }

  // The state after `bytes` read from state 0.
  size_t StateAfter(BytesView bytes) const {
    size_t state = 0;
    for (char c : bytes) state = Step(state, static_cast<uint8_t>(c));
    return state;
  }

  // The first position from `from` on where a byte could begin the pattern (npos: none).
  size_t NextCandidate(BytesView text, size_t from) const {
    if (never_ || from >= text.size()) return BytesView::npos;
    const uint8_t first = At(pattern_, 0);
    if (firstSmall_ == first) {
      const void* hit = std::memchr(text.data() + from, first, text.size() - from);
      return hit ? size_t(static_cast<const char*>(hit) - text.data()) : BytesView::npos;
    }
    for (size_t i = from; i < text.size(); ++i)
      if (At(text, i) == first || At(text, i) == firstSmall_) return i;
    return BytesView::npos;
  }

  // The first position from `from` on where the text holds the pattern's first two bytes
  // (npos: none); only for patterns of two bytes or more, without folding.
  size_t NextPairCandidate(BytesView text, size_t from) const {
    const char a = pattern_[0], b = pattern_[1];
    const size_t n = text.size();
#ifdef TAVO_PAIR_SEARCH_AVX2
    if (HasAvx2Here()) from = PairSearchAvx2(text.data(), from, n, a, b);
#endif
    while (from + 1 < n) {
      const void* hit = std::memchr(text.data() + from, a, n - 1 - from);
      if (!hit) return BytesView::npos;
      from = size_t(static_cast<const char*>(hit) - text.data());
      if (text[from + 1] == b) return from;
      ++from;
    }
    return BytesView::npos;
  }

  // The first occurrence that begins at or after `from`, in linear time. An occurrence begins
  // with the pattern's first two bytes, and where nothing is partly matched every byte before the
  // next such place can be passed over.
  size_t Find(BytesView text, size_t from) const {
    const size_t L = pattern_.size();
    const bool byPairs = L >= 2 && !fold_;
    size_t state = 0;
    for (size_t i = from; i < text.size();) {
      if (state == 0) {
        i = byPairs ? NextPairCandidate(text, i) : NextCandidate(text, i);
        if (i == BytesView::npos) return BytesView::npos;
      }
      state = Step(state, At(text, i++));
      if (state == L) return i - L;
    }
    return BytesView::npos;
  }

 private:
  BytesView pattern_;
  bool fold_;
  std::vector<uint32_t> borders_;
  uint8_t firstSmall_ = 0;
  bool never_ = false;
};

// Whether `replacement`, once inserted, can take part in an occurrence of the pattern that is
// not wholly inside it: an end of it begins the pattern, a start of it ends the pattern, or it
// lies inside the pattern with pattern bytes on both sides. Only the replacement's bytes are
// folded, as only text bytes are. When none holds, one left-to-right pass gives exactly the
// restart rule's result. Linear in both lengths.
bool CanFormNewOccurrence(BytesView pattern, BytesView foldedReplacement) {
  const size_t L = pattern.size(), R = foldedReplacement.size();
  if (R == 0) return L >= 2;
  if (L == 1) return false;  // one byte is wholly inside or wholly outside
  // An end of the replacement that begins the pattern.
  if (Matcher(pattern, false).StateAfter(foldedReplacement) > 0) return true;
  // A start of the replacement that ends the pattern: the same on both strings reversed.
  Bytes reversedPattern(pattern.rbegin(), pattern.rend());
  Bytes reversedReplacement(foldedReplacement.rbegin(), foldedReplacement.rend());
  if (Matcher(reversedPattern, false).StateAfter(reversedReplacement) > 0) return true;
  // The whole replacement strictly inside the pattern.
  return R + 2 <= L && Matcher(foldedReplacement, false).Find(pattern.substr(1, L - 2), 0) != BytesView::npos;
}

// Each occurrence of the text as it is, left to right, replaced once. `out` is a scratch buffer
// that receives the old text.
size_t ReplaceInOnePass(BytesView replacement, const Matcher& matcher, Bytes* text, Bytes* out) {
  const BytesView input(*text);
  const size_t L = matcher.Length();
  size_t count = 0, pos = 0;
  out->clear();
  for (size_t q; (q = matcher.Find(input, pos)) != BytesView::npos; pos = q + L) {
    if (count == 0) out->reserve(input.size() + (replacement.size() > L ? input.size() / 8 : 0));
    out->append(input.substr(pos, q - pos));
    out->append(replacement);
    ++count;
  }
  if (count == 0) return 0;
  out->append(input.substr(pos));
  text->swap(*out);
  return count;
}

// From this pattern length on, the matcher state after every byte of the settled text is kept
// (4 bytes a byte), so that a replacement finds the state before it at once instead of reading
// L - 1 bytes again; not for texts so long that four times their length would strain a 32-bit
// process, where the states are read again as for short patterns.
constexpr size_t KeptStatesFrom = 64;
constexpr size_t KeptStatesUpTo = size_t(32) << 20;

// The restart rule as a stream. `out` is the settled start of the text (it holds no
// occurrence); in front of the rest of the original text lie the inserted replacements still to
// be read, a stack of offsets into the replacement (every one is an end of it). No occurrence can
// begin more than L - 1 bytes before a replacement, so the search resumes there, never at the
// start. Once L - 1 bytes of an inserted replacement have been read in a row, the rest of it
// cannot complete an occurrence (the replacement does not hold the pattern) and it is copied at
// once. For long patterns the states are kept, and what a whole fresh replacement does after a
// given state (where it completes the pattern, if it does) is worked out once per state: a rule
// that moves one long key step by step through the text costs constant time per step.
// Returns false when the work would pass `bound`; the text is then left as it was.
bool ReplaceByRestartRule(BytesView replacement, BytesView foldedReplacement, const Matcher& matcher, size_t bound,
                          Bytes* text, Bytes* scratch, size_t* replacements, size_t* work) {
  const BytesView input(*text);
  const size_t L = matcher.Length(), R = replacement.size(), n = input.size();
  const bool keepStates = L >= KeptStatesFrom && n <= KeptStatesUpTo;

  // The state after replacement[0..i] read from state 0; from i = L - 2 on it is the state after
  // those bytes whatever came before them.
  std::vector<uint32_t> replacementStates(R);
  for (size_t i = 0, st = 0; i < R; ++i)
    replacementStates[i] = uint32_t(st = matcher.Step(st, At(foldedReplacement, i)));
  const size_t endState = R ? replacementStates[R - 1] : 0;

  struct Pending {
    size_t Offset;  // the next byte of the replacement to read
    size_t InARow;  // bytes of it read since it came to the top
  };
  std::vector<Pending> pending;
  Bytes& out = *scratch;
  out.clear();
  out.reserve(n);
  std::vector<uint32_t> states;  // with keepStates: the state after each byte of out
  if (keepStates) states.reserve(n);
  std::unordered_map<uint32_t, int64_t> firstMatch;  // state -> offset in a fresh replacement, or -1
  size_t state = 0, pos = 0, count = 0, spent = 0;
  // A rule that keeps growing the text is given up before it takes more memory than this; a call
  // without a bound (rules that shorten the text, which always end) is never given up.
  const size_t memoryBound = bound == SIZE_MAX ? SIZE_MAX : 2 * n + (size_t(1) << 28);
  auto memoryUsed = [&] { return out.size() + 4 * states.size() + sizeof(Pending) * pending.size(); };

  auto stateAtEnd = [&]() -> size_t {
    if (keepStates) return states.empty() ? 0 : states.back();
    const size_t from = out.size() >= L - 1 ? out.size() - (L - 1) : 0;
    return matcher.StateAfter(BytesView(out).substr(from));
  };
  auto push = [&](uint8_t c) {
    out.push_back(static_cast<char>(c));
    state = matcher.Step(state, c);
    if (keepStates) states.push_back(uint32_t(state));
  };
  auto truncate = [&](size_t size) {
    out.resize(size);
    if (keepStates) states.resize(size);
  };
  auto insertReplacement = [&]() {
    ++count;
    if (R > 0) {
      if (!pending.empty()) pending.back().InARow = 0;
      pending.push_back({0, 0});
    }
  };
  auto replace = [&]() {
    truncate(out.size() - L);
    spent += (keepStates ? 2 : 2 * L) + R;
    state = stateAtEnd();
    insertReplacement();
  };
  // Where a fresh replacement read after state `from` completes the pattern (-1: nowhere). An
  // occurrence then starts t bytes before the replacement, t the state or one of its borders, and
  // its last L - t bytes are the replacement's first: the first such end is the largest t.
  std::vector<bool> startsAsEnd;  // [g]: the replacement's first g bytes are the pattern's last g
  if (keepStates) {
    const size_t most = std::min(R, L - 1);
    startsAsEnd.assign(most + 1, false);
    Bytes reversedPattern(matcher.Pattern().rbegin(), matcher.Pattern().rend());
    Bytes reversedReplacement(foldedReplacement.rbegin(), foldedReplacement.rend());
    const Matcher backwards(reversedPattern, false);
    for (size_t g = backwards.StateAfter(reversedReplacement); g > 0; g = backwards.Border(g))
      if (g <= most) startsAsEnd[g] = true;
  }
  auto firstMatchAfter = [&](size_t from) {
    auto known = firstMatch.find(uint32_t(from));
    if (known != firstMatch.end()) return known->second;
    int64_t found = -1;
    for (size_t t = from; t > 0; t = matcher.Border(t)) {
      ++spent;
      if (L - t < startsAsEnd.size() && startsAsEnd[L - t]) {
        found = int64_t(L - t - 1);
        break;
      }
    }
    firstMatch.emplace(uint32_t(from), found);
    return found;
  };

  for (;;) {
    if (spent > bound || ((count & 0xFFFF) == 0 && count && memoryUsed() > memoryBound)) {
      *work = spent;
      return false;
    }
    if (!pending.empty()) {
      Pending& top = pending.back();
      if (keepStates && top.Offset == 0 && top.InARow == 0) {
        const int64_t j = firstMatchAfter(state);
        if (j >= 0) {
          // replacement[0..j] and the last L - j - 1 bytes of out form the pattern.
          const size_t read = size_t(j) + 1;
          top.Offset = read;
          if (read == R) {
            pending.pop_back();
            if (!pending.empty()) pending.back().InARow = 0;
          }
          truncate(out.size() - (L - read));
          spent += 2 + R / 64;
          state = stateAtEnd();
          insertReplacement();
          continue;
        }
      }
      if (top.InARow >= L - 1) {
        out.append(replacement.substr(top.Offset));
        if (keepStates) states.insert(states.end(), replacementStates.begin() + top.Offset, replacementStates.end());
        spent += (R - top.Offset) / 16;
        state = endState;
        pending.pop_back();
        if (!pending.empty()) pending.back().InARow = 0;
        continue;
      }
      const uint8_t c = At(replacement, top.Offset);
      ++top.Offset;
      ++top.InARow;
      ++spent;
      if (top.Offset == R) {
        pending.pop_back();
        if (!pending.empty()) pending.back().InARow = 0;
      }
      push(c);
      if (state == L) replace();
      continue;
    }
    if (state == 0) {
      // Nothing partly matched: copy up to the next byte that could begin an occurrence (the
      // state stays 0 over every byte skipped).
      size_t next = matcher.NextCandidate(input, pos);
      if (next == BytesView::npos) next = n;
      out.append(input.substr(pos, next - pos));
      if (keepStates) states.resize(out.size(), 0);
      spent += (next - pos) / 16;
      pos = next;
    }
    if (pos >= n) break;
    const uint8_t c = At(input, pos++);
    ++spent;
    push(c);
    if (state == L) replace();
  }
  *replacements = count;
  *work = spent;
  if (count) text->swap(out);
  return true;
}

ReplaceOutcome ReplaceWithScratch(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text, Bytes* scratch,
                                  size_t bound) {
  ReplaceOutcome outcome;
  if (pattern.empty() || text->size() < pattern.size()) return outcome;
  const Matcher matcher(pattern, foldCase);
  if (matcher.Find(*text, 0) == BytesView::npos) return outcome;

  const Bytes folded = foldCase ? FoldedCopy(replacement) : Bytes();
  const BytesView foldedReplacement = foldCase ? BytesView(folded) : replacement;
  if (replacement.size() >= pattern.size() && Matcher(pattern, false).Find(foldedReplacement, 0) != BytesView::npos) {
    // Every replacement brings the pattern back: the rule would never end.
    outcome.Finished = false;
    return outcome;
  }
  if (pattern.size() == 1 && replacement.size() == 1 && !foldCase) {
    // One byte for another: the text keeps its length, so the pass rewrites it where it lies,
    // in a loop the compiler vectorises; the scratch buffer still receives the old text.
    scratch->assign(*text);
    const char from = pattern[0], to = replacement[0];
    size_t count = 0;
    for (char& c : *text) {
      const bool hit = c == from;
      count += hit;
      c = hit ? to : c;
    }
    outcome.Replacements = count;
    outcome.Work = text->size();
    return outcome;
  }
  if (!CanFormNewOccurrence(pattern, foldedReplacement)) {
    outcome.Replacements = ReplaceInOnePass(replacement, matcher, text, scratch);
    outcome.Work = text->size();
    return outcome;
  }
  outcome.Finished = ReplaceByRestartRule(replacement, foldedReplacement, matcher, bound, text, scratch,
                                          &outcome.Replacements, &outcome.Work);
  if (!outcome.Finished) outcome.Replacements = 0;
  return outcome;
}

}  // namespace

size_t ReplaceWorkBound(size_t textLength) {
  const size_t proportional =
      textLength > (SIZE_MAX - RestartWorkAllowance) / 32 ? SIZE_MAX - RestartWorkAllowance : 32 * textLength;
  return RestartWorkAllowance + proportional;
}

ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text) {
  Bytes scratch;
  return ReplaceWithScratch(pattern, replacement, foldCase, text, &scratch, ReplaceWorkBound(text->size()));
}

ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text, Bytes* scratch,
                                  size_t workBound) {
  return ReplaceWithScratch(pattern, replacement, foldCase, text, scratch,
                            workBound ? workBound : ReplaceWorkBound(text->size()));
}

// ---- Pair tables --------------------------------------------------------------------------------

size_t ParsePairTable(BytesView file, PairList* pairs, size_t* ignored) {
  size_t end = file.find('\x1a');
  if (end != BytesView::npos) file = file.substr(0, end);
  size_t added = 0, pos = 0;
  while (pos < file.size()) {
    // Tables come from other systems too: a line ends at 13, at 13 10 or at a 10 alone.
    size_t lineEnd = file.find_first_of("\r\n", pos);
    BytesView line = file.substr(pos, lineEnd == BytesView::npos ? BytesView::npos : lineEnd - pos);
    pos = lineEnd == BytesView::npos ? file.size() : lineEnd + 1;
    if (lineEnd != BytesView::npos && file[lineEnd] == '\r' && pos < file.size() && file[pos] == '\n') ++pos;
    size_t equals = line.find('=');
    if (equals == BytesView::npos || equals == 0) continue;
    if (pairs->size() >= MaxReplacePairs) {  // the rest is read and counted, not used
      if (ignored) ++*ignored;
      continue;
    }
    ReplacePair pair;
    pair.Key = Bytes(line.substr(0, equals));
    for (char c : line.substr(equals + 1)) {
      if (c == '|')
        pair.Value += "\r\n";
      else
        pair.Value += c;
    }
    pairs->push_back(std::move(pair));
    ++added;
  }
  return added;
}

PairTableNames PairTableFileNames(std::string_view programPath, std::string_view documentPath, bool useDefaultName) {
  SplitPathResult program = SplitPathParts(programPath);
  SplitPathResult document = SplitPathParts(documentPath);
  std::string folder = program.Drive + program.Folder;
  std::string extension = useDefaultName || document.Extension.empty() ? "mbx" : document.Extension;
  return {folder + extension + ".tbl", folder + "all.tbl"};
}

size_t LoadPairTableFiles(const std::vector<std::string>& paths, PairList* pairs, size_t* ignored) {
  pairs->clear();
  if (ignored) *ignored = 0;
  for (const std::string& path : paths) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) continue;
    Bytes bytes;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
    ParsePairTable(bytes, pairs, ignored);
  }
  return pairs->size();
}

size_t LoadPairTables(std::string_view programPath, std::string_view documentPath, bool useDefaultName, PairList* pairs,
                      size_t* ignored) {
  PairTableNames names = PairTableFileNames(programPath, documentPath, useDefaultName);
  return LoadPairTableFiles({names.ExtensionTable, names.CommonTable}, pairs, ignored);
}

PairsOutcome ApplyPairsOneByOne(const PairList& pairs, bool reverse, Bytes* text, size_t allowance) {
  PairsOutcome outcome;
  Bytes original;
  Bytes scratch;  // one buffer for all pairs, instead of a fresh text's worth of pages per pair
  try {
    for (size_t i = 0; i < pairs.size(); ++i) {
      const ReplacePair& pair = pairs[i];
      const BytesView pattern = reverse ? BytesView(pair.Value) : BytesView(pair.Key);
      const BytesView replacement = reverse ? BytesView(pair.Key) : BytesView(pair.Value);
      const size_t proportional = ReplaceWorkBound(text->size()) - RestartWorkAllowance;
      ReplaceOutcome one = ReplaceOccurrences(pattern, replacement, false, text, &scratch, proportional + allowance);
      if (!one.Finished) {
        outcome.Finished = false;
        outcome.StoppedPair = i;
        break;
      }
      // A change swaps the old text into the scratch buffer: the text as it came is kept from there.
      if (outcome.Replacements == 0 && one.Replacements > 0) original.swap(scratch);
      outcome.Replacements += one.Replacements;
      if (one.Work > proportional) allowance -= std::min(allowance, one.Work - proportional);
    }
  } catch (const std::bad_alloc&) {
    // A rule that grows the text beyond the memory there is does not finish either.
    outcome.Finished = false;
  }
  if (!outcome.Finished) {
    if (outcome.Replacements) text->swap(original);
    outcome.Replacements = 0;
  }
  return outcome;
}

namespace {

struct PairSides {
  BytesView Pattern, Replacement;
};
PairSides Sides(const ReplacePair& pair, bool reverse) {
  return reverse ? PairSides{pair.Value, pair.Key} : PairSides{pair.Key, pair.Value};
}

// What a run of the table knows of the text between its pairs: how often each byte occurs
// (exact while Counted), else which bytes may occur: the bytes counted last and every byte a
// replacement brought in since; bytes are never taken away, so this is never too few.
struct TextBytes {
  ByteCounts Counts{};
  bool Counted = false;
  bool Seen = false;  // MayOccur holds: the text was counted once
  std::array<bool, 256> MayOccur{};

  void Count(BytesView text) {
    Counts = CountBytes(text);
    SetCounts(Counts);
  }
  void SetCounts(const ByteCounts& counts) {
    Counts = counts;
    Counted = Seen = true;
    for (int b = 0; b < 256; ++b) MayOccur[b] = Counts[b] > 0;
  }
  // False when some byte of the pattern cannot be in the text: then the pattern does not occur.
  bool AllMayOccur(BytesView pattern) const {
    for (char c : pattern)
      if (!MayOccur[static_cast<uint8_t>(c)]) return false;
    return true;
  }
  void Brought(BytesView replacement) {
    Counted = false;
    for (char c : replacement) MayOccur[static_cast<uint8_t>(c)] = true;
  }
};

// A run of consecutive pairs whose patterns are single bytes, folded into one rewrite.
//
// Why it gives the rule's text: an occurrence of a one-byte pattern is one byte of the text, so
// occurrences never overlap, and a replacement cannot form one with its neighbours; the restart
// rule therefore replaces every byte equal to the pattern, each once, whatever stands around it
// (when the replacement holds the pattern the rule does not end: see below). The pair is a map
// of each byte to a string, applied to every byte on its own, and so is a run of such pairs
// applied one after the other: byte b of the text before the run ends as Image[b], which is b
// put through each pair of the run in turn. The text after the run is the images of its bytes
// in order, and each pair's count is the sum, over the bytes of the text, of the times its
// pattern occurs in what that byte has become by then.
//
// A pair whose pattern no longer occurs changes nothing and costs nothing, as in the rule; one
// whose replacement holds its pattern while the pattern occurs is where the rule would never end.
// The run stops before a pair that would make one image longer than ImageLimit or the text
// longer than four times the text plus 64 MB: that pair then goes through ReplaceOccurrences
// on the text itself, as it always did, with whatever that costs in memory.
struct ByteRun {
  size_t End = 0;  // the pair after the last one taken
  bool Stopped = false;
  size_t StoppedPair = 0;
  uint64_t Replacements = 0;
  uint64_t Length = 0;  // of the text after the run
  bool Changes = false;
  ByteExpansion Map;
  ByteCounts Counts{};  // of the text after the run
};

constexpr size_t ImageLimit = 4096;

ByteRun FoldByteRun(const PairList& pairs, bool reverse, size_t first, const ByteCounts& counts, uint64_t length) {
  ByteRun run;
  run.End = first;
  std::array<Bytes, 256> image;
  int present[256], presentCount = 0;
  for (int b = 0; b < 256; ++b)
    if (counts[b] > 0) {
      present[presentCount++] = b;
      image[b] = Bytes(1, static_cast<char>(b));
    }
  const uint64_t lengthLimit = 4 * length + (uint64_t(1) << 26);
  std::array<Bytes, 256> next;
  for (size_t k = first; k < pairs.size(); ++k) {
    const PairSides sides = Sides(pairs[k], reverse);
    if (sides.Pattern.size() != 1) break;
    const char key = sides.Pattern[0];
    uint64_t occurrences = 0;
    for (int i = 0; i < presentCount; ++i) {
      const int b = present[i];
      occurrences += counts[b] * uint64_t(std::count(image[b].begin(), image[b].end(), key));
    }
    if (occurrences == 0) {
      run.End = k + 1;
      continue;
    }
    if (sides.Replacement.find(key) != BytesView::npos) {
      run.Stopped = true;
      run.StoppedPair = k;
      return run;
    }
    const uint64_t grown = length - occurrences + occurrences * sides.Replacement.size();
    if (grown > lengthLimit) break;
    bool tooLong = false;
    for (int i = 0; i < presentCount && !tooLong; ++i) {
      const int b = present[i];
      if (image[b].find(key) == Bytes::npos) continue;
      Bytes& made = next[b];
      made.clear();
      for (char c : image[b]) {
        if (c == key)
          made.append(sides.Replacement);
        else
          made.push_back(c);
      }
      tooLong = made.size() > ImageLimit;
    }
    if (tooLong) break;
    for (int i = 0; i < presentCount; ++i) {
      const int b = present[i];
      if (image[b].find(key) != Bytes::npos) image[b].swap(next[b]);
    }
    length = grown;
    run.Replacements += occurrences;
    run.End = k + 1;
  }
  run.Length = length;
  for (int i = 0; i < presentCount; ++i) {
    const int b = present[i];
    if (image[b].size() != 1 || static_cast<uint8_t>(image[b][0]) != b) {
      run.Changes = true;
      run.Map.Set(static_cast<uint8_t>(b), image[b]);
    }
    for (char c : image[b]) run.Counts[static_cast<uint8_t>(c)] += counts[b];
  }
  return run;
}

// ApplyPairs over one text, the pairs in turn, with one shared allowance: the passing over of
// pairs that cannot occur and the folded runs of one-byte patterns, every other pair through
// ReplaceOccurrences exactly as ApplyPairsOneByOne gives it to it.
PairsOutcome ApplyPairsToText(const PairList& pairs, bool reverse, Bytes* text, size_t allowance, Bytes* scratch) {
  PairsOutcome outcome;
  Bytes original;
  bool changed = false;  // original holds the text as it came
  TextBytes known;
  auto keepOriginal = [&] {
    // A change leaves the text before it in the scratch buffer.
    if (!changed) original.swap(*scratch);
    changed = true;
  };
  try {
    for (size_t i = 0; i < pairs.size();) {
      const PairSides sides = Sides(pairs[i], reverse);
      if (sides.Pattern.size() == 1) {
        if (!known.Counted) known.Count(*text);
        ByteRun run = FoldByteRun(pairs, reverse, i, known.Counts, text->size());
        if (run.Stopped) {
          outcome.Finished = false;
          outcome.StoppedPair = run.StoppedPair;
          break;
        }
        if (run.End > i) {
          if (run.Changes) {
            scratch->clear();
            run.Map.AppendExpanded(*text, scratch, static_cast<size_t>(run.Length));
            text->swap(*scratch);
            keepOriginal();
          }
          known.SetCounts(run.Counts);
          outcome.Replacements += static_cast<size_t>(run.Replacements);
          i = run.End;
          continue;
        }
      }
      // A pattern with a byte the text lacks has no occurrence: the rule returns at once.
      if (sides.Pattern.empty()) {
        ++i;
        continue;
      }
      if (!known.Seen) known.Count(*text);
      if (!known.AllMayOccur(sides.Pattern)) {
        ++i;
        continue;
      }
      const size_t proportional = ReplaceWorkBound(text->size()) - RestartWorkAllowance;
      ReplaceOutcome one =
          ReplaceOccurrences(sides.Pattern, sides.Replacement, false, text, scratch, proportional + allowance);
      if (!one.Finished) {
        outcome.Finished = false;
        outcome.StoppedPair = i;
        break;
      }
      if (one.Replacements > 0) {
        keepOriginal();
        known.Brought(sides.Replacement);
      }
      outcome.Replacements += one.Replacements;
      if (one.Work > proportional) allowance -= std::min(allowance, one.Work - proportional);
      ++i;
    }
  } catch (const std::bad_alloc&) {
    outcome.Finished = false;
  }
  if (!outcome.Finished) {
    if (changed) text->swap(original);
    outcome.Replacements = 0;
  }
  return outcome;
}

}  // namespace

PairsNature NatureOfPairs(const PairList& pairs, bool reverse) {
  PairsNature nature;
  bool held[256] = {};
  for (const ReplacePair& pair : pairs) {
    const PairSides sides = Sides(pair, reverse);
    for (char c : sides.Pattern) held[static_cast<uint8_t>(c)] = true;
    for (char c : sides.Replacement) held[static_cast<uint8_t>(c)] = true;
    if (sides.Pattern.empty()) continue;
    // The paths of ReplaceOccurrences: a replacement that holds its pattern does not finish where
    // the pattern occurs; one that can form its pattern with its neighbours takes the restart rule.
    if (sides.Replacement.find(sides.Pattern) != BytesView::npos) {
      nature.MayNotFinish = true;
    } else if (CanFormNewOccurrence(sides.Pattern, sides.Replacement)) {
      nature.BoundedWork = true;
      nature.MayNotFinish = true;
    }
  }
  for (int b = 0; b < 256; ++b) nature.Separates[b] = !held[b];
  for (int b : {'\n', '\r', ' ', '\t', '.', ','})
    if (!held[b]) return nature.Separator = b, nature;
  for (int b = 0; b < 256; ++b)
    if (!held[b]) return nature.Separator = b, nature;
  return nature;
}

// Why pieces give the rule's text: let s be a byte that no pattern and no replacement holds, and
// the text A s B. No occurrence holds s, and no replacement removes or brings one, so the text
// stays of the form A' s B' with that same s, every occurrence lies wholly in A' or wholly in B',
// and the first occurrence of the text is the first of A' while A' has one. A pair's restart rule
// therefore goes through A exactly as it would alone, then through B: the result is R(A) s R(B),
// the count the sum, and it finishes exactly when both do. The form stays for the next pair, so
// the whole table gives piece by piece what it gives the whole. The bound of work is the one
// thing a piece cannot decide alone, so pieces are used only when no pair takes the bounded rule
// (every other path costs the text's length, far below its bound); a pair whose replacement
// holds its pattern stops the table where any piece meets its pattern, at the first such pair.
PairsOutcome ApplyPairs(const PairList& pairs, bool reverse, Bytes* text, size_t allowance, unsigned threads,
                        size_t pieceSize) {
  const PairsNature nature = NatureOfPairs(pairs, reverse);
  Bytes scratch;
  // A table of one-byte patterns alone is one rewrite of the whole text: pieces would only
  // count and fold again for each.
  bool longerPatterns = false;
  for (const ReplacePair& pair : pairs) longerPatterns = longerPatterns || Sides(pair, reverse).Pattern.size() > 1;
  if (nature.Separator < 0 || nature.BoundedWork || !longerPatterns || pieceSize == 0 || text->size() <= pieceSize)
    return ApplyPairsToText(pairs, reverse, text, allowance, &scratch);

  // Pieces of about pieceSize, each ending after a separator (the last one at the end).
  const BytesView whole(*text);
  std::vector<BytesView> pieces;
  for (size_t pos = 0; pos < whole.size();) {
    size_t end = whole.size();
    if (whole.size() - pos > pieceSize) {
      const void* at =
          std::memchr(whole.data() + pos + pieceSize - 1, nature.Separator, whole.size() - (pos + pieceSize - 1));
      if (at) end = size_t(static_cast<const char*>(at) - whole.data()) + 1;
    }
    pieces.push_back(whole.substr(pos, end - pos));
    pos = end;
  }
  std::vector<Bytes> results(pieces.size());
  std::vector<PairsOutcome> outcomes(pieces.size());
  std::atomic<size_t> nextPiece = 0;
  auto work = [&] {
    Bytes pieceScratch;
    for (size_t i; (i = nextPiece++) < pieces.size();) {
      try {
        results[i].assign(pieces[i]);
        outcomes[i] = ApplyPairsToText(pairs, reverse, &results[i], allowance, &pieceScratch);
      } catch (const std::bad_alloc&) {
        outcomes[i] = PairsOutcome{false, 0, 0};
      }
      if (!outcomes[i].Finished) results[i] = Bytes();
    }
  };
  const size_t helpers = std::min<size_t>(threads > 0 ? threads - 1 : 0, pieces.size() - 1);
  std::vector<std::thread> started;
  try {
    for (size_t t = 0; t < helpers; ++t) started.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer helpers than asked: the pieces are shared among those there are.
  }
  work();
  for (std::thread& thread : started) thread.join();

  PairsOutcome outcome;
  size_t length = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!outcomes[i].Finished) {
      // The table stops at the first pair that did not finish on some piece.
      if (outcome.Finished || outcomes[i].StoppedPair < outcome.StoppedPair)
        outcome.StoppedPair = outcomes[i].StoppedPair;
      outcome.Finished = false;
    }
    outcome.Replacements += outcomes[i].Replacements;
    length += results[i].size();
  }
  if (!outcome.Finished) {
    outcome.Replacements = 0;
    return outcome;
  }
  try {
    scratch.reserve(length);
    for (Bytes& result : results) {
      scratch.append(result);
      result = Bytes();
    }
  } catch (const std::bad_alloc&) {
    return PairsOutcome{false, 0, 0};
  }
  text->swap(scratch);
  return outcome;
}

std::string PairLimitMessage(size_t ignored) {
  return "Only the first " + std::to_string(MaxReplacePairs) + " pairs of the tables are used; " +
         std::to_string(ignored) + (ignored == 1 ? " more pair was" : " more pairs were") + " left out.";
}

namespace {
std::string Shown(BytesView side) {
  constexpr size_t Longest = 40;
  std::string shown;
  for (char c : side.substr(0, Longest))
    shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  if (side.size() > Longest) shown += "...";
  return shown;
}
}  // namespace

std::string UnfinishedPairsMessage(const PairList& pairs, const PairsOutcome& outcome, bool reverse) {
  std::string text = "The replacement did not finish";
  if (outcome.StoppedPair < pairs.size()) {
    const ReplacePair& pair = pairs[outcome.StoppedPair];
    text += " at pair " + std::to_string(outcome.StoppedPair + 1) + " (\"" + Shown(reverse ? pair.Value : pair.Key) +
            "\" -> \"" + Shown(reverse ? pair.Key : pair.Value) + "\")";
  }
  return text + ": it keeps forming what it replaces, or needs more work than the limit. The text is left as it was.";
}

std::string NoTableMessage(const PairTableNames& names, bool extensionFound, bool commonFound) {
  auto line = [](const std::string& name, bool found) {
    return "\r\n" + name + (found ? " (no pair in it)" : " (not found)");
  };
  return "No replacement table was found. The files looked for:" + line(names.ExtensionTable, extensionFound) +
         line(names.CommonTable, commonFound);
}

// ---- Built-in transliteration -------------------------------------------------------------------

namespace {

// The 32 letters А-Я (without Ё) in alphabet order, as their first and second Latin letters.
constexpr char CapitalFirst[] = "ABVGDEZZIYKLMNOPRSTUFHCCSS'I'EII";
constexpr char SmallFirst[] = "abvgdezziyklmnoprstufhccss'y'eii";
// Ж Ч Ш Щ Ю Я (letters 6, 23, 24, 25, 30, 31) take a second letter.
struct SecondLetter {
  int Letter;
  char Capital;
};
constexpr SecondLetter SecondLetters[] = {{6, 'H'}, {23, 'H'}, {24, 'H'}, {25, 'H'}, {30, 'U'}, {31, 'A'}};

// The 866 byte of letter i (0..31) of the alphabet, capital or small.
constexpr int OemCapital(int i) { return 0x80 + i; }
constexpr int OemSmall(int i) { return i < 16 ? 0xA0 + i : 0xE0 + (i - 16); }

constexpr std::array<uint8_t, 128> BuildFirstLetters() {
  std::array<uint8_t, 128> table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<uint8_t>(0x80 + i);
  for (int i = 0; i < 32; ++i) {
    table[OemCapital(i) - 0x80] = static_cast<uint8_t>(CapitalFirst[i]);
    table[OemSmall(i) - 0x80] = static_cast<uint8_t>(SmallFirst[i]);
  }
  table[0xF0 - 0x80] = 'E';  // Ё
  table[0xF1 - 0x80] = 'e';  // ё
  return table;
}

constexpr std::array<uint8_t, 128> BuildSecondLetters() {
  std::array<uint8_t, 128> table{};
  for (SecondLetter s : SecondLetters) {
    table[OemCapital(s.Letter) - 0x80] = static_cast<uint8_t>(s.Capital);
    table[OemSmall(s.Letter) - 0x80] = static_cast<uint8_t>(s.Capital + 32);
  }
  return table;
}

}  // namespace

const std::array<uint8_t, 128> TranslitLetterTable = BuildFirstLetters();
const std::array<uint8_t, 128> TranslitSecondLetter = BuildSecondLetters();

namespace {

// Each byte of a block to its one or two Latin letters, the block's code page to 866 folded in,
// so that a block goes through one table lookup a byte.
ByteExpansion TranslitExpansion(const uint8_t* intoOem) {
  ByteExpansion expansion;
  for (int b = 0; b < 256; ++b) {
    const uint8_t c = intoOem ? intoOem[b] : uint8_t(b);
    const char letters[2] = {static_cast<char>(c < 0x80 ? c : TranslitLetterTable[c - 0x80]),
                             static_cast<char>(c < 0x80 ? 0 : TranslitSecondLetter[c - 0x80])};
    expansion.Set(static_cast<uint8_t>(b), BytesView(letters, letters[1] ? 2 : 1));
  }
  return expansion;
}

}  // namespace

Bytes TransliterateOem(BytesView oemText) {
  static const ByteExpansion expansion = TranslitExpansion(nullptr);
  Bytes out;
  expansion.AppendExpanded(oemText, &out);
  return out;
}

const ByteExpansion& TranslitExpansionOf(uint8_t codePageMode) {
  static const ByteExpansion oem = TranslitExpansion(nullptr);
  static const ByteExpansion modes[CodePageCount] = {
      TranslitExpansion(TableByteMap(IntoOemTable[0]).data()), TranslitExpansion(TableByteMap(IntoOemTable[1]).data()),
      TranslitExpansion(TableByteMap(IntoOemTable[2]).data()), TranslitExpansion(TableByteMap(IntoOemTable[3]).data()),
      TranslitExpansion(TableByteMap(IntoOemTable[4]).data())};
  if (codePageMode >= CodePageCount || IntoOemTable[codePageMode] == NoTable) return oem;
  return modes[codePageMode];
}

Bytes TransliterateBlock(BytesView block, uint8_t codePageMode) {
  Bytes out;
  TranslitExpansionOf(codePageMode).AppendExpanded(block, &out);
  return out;
}
