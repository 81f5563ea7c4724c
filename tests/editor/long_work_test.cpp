// When long work shows itself and when Escape may stop it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text/long_work.h"
#include "support/scripted_shell.h"

namespace {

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
  EXPECT_TRUE(Shown(shell).empty());
}

TEST(LongWork, LongWorkShowsTheBarByWholePercentsAndTakesItAway) {
  ScriptedShell shell;
  shell.ClockStepMs = LongWorkShowAfterMs;
  {
    LongWork work(&shell, 1000, false);
    EXPECT_TRUE(work.Advance(0));
    EXPECT_TRUE(work.Advance(4));  // below a percent more: not repainted
    EXPECT_TRUE(work.Advance(500));
    EXPECT_TRUE(work.Advance(2000));  // past the total counts as the total
    EXPECT_TRUE(work.Shown());
  }
  std::vector<std::string> expected = {"WaitCursor(on)", "Progress(0/1000)", "Progress(500/1000)",
                                       "Progress(1000/1000)", "Progress(0/0)", "WaitCursor(off)"};
  EXPECT_EQ(Shown(shell), expected);
}

// A repaint of the bar cost some 4 ms under Wine, a hundred of them 8 % of a 10 MB load: work
// that moves by a percent at each short step repaints the bar only every LongWorkBarEveryMs,
// and once more when it reaches its end.
TEST(LongWork, TheBarIsRepaintedAtMostEveryIntervalAndAtTheEnd) {
  for (bool stoppable : {false, true}) {
    ScriptedShell shell;
    shell.ClockStepMs = 5;
    std::vector<uint64_t> paintedAt;
    {
      LongWork work(&shell, 100, stoppable);
      // Well past the delay before the bar shows.
      shell.ClockMs = LongWorkShowAfterMs;
      for (uint64_t done = 0; done <= 100; ++done) {
        const size_t before = shell.CallsStartingWith("Progress").size();
        EXPECT_TRUE(work.Advance(done));
        if (shell.CallsStartingWith("Progress").size() != before) paintedAt.push_back(shell.ClockMs);
      }
    }
    std::vector<std::string> bars = shell.CallsStartingWith("Progress");
    ASSERT_GE(bars.size(), 3u) << stoppable;
    EXPECT_EQ(bars.front(), "Progress(0/100)") << stoppable;
    EXPECT_EQ(bars[bars.size() - 2], "Progress(100/100)") << "the bar reaches its end; " << stoppable;
    EXPECT_EQ(bars.back(), "Progress(0/0)") << stoppable;
    // The clock ran for about 100 steps of 5 ms (more where the Escape question read it too).
    EXPECT_LE(bars.size(), 2 + (shell.ClockMs - LongWorkShowAfterMs) / LongWorkBarEveryMs + 1) << stoppable;
    // Between the first and the last, the repaints are an interval apart.
    for (size_t k = 1; k + 1 < paintedAt.size(); ++k)
      EXPECT_GE(paintedAt[k] - paintedAt[k - 1], LongWorkBarEveryMs) << stoppable << " repaint " << k;
  }
}

TEST(LongWork, EscapeStopsOnlyStoppableWorkAndStaysStopped) {
  for (bool stoppable : {false, true}) {
    ScriptedShell shell;
    shell.ClockStepMs = LongWorkShowAfterMs;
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
    EXPECT_TRUE(inner.Advance(5));
  }
  EXPECT_FALSE(outer.Advance(1));
  LongWork inner(&shell, 5, true);
  EXPECT_FALSE(inner.Advance(1));
  EXPECT_TRUE(inner.Stopped());
  EXPECT_EQ(shell.CallsStartingWith("Progress").size(), 1u);
}

TEST(LongWork, WithoutAShellWorkRunsToTheEnd) {
  LongWork work(nullptr, 10, true);
  EXPECT_TRUE(work.Advance(10));
  EXPECT_FALSE(work.Shown());
}

}  // namespace
