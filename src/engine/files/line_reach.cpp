#include "engine/files/line_reach.h"

#include <algorithm>

LineBeyond FirstLineBeyond(std::string_view text, const LineReach& reach) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  uint64_t line = 1;
  for (const char* start = begin; start <= end;) {
    const char* stop = start;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    const uint64_t length = uint64_t(stop - start);
    if (reach.MaxCharacters && length > reach.MaxCharacters) return {line, false, length};
    // Only a line that could reach that far at its widest has its tabs looked at.
    if (reach.MaxTabPosition && length * std::max(reach.CharacterWidth, reach.TabWidth) > reach.MaxTabPosition) {
      uint64_t tabs = 0;
      for (const char* at = start; at < stop; ++at) {
        if (*at != '\t') continue;
        const uint64_t before = uint64_t(at - start);
        if ((before - tabs) * reach.CharacterWidth + tabs * reach.TabWidth > reach.MaxTabPosition)
          return {line, true, before};
        ++tabs;
      }
    }
    if (stop == end) break;
    start = stop + (stop[0] == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    ++line;
  }
  return {};
}
