/*
 * Checks how a frame's real duration becomes stage calls and clock readings. FrameLoop is given a
 * Clock and a FrameStages; runFrame delivers input, runs as many 0.02 s fixed steps as the
 * accumulated scaled time covers, then runs the remaining stages once. RecordingStages reads the
 * same clock from inside the callbacks, so a stage that runs while the clock is in the wrong mode
 * fails at that call, and the recorded list shows the order. The clock's setters are checked
 * separately at the end.
 */
#include "engine/time/FrameLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Writes down every stage call with what the clock said at that moment.
class RecordingStages : public FrameStages {
 public:
  explicit RecordingStages(const Clock& clock) : clock_(clock) {}

  void deliverInput() override { calls.push_back("input"); }
  void fixedObjects() override {
    calls.push_back("fixedObjects");
    EXPECT_TRUE(clock_.inFixedStep());
    EXPECT_FLOAT_EQ(clock_.deltaTime(), 0.02f);
    // Inside a fixed step time() has to read as the fixed time, so object code sees the step's
    // moment and not the frame's.
    EXPECT_EQ(clock_.time(), clock_.fixedTime());
  }
  void fixedPhysics() override {
    calls.push_back("fixedPhysics");
    EXPECT_TRUE(clock_.inFixedStep());
  }
  void updateObjects() override {
    calls.push_back("update");
    EXPECT_FALSE(clock_.inFixedStep());
    // Stored instead of checked here, because the expected value depends on each test's frame rate
    // and time scale.
    updateDeltas.push_back(clock_.deltaTime());
  }
  void runScheduled(float dt) override {
    calls.push_back("scheduled");
    EXPECT_EQ(dt, clock_.deltaTime());
  }
  void advanceTweens(float dt, float unscaledDt) override {
    calls.push_back("tweens");
    EXPECT_EQ(dt, clock_.deltaTime());
    EXPECT_EQ(unscaledDt, clock_.unscaledDeltaTime());
  }
  void lateUpdateObjects() override { calls.push_back("late"); }
  void flushDestroys() override { calls.push_back("destroys"); }
  void draw() override { calls.push_back("draw"); }

  std::vector<std::string> calls;
  std::vector<float> updateDeltas;

 private:
  // Read during the callbacks, so it must be the clock the loop drives and must outlive the
  // stages.
  const Clock& clock_;
};

using Calls = std::vector<std::string>;

TEST(FrameLoopTest, StagesRunInOrderWithEveryFixedStepSplitIntoObjectsThenPhysics) {
  Clock clock;
  RecordingStages stages(clock);
  FrameLoop loop(clock, stages);

  // Half a step: no fixed stage runs, but the per-frame stages still do.
  EXPECT_EQ(loop.runFrame(0.01f), 0);
  EXPECT_EQ(stages.calls,
            (Calls{"input", "update", "scheduled", "tweens", "late", "destroys", "draw"}));
  stages.calls.clear();
  // 0.01 carried over + 0.035 = 0.045: two steps.
  EXPECT_EQ(loop.runFrame(0.035f), 2);
  EXPECT_EQ(stages.calls,
            (Calls{"input", "fixedObjects", "fixedPhysics", "fixedObjects", "fixedPhysics",
                   "update", "scheduled", "tweens", "late", "destroys", "draw"}));
  EXPECT_EQ(clock.frameCount(), 2u);
  EXPECT_EQ(clock.fixedStepCount(), 2u);
  EXPECT_NEAR(loop.pendingFixedTime(), 0.005, 1e-6);
}

