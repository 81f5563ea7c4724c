// Replace-all over a whole text at once: the matches as the text control's finder takes them —
// case folded by the letters of the document's page unless the case must match, a whole word
// bounded by no letter or digit of the page — replaced one after another, each search going on
// from the end of the last replacement (forward) or from the start of the last match (backward),
// so that a replacement holding the pattern is never searched again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types.h"

struct MatchRules {
  bool MatchCase = false;
  bool WholeWord = false;
  uint8_t Page = CodePageAnsi;
};

struct ReplacedText {
  Bytes Text;
  size_t Count = 0;
  // Where the caret stands after the last replacement (its end); -1 when nothing matched.
  int64_t Caret = -1;
};

// Forward: every match that starts at `from` or later; backward: every match that ends at
// `from` or before, from the last one on.
ReplacedText ReplaceEveryMatch(BytesView text, size_t from, bool backward, BytesView pattern, BytesView replacement,
                               const MatchRules& rules);
