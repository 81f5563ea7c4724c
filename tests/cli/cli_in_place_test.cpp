// tavo2-cli --in-place under hostile but ordinary conditions: links planted where a temporary
// file might go, symbolic and hard links, files that are not regular, long names, a full
// quota, a file removed or replaced during the run, a run killed half-way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

class CliInPlace : public CliFixture {
 protected:
  // The folder's entries other than the fixture's own files.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name != "stdin" && name != "stdout" && name != "stderr") names.insert(name);
    }
    return names;
  }

  static struct stat LinkStatus(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
  }

  // Starts tavo2-cli in the test folder without waiting for it.
  pid_t Start(const std::string& args) const {
    std::string command = "cd '" + dir_.string() + "' && exec '" + Cli() + "' " + args + " </dev/null 2>stderr";
    pid_t child = fork();
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  }

  // Waits (by the clock, up to 30 s) until the process holds open a file of the test folder:
  // `name`, or with an empty name its new text, which is not yet in the folder. Gives that
  // descriptor's /proc path, or "" when the run ended first or the time ran out.
  std::string WaitForOpenFile(pid_t child, const std::string& name = "") const {
    std::string folder = fs::canonical(dir_).string() + "/";
    std::string fds = "/proc/" + std::to_string(child) + "/fd/";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(fds, error)) {
        std::string target = fs::read_symlink(entry.path(), error).string();
        if (error || target.rfind(folder, 0) != 0) continue;
        std::string rest = target.substr(folder.size());
        bool unnamed = rest.find(" (deleted)") != std::string::npos;
        bool hidden = rest.rfind(".", 0) == 0 && rest.find(".tavo2-") != std::string::npos;
        if (name.empty() ? unnamed || hidden : rest == name) return entry.path().string();
      }
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return "";
    }
    return "";
  }

  static int Finish(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A text large enough that a run is caught while it writes, with its case-upper form.
  void WriteBigFile(const std::string& name, std::string* upper = nullptr) const {
    std::string text(48u << 20, 'a');
    for (size_t i = 0; i < text.size(); i += 64) text[i] = '\n';
    Write(name, text);
    if (upper) {
      *upper = text;
      for (char& c : *upper)
        if (c == 'a') c = 'A';
    }
  }
};

