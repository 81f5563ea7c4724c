// tavo2-cli convert, fido, koi8-retype, case and retype, run as a user runs them: the built
// program with files, standard input and --in-place.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/case_layout.h"

namespace {

namespace fs = std::filesystem;

// The literals in this file are UTF-8. The macros give the same text in the bytes of the ANSI or
// OEM page, as std::string so that pieces can be joined with +.
#define ANSI(text) std::string(AnsiBytes(text))
#define OEM(text) std::string(OemBytes(text))

using Result = CliResult;

// Tests write into dir_ and name the files without a path on the command line, because the program
// runs in that directory.
class CliConvert : public CliFixture {};

// Each byte value from 0 to 255 in order, the whole row repeated; three times give 768 bytes.
std::string AllBytes(int times = 1) {
  std::string bytes;
  for (int t = 0; t < times; ++t)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST_F(CliConvert, ConvertsFilesAndStandardInput) {
  WriteFile(dir_ / "a.txt", ANSI("Привет, мир!\r\n"));
  WriteFile(dir_ / "b.txt", ANSI("«Ёж» — №5\r\n"));

  Result one = Run("convert ansi oem a.txt");
  EXPECT_EQ(one.Exit, 0);
  EXPECT_EQ(one.Out, OEM("Привет, мир!\r\n"));
  EXPECT_EQ(one.Err, "");

  // Several files: the results one after the other, in the order given.
  Result two = Run("convert ansi oem a.txt b.txt");
  EXPECT_EQ(two.Exit, 0);
  // The OEM page has no «, » or long dash. Between two byte pages the command writes look-alikes
  // and still succeeds, whereas from UTF-8 a character the page lacks, such as €, stops it with
  // exit 1.
  EXPECT_EQ(two.Out, OEM("Привет, мир!\r\n") + "<" + OEM("Ёж") + "> - " + OEM("№5\r\n"));

  Result fromStdin = Run("convert oem koi8", OEM("Съешь ёжика"));
  EXPECT_EQ(fromStdin.Exit, 0);
  std::string expected = OEM("Съешь ёжика");
  ConvertCodePage(expected, CodePageOem, CodePageKoi8);
  EXPECT_EQ(fromStdin.Out, expected);

  WriteFile(dir_ / "k.txt", "\xF0\xD2\xC9\xD7\xC5\xD4\r\n");  // KOI8-R
  // The dash stands for standard input and keeps its place among the files: the KOI8 text of the
  // run before comes out first, then k.txt.
  Result dash = Run("convert koi8 ansi - k.txt", fromStdin.Out);
  EXPECT_EQ(dash.Exit, 0);
  EXPECT_EQ(dash.Out, ANSI("Съешь ёжика") + ANSI("Привет\r\n"));
}

// Little-endian UTF-16 behind its byte order mark, low byte first: Д (U+0414) becomes 14 04. A
// character beyond U+FFFF is two units in the u16string already and gives four bytes.
std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t u : text) out += {char(u & 0xFF), char(u >> 8)};
  return out;
}

TEST_F(CliConvert, FromAndToUtf8AndUtf16) {
  const std::string utf8 = "Привет, мир!\r\nЁж € «ок»\n";  // this file is UTF-8
  // A byte order mark before UTF-8 input does not reach the output, and UTF-16 input is read in
  // the order its mark tells: FE FF with 04 14 04 30 is «Да» in big-endian. UTF-16 output starts
  // with the little-endian mark, UTF-8 output has none.
  const struct {
    const char* args;
    std::string input;
    std::string output;
  } cases[] = {
      {"convert utf8 ansi", utf8, ANSI("Привет, мир!\r\nЁж € «ок»\n")},
      {"convert utf8 ansi", "\xEF\xBB\xBF" + utf8, ANSI("Привет, мир!\r\nЁж € «ок»\n")},
      {"convert utf8 oem", "╔═╗ Итог", OEM("╔═╗ Итог")},
      {"convert ansi utf8", ANSI("Привет, мир!\r\nЁж € «ок»\n"), utf8},
      {"convert ansi utf16", ANSI("Да\r\n"), Utf16Le(u"Да\r\n")},
      {"convert utf16 koi8", Utf16Le(u"Да"), std::string(EncodeInCodePage(CodePageKoi8, "Да"))},
      {"convert utf16 ansi", std::string("\xFE\xFF\x04\x14\x04\x30", 6), ANSI("Да")},
      {"convert utf8 utf16", "Ж😀", Utf16Le(u"Ж\U0001F600")},
      {"convert utf16 utf8", Utf16Le(u"Ж\U0001F600"), "Ж😀"},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args, c.input);
    EXPECT_EQ(r.Exit, 0) << c.args << ": " << r.Err;
    EXPECT_EQ(r.Out, c.output) << c.args;
  }
  // Letters cut between the pieces a large input is read in come out whole.
  std::string many;
  while (many.size() < (3u << 20)) many += "ж" + std::string(many.size() % 7, 'a');
  Write("many.txt", many);
  Result big = Run("convert utf8 oem many.txt");
  ASSERT_EQ(big.Exit, 0) << big.Err;
  Result back = Run("convert oem utf8", big.Out);
  // Compared inside EXPECT_TRUE so that a failure prints the size instead of megabytes of text.
  EXPECT_TRUE(back.Out == many) << "the round trip of " << many.size() << " bytes differs";
}