TEST(FrameLoopTest, FixedStepsPerFrameAtEachRateAndTimeScale) {
  struct Case {
    int fps;
    float timeScale;
    std::vector<int> stepsPerFrame;
  };
  // At 60 fps and scale 1, 16.7 ms is short of a 20 ms step; 33.3 ms then gives one step and
  // leaves 13.3, and the carry shrinks by 3.3 ms a frame until the sixth uses it up. At 30 fps and
  // scale 2, frames of 66.7 ms give 3, 3 and 4 steps.
  const Case cases[] = {
      {60, 1.0f, {0, 1, 1, 1, 1, 1}}, {30, 1.0f, {1, 2, 2}},
      {30, 0.0f, {0, 0, 0}},          {60, 0.5f, {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
      {60, 2.0f, {1, 2, 2}},          {30, 2.0f, {3, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, scale " + std::to_string(c.timeScale));
    Clock clock;
    clock.setTimeScale(c.timeScale);
    RecordingStages stages(clock);
    FrameLoop loop(clock, stages);
    std::vector<int> steps;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i)
      steps.push_back(loop.runFrame(1.0f / c.fps));
    EXPECT_EQ(steps, c.stepsPerFrame);
    // The update delta is the whole scaled frame time, however many fixed steps ran in that frame.
    for (float dt : stages.updateDeltas)
      EXPECT_FLOAT_EQ(dt, c.timeScale / c.fps);
  }
}

TEST(FrameLoopTest, FiftyStepsPerScaledSecondWithoutDrift) {
  struct Case {
    int fps;
    float timeScale;
    int frames;
    uint64_t steps;
  };
  // Each case covers ten real seconds, so the expected count is 10 * scale * 50: 250 at scale 0.5.
  const Case cases[] = {{60, 1.0f, 600, 500},
                        {30, 1.0f, 300, 500},
                        {60, 0.5f, 600, 250},
                        {30, 2.0f, 300, 1000},
                        // Float frame times of odd rates add up a hair short of whole steps.
                        {55, 1.0f, 550, 500},
                        {61, 1.0f, 610, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, scale " + std::to_string(c.timeScale));
    Clock clock;
    clock.setTimeScale(c.timeScale);
    FrameStages nothing;
    FrameLoop loop(clock, nothing);
    for (int i = 0; i < c.frames; ++i)
      loop.runFrame(1.0f / c.fps);
    EXPECT_EQ(clock.fixedStepCount(), c.steps);
    EXPECT_NEAR(clock.time(), 10.0 * c.timeScale, 1e-4);
    EXPECT_NEAR(clock.unscaledTime(), 10.0, 1e-4);
    // Fixed time moves in whole steps, so it may differ from frame time by up to one step.
    EXPECT_NEAR(clock.fixedTime(), clock.time(), 0.02);
  }
}

TEST(FrameLoopTest, LongOrBrokenFrameTimesAreBounded) {
  Clock clock;
  RecordingStages stages(clock);
  FrameLoop loop(clock, stages);
  // A five-second stall plays as a third of a second: 16 steps, not 250.
  EXPECT_EQ(loop.runFrame(5.0f), 16);
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), FrameLoop::kMaxFrameSeconds);
  // The stall left about 0.013 s pending, less than a step, so a frame counted as zero seconds
  // cannot trigger one.
  EXPECT_EQ(loop.runFrame(-1.0f), 0);
  EXPECT_EQ(loop.runFrame(std::nanf("")), 0);
  // Also rules out a stored NaN, which would compare unequal to 0.
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  EXPECT_EQ(clock.frameCount(), 3u);
}

TEST(ClockTest, SettersRefuseBadValues) {
  LogCapture log;
  Clock clock;
  clock.setTimeScale(-2);
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.setTimeScale(std::nanf(""));
  // The scale was already 0, so this shows that NaN does not get in, not whether it is ignored or
  // turned into 0.
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.setTimeScale(1e6f);
  EXPECT_EQ(clock.timeScale(), Clock::kMaxTimeScale);
  EXPECT_TRUE(log.contains("time scale"));

  clock.setTargetFrameRate(30);
  EXPECT_EQ(clock.targetFrameRate(), 30);
  EXPECT_DOUBLE_EQ(clock.targetFramePeriod(), 1.0 / 30);
  clock.setTargetFrameRate(0);
  // The refused rate leaves the earlier 30 in force, which keeps the period finite.
  EXPECT_EQ(clock.targetFrameRate(), 30);
  EXPECT_TRUE(log.contains("frame rate 0"));
  EXPECT_DOUBLE_EQ(Clock::framePeriod(60), 1.0 / 60);
}

}  // namespace
}  // namespace engine