TEST_F(CliInPlace, ALinkPlantedWhereATemporaryFileMightGoIsNeverFollowed) {
  Write("victim.txt", "keep me");
  Write("a.txt", "abc");
  fs::create_symlink(dir_ / "victim.txt", dir_ / "a.txt.tavo2-new");
  fs::create_symlink(dir_ / "victim.txt", dir_ / ".a.txt.tavo2-AAAAAA");
  fs::create_symlink(dir_ / "victim.txt", dir_ / ".a.txt.tavo2-old-AAAAAA");
  CliResult r = Run("case upper --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(Read("a.txt"), "ABC");
  EXPECT_EQ(Read("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir_ / ".a.txt.tavo2-AAAAAA"));
}

TEST_F(CliInPlace, AStaleFileIsNotOverwrittenAndALeftoverOfAKilledRunGoes) {
  Write("a.txt", "abc");
  Write("a.txt.tavo2-new", "someone's file");
  Write(".a.txt.tavo2-Zq9k2B", "what a killed run left");
  Write(".a.txt.tavo2-old-Zq9k2B", "the old text a killed run copied aside");
  CliResult r = Run("breaks --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(Read("a.txt.tavo2-new"), "someone's file");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "a.txt.tavo2-new", ".a.txt.tavo2-old-Zq9k2B"}));
}

// The folder is read once for all its files: every file's leftovers go, whichever file and
// thread comes first, and nothing else in the folder is touched.
TEST_F(CliInPlace, LeftoversOfManyFilesInOneFolderGo) {
  std::set<std::string> kept;
  std::string files;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    Write(name, "abc");
    Write("." + name + ".tavo2-Zq9k2" + static_cast<char>('A' + i % 26), "left by a killed run");
    Write("." + name + ".tavo2-old-Zq9k2B", "copied aside by a killed run");
    Write(name + ".tavo2-Zq9k2B", "someone's file");
    kept.insert({name, "." + name + ".tavo2-old-Zq9k2B", name + ".tavo2-Zq9k2B"});
    files += " " + name;
  }
  Write(".other.txt.tavo2-Zq9k2B", "a leftover of a file not in this run");
  kept.insert(".other.txt.tavo2-Zq9k2B");
  for (const char* jobs : {"1", "4"}) {
    CliResult r = Run(std::string("case upper --in-place --jobs ") + jobs + files);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(Entries(), kept) << jobs;
    EXPECT_EQ(Read("f39.txt"), "ABC");
    for (int i = 0; i < 40; i += 3) Write("." + std::string("f") + std::to_string(i) + ".txt.tavo2-AAAAAA", "again");
  }
}

TEST_F(CliInPlace, ModeAndOwnerStay) {
  struct {
    const char* Name;
    mode_t Mode;
    uid_t Owner;
    gid_t Group;
  } const files[] = {
      {"private.txt", 0600, 0, 0},
      {"shared.txt", 0664, 0, 0},
      {"odd.txt", 0751, 0, 0},
      {"someone.txt", 0640, 1234, 5678},  // only root can give a file away
  };
  for (const auto& f : files) {
    Write(f.Name, "abc");
    chmod((dir_ / f.Name).c_str(), f.Mode);
    if ((f.Owner || f.Group) && chown((dir_ / f.Name).c_str(), f.Owner, f.Group) != 0) continue;
    CliResult r = Run(std::string("case upper --in-place ") + f.Name);
    EXPECT_EQ(r.Exit, 0) << f.Name << ": " << r.Err;
    EXPECT_EQ(Read(f.Name), "ABC") << f.Name;
    struct stat status = LinkStatus(dir_ / f.Name);
    EXPECT_EQ(status.st_mode & 07777, f.Mode) << f.Name;
    if (f.Owner || f.Group) {
      EXPECT_EQ(status.st_uid, f.Owner) << f.Name;
      EXPECT_EQ(status.st_gid, f.Group) << f.Name;
    }
  }
}

TEST_F(CliInPlace, ASymbolicLinkStaysALinkAndItsTargetIsRewritten) {
  fs::create_directory(dir_ / "real");
  Write("real/text.txt", "abc");
  fs::create_symlink("real/text.txt", dir_ / "link.txt");
  CliResult r = Run("translit --in-place link.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(fs::read_symlink(dir_ / "link.txt"), "real/text.txt");
  Write("real/text.txt", "abc");
  r = Run("case upper --in-place link.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Read("real/text.txt"), "ABC");
  EXPECT_EQ(Entries(), (std::set<std::string>{"link.txt", "real"}));
}

TEST_F(CliInPlace, HardLinksStayOneFile) {
  Write("a.txt", "abc\r");
  fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
  chmod((dir_ / "a.txt").c_str(), 0640);
  ino_t inode = LinkStatus(dir_ / "a.txt").st_ino;
  for (const char* command : {"breaks --in-place a.txt", "case upper --in-place b.txt"}) {
    CliResult r = Run(command);
    EXPECT_EQ(r.Exit, 0) << command << ": " << r.Err;
  }
  EXPECT_EQ(Read("a.txt"), "ABC\r\n");
  EXPECT_EQ(Read("b.txt"), "ABC\r\n");
  struct stat status = LinkStatus(dir_ / "b.txt");
  EXPECT_EQ(status.st_ino, inode);
  EXPECT_EQ(status.st_nlink, 2u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // A shorter text is cut to its length.
  Write("a.txt", "<b>x</b>");
  EXPECT_EQ(Run("strip-html --in-place b.txt").Exit, 0);
  EXPECT_EQ(Read("a.txt"), " x ");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(CliInPlace, WhatIsNotARegularFileIsRefusedWithOneLine) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir_ / "folder");
  // A device of the test's own: the null device under another name (only root may make one).
  bool device = mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  Write("a.txt", "abc");
  std::vector<std::string> refused = {"fifo", "folder"};
  if (device) refused.push_back("null");
  for (const std::string& name : refused) {
    CliResult r = Run("case upper --in-place " + name + " a.txt");
    EXPECT_EQ(r.Exit, 1) << name;
    EXPECT_EQ(r.Err, "tavo2-cli: " + name + " is not a regular file; it is left as it was\n") << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
  }
  EXPECT_EQ(Read("a.txt"), "ABC");  // the files after it are still done
}

TEST_F(CliInPlace, StandardInputIsRefusedByEveryCommand) {
  Write("t.tbl", "a=b\r\n");
  for (const char* command :
       {"convert ansi oem", "fido ansi", "koi8-retype", "case upper", "retype en-ru", "multireplace --table t.tbl",
        "translit", "strip-html", "rtf", "unescape", "breaks", "format left"}) {
    for (const char* files : {"-", "a.txt -"}) {
      Write("a.txt", "abc");
      CliResult r = Run(std::string(command) + " --in-place " + files, "input");
      EXPECT_EQ(r.Exit, 2) << command << " " << files;
      EXPECT_EQ(r.Out, "") << command;
      EXPECT_FALSE(fs::exists(dir_ / "-")) << command;
      EXPECT_EQ(Read("a.txt"), "abc") << command;
    }
  }
  // The commands without --in-place reject it as an unknown option.
  for (const char* command : {"calc --in-place 1", "script --in-place", "detect --in-place a.txt"})
    EXPECT_EQ(Run(command).Exit, 2) << command;
}

TEST_F(CliInPlace, AFileThatCannotBeRewrittenSaysWhyAndTheOthersAreDone) {
  // Files larger than one block (512 bytes for sh) cannot be written under this limit, even
  // by root.
  shellPrefix_ = "trap '' XFSZ; ulimit -f 1; ";
  std::string big(4096, 'a');
  Write("big.txt", big);
  Write("small.txt", "abc");
  CliResult r = Run("case upper --in-place big.txt small.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Err, "tavo2-cli: cannot rewrite big.txt: File too large; it is left as it was\n");
  EXPECT_EQ(Read("big.txt"), big);
  EXPECT_EQ(Read("small.txt"), "ABC");
  // The same through the hard-link path: the text is put back.
  fs::create_hard_link(dir_ / "big.txt", dir_ / "twin.txt");
  Write("small.txt", "abc");
  r = Run("format left --right 10 --in-place twin.txt small.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("cannot "), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("File too large"), std::string::npos) << r.Err;
  EXPECT_EQ(Read("big.txt"), big);
  EXPECT_EQ(Read("small.txt"), "abc\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"big.txt", "twin.txt", "small.txt"}));
  // A new text that cannot be written through after the copy aside was made: the old one is
  // put back and the copy goes.
  std::string returns(300, '\r');
  Write("big.txt", returns);
  r = Run("breaks --in-place twin.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Err, "tavo2-cli: cannot rewrite twin.txt: File too large; it is left as it was\n");
  EXPECT_EQ(Read("twin.txt"), returns);
  EXPECT_EQ(Entries(), (std::set<std::string>{"big.txt", "twin.txt", "small.txt"}));
  // A missing file says so.
  r = Run("case upper --in-place missing.txt");
  EXPECT_EQ(r.Err, "tavo2-cli: cannot read missing.txt: No such file or directory\n");
}

TEST_F(CliInPlace, NamesUpToTheLongestTheSystemAllows) {
  for (size_t length : {246u, 250u, 255u}) {
    std::string name(length - 4, 'n');
    name += ".txt";
    Write(name, "abc");
    CliResult r = Run("case upper --in-place " + name);
    EXPECT_EQ(r.Exit, 0) << length << ": " << r.Err;
    EXPECT_EQ(Read(name), "ABC") << length;
    fs::remove(dir_ / name);
    EXPECT_EQ(Entries(), std::set<std::string>{}) << length;
  }
}

TEST_F(CliInPlace, AKilledRunLeavesTheFileAndNothingElse) {
  WriteBigFile("big.txt");
  std::string original = Read("big.txt");
  chmod((dir_ / "big.txt").c_str(), 0644);
  // translit writes its new text while it makes it: the run is long in that state.
  pid_t child = Start("translit --in-place big.txt");
  std::string output = WaitForOpenFile(child);
  ASSERT_NE(output, "") << "the run was never seen writing its new text";
  kill(child, SIGSTOP);
  struct stat status {};
  // While it is written the new text is the owner's alone.
  if (stat(output.c_str(), &status) == 0) {
    EXPECT_EQ(status.st_mode & 07777, 0600u);
  }
  std::error_code error;
  bool unnamed = fs::read_symlink(output, error).string().find(" (deleted)") != std::string::npos;
  kill(child, SIGKILL);
  Finish(child);
  EXPECT_TRUE(Read("big.txt") == original);
  if (unnamed) {
    EXPECT_EQ(Entries(), std::set<std::string>{"big.txt"});
  } else {
    // A file system without unnamed files: the leftover has a name the next run knows.
    EXPECT_EQ(Entries().size(), 2u);
    Write("small.txt", "abc");
    fs::rename(dir_ / "small.txt", dir_ / "big.txt");
    EXPECT_EQ(Run("case upper --in-place big.txt").Exit, 0);
    EXPECT_EQ(Entries(), std::set<std::string>{"big.txt"});
  }
}

TEST_F(CliInPlace, AFileRemovedOrReplacedDuringTheRunIsNotRewritten) {
  struct {
    const char* What;
    bool Replace;
  } const cases[] = {{"removed", false}, {"replaced by another file", true}};
  for (const auto& c : cases) {
    WriteBigFile("big.txt");
    // Held as soon as it has the file open: the rest of the run comes after the change.
    pid_t child = Start("case upper --in-place big.txt");
    ASSERT_NE(WaitForOpenFile(child, "big.txt"), "") << c.What;
    kill(child, SIGSTOP);
    fs::remove(dir_ / "big.txt");
    if (c.Replace) {
      Write("other.txt", "other");
      fs::rename(dir_ / "other.txt", dir_ / "big.txt");
    }
    kill(child, SIGCONT);
    EXPECT_EQ(Finish(child), 1) << c.What;
    std::string err = ReadFile(dir_ / "stderr");
    EXPECT_NE(err.find(std::string("it was ") + c.What + " during the run"), std::string::npos) << err;
    if (c.Replace) {
      EXPECT_EQ(Read("big.txt"), "other");
    } else {
      EXPECT_FALSE(fs::exists(dir_ / "big.txt")) << "the file was made again";
    }
    fs::remove(dir_ / "big.txt");
    EXPECT_EQ(Entries(), std::set<std::string>{}) << c.What;
  }
}

TEST_F(CliInPlace, TwoRunsOnOneFileDoNotShareATemporaryFile) {
  std::string upper;
  WriteBigFile("big.txt", &upper);
  pid_t first = Start("case upper --in-place big.txt");
  ASSERT_NE(WaitForOpenFile(first, "big.txt"), "");
  kill(first, SIGSTOP);
  // A second run goes through while the first is held; the first then finds a new file there
  // and leaves it alone.
  CliResult second = Run("case upper --in-place big.txt");
  EXPECT_EQ(second.Exit, 0) << second.Err;
  kill(first, SIGCONT);
  EXPECT_EQ(Finish(first), 1);
  EXPECT_TRUE(Read("big.txt") == upper);
  EXPECT_EQ(Entries(), std::set<std::string>{"big.txt"});
}

}  // namespace

namespace {

// Several files at once: --jobs 8 gives what --jobs 1 gives, to standard output in the order of
// the files and in place, with a file that cannot be read among them (the others are still
// done, exit 1, its message one whole line).
class CliJobs : public CliFixture {
 protected:
  static constexpr int FileCount = 12;
  std::string Name(int i) const { return "f" + std::to_string(i) + ".txt"; }
  // Files of different sizes, some longer than one piece of the streaming commands.
  void WriteFiles() const {
    for (int i = 0; i < FileCount; ++i) {
      std::string text;
      const size_t lines = i % 4 == 3 ? 20000 : 5 + i * 7;
      for (size_t l = 0; l < lines; ++l)
        text += "<p>line " + std::to_string(l) + " of " + Name(i) + " &amp; \xE0\xE1\xE2 more words\rto wrap</p>\r\n";
      Write(Name(i), text);
    }
    Write("pairs.tbl", "line=LINE\r\n\xE0=a\r\n");
  }
  std::string Files() const {
    std::string names;
    for (int i = 0; i < FileCount; ++i) names += (i == 5 ? " missing.txt " : " ") + Name(i);
    return names;
  }
  static std::multiset<std::string> Lines(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  }
};

const char* const JobsCommands[] = {
    "convert ansi oem",
    "case upper",
    "strip-html",
    "strip-html --keep-links",
    "format left --right 30",
    "multireplace --table pairs.tbl",
    "breaks",
    "translit",
};

TEST_F(CliJobs, ToStandardOutputInTheOrderOfTheFiles) {
  WriteFiles();
  for (const char* command : JobsCommands) {
    std::string expected;
    for (int i = 0; i < FileCount; ++i) expected += Run(std::string(command) + " --jobs 1 " + Name(i)).Out;
    CliResult one = Run(std::string(command) + " --jobs 1" + Files());
    CliResult eight = Run(std::string(command) + " --jobs=8" + Files());
    EXPECT_EQ(one.Exit, 1) << command;
    EXPECT_EQ(eight.Exit, 1) << command;
    EXPECT_TRUE(one.Out == expected) << command;
    EXPECT_TRUE(eight.Out == expected) << command;
    EXPECT_EQ(Lines(eight.Err), Lines(one.Err)) << command;
    EXPECT_EQ(Lines(eight.Err).count("tavo2-cli: cannot read missing.txt: No such file or directory"), 1u) << command;
  }
}

TEST_F(CliJobs, InPlaceEachFileAsOneAtATime) {
  for (const char* command : JobsCommands) {
    WriteFiles();
    CliResult one = Run(std::string(command) + " --jobs 1 --in-place" + Files());
    std::vector<std::string> byOne;
    for (int i = 0; i < FileCount; ++i) byOne.push_back(Read(Name(i)));
    WriteFiles();
    const std::string before = Read(Name(0));
    CliResult eight = Run(std::string(command) + " --in-place --jobs 8" + Files());
    EXPECT_EQ(one.Exit, 1) << command;
    EXPECT_EQ(eight.Exit, 1) << command;
    EXPECT_NE(byOne[0], before) << command;  // the command did change the files
    for (int i = 0; i < FileCount; ++i) EXPECT_TRUE(Read(Name(i)) == byOne[i]) << command << " " << Name(i);
    EXPECT_EQ(Lines(eight.Err), Lines(one.Err)) << command;
    EXPECT_EQ(Lines(eight.Err).count("tavo2-cli: cannot read missing.txt: No such file or directory"), 1u) << command;
  }
}

TEST_F(CliJobs, OneFileNamedTwiceIsRewrittenTwice) {
  const std::string text = "\xE0\xE1\xE2 text\r\n";
  Write("a.txt", text);
  Write("b.txt", text);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Run("convert ansi oem --in-place b.txt").Exit, 0);
  ASSERT_NE(Read("b.txt"), text);
  EXPECT_EQ(Run("convert ansi oem --in-place --jobs 8 a.txt a.txt ./a.txt").Exit, 0);
  EXPECT_EQ(Read("a.txt"), Read("b.txt"));
}

TEST_F(CliJobs, AWrongCountIsAUsageError) {
  Write("a.txt", "x");
  for (const char* args : {"--jobs 0", "--jobs=abc", "--jobs 1025", "--jobs"}) {
    CliResult r = Run(std::string("convert ansi oem a.txt ") + args);
    EXPECT_EQ(r.Exit, 2) << args;
    EXPECT_NE(r.Err.find("--jobs"), std::string::npos) << args;
  }
  EXPECT_EQ(Run("calc --jobs 2 1+1").Exit, 2);  // a command without files has no --jobs
}

}  // namespace