TEST_F(CliConvert, ACharacterTheTargetLacksStopsWithItsLineAndLeavesTheFileAsItWas) {
  const struct {
    const char* args;
    std::string input;
    const char* message;
  } cases[] = {
      {"convert utf8 ansi", "a\nb\n😀\n", "tavo2-cli: standard input: line 3: «😀» (U+1F600) is not in ansi\n"},
      {"convert utf8 oem", "Цена 5 €", "tavo2-cli: standard input: line 1: «€» (U+20AC) is not in oem\n"},
      {"convert utf8 ansi", "ok\n\xCF\xF0\xE8", "tavo2-cli: standard input: line 2: not valid UTF-8\n"},
      {"convert utf8 ansi", "a\xC0\xAF", "tavo2-cli: standard input: line 1: not valid UTF-8\n"},
      {"convert utf16 ansi", Utf16Le(u"α"), "tavo2-cli: standard input: line 1: «α» (U+03B1) is not in ansi\n"},
      {"convert utf8 utf16", "a\xED\xA0\x80", "tavo2-cli: standard input: line 1: not valid UTF-8\n"},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args, c.input);
    EXPECT_EQ(r.Exit, 1) << c.args;
    EXPECT_EQ(r.Err, c.message) << c.args;
  }
  // The failing character comes after a line that converts well, so a file rewritten piece by
  // piece would show up as changed here.
  const std::string text = "первая\nвторая α\n";
  Write("greek.txt", text);
  Write("plain.txt", "ascii only\n");
  Result inPlace = Run("convert utf8 ansi --in-place greek.txt plain.txt");
  EXPECT_EQ(inPlace.Exit, 1);
  // The whole of standard error is compared, so plain.txt must cause no message of its own.
  EXPECT_EQ(inPlace.Err, "tavo2-cli: greek.txt: line 2: «α» (U+03B1) is not in ansi; it is left as it was\n");
  EXPECT_EQ(Read("greek.txt"), text);
  EXPECT_EQ(Read("plain.txt"), "ascii only\n") << "the other file is still done";
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tavo2"), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(CliConvert, EveryPagePairMatchesTheEngineOnAllBytes) {
  // The order is that of the engine's page numbers, because the same index picks the name for the
  // command line and the page for ConvertCodePage. A page paired with itself is run too.
  const char* names[] = {"ansi", "oem", "koi8", "iso", "mac"};
  WriteFile(dir_ / "all.bin", AllBytes(3));
  for (int from = 0; from < CodePageCount; ++from) {
    for (int to = 0; to < CodePageCount; ++to) {
      Result r = Run(std::string("convert ") + names[from] + " " + names[to] + " all.bin");
      // Built anew for each pair, since ConvertCodePage rewrites the string it is given.
      std::string expected = AllBytes(3);
      ConvertCodePage(expected, from, to);
      EXPECT_EQ(r.Exit, 0);
      EXPECT_EQ(r.Out, expected) << names[from] << " " << names[to];  // zero bytes included
    }
  }
}

