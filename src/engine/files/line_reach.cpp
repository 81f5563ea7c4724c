/*
 * Scans the text line by line up to the first line over a limit, testing its length before its
 * tabs.
 */
#include "engine/files/line_reach.h"

#include <cstring>

LineBeyond FirstLineBeyond(std::string_view text, const LineReach& reach) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  uint64_t line = 1;
  for (const char* start = begin; start <= end;) {
    const char* stop = start;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    const uint64_t length = uint64_t(stop - start);
    if (reach.MaxCharacters && length > reach.MaxCharacters) return {line, false, length};
    // Widths are summed only for a line that holds a tab.
    if (reach.MaxTabPosition && std::memchr(start, '\t', size_t(stop - start))) {
      uint64_t x = 0;
      for (const char* at = start; at < stop; ++at) {
        if (*at != '\t') {
          x += reach.ByteWidths ? reach.ByteWidths[uint8_t(*at)] : reach.CharacterWidth;
          continue;
        }
        // With characters 10 wide, tabs 50 and a limit of 55, "a\t\t" passes its first tab at 10
        // and fails at the second, at 60, with 2 characters before it.
        if (x > reach.MaxTabPosition) return {line, true, uint64_t(at - start)};
        x += reach.TabWidth;
      }
    }
    if (stop == end) break;
    // 13 10 is stepped over as one break, or the line number would run ahead.
    start = stop + (stop[0] == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    ++line;
  }
  return {};
}
