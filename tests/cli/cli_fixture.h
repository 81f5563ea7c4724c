// Runs the built tavo2-cli as a user runs it: in a scratch folder of its own, with files there,
// standard input and the shell's words.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct CliResult {
  int Exit = -1;
  std::string Out, Err;
};

class CliFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo2-cli-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const { return ReadFile(dir_ / name); }
  void Write(const std::string& name, const std::string& bytes) const { WriteFile(dir_ / name, bytes); }

  // The program under test: the one built beside the tests, or TAVO_CLI_UNDER_TEST (to run
  // the same tests against another build).
  static std::string Cli() {
    const char* other = std::getenv("TAVO_CLI_UNDER_TEST");
    return other && *other ? other : TAVO_CLI;
  }

  // Runs tavo2-cli in the test folder with the arguments (shell words) and standard input;
  // standard output goes to `output` (a file of the test folder, or /dev/full).
  CliResult Run(const std::string& args, const std::string& input = "", const std::string& output = "stdout") const {
    Write("stdin", input);
    std::string command =
        shellPrefix_ + "cd '" + dir_.string() + "' && '" + Cli() + "' " + args + " <stdin >" + output + " 2>stderr";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output == "stdout" ? Read("stdout") : "", Read("stderr")};
  }

  // Runs tavo2-cli with standard output on a pipe whose reading end is already closed, with
  // SIGPIPE ignored, as a pipeline whose reader has gone looks to a program that ignores it.
  CliResult RunIntoClosedPipe(const std::string& args, const std::string& input = "") const {
    Write("stdin", input);
    int ends[2];
    if (pipe(ends) != 0) return {};
    close(ends[0]);
    std::string command = "cd '" + dir_.string() + "' && exec '" + Cli() + "' " + args + " <stdin 2>stderr";
    pid_t child = fork();
    if (child == 0) {
      signal(SIGPIPE, SIG_IGN);  // kept across exec
      dup2(ends[1], 1);
      close(ends[1]);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", Read("stderr")};
  }

  // A wrong command line: exit code 2, one line on standard error, nothing on standard output.
  void ExpectUsageError(const std::string& args) const {
    CliResult r = Run(args, "input");
    EXPECT_EQ(r.Exit, 2) << args;
    EXPECT_EQ(r.Out, "") << args;
    ASSERT_FALSE(r.Err.empty()) << args;
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << args << ": " << r.Err;
  }

  std::filesystem::path dir_;
  std::string shellPrefix_;  // shell commands run before the program, such as a ulimit
};
