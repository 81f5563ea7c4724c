// The help window's list of sections, read from the headings file the help script makes.
#include "editor/chrome/help_sections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

TEST(HelpSections, OneHeadingALineWhateverTheLineEnd) {
  using Titles = std::vector<std::string>;
  const struct {
    const char* File;
    Titles Expected;
  } cases[] = {
      {"", {}},
      {"1. A\r\n2. B\r\n", {"1. A", "2. B"}},
      {"1. A\n\r\n2. B", {"1. A", "2. B"}},
      {"\r\n\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpSectionTitles(c.File), c.Expected) << c.File;
}

// The help script, run on the repository's source: every heading numbered in order, and each
// one in the rich text the window shows.
TEST(HelpSections, TheScriptNumbersEverySectionOfTheSource) {
  const std::string out = ::testing::TempDir() + "tavo2-help";
  ASSERT_EQ(
      std::system(("mkdir -p '" + out +
                   "' && python3 '" TAVO_SOURCE_DIR "/scripts/make-help.py' '" TAVO_SOURCE_DIR "/docs/help/help.md' '" +
                   out + "'")
                      .c_str()),
      0);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto titles = HelpSectionTitles(read(out + "/help_sections.txt"));
  ASSERT_GE(titles.size(), 10u);
  const std::string rtf = read(out + "/TAVO2.rtf");
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(titles[i].rfind(std::to_string(i + 1) + ". ", 0), 0u) << titles[i];
    // In the rich text the heading's letters are 1251 escapes: compare the number and the first
    // ASCII part only.
    EXPECT_NE(rtf.find("\\fs26 " + std::to_string(i + 1) + ". "), std::string::npos) << i + 1;
  }
  const std::string html = read(out + "/TAVO2.htm");
  EXPECT_NE(html.find("<h2 id=\"s" + std::to_string(titles.size()) + "\">"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
