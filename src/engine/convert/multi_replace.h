// Replace-every-occurrence, the multi-replace pair tables kept in ".tbl" files, and the built-in
// transliteration of Cyrillic into Latin letters. Pure functions over byte strings; only the
// table loader reads files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/convert/byte_expansion.h"
#include "engine/types.h"

// ---- ReplaceOccurrences -----------------------------------------------------------------------

// What one ReplaceOccurrences call did.
struct ReplaceOutcome {
  size_t Replacements = 0;
  // False when the rule would not end, or not within the bound of work: the text is then left
  // exactly as it was, never replaced by some other result.
  bool Finished = true;
  // The work spent, in bytes read, copied and rescanned.
  size_t Work = 0;
};

// The work the restart rule may spend on one command beyond what is proportional to the text:
// a few seconds on the user's machine. A rule that grows the text is also given up once its
// working memory passes twice the text plus 256 MB.
constexpr size_t RestartWorkAllowance = size_t(1) << 30;
// The bound of one ReplaceOccurrences call on a text of this length: the allowance plus 32 units
// per byte, so that a rule that merely reads and rewrites a long text is never cut short.
size_t ReplaceWorkBound(size_t textLength);

// Replaces occurrences of `pattern` in `text` until none is left: after every replacement the
// search starts again at the start of the whole text, so an occurrence that a replacement forms
// together with the text around it is replaced too («&AMP;AMP;» with "&AMP;" -> "&" ends as "&").
// The result is exactly that rule's. It is computed in one stream: no occurrence can begin more
// than pattern length - 1 bytes before a replacement, so the search resumes there instead of at
// the start, and all matching is linear in the bytes read, however long the pattern.
// With foldCase the search compares the text with a-z made capital; the pattern is taken as it
// stands (write it in capitals to match both cases) and other bytes match exactly.
// An empty pattern has no occurrence.
//
// A pair whose replacement holds its pattern (after folding) would replace without end once it
// has found one occurrence; a pair that keeps forming its pattern with the text around the
// replacement may too, or may end only after more work than the bound. In both cases the
// outcome is not Finished and the text is unchanged. A pair whose replacement cannot form the
// pattern with its neighbours is applied in one left-to-right pass, which is the same result.
ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text);
// The same with a caller's scratch buffer, so that a run of calls on a long text reuses one
// buffer instead of fresh memory for every call; after a change it holds the old text.
// workBound 0 is ReplaceWorkBound of the text's length; SIZE_MAX is no bound at all (for rules
// that shorten the text, which always end).
ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text, Bytes* scratch,
                                  size_t workBound = 0);

// ---- Pair tables --------------------------------------------------------------------------------

struct ReplacePair {
  Bytes Key;
  Bytes Value;
  friend bool operator==(const ReplacePair&, const ReplacePair&) = default;
};
using PairList = std::vector<ReplacePair>;

// At most this many pairs are taken from the table files of one command, in total.
constexpr size_t MaxReplacePairs = 100;

// Appends the pairs of one table file's bytes to `pairs`, while it holds fewer than
// MaxReplacePairs. A line ends at 13, at 13 10 or at a 10 alone; a 26 ends the file. A line is a pair when its first
// "=" comes after its first byte: the key is the bytes before that "=" (blanks included), the value the rest, each
// "|" of the value turned into 13, 10. Other lines are skipped. Returns the pairs appended; pair
// lines beyond the limit are counted in *ignored (when given), so that the user can be told.
size_t ParsePairTable(BytesView file, PairList* pairs, size_t* ignored = nullptr);

// The two table files of a command, in the folder of the program file (drive and folder as
// SplitPath gives them): "<extension>.tbl" for the document's extension with its dot (".txt.tbl"
// for «letter.txt»), or "mbx.tbl" when the document has none, is untitled, or useDefaultName is
// set; then "all.tbl".
struct PairTableNames {
  std::string ExtensionTable;
  std::string CommonTable;
};
PairTableNames PairTableFileNames(std::string_view programPath, std::string_view documentPath, bool useDefaultName);

// Reads the table files in the order given into `pairs` (cleared first); a file that cannot be
// opened is skipped without notice. Returns the number of pairs.
size_t LoadPairTableFiles(const std::vector<std::string>& paths, PairList* pairs, size_t* ignored = nullptr);

