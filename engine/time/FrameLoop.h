#pragma once

#include "engine/time/Clock.h"
#include "engine/time/FrameStages.h"

namespace engine {

// Runs frames: input, zero or more fixed steps of Clock::kFixedDeltaTime taken
// from an accumulator of scaled time, per-frame work, scheduled calls and
// tweens, late-frame work, deferred destroys, drawing. The windowed app feeds
// it measured seconds, the headless host a virtual clock's; both get the same
// sequence of calls for the same frame times.
class FrameLoop {
 public:
  // A hitch longer than this (real seconds) is played as this long, so a
  // stall slows the game down instead of making the next frame run a burst of
  // physics steps that takes even longer. At most 17 steps run per frame at
  // time scale 1, 167 at Clock::kMaxTimeScale.
  static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

  FrameLoop(Clock& clock, FrameStages& stages) : clock_(clock), stages_(stages) {}

  // One frame after `realSeconds` of real time (negative or NaN counts as 0).
  // Returns the number of fixed steps run.
  int runFrame(float realSeconds);

  // Scaled time waiting for the next fixed step, in [0, 0.02) up to rounding.
  double pendingFixedTime() const { return accumulator_; }
  Clock& clock() const { return clock_; }

 private:
  Clock& clock_;
  FrameStages& stages_;
  double accumulator_ = 0;
};

}  // namespace engine
