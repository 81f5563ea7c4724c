#include "convert/multi_replace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "convert/code_page_tables.h"
#include "core/state.h"

namespace {

constexpr uint8_t FoldByte(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

Bytes FoldedCopy(BytesView text) {
  Bytes folded(text);
  for (char& c : folded) c = static_cast<char>(FoldByte(static_cast<uint8_t>(c)));
  return folded;
}

// A text byte against a pattern byte: the text byte is folded when folding is on.
struct ByteMatch {
  bool Fold;
  bool operator()(uint8_t textByte, uint8_t patternByte) const {
    return (Fold ? FoldByte(textByte) : textByte) == patternByte;
  }
};

// Whether `replacement`, once inserted, can take part in an occurrence of `pattern` that is not
// wholly inside it: for some placement of the pattern that overlaps the replacement (or, for an
// empty replacement, spans the point where it was) the overlapping bytes agree. When no placement
// agrees, a replacement never creates a new occurrence and one left-to-right pass gives exactly
// the restart rule's result.
bool CanFormNewOccurrence(BytesView pattern, BytesView replacement, ByteMatch match) {
  const long L = static_cast<long>(pattern.size());
  const long R = static_cast<long>(replacement.size());
  if (R == 0) return L >= 2;
  for (long d = -(L - 1); d <= R - 1; ++d) {
    if (d >= 0 && d + L <= R) continue;  // wholly inside the replacement
    long from = std::max(0L, d), to = std::min(R, d + L);
    bool agrees = true;
    for (long i = from; i < to && agrees; ++i)
      agrees = match(static_cast<uint8_t>(replacement[i]), static_cast<uint8_t>(pattern[i - d]));
    if (agrees) return true;
  }
  return false;
}

bool ContainsPattern(BytesView haystack, BytesView pattern, bool fold) {
  if (haystack.size() < pattern.size()) return false;
  if (!fold) return haystack.find(pattern) != BytesView::npos;
  return BytesView(FoldedCopy(haystack)).find(pattern) != BytesView::npos;
}

// Finds the pattern in the text, folded or not. A first pattern byte that folding leaves alone
// must stand in the text as it is, so the search runs on the text itself and folds only the
// candidates; a capital first byte needs a folded copy of the text.
class Finder {
 public:
  Finder(BytesView text, BytesView pattern, bool fold) : text_(text), pattern_(pattern), fold_(fold) {
    uint8_t first = static_cast<uint8_t>(pattern[0]);
    if (fold && first >= 'A' && first <= 'Z') {
      folded_ = FoldedCopy(text);
      useCopy_ = true;
    }
    never_ = fold && first >= 'a' && first <= 'z';  // folded text holds no small letters
  }

  size_t Find(size_t from) const {
    if (never_) return BytesView::npos;
    if (!fold_) return text_.find(pattern_, from);
    if (useCopy_) return BytesView(folded_).find(pattern_, from);
    const size_t L = pattern_.size(), n = text_.size();
    for (size_t at = from; (at = text_.find(pattern_[0], at)) != BytesView::npos && at + L <= n; ++at) {
      size_t i = 1;
      while (i < L && FoldByte(static_cast<uint8_t>(text_[at + i])) == static_cast<uint8_t>(pattern_[i])) ++i;
      if (i == L) return at;
    }
    return BytesView::npos;
  }

 private:
  BytesView text_, pattern_;
  bool fold_;
  bool useCopy_ = false;
  bool never_ = false;
  Bytes folded_;
};

// Each occurrence of the text as it is, left to right, replaced once. `out` is a scratch buffer
// that receives the old text.
size_t ReplaceInOnePass(BytesView pattern, BytesView replacement, const Finder& finder, Bytes* text, Bytes* out) {
  const BytesView input(*text);
  size_t count = 0, pos = 0;
  out->clear();
  for (size_t q; (q = finder.Find(pos)) != BytesView::npos; pos = q + pattern.size()) {
    if (count == 0) out->reserve(input.size() + (replacement.size() > pattern.size() ? input.size() / 8 : 0));
    out->append(input.substr(pos, q - pos));
    out->append(replacement);
    ++count;
  }
  if (count == 0) return 0;
  out->append(input.substr(pos));
  text->swap(*out);
  return count;
}

// The restart rule as a stream: `out` is the settled start of the text (it holds no occurrence),
// `pending` the inserted replacements still to be scanned (a stack, last byte first), then the
// rest of the original text. A replacement at the end of `out` puts the replacement in front of
// what is still to be scanned; the matcher state is rebuilt from the last L - 1 bytes of `out`.
// Returns false when the rescanning budget runs out (the text is then left as it was).
bool ReplaceByRestartRule(BytesView pattern, BytesView replacement, ByteMatch match, const Finder& finder,
                          size_t rescanBudget, Bytes* text, Bytes* scratch, size_t* replacements) {
  const BytesView input(*text);
  const size_t L = pattern.size(), n = input.size();
  const auto* P = reinterpret_cast<const uint8_t*>(pattern.data());

  // Failure function: fail[i] is the longest proper border of pattern[0..i].
  std::vector<uint32_t> fail(L, 0);
  for (size_t i = 1, k = 0; i < L; ++i) {
    while (k > 0 && P[i] != P[k]) k = fail[k - 1];
    if (P[i] == P[k]) ++k;
    fail[i] = static_cast<uint32_t>(k);
  }
  auto step = [&](size_t state, uint8_t c) {
    while (state > 0 && !match(c, P[state])) state = fail[state - 1];
    if (match(c, P[state])) ++state;
    return state;
  };

  Bytes& out = *scratch;
  Bytes pending;
  out.clear();
  out.reserve(n);
  size_t state = 0, pos = 0, count = 0, rescanned = 0;
  auto replace = [&]() {
    ++count;
    pending.append(replacement.rbegin(), replacement.rend());
    state = 0;
    size_t from = out.size() >= L - 1 ? out.size() - (L - 1) : 0;
    for (size_t i = from; i < out.size(); ++i) state = step(state, static_cast<uint8_t>(out[i]));
  };

  for (;;) {
    if (pending.empty() && state == 0) {
      // Nothing partly matched: the next occurrence lies wholly in the rest of the original.
      size_t q = finder.Find(pos);
      if (q == BytesView::npos) {
        out.append(input.substr(pos));
        break;
      }
      out.append(input.substr(pos, q - pos));
      pos = q + L;
      replace();
      continue;
    }
    uint8_t c;
    if (!pending.empty()) {
      c = static_cast<uint8_t>(pending.back());
      pending.pop_back();
      if (++rescanned > rescanBudget) return false;
    } else if (pos < n) {
      c = static_cast<uint8_t>(input[pos++]);
    } else {
      break;
    }
    out.push_back(static_cast<char>(c));
    state = step(state, c);
    if (state == L) {
      out.resize(out.size() - L);
      replace();
    }
  }
  *replacements = count;
  if (count) text->swap(out);
  return true;
}

}  // namespace

namespace {

ReplaceOutcome ReplaceWithScratch(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text,
                                  Bytes* scratch) {
  ReplaceOutcome outcome;
  if (pattern.empty() || text->size() < pattern.size()) return outcome;
  const ByteMatch match{foldCase};
  const Finder finder(*text, pattern, foldCase);
  if (finder.Find(0) == BytesView::npos) return outcome;

  if (ContainsPattern(replacement, pattern, foldCase)) {
    outcome.SinglePass = true;
    outcome.Replacements = ReplaceInOnePass(pattern, replacement, finder, text, scratch);
    return outcome;
  }
  if (!CanFormNewOccurrence(pattern, replacement, match)) {
    outcome.Replacements = ReplaceInOnePass(pattern, replacement, finder, text, scratch);
    return outcome;
  }
  // A replacement shorter than the pattern shortens the text, so the rule always ends.
  size_t budget = replacement.size() < pattern.size()
                      ? SIZE_MAX
                      : 16 * (text->size() + replacement.size()) + (size_t(1) << 16);
  if (ReplaceByRestartRule(pattern, replacement, match, finder, budget, text, scratch, &outcome.Replacements))
    return outcome;
  outcome.SinglePass = true;
  outcome.Replacements = ReplaceInOnePass(pattern, replacement, finder, text, scratch);
  return outcome;
}

}  // namespace

ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text) {
  Bytes scratch;
  return ReplaceWithScratch(pattern, replacement, foldCase, text, &scratch);
}

ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text,
                                  Bytes* scratch) {
  return ReplaceWithScratch(pattern, replacement, foldCase, text, scratch);
}

