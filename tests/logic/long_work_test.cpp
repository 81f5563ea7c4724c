// When long work shows itself and when Escape may stop it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/long_work.h"
#include "platform/portable/scripted_shell.h"

namespace {

// Reduces the shell's log to what the user would notice, in call order, so other logged calls
// cannot upset the exact comparisons below.
std::vector<std::string> Shown(const ScriptedShell& shell) {
  std::vector<std::string> lines;
  for (const std::string& call : shell.Calls)
    if (call.rfind("Progress", 0) == 0 || call.rfind("WaitCursor", 0) == 0 || call == "EscapePressed")
      lines.push_back(call);
  return lines;
}

TEST(LongWork, ShortWorkShowsNothingAndLeavesTheKeysAlone) {
  ScriptedShell shell;
  shell.ClockStepMs = 1;
  {
    LongWork work(&shell, 1000, true);
    for (uint64_t done = 0; done <= 1000; done += 100) EXPECT_TRUE(work.Advance(done));
    EXPECT_FALSE(work.Shown());
  }
  // Checked after the inner scope ends, so the destructor too must stay silent when nothing was
  // ever shown.
  EXPECT_TRUE(Shown(shell).empty());
}

TEST(LongWork, LongWorkShowsTheBarByWholePercentsAndTakesItAway) {
  ScriptedShell shell;
  // One clock step equals the whole delay, so the first Advance is already late enough to show the
  // bar.
  shell.ClockStepMs = LongWorkShowAfterMs;
  {
    LongWork work(&shell, 1000, false);
    EXPECT_TRUE(work.Advance(0));
    EXPECT_TRUE(work.Advance(4));  // below a percent more: not repainted
    EXPECT_TRUE(work.Advance(500));
    EXPECT_TRUE(work.Advance(2000));  // past the total counts as the total
    EXPECT_TRUE(work.Shown());
  }
  // Advance(4) leaves no entry, 2000 appears as 1000/1000, and the last two entries come from the
  // destructor.
  std::vector<std::string> expected = {"WaitCursor(on)", "Progress(0/1000)", "Progress(500/1000)",
                                       "Progress(1000/1000)", "Progress(0/0)", "WaitCursor(off)"};
  EXPECT_EQ(Shown(shell), expected);
}

TEST(LongWork, EscapeStopsOnlyStoppableWorkAndStaysStopped) {
  for (bool stoppable : {false, true}) {
    ScriptedShell shell;
    shell.ClockStepMs = LongWorkShowAfterMs;
    // Advance(10) uses the first answer and Advance(20) the second; Advance(30) must fail from the
    // remembered stop, with no answer left.
    shell.EscapeAnswers = {false, true};
    LongWork work(&shell, 100, stoppable);
    EXPECT_TRUE(work.Advance(10));
    EXPECT_EQ(work.Advance(20), !stoppable);
    EXPECT_EQ(work.Advance(30), !stoppable);
    EXPECT_EQ(work.Stopped(), stoppable);
    // Unstoppable work never asks, so the key stays for whatever comes after it.
    EXPECT_EQ(shell.EscapeAnswers.size(), stoppable ? 0u : 2u);
  }
}

TEST(LongWork, WorkWithinLongWorkShowsNothingOfItsOwnAndStopsWithIt) {
  ScriptedShell shell;
  shell.ClockStepMs = LongWorkShowAfterMs;
  shell.EscapeAnswers = {true};
  LongWork outer(&shell, 10, true);
  {
    LongWork inner(&shell, 5, true);
    // Succeeds although an Escape is waiting: the inner work does not ask, so the outer one
    // receives that answer.
    EXPECT_TRUE(inner.Advance(5));
  }
  EXPECT_FALSE(outer.Advance(1));
  LongWork inner(&shell, 5, true);
  EXPECT_FALSE(inner.Advance(1));
  EXPECT_TRUE(inner.Stopped());
  // The single entry is the outer work's; it is still alive here, so its closing Progress(0/0) has
  // not been logged.
  EXPECT_EQ(shell.CallsStartingWith("Progress").size(), 1u);
}

TEST(LongWork, WithoutAShellWorkRunsToTheEnd) {
  LongWork work(nullptr, 10, true);
  EXPECT_TRUE(work.Advance(10));
  EXPECT_FALSE(work.Shown());
}

}  // namespace
