// tavo2-cli --in-place under hostile but ordinary conditions: links planted where a temporary
// file might go, symbolic and hard links, files that are not regular, long names, a full
// quota, a file removed or replaced during the run, a run killed half-way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <filesystem>
#include <fstream>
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

  // Where a run keeps the journal of the file: a name of the file's device and inode.
  std::string JournalName(const std::string& name) const {
    struct stat status = LinkStatus(dir_ / name);
    return ".tavo2-journal-" + std::to_string(status.st_dev) + "-" + std::to_string(status.st_ino);
  }

  // A journal of the file as a run writes it before it writes into the file: its header, the
  // old text and, when complete, the mark.
  std::string Journal(const std::string& name, const std::string& old, bool complete) const {
    struct stat status = LinkStatus(dir_ / name);
    return "tavo2-cli journal 1\n" + std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " +
           std::to_string(old.size()) + "\n" + old + (complete ? "complete\n" : "");
  }

  // Waits (by the clock, up to 30 s) for a complete journal of `name` of the given old length;
  // its name, or "" when none came.
  std::string WaitForCompleteJournal(pid_t child, const std::string& name, size_t oldLength) const {
    struct stat file = LinkStatus(dir_ / name);
    const size_t whole = std::string("tavo2-cli journal 1\n").size() +
                         (std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " " +
                          std::to_string(oldLength) + "\n")
                             .size() +
                         oldLength + 9;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& entry : Entries()) {
        if (entry != JournalName(name)) continue;
        int fd = open((dir_ / entry).c_str(), O_RDONLY);
        char tail[9] = {};
        const bool complete = fd >= 0 && pread(fd, tail, 9, off_t(whole - 9)) == 9 &&
                              std::string(tail, 9) == "complete\n";
        if (fd >= 0) close(fd);
        if (complete) return entry;
      }
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return "";
    }
    return "";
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
  CliResult r = Run("case upper --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(Read("a.txt"), "ABC");
  EXPECT_EQ(Read("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir_ / ".a.txt.tavo2-AAAAAA"));
  // Where the journal of a hard-linked file goes: the run refuses rather than follow it.
  fs::create_hard_link(dir_ / "a.txt", dir_ / "twin.txt");
  fs::create_symlink(dir_ / "victim.txt", dir_ / JournalName("a.txt"));
  r = Run("case lower --in-place a.txt");
  EXPECT_EQ(r.Exit, 1);
  EXPECT_NE(r.Err.find("cannot copy it aside"), std::string::npos) << r.Err;
  EXPECT_EQ(Read("a.txt"), "ABC");
  EXPECT_EQ(Read("victim.txt"), "keep me");
}

// Only what a run can prove it made goes: a temporary file with the run's mark that no run
// holds, an incomplete journal of this very file. The shape of a name proves nothing.
TEST_F(CliInPlace, OnlyLeftoversProvablyOfARunGoAndNothingOfTheUsers) {
  Write("a.txt", "abc");
  Write("a.txt.tavo2-new", "someone's file");
  Write(".a.txt.tavo2-backup", "my backup");
  Write(".a.txt.tavo2-Zq9k2B", "a name like ours, without the mark");
  Write(".a.txt.tavo2-Mk4rk9", "what a killed run left");
  ASSERT_EQ(setxattr((dir_ / ".a.txt.tavo2-Mk4rk9").c_str(), "user.tavo2-cli", "1", 1, 0), 0);
  Write(".a.txt.tavo2-old-Zq9k2B", "an old copy without a journal's header");
  Write(JournalName("a.txt"), Journal("a.txt", "abc", false));
  CliResult r = Run("breaks --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(Read("a.txt.tavo2-new"), "someone's file");
  EXPECT_EQ(Read(".a.txt.tavo2-backup"), "my backup");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "a.txt.tavo2-new", ".a.txt.tavo2-backup", ".a.txt.tavo2-Zq9k2B",
                                              ".a.txt.tavo2-old-Zq9k2B"}));
}

