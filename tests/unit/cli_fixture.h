// Runs the built tavo2-cli as a user runs it: in a scratch folder of its own, with files there,
// standard input and the shell's words.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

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

  // Runs tavo2-cli in the test folder with the arguments (shell words) and standard input.
  CliResult Run(const std::string& args, const std::string& input = "") const {
    Write("stdin", input);
    std::string command = "cd '" + dir_.string() + "' && '" TAVO_CLI "' " + args + " <stdin >stdout 2>stderr";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("stdout"), Read("stderr")};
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
};
