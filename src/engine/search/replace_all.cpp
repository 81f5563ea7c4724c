#include "engine/search/replace_all.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/codepages/unicode_tables.h"

namespace {

struct PageRules {
  std::array<uint8_t, 256> Fold{};
  std::array<bool, 256> WordByte{};
};

PageRules RulesOf(uint8_t page) {
  PageRules rules;
  for (int b = 0; b < 256; ++b) {
    const int lower = UnicodeToByte(page, CyrillicLatinLower(ByteToUnicode(page, uint8_t(b))));
    rules.Fold[size_t(b)] = uint8_t(lower >= 0 ? lower : b);
    rules.WordByte[size_t(b)] = b != 0 && IsLetterOrDigitByte(page, uint8_t(b));
  }
  return rules;
}

class Matcher {
 public:
  Matcher(BytesView pattern, const MatchRules& rules) : rules_(RulesOf(rules.Page)), matchCase_(rules.MatchCase) {
    key_.assign(pattern);
    if (!matchCase_)
      for (char& c : key_) c = char(rules_.Fold[uint8_t(c)]);
    first_ = uint8_t(key_[0]);
    for (int b = 0; b < 256 && !matchCase_; ++b)
      if (b != first_ && rules_.Fold[size_t(b)] == first_) partner_ = b;
  }
  bool At(const char* p) const {
    if (matchCase_) return std::memcmp(p, key_.data(), key_.size()) == 0;
    for (size_t i = 0; i < key_.size(); ++i)
      if (rules_.Fold[uint8_t(p[i])] != uint8_t(key_[i])) return false;
    return true;
  }
  // The first place in [from, to) where a match may start, or to.
  const char* NextCandidate(const char* from, const char* to) const {
    if (from >= to) return to;
    const void* a = std::memchr(from, first_, size_t(to - from));
    const char* found = a ? static_cast<const char*>(a) : to;
    if (partner_ >= 0) {
      const void* b = std::memchr(from, partner_, size_t(found - from));
      if (b) found = static_cast<const char*>(b);
    }
    return found;
  }
  bool IsWordByte(char c) const { return rules_.WordByte[uint8_t(c)]; }
  bool Starts(char c) const { return uint8_t(c) == first_ || int(uint8_t(c)) == partner_; }
  size_t Length() const { return key_.size(); }

 private:
  PageRules rules_;
  bool matchCase_;
  Bytes key_;
  int first_ = 0, partner_ = -1;
};

}  // namespace

ReplacedText ReplaceEveryMatch(BytesView text, size_t from, bool backward, BytesView pattern, BytesView replacement,
                               const MatchRules& rules) {
  ReplacedText result;
  const size_t m = pattern.size(), n = text.size();
  if (m == 0 || m > n) return result;
  const Matcher match(pattern, rules);
  if (!backward) {
    // The text before `from` as it is; after it each match found from where the last
    // replacement ended. The byte before a match is the output's last one: a replacement's.
    const char* base = text.data();
    size_t at = std::min(from, n), copied = 0;
    Bytes& out = result.Text;
    out.reserve(n + n / 8);
    while (at + m <= n) {
      const char* candidate = match.NextCandidate(base + at, base + n - m + 1);
      if (candidate == base + n - m + 1) break;
      const size_t x = size_t(candidate - base);
      bool found = match.At(candidate);
      if (found && rules.WholeWord) {
        // The byte before is the text's as it is now: right after a replacement, the output's last.
        const bool hasBefore = x == copied ? !out.empty() : true;
        const char before = x == copied ? (out.empty() ? '\0' : out.back()) : base[x - 1];
        const bool after = x + m < n && match.IsWordByte(base[x + m]);
        found = !(hasBefore && match.IsWordByte(before)) && !after;
      }
      if (!found) {
        at = x + 1;
        continue;
      }
      out.append(base + copied, x - copied);
      out.append(replacement);
      copied = at = x + m;
      ++result.Count;
      result.Caret = int64_t(out.size());
    }
    out.append(base + copied, n - copied);
    return result;
  }
  // Backward: the last match that ends at the limit or before, then the last one before its
  // start, and so on. The original's pieces between the matches are gathered from the end and
  // joined once.
  std::vector<std::pair<size_t, size_t>> kept;  // start and length, the last piece first
  size_t limit = std::min(from, n), end = n;
  // The byte after a match that ends where the last replaced one began: the text's as it is now.
  auto byteAfterReplaced = [&](char* byte) {
    for (size_t k = kept.size(); k-- > 0;) {
      if (!replacement.empty()) return *byte = replacement[0], true;
      if (kept[k].second > 0) return *byte = text[kept[k].first], true;
    }
    return false;
  };
  while (limit >= m) {
    size_t x = limit - m + 1;
    bool found = false;
    while (x-- > 0) {
      if (!match.Starts(text[x]) || !match.At(text.data() + x)) continue;
      if (rules.WholeWord) {
        if (x > 0 && match.IsWordByte(text[x - 1])) continue;
        char next = '\0';
        const bool hasNext = x + m == end && !kept.empty() ? byteAfterReplaced(&next) : (x + m < n && (next = text[x + m], true));
        if (hasNext && match.IsWordByte(next)) continue;
      }
      found = true;
      break;
    }
    if (!found) break;
    kept.push_back({x + m, end - (x + m)});
    end = limit = x;
    ++result.Count;
  }
  Bytes& out = result.Text;
  out.reserve(n + result.Count * replacement.size());
  out.append(text.substr(0, end));
  for (size_t k = kept.size(); k-- > 0;) {
    out.append(replacement);
    out.append(text.substr(kept[k].first, kept[k].second));
  }
  // The caret after the last match replaced, the one nearest the start: where the search left it.
  if (result.Count > 0) result.Caret = int64_t(end + replacement.size());
  return result;
}
