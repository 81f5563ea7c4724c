// The text of the control written as rich text with a colour on some ranges: how a control that
// changes the format of a range in time proportional to its whole text takes thousands of
// coloured tags at once, read by its rich-text reader in one pass. Every character, line breaks
// and characters below 32 included, is written so that the reader stores it as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

// The text in restColor, the ranges ([start, end) positions of its characters, in order, not
// overlapping) in rangeColor. No font is named: the reader keeps that of the window it reads into.
std::string ColouredRtf(std::u16string_view text, const std::vector<CharRange>& ranges, ColorRef restColor,
                        ColorRef rangeColor);
