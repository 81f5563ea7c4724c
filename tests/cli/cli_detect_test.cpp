// tavo2-cli detect, run as a user runs it: one line per file with the editor's guess.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli_fixture.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/codepages/code_page_tables.h"
#include "engine/files/code_page_guess.h"

namespace {

namespace fs = std::filesystem;

using Result = CliResult;

class CliDetect : public CliFixture {
 protected:
  Result Run(const std::string& args) const { return CliFixture::Run("detect " + args); }
};

TEST_F(CliDetect, OneLinePerFileWithTheDisplayName) {
  Write("ansi.txt", std::string(AnsiBytes("Съешь же ещё этих мягких французских булок, да выпей чаю.")));
  Write("oem.txt", std::string(OemBytes("╔═══╗\r\n║ Привет ║\r\n╚═══╝\r\n░▒▓ Итог ┐")));
  Write("koi8.txt", std::string(EncodeInCodePage(CodePageKoi8, "Привет, Мир! Вот Текст, Где Слова С Большой Буквы.")));
  Write("prose.koi8", std::string(EncodeInCodePage(CodePageKoi8, "мы долго шли вдоль реки, пока не стемнело.")));
  Write("empty.txt", "");
  Write("name with space.txt", "plain");
  Result r = Run("ansi.txt oem.txt koi8.txt prose.koi8 empty.txt 'name with space.txt'");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "ansi.txt\tANSI (1251)\noem.txt\tOEM (866)\nkoi8.txt\tKOI8 R\nprose.koi8\tKOI8 R\n"
            "empty.txt\tANSI (1251)\n"
            "name with space.txt\tANSI (1251)\n");
  EXPECT_EQ(r.Err, "");
}

// A file of today: UTF-8, with or without its mark, or UTF-16 with its mark, is named by its
// form, from a file and from standard input alike.
TEST_F(CliDetect, UnicodeFilesAreNamedByTheirForm) {
  Write("utf8.txt", "Привет, мир!\r\n");
  Write("bom.txt", "\xEF\xBB\xBFПривет, мир!\r\n");
  Write("le.txt", std::string("\xFF\xFE\x1F\x04\x40\x04", 6));
  Write("be.txt", std::string("\xFE\xFF\x04\x1F\x04\x40", 6));
  Result r = Run("utf8.txt bom.txt le.txt be.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "utf8.txt\tUTF-8\nbom.txt\tUTF-8 (BOM)\nle.txt\tUTF-16LE\nbe.txt\tUTF-16BE\n");
  EXPECT_EQ(CliFixture::Run("detect -", "Привет, мир!").Out, "-\tUTF-8\n");
}

TEST_F(CliDetect, TheSampleIsTheTextWithoutZeroBytes) {
  // 4,092 zero bytes and then box drawing: the control drops the zeros, so the box drawing is
  // the beginning of the text the editor guesses from.
  Write("zeros.bin", std::string(CodePageSampleSize, '\0') + std::string(10, '\xB0'));
  // Box drawing only after the sample: nothing counts.
  Write("late.txt", std::string(CodePageSampleSize, 'x') + std::string(100, '\xB0'));
  Result r = Run("zeros.bin late.txt");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_EQ(r.Out, "zeros.bin\tOEM (866)\nlate.txt\tANSI (1251)\n");
}

TEST_F(CliDetect, ADashIsStandardInputWithTheSameSample) {
  std::string oem(OemBytes("╔═══╗\r\n║ Привет ║\r\n╚═══╝\r\n░▒▓ Итог ┐"));
  Write("oem.txt", oem);
  CliResult r = CliFixture::Run("detect oem.txt -", oem);
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "oem.txt\tOEM (866)\n-\tOEM (866)\n");
  // As for a file, zero bytes are taken out and only the first 4,092 bytes looked at.
  r = CliFixture::Run("detect -", std::string(CodePageSampleSize, '\0') + std::string(CodePageSampleSize, 'x') + oem);
  EXPECT_EQ(r.Out, "-\tANSI (1251)\n");
  r = CliFixture::Run("detect -", std::string(CodePageSampleSize, '\0') + oem);
  EXPECT_EQ(r.Out, "-\tOEM (866)\n");
}

TEST_F(CliDetect, UnreadableFilesAreReportedAndTheRestGoesOn) {
  Write("plain.txt", "plain");
  fs::create_directory(dir_ / "folder");
  Result r = Run("missing.txt folder plain.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Out, "plain.txt\tANSI (1251)\n");
  EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("folder"), std::string::npos) << r.Err;

  Result none = Run("");
  EXPECT_EQ(none.Exit, 2);
  EXPECT_EQ(none.Out, "");
}

// A FIFO would block and a device may never end: they are refused at once; standard input is
// read only as far as the sample needs, whatever follows.
TEST_F(CliDetect, WhatIsNotAFileIsRefusedAndStandardInputReadOnlyForTheSample) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  Write("plain.txt", "plain");
  Result r = Run("fifo /dev/zero plain.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Out, "plain.txt\tANSI (1251)\n");
  EXPECT_EQ(r.Err, "tavo2-cli: fifo is not a regular file\ntavo2-cli: /dev/zero is not a regular file\n");
  const std::string command = "cd '" + dir_.string() + "' && timeout 20 '" + Cli() + "' detect - </dev/zero >stdout";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "standard input read to no end: " << status;
  EXPECT_EQ(Read("stdout"), "-\tANSI (1251)\n");
}

// Like the other commands of files, detect takes --jobs N: the lines come in the order of the
// files whatever N, a file that cannot be read is reported in its place, and a wrong N is a
// usage error. It rewrites nothing, so --in-place and --wait are not its options.
TEST_F(CliDetect, JobsGiveTheSameLinesInTheOrderOfTheFiles) {
  const std::string texts[] = {std::string(AnsiBytes("Съешь же ещё этих мягких французских булок.")),
                               std::string(OemBytes("╔═══╗\r\n║ Привет ║\r\n╚═══╝")),
                               std::string(EncodeInCodePage(CodePageKoi8, "мы долго шли вдоль реки")), "plain",
                               "Привет, мир!"};
  const char* answers[] = {"ANSI (1251)", "OEM (866)", "KOI8 R", "ANSI (1251)", "UTF-8"};
  std::string names, expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    if (i == 17) {
      names += " missing.txt";  // reported in its turn, the rest goes on
    }
    Write(name, texts[i % 5]);
    names += " " + name;
    expected += name + "\t" + answers[i % 5] + "\n";
  }
  for (const char* jobs : {"--jobs 1", "--jobs=8", "--jobs 3"}) {
    Result r = Run(std::string(jobs) + names);
    EXPECT_EQ(r.Exit, 1) << jobs << ": " << r.Err;
    EXPECT_EQ(r.Out, expected) << jobs;
    EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << jobs << ": " << r.Err;
  }
  for (const char* wrong : {"--jobs 0", "--jobs=abc", "--jobs 1025", "--jobs", "--in-place", "--wait 5"}) {
    Result r = Run(std::string(wrong) + " f0.txt");
    EXPECT_EQ(r.Exit, 2) << wrong;
    EXPECT_EQ(r.Out, "") << wrong;
  }
}

}  // namespace
