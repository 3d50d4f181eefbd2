#include "engine/time/Countdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

int framesUntilFired(Countdown& c, int fps) {
  for (int f = 1; f < 10000; ++f) {
    if (c.tick(1.0f / fps)) return f;
  }
  return 0;
}

TEST(CountdownTest, OneShotFiresOnceInTheFrameItRunsOutAndKeepsTheOvershoot) {
  struct Case {
    float seconds;
    int fps, frame;
  };
  const Case cases[] = {{0.5f, 60, 30}, {0.5f, 30, 15}, {0.12f, 60, 8}, {0.0f, 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps));
    Countdown timer(c.seconds);
    EXPECT_EQ(framesUntilFired(timer, c.fps), c.frame);
    EXPECT_FALSE(timer.running());
    EXPECT_NEAR(timer.overshoot(), c.frame / float(c.fps) - c.seconds, 1e-5f);
    EXPECT_EQ(timer.tick(1.0f), 0);
  }
  Countdown t(0.1f);
  EXPECT_EQ(t.tick(0.15f), 1);
  EXPECT_NEAR(t.remaining(), -0.05f, 1e-6f);
}

TEST(CountdownTest, StartNextChainsWaitsOfDifferentLengthsWithoutLosingTheOvershoot) {
  // Waits of 0.25 s and 0.5 s in turn, at 30 fps (7.5 and 15 frames): each
  // next wait starts from the overshoot, so eight waits (3 s) take 90 frames.
  Countdown timer(0.25f);
  int fired = 0, frames = 0;
  while (fired < 8 && frames < 1000) {
    ++frames;
    if (timer.tick(1.0f / 30)) {
      ++fired;
      timer.startNext(fired % 2 ? 0.5f : 0.25f);
    }
  }
  EXPECT_EQ(frames, 90);
  EXPECT_TRUE(timer.running());
  Countdown t(0.1f);
  ASSERT_EQ(t.tick(0.15f), 1);
  t.startNext(std::nanf(""));
  EXPECT_NEAR(t.remaining(), -0.05f, 1e-6f) << "a NaN wait adds nothing";
  EXPECT_EQ(t.tick(0.0f), 1);
}

TEST(CountdownTest, RepeatingCarriesTheRemainderSoNothingDriftsWithFrameRate) {
  // 0.25 s is 7.5 frames at 30 fps: restarting from the full period on each
  // firing would fire every 8 frames and lose two of the 24 in six seconds.
  for (int fps : {30, 60}) {
    SCOPED_TRACE(fps);
    Countdown timer;
    timer.startRepeating(0.25f);
    int fired = 0;
    for (int f = 0; f < 6 * fps; ++f)
      fired += timer.tick(1.0f / fps);
    EXPECT_EQ(fired, 24);
    EXPECT_TRUE(timer.running());
  }
  Countdown timer;
  timer.startRepeating(0.5f);
  EXPECT_EQ(timer.tick(1.2f), 2);
  EXPECT_NEAR(timer.remaining(), 0.3f, 1e-6f);
}

TEST(CountdownTest, BadInputIsSafe) {
  Countdown timer(std::nanf(""));
  EXPECT_EQ(timer.tick(0.0f), 1);
  timer.startRepeating(0.0f);  // would loop forever with a zero period
  EXPECT_GT(timer.tick(0.01f), 0);
  timer.start(1.0f);
  EXPECT_EQ(timer.tick(-5.0f), 0);
  EXPECT_EQ(timer.remaining(), 1.0f);
  Countdown idle;
  EXPECT_EQ(idle.tick(1.0f), 0);
}

}  // namespace
}  // namespace engine
