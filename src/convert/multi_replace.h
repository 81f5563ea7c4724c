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

#include "core/types.h"

// ---- ReplaceOccurrences -----------------------------------------------------------------------

// What one ReplaceOccurrences call did.
struct ReplaceOutcome {
  size_t Replacements = 0;
  // True when the pair would never settle (see below) and was applied once per occurrence of
  // the text as it was instead.
  bool SinglePass = false;
};

// Replaces occurrences of `pattern` in `text` until none is left: after every replacement the
// search starts again at the start of the whole text, so an occurrence that a replacement forms
// together with the text around it is replaced too («&AMP;AMP;» with "&AMP;" -> "&" ends as "&").
// The result is exactly that rule's, computed without the quadratic restart: no occurrence can
// begin before p - pattern length + 1 after a replacement at p, so the search resumes there.
// With foldCase the search compares the text with a-z made capital; the pattern is taken as it
// stands (write it in capitals to match both cases) and other bytes match exactly.
// An empty pattern has no occurrence.
//
// Pairs that would replace without end are detected and applied once per occurrence instead,
// left to right over the text as it was, the inserted replacements not searched again
// (SinglePass in the outcome):
//  - the replacement contains the pattern (after folding): every replacement re-creates it;
//  - the replacement is at least as long as the pattern and can form the pattern together with
//    its neighbours, and the restart rule has not settled after rescanning
//    16 x (text length + replacement length) + 64 KiB bytes of inserted replacements.
// Pairs whose replacement is shorter than the pattern always settle and are never cut short.
ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text);
// The same with a caller's scratch buffer, so that a run of calls on a long text reuses one
// buffer instead of fresh memory for every call.
ReplaceOutcome ReplaceOccurrences(BytesView pattern, BytesView replacement, bool foldCase, Bytes* text,
                                  Bytes* scratch);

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
// MaxReplacePairs. A line ends at 13 (a 10 right after it is skipped; a 10 alone is an ordinary
// byte of the line); a 26 ends the file. A line is a pair when its first "=" comes after its
// first byte: the key is the bytes before that "=" (blanks included), the value the rest, each
// "|" of the value turned into 13, 10. Other lines are skipped. Returns the pairs appended.
size_t ParsePairTable(BytesView file, PairList* pairs);

// The two table files of a command, in the folder of the program file (drive and folder as
// SplitPath gives them): "<extension>.tbl" for the document's extension with its dot (".txt.tbl"
// for «letter.txt»), or "mbx.tbl" when the document has none, is untitled, or useDefaultName is
// set; then "all.tbl".
struct PairTableNames {
  std::string ExtensionTable;
  std::string CommonTable;
};
PairTableNames PairTableFileNames(std::string_view programPath, std::string_view documentPath,
                                  bool useDefaultName);

// Reads the table files in the order given into `pairs` (cleared first); a file that cannot be
// opened is skipped without notice. Returns the number of pairs.
size_t LoadPairTableFiles(const std::vector<std::string>& paths, PairList* pairs);

// The pair list of a multi-replace or table transliteration: both table files of
// PairTableFileNames. Returns the number of pairs.
size_t LoadPairTables(std::string_view programPath, std::string_view documentPath, bool useDefaultName,
                      PairList* pairs);

// ReplaceOccurrences for every pair in list order, without folding: forward key -> value,
// reversed value -> key (the list is not run backwards).
void ApplyPairs(const PairList& pairs, bool reverse, Bytes* text);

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