TEST_F(CliConvert, OtherRewrites) {
  struct Case {
    std::string Args, Input, Expected;
  };
  // Some rows hold rules that are easy to break. Fido output is OEM whichever page is read, with
  // Latin H and p in place of the Cyrillic letters. In koi8-retype the byte B3 passes through
  // unchanged. Title case starts a new word after an apostrophe or a hyphen, so "don't" gives
  // "Don'T". Retyping follows the keys, punctuation included: in en-ru "?" gives "," and "," gives
  // "б".
  const Case cases[] = {
      {"fido ansi", ANSI("Нет, привет"), OEM("Hет, пpивет")},
      {"fido oem", OEM("Нет, привет"), OEM("Hет, пpивет")},
      {"koi8-retype", "\xF0\xD2\xC9\xD7\xC5\xD4\xB3", ANSI("Привет") + "\xB3"},
      {"case upper", ANSI("ёжик, Ґанок & don't"), ANSI("ЁЖИК, ҐАНОК & DON'T")},
      {"case lower", ANSI("ЁЖИК DON'T"), ANSI("ёжик don't")},
      {"case swap", ANSI("Ёжик"), ANSI("ёЖИК")},
      {"case title", "don't STOP-now", "Don'T Stop-Now"},
      {"case upper", ANSI("ўюта, џем"), ANSI("ЎЮТА, ЏЕМ")},
      {"case upper --from oem", OEM("ёжик ўюта ║"), OEM("ЁЖИК ЎЮТА ║")},
      {"case title --from koi8", std::string(EncodeInCodePage(CodePageKoi8, "война и мир")),
       std::string(EncodeInCodePage(CodePageKoi8, "Война И Мир"))},
      {"retype en-ru", "Ghbdtn? ,e", ANSI("Привет, бу")},
      {"retype ru-en", ANSI("Руддщ ю."), "Hello ./"},
      {"retype both", ANSI("Ghbdtn Руддщ"), ANSI("Привет Hello")},
      {"retype en-uk", "s]", ANSI("ії")},
      {"retype ru-uk", ANSI("ыі"), ANSI("іы")},
      {"retype uk-i", ANSI("Іі"), ANSI("Іi")},
  };
  for (const Case& c : cases) {
    Result r = Run(c.Args, c.Input);
    EXPECT_EQ(r.Exit, 0) << c.Args;
    EXPECT_EQ(r.Out, c.Expected) << c.Args;
  }
}

TEST_F(CliConvert, TitleCaseCarriesAcrossLargeInputs) {
  // Words straddle every read boundary of a few megabytes of text.
  std::string text;
  while (text.size() < (3u << 20)) text += ANSI("пРИВЕТ мИР ") + "don't STOP-now 12ab ";
  // One repeat is 31 bytes, an odd length, so read boundaries at round sizes fall on different
  // places of the pattern.
  WriteFile(dir_ / "big.txt", text);
  Result r = Run("case title big.txt");
  std::string expected = text;
  // The reference is made in one call over the whole text. A command that forgot at a boundary
  // that it was inside a word would differ: "STOP" cut after two letters would come out as "StOp".
  TitleCase(expected.data(), expected.size());
  EXPECT_EQ(r.Exit, 0);
  EXPECT_TRUE(r.Out == expected) << "output differs from the whole-text title case";
}

