// Where the HTML tags of a text are, for their highlighting.
#pragma once

#include <string_view>
#include <vector>

#include "engine/types.h"

// The stretches from a "<" to the next ">" (both included), as [start, end) ranges of the text:
// a later "<" before the ">" starts the tag anew, a "<" without ">" after it colours nothing.
std::vector<CharRange> HtmlTagRanges(std::string_view text);
