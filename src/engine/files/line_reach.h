// How far the lines of a text reach, against what a text control can lay out: a line (a
// paragraph: up to 13 10, a lone 13 or a lone 10) too long for it, or one with a tab too far from
// the line's start for the control's pixel arithmetic.
#pragma once

#include <cstdint>
#include <string_view>

struct LineReach {
  uint64_t MaxCharacters = 0;   // the longest line allowed; 0: any length
  uint64_t CharacterWidth = 0;  // pixels a character takes at most
  uint64_t TabWidth = 0;        // pixels from one tab stop to the next
  uint64_t MaxTabPosition = 0;  // the furthest pixel a tab may stand at; 0: anywhere
  const uint32_t* ByteWidths = nullptr;  // else the pixels of each byte's character, 256 of them
};

struct LineBeyond {
  uint64_t Line = 0;        // from 1; 0: every line is within reach
  bool Tab = false;         // a tab too far out, rather than a line too long
  uint64_t Characters = 0;  // the line's length, or the characters before that tab
};

// The first line beyond the reach. A tab's position is taken as the width of the characters
// before it and every tab before it a whole tab stop wide.
LineBeyond FirstLineBeyond(std::string_view text, const LineReach& reach);