// The folder is read once for all its files: every file's leftovers go, whichever file and
// thread comes first, and nothing else in the folder is touched.
TEST_F(CliInPlace, LeftoversOfManyFilesInOneFolderGo) {
  std::set<std::string> kept;
  std::string files;
  auto leftover = [&](const std::string& name) {
    Write(name, "left by a killed run");
    setxattr((dir_ / name).c_str(), "user.tavo2-cli", "1", 1, 0);
  };
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    Write(name, "abc");
    leftover("." + name + ".tavo2-Zq9k2" + static_cast<char>('A' + i % 26));
    Write("." + name + ".tavo2-old-Zq9k2B", "copied aside by an older run");
    Write(name + ".tavo2-Zq9k2B", "someone's file");
    kept.insert({name, "." + name + ".tavo2-old-Zq9k2B", name + ".tavo2-Zq9k2B"});
    files += " " + name;
  }
  leftover(".other.txt.tavo2-Zq9k2B");
  kept.insert(".other.txt.tavo2-Zq9k2B");
  for (const char* jobs : {"1", "4"}) {
    CliResult r = Run(std::string("case upper --in-place --jobs ") + jobs + files);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(Entries(), kept) << jobs;
    EXPECT_EQ(Read("f39.txt"), "ABC");
    for (int i = 0; i < 40; i += 3) leftover("." + std::string("f") + std::to_string(i) + ".txt.tavo2-AAAAAA");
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
    EXPECT_EQ(listxattr((dir_ / f.Name).c_str(), nullptr, 0), 0) << f.Name << ": the run's own mark is gone";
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
  } const cases[] = {{"removed or renamed", false}, {"replaced by another file", true}};
  for (const auto& c : cases) {
    WriteBigFile("big.txt");
    // Held once it has read the file and writes its new text: the rest comes after the change.
    pid_t child = Start("case upper --in-place big.txt");
    ASSERT_NE(WaitForOpenFile(child), "") << c.What;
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

// A run holds the file from its reading to its replacement: a second run waits for it
// (--wait seconds at most) and then works on the first one's result.
TEST_F(CliInPlace, TwoRunsOnOneFileGoOneAfterTheOther) {
  std::string upper;
  WriteBigFile("big.txt", &upper);
  pid_t first = Start("case upper --in-place big.txt");
  ASSERT_NE(WaitForOpenFile(first, "big.txt"), "");
  kill(first, SIGSTOP);
  CliResult second = Run("breaks --in-place --wait 1 big.txt");
  EXPECT_EQ(second.Exit, 1);
  EXPECT_EQ(second.Err, "tavo2-cli: cannot read big.txt: another program holds it (waited 1 s)\n");
  kill(first, SIGCONT);
  EXPECT_EQ(Finish(first), 0);
  EXPECT_TRUE(Read("big.txt") == upper);
  EXPECT_EQ(Entries(), std::set<std::string>{"big.txt"});

  // A program that locks the file as the system locks records (the editor's save under Wine
  // does) holds the run off too.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t locker = fork();
  if (locker == 0) {
    int fd = open((dir_ / "big.txt").c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_SETLKW, &whole) != 0) _exit(1);
    (void)!write(ready[1], "1", 1);
    pause();
    _exit(0);
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  CliResult held = Run("breaks --in-place --wait 1 big.txt");
  EXPECT_EQ(held.Exit, 1);
  EXPECT_EQ(held.Err, "tavo2-cli: cannot read big.txt: another program holds it (waited 1 s)\n");
  kill(locker, SIGKILL);
  Finish(locker);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(Read("big.txt") == upper);

  // Runs at once on the same files, each its own change, with and without hard links: every
  // change is kept.
  const std::string text = std::string(200000, 'x') + "a c a c\r\n";
  Write("ab.tbl", "a=b\r\n");
  Write("cd.tbl", "c=d\r\n");
  std::string names;
  for (int i = 0; i < 8; ++i) names += " f" + std::to_string(i) + ".txt";
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 8; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      fs::remove(dir_ / ("twin" + std::to_string(i)));
      Write(name, text);
      if (i % 2) fs::create_hard_link(dir_ / name, dir_ / ("twin" + std::to_string(i)));
    }
    std::vector<pid_t> runs;
    for (int k = 0; k < 4; ++k) runs.push_back(Start(std::string("multireplace --table ") + (k % 2 ? "cd" : "ab") +
                                                     ".tbl --in-place --jobs 3" + names));
    for (pid_t run : runs) EXPECT_EQ(Finish(run), 0) << ReadFile(dir_ / "stderr");
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Read("f" + std::to_string(i) + ".txt"), std::string(200000, 'x') + "b d b d\r\n") << round << " " << i;
  }
}

