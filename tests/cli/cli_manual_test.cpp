// The manual page docs/man/tavo2-cli.1 against the program: every command that `tavo2-cli --help`
// lists has a section of its own, every option of a command's `--help` is described in that
// section, and every option of the general usage in OPTIONS, so that the page cannot fall behind.
#include <regex>
#include <set>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path ManualPage = fs::path(TAVO_SOURCE_DIR) / "docs" / "man" / "tavo2-cli.1";

// The page as text: roff's escaped hyphens made plain and the font changes taken out.
std::string PlainPage() {
  std::ifstream in(ManualPage, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string page = std::regex_replace(bytes.str(), std::regex(R"(\\-)"), "-");
  return std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
}

// The lines from the one starting with `heading` up to the next ".SS" or ".SH", or "" when none.
std::string Section(const std::string& page, const std::string& heading) {
  size_t start = page.find("\n" + heading);
  if (start == std::string::npos) return "";
  size_t end = page.find("\n.S", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[\s\[|(])(--[a-z][a-z-]*|-h)\b)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

// Whether `option` stands in `text` as a whole word (not as the start of a longer option).
bool Mentions(const std::string& text, const std::string& option) {
  return std::regex_search(text, std::regex("(^|[^a-z-])" + option + "($|[^a-z-])"));
}

class CliManualTest : public CliFixture {};

TEST_F(CliManualTest, EveryCommandAndOptionOfTheHelpIsInThePage) {
  ASSERT_TRUE(fs::exists(ManualPage)) << ManualPage;
  const std::string page = PlainPage();
  CliResult general = Run("--help");
  ASSERT_EQ(general.Exit, 0) << general.Err;

  // The commands are the lines "  NAME  usage" after the general usage.
  std::vector<std::string> commands;
  std::istringstream lines(general.Out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex(R"(  ([a-z0-9-]+) .*)"))) commands.push_back(m[1]);
  }
  ASSERT_GE(commands.size(), 10u) << general.Out;

  const std::string usage = general.Out.substr(0, general.Out.find("\n\n  "));
  const std::string optionsSection = Section(page, ".SH OPTIONS");
  ASSERT_FALSE(optionsSection.empty()) << "no OPTIONS section";
  std::set<std::string> generalOptions = OptionsIn(usage);
  generalOptions.insert("--help");
  for (const std::string& option : generalOptions)
    EXPECT_TRUE(Mentions(optionsSection, option)) << option << " of tavo2-cli --help is not under OPTIONS";

  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string section = Section(page, ".SS " + command + " ") + Section(page, ".SS " + command + "\n");
    EXPECT_FALSE(section.empty()) << "no section .SS " << command;
    CliResult own = Run(command + " --help");
    EXPECT_EQ(own.Exit, 0) << own.Err;
    EXPECT_NE(own.Out.find("usage: tavo2-cli " + command), std::string::npos) << own.Out;
    for (const std::string& option : OptionsIn(own.Out)) {
      // The options every file command takes are told once, under OPTIONS.
      const std::string& where = generalOptions.count(option) ? optionsSection : section;
      EXPECT_TRUE(Mentions(where, option)) << option << " of tavo2-cli " << command << " --help is not described";
    }
  }
  for (const char* part : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH EXIT STATUS", ".SH EXAMPLES"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

// Every exit code the program gives is explained.
TEST_F(CliManualTest, ExitCodesAreExplained) {
  const std::string exits = Section(PlainPage(), ".SH EXIT STATUS");
  for (const char* code : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"}) EXPECT_NE(exits.find(code), std::string::npos) << code;
}

// The page is well-formed roff for the man macros: groff formats it without a warning.
TEST_F(CliManualTest, FormatsWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff on this machine";
  std::string command = "groff -man -Tutf8 -ww -z -k '" + ManualPage.string() + "' 2>'" + (dir_ / "warnings").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read("warnings"), "");
}

}  // namespace