TEST_F(CliConvert, InPlaceRewritesEachFileAndKeepsItsMode) {
  WriteFile(dir_ / "a.txt", ANSI("Привет"));
  WriteFile(dir_ / "b.txt", "Ghbdtn");
  // Mode 0640 is not the 0644 a new file commonly gets, so a replacement file that did not take
  // over the old mode would be noticed.
  fs::permissions(dir_ / "b.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Result r = Run("convert --in-place ansi koi8 a.txt");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "\xF0\xD2\xC9\xD7\xC5\xD4");

  // The option is accepted after the file names as well as before them.
  Result both = Run("retype en-ru b.txt b.txt --in-place");  // the same file twice: rewritten twice
  EXPECT_EQ(both.Exit, 0);
  std::string twice = "Ghbdtn";
  // Applied twice because the second pass reads what the first one wrote.
  TransformCaseLayout(EnglishToRussianCode, twice);
  TransformCaseLayout(EnglishToRussianCode, twice);
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), twice);
  EXPECT_EQ(fs::status(dir_ / "b.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Counting every entry catches a leftover file under any name; a file added to this test changes
  // the number.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 5);  // a.txt, b.txt, stdin, stdout, stderr: no new file left behind
}

TEST_F(CliConvert, FailuresLeaveFilesAloneAndGoOnWithTheRest) {
  WriteFile(dir_ / "a.txt", ANSI("один"));
  WriteFile(dir_ / "c.txt", ANSI("три"));

  // The missing file costs only the exit code and a message: the results before and after it are
  // still written, joined without a separator.
  Result missing = Run("case upper a.txt nosuch.txt c.txt");
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_EQ(missing.Out, ANSI("ОДИНТРИ"));
  EXPECT_NE(missing.Err.find("nosuch.txt"), std::string::npos);

  // The new a.txt cannot be written (it is larger than a file may be under the limit): a.txt
  // keeps its bytes, c.txt is still rewritten.
  WriteFile(dir_ / "a.txt", ANSI("один") + std::string(2048, ' '));
  // With XFSZ ignored, a write over the limit fails with an error instead of killing the program.
  // The limit is one block: the new a.txt, 4 + 2048 bytes, goes over it, while the 3 bytes of
  // c.txt fit. The captured output has to fit as well.
  shellPrefix_ = "trap '' XFSZ; ulimit -f 1; ";
  Result blocked = Run("case upper --in-place a.txt c.txt");
  shellPrefix_.clear();
  EXPECT_EQ(blocked.Exit, 1);
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), ANSI("один") + std::string(2048, ' '));
  EXPECT_EQ(ReadFile(dir_ / "c.txt"), ANSI("ТРИ"));
  EXPECT_NE(blocked.Err.find("a.txt"), std::string::npos);
}

TEST_F(CliConvert, WrongUseIsOneLineOnStandardErrorAndExitTwo) {
  WriteFile(dir_ / "a.txt", "abc");
  // Exit 2 is kept for a command line that cannot be run, apart from exit 1 for work that failed.
  // Rewriting in place needs a named file, so "-" is refused, and "case" does not take iso
  // although "convert" does.
  const char* wrong[] = {
      "convert",
      "convert ansi",
      "convert ansi utf7 a.txt",
      "convert dos ansi",
      "convert ansi oem --force a.txt",
      "convert ansi oem --in-place",
      "convert ansi oem --in-place -",
      "fido",
      "fido latin",
      "koi8-retype -x",
      "case",
      "case shout",
      "case upper --from iso",
      "retype",
      "retype ru-fr a.txt",
      "retype en-ru --in-place",
  };
  for (const char* args : wrong) {
    Result r = Run(args, "input");
    EXPECT_EQ(r.Exit, 2) << args;
    EXPECT_EQ(r.Out, "") << args;
    // Needed before the next check: for an empty string, find gives npos and size() - 1 wraps
    // round to the same value, so that check would pass.
    ASSERT_FALSE(r.Err.empty()) << args;
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << args << ": " << r.Err;
  }
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "abc");
}

TEST_F(CliConvert, HelpPrintsTheUsageAndConvertsNothing) {
  for (const char* command : {"convert", "fido", "koi8-retype", "case", "retype"}) {
    Result r = Run(std::string(command) + " --help", "input");
    EXPECT_EQ(r.Exit, 0) << command;
    // A search from the end limited to position 0 matches only at the start, so the usage must be
    // the first thing printed.
    EXPECT_EQ(r.Out.rfind(std::string("usage: tavo2-cli ") + command + " ", 0), 0u) << r.Out;
    // The word given on standard input must not come back; the usage texts of these commands
    // therefore cannot contain "input" themselves.
    EXPECT_EQ(r.Out.find("input"), std::string::npos) << command;
  }
}

TEST_F(CliConvert, DoubleDashEndsOptions) {
  WriteFile(dir_ / "--in-place", "x");
  // The file is named like an option on purpose. Its converted text on standard output and its
  // unchanged bytes on disk show that the name was read as a file.
  Result r = Run("case upper -- --in-place");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "X");
  EXPECT_EQ(ReadFile(dir_ / "--in-place"), "x");
}

}  // namespace