// The pair list of a multi-replace or table transliteration: both table files of
// PairTableFileNames. Returns the number of pairs.
size_t LoadPairTables(std::string_view programPath, std::string_view documentPath, bool useDefaultName, PairList* pairs,
                      size_t* ignored = nullptr);

// ReplaceOccurrences for every pair in list order, without folding: forward key -> value,
// reversed value -> key (the list is not run backwards). The pairs share the allowance of work.
// When one pair does not finish, the text is given back as it came (Finished false, StoppedPair
// its index): a half-applied table would be a different text, not the table's result.
struct PairsOutcome {
  bool Finished = true;
  size_t StoppedPair = 0;
  size_t Replacements = 0;
};
// The same text, outcome and count as ApplyPairsOneByOne, with less work: a pair whose pattern
// holds a byte the text lacks is passed over (it has no occurrence, so the rule neither changes
// the text nor spends work on it); consecutive pairs of one-byte patterns are folded into one
// rewrite of every byte; and where the text can be cut at a byte that no pattern and no
// replacement holds, the pieces go through the whole table one at a time while they are in
// the cache, `threads` of them at once.
constexpr size_t PairPieceSize = size_t(64) << 10;
PairsOutcome ApplyPairs(const PairList& pairs, bool reverse, Bytes* text, size_t allowance = RestartWorkAllowance,
                        unsigned threads = 1, size_t pieceSize = PairPieceSize);

// What a table can do to a text, known before it is applied:
struct PairsNature {
  // Some pair goes through the restart rule with its bound of work (its replacement can form its
  // pattern with the text around it), so that the work is not known in advance.
  bool BoundedWork = false;
  // Some pair may not finish on some text: the bounded ones, and those whose replacement holds
  // their pattern (they do not finish wherever the pattern occurs).
  bool MayNotFinish = false;
  // A byte that no pattern and no replacement holds (-1: none), a line feed where it can be: no
  // occurrence can hold it and no replacement makes or removes one, so a text cut after such
  // bytes gives, piece by piece, the same text and counts as the whole.
  int Separator = -1;
  // Every byte that is such a separator: a text may be cut after any of them.
  bool Separates[256] = {};
};
PairsNature NatureOfPairs(const PairList& pairs, bool reverse);
// The rule as it stands: one ReplaceOccurrences over the whole text for every pair in turn. Kept
// as the reference that ApplyPairs is tested against.
PairsOutcome ApplyPairsOneByOne(const PairList& pairs, bool reverse, Bytes* text,
                                size_t allowance = RestartWorkAllowance);

// What the user is told: pair lines left out beyond MaxReplacePairs, and a table whose rule did
// not finish (the pair is named by its number and its two sides, cut short when long).
std::string PairLimitMessage(size_t ignored);
std::string UnfinishedPairsMessage(const PairList& pairs, const PairsOutcome& outcome, bool reverse);
// A table command that found no pair: the files looked for, each said to be missing or to hold no
// pair (`found` tells which could be read), so that the user knows where to put a table.
std::string NoTableMessage(const PairTableNames& names, bool extensionFound, bool commonFound);

// ---- Built-in transliteration -------------------------------------------------------------------

// One Latin byte for each DOS 866 byte 0x80-0xFF (bytes other than the Russian letters map to
// themselves), and the second letter of Ж Ч Ш Щ Ю Я and their small letters (0: none).
extern const std::array<uint8_t, 128> TranslitLetterTable;
extern const std::array<uint8_t, 128> TranslitSecondLetter;

// Transliterates 866 text: bytes below 0x80 are copied, the others go through the letter table.
Bytes TransliterateOem(BytesView oemText);

// The built-in transliteration of a block in a document's code page (0 to 2): the block is first
// converted to 866 unless it is 866 already; bytes 0x80 and above of the result stay 866 bytes.
Bytes TransliterateBlock(BytesView block, uint8_t codePageMode);
// The rewrite TransliterateBlock applies to the bytes of a code page (0 to 4).
const ByteExpansion& TranslitExpansionOf(uint8_t codePageMode);