// ---- Pair tables --------------------------------------------------------------------------------

size_t ParsePairTable(BytesView file, PairList* pairs) {
  size_t end = file.find('\x1a');
  if (end != BytesView::npos) file = file.substr(0, end);
  size_t added = 0, pos = 0;
  while (pos < file.size()) {
    size_t cr = file.find('\r', pos);
    BytesView line = file.substr(pos, cr == BytesView::npos ? BytesView::npos : cr - pos);
    pos = cr == BytesView::npos ? file.size() : cr + 1;
    if (pos < file.size() && file[pos] == '\n') ++pos;
    if (pairs->size() >= MaxReplacePairs) continue;  // the rest is read and ignored
    size_t equals = line.find('=');
    if (equals == BytesView::npos || equals == 0) continue;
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

PairTableNames PairTableFileNames(std::string_view programPath, std::string_view documentPath,
                                  bool useDefaultName) {
  SplitPathResult program = SplitPathParts(programPath);
  SplitPathResult document = SplitPathParts(documentPath);
  std::string folder = program.Drive + program.Folder;
  std::string extension = useDefaultName || document.Extension.empty() ? "mbx" : document.Extension;
  return {folder + extension + ".tbl", folder + "all.tbl"};
}

size_t LoadPairTableFiles(const std::vector<std::string>& paths, PairList* pairs) {
  pairs->clear();
  for (const std::string& path : paths) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) continue;
    Bytes bytes;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
    ParsePairTable(bytes, pairs);
  }
  return pairs->size();
}