// What another program writes into the file while a run works on it is kept: the run fails
// and leaves the file as that program made it.
TEST_F(CliInPlace, AChangeByAnotherProgramDuringTheRunIsKept) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "hard-linked" : "one name");
    WriteBigFile("big.txt");
    if (linked) fs::create_hard_link(dir_ / "big.txt", dir_ / "twin.txt");
    const std::string original = Read("big.txt");
    pid_t child = Start("translit --in-place big.txt");
    // Once the file is read: its new text (or, linked, its journal) is being written.
    ASSERT_NE(WaitForOpenFile(child), "");
    kill(child, SIGSTOP);
    {
      std::ofstream append(dir_ / "big.txt", std::ios::binary | std::ios::app);
      append << "appended";
    }
    kill(child, SIGCONT);
    EXPECT_EQ(Finish(child), 1);
    const std::string err = ReadFile(dir_ / "stderr");
    EXPECT_NE(err.find("it was changed during the run"), std::string::npos) << err;
    EXPECT_TRUE(Read("big.txt") == original + "appended");
    fs::remove(dir_ / "twin.txt");
    EXPECT_EQ(Entries(), std::set<std::string>{"big.txt"});
  }
  // Bytes changed in place, the length kept (as dd conv=notrunc does).
  WriteBigFile("big.txt");
  std::string changed = Read("big.txt");
  pid_t child = Start("translit --in-place big.txt");
  ASSERT_NE(WaitForOpenFile(child), "");
  kill(child, SIGSTOP);
  {
    std::fstream file(dir_ / "big.txt", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(1000);
    file << "ZZZ";
  }
  changed.replace(1000, 3, "ZZZ");
  kill(child, SIGCONT);
  EXPECT_EQ(Finish(child), 1);
  EXPECT_TRUE(Read("big.txt") == changed);
}

