/*
 * Cuts the bytes at each LF and drops one CR before it; a last line without a line end still gives
 * a title.
 */
#include "editor/chrome/help_sections.h"

std::vector<std::string> HelpSectionTitles(BytesView file) {
  std::vector<std::string> titles;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == BytesView::npos) end = file.size();
    BytesView line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) titles.emplace_back(line);
    start = end + 1;
  }
  return titles;
}