size_t LoadPairTables(std::string_view programPath, std::string_view documentPath, bool useDefaultName,
                      PairList* pairs) {
  PairTableNames names = PairTableFileNames(programPath, documentPath, useDefaultName);
  return LoadPairTableFiles({names.ExtensionTable, names.CommonTable}, pairs);
}

void ApplyPairs(const PairList& pairs, bool reverse, Bytes* text) {
  Bytes scratch;  // one buffer for all pairs, instead of a fresh text's worth of pages per pair
  for (const ReplacePair& pair : pairs) {
    if (reverse)
      ReplaceOccurrences(pair.Value, pair.Key, false, text, &scratch);
    else
      ReplaceOccurrences(pair.Key, pair.Value, false, text, &scratch);
  }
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

Bytes TransliterateOem(BytesView oemText) {
  Bytes out;
  out.reserve(oemText.size() + oemText.size() / 8);
  for (char ch : oemText) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out.push_back(ch);
      continue;
    }
    out.push_back(static_cast<char>(TranslitLetterTable[c - 0x80]));
    if (uint8_t second = TranslitSecondLetter[c - 0x80]) out.push_back(static_cast<char>(second));
  }
  return out;
}

Bytes TransliterateBlock(BytesView block, uint8_t codePageMode) {
  Bytes oem(block);
  if (codePageMode < CodePageCount && IntoOemTable[codePageMode] != NoTable)
    ApplyTable(oem, IntoOemTable[codePageMode]);
  return TransliterateOem(oem);
}