// A write into the file itself goes through a journal: a run killed there is undone by the
// next run, which says so; an incomplete journal means the file was not touched and just goes;
// a journal of another file stays.
TEST_F(CliInPlace, AKilledWriteIntoTheFileIsPutRightByTheNextRun) {
  const std::string old = "\xCF\xF0\xE8\xE2\xE5\xF2 abc\r\n";  // «Привет» in 1251
  Write("a.txt", old);
  fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
  // Killed half-way: the file's start new, the rest old, the complete journal beside it.
  Write(JournalName("a.txt"), Journal("a.txt", old, true));
  {
    std::fstream file(dir_ / "a.txt", std::ios::binary | std::ios::in | std::ios::out);
    file << "Priv";
  }
  CliResult r = Run("case upper --in-place b.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Err, "tavo2-cli: b.txt: a killed run had left it half-written; its old text is put back first\n");
  EXPECT_EQ(Read("a.txt"), "\xCF\xD0\xC8\xC2\xC5\xD2 ABC\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt"}));

  // An incomplete journal (the kill came before the file was touched), and one of another file.
  Write("a.txt", "abc");
  Write(JournalName("a.txt"), Journal("a.txt", "abc", false));
  Write("other.txt", "other");
  Write(JournalName("other.txt"), Journal("a.txt", "zzz", true));  // not a's, by its header
  r = Run("case upper --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(Read("a.txt"), "ABC");
  EXPECT_EQ(Read("other.txt"), "other");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt", "other.txt", JournalName("other.txt")}));

  // A real kill once the journal is complete: the next run starts from the whole old text.
  fs::remove(dir_ / JournalName("other.txt"));
  std::string big;
  for (int i = 0; big.size() < (48u << 20); ++i) big += "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 " + std::to_string(i) + "\r\n";
  Write("a.txt", big);
  pid_t child = Start("translit --in-place b.txt");
  ASSERT_NE(WaitForCompleteJournal(child, "b.txt", big.size()), "");
  kill(child, SIGKILL);
  Finish(child);
  r = Run("case upper --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  const std::string upper = Run("case upper", big).Out;
  EXPECT_TRUE(Read("a.txt") == upper) << "the file holds a mix of the killed run's text and the old one";
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt", "other.txt"}));

  // SIGTERM there: the write is finished first (or, when it came before the journal was marked,
  // not begun), then the run ends by the signal.
  Write("a.txt", big);
  child = Start("translit --in-place b.txt");
  ASSERT_NE(WaitForCompleteJournal(child, "b.txt", big.size()), "");
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::string after = Read("a.txt");
  EXPECT_TRUE(after == Run("translit", big).Out || after == big) << "a mix of the old and the new text";
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt", "other.txt"}));
}

// Extended attributes, an access list, an owner the run cannot give: the file is written into,
// and keeps them all.
TEST_F(CliInPlace, AttributesAccessListsAndForeignOwnersStay) {
  Write("a.txt", "abc");
  chmod((dir_ / "a.txt").c_str(), 0640);
  ASSERT_EQ(setxattr((dir_ / "a.txt").c_str(), "user.note", "mine", 4, 0), 0);
  // An access list in the kernel's form: the owner rw, user 65534 rw, the group r, mask rw, others none.
  struct Entry {
    uint16_t Tag, Perm;
    uint32_t Id;
  };
  const uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF},
                           {0x20, 0, 0xFFFFFFFF}};
  std::string acl(reinterpret_cast<const char*>(&version), 4);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  const bool listed = setxattr((dir_ / "a.txt").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const mode_t mode = LinkStatus(dir_ / "a.txt").st_mode & 07777;
  CliResult r = Run("case upper --in-place a.txt");
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(Read("a.txt"), "ABC");
  char value[16] = {};
  EXPECT_EQ(getxattr((dir_ / "a.txt").c_str(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "mine");
  if (listed) {
    std::string now(acl.size() + 16, '\0');
    const ssize_t got = getxattr((dir_ / "a.txt").c_str(), "system.posix_acl_access", now.data(), now.size());
    EXPECT_EQ(now.substr(0, size_t(std::max<ssize_t>(got, 0))), acl);
  }
  EXPECT_EQ(LinkStatus(dir_ / "a.txt").st_mode & 07777, mode) << "the group's rights are the list's mask";
  EXPECT_EQ(Entries(), std::set<std::string>{"a.txt"});

  // Run by another user: root's files that anyone may write keep their owner, group and mode.
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) return;
  chmod(dir_.c_str(), 0777);
  for (mode_t given : {0666u, 02666u}) {
    Write("root.txt", "abc");
    chown((dir_ / "root.txt").c_str(), 0, 0);
    chmod((dir_ / "root.txt").c_str(), given);
    const std::string command = "cd '" + dir_.string() + "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                Cli() + "' case upper --in-place root.txt 2>stderr";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << given << ": " << ReadFile(dir_ / "stderr");
    EXPECT_EQ(Read("root.txt"), "ABC") << given;
    struct stat after = LinkStatus(dir_ / "root.txt");
    EXPECT_EQ(after.st_uid, 0u) << given;
    EXPECT_EQ(after.st_gid, 0u) << given;
    // (The system itself takes the set-group-id bit off a file another user writes into.)
    EXPECT_EQ(after.st_mode & 0777, given & 0777) << given;
  }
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
