#pragma once

#include <cstdint>

namespace engine {

// The game's view of time for the current frame. The frame loop writes it;
// everything else reads it. Times are in seconds.
class Clock {
 public:
  // Length of one physics step, in scaled seconds.
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxTimeScale = 10.0f;

  // Scaled frame time; inside a fixed step it is the fixed step, so code run
  // from either place can simply ask for deltaTime.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled time since the start; inside a fixed step the time of that step.
  double time() const { return inFixedStep_ ? fixedTime() : time_; }
  double unscaledTime() const { return unscaledTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Scaled time reached by the current (or last) fixed step: steps run × 0.02.
  double fixedTime() const { return fixedStepCount_ * double{kFixedDeltaTime}; }
  uint64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Frames begun so far; the first frame is frame 1.
  uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // 0 freezes the game (frames still run and draw); negative or NaN gives 0,
  // anything above kMaxTimeScale is capped so one frame cannot ask for
  // thousands of physics steps.
  void setTimeScale(float scale);

  // Frames per second the app paces itself to (the game uses 30 or 60).
  int targetFrameRate() const { return targetFrameRate_; }
  // Values outside 1..240 are refused with a warning and the rate stays.
  void setTargetFrameRate(int framesPerSecond);
  // Real seconds between frames at the target rate: 1/30 or 1/60.
  double targetFramePeriod() const { return framePeriod(targetFrameRate_); }
  static double framePeriod(int framesPerSecond);

  // Swap interval for the windowed app: 0 paces by targetFrameRate, n > 0
  // waits for n display refreshes per frame (clamped to 0..4).
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int count);

  // Written by the frame loop (and by tests that need a given frame time).
  void beginFrame(float unscaledSeconds);
  void beginFixedStep();
  void endFixedStep();

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  uint64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
  uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
  int vSyncCount_ = 0;
};

}  // namespace engine
