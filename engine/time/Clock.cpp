/*
 * Keeps a real and a scaled running time that advance once per frame; fixed steps are counted
 * apart and switch what the getters return while one runs.
 */
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Clock::setTimeScale(float scale) {
  // Negated so that NaN, which fails the comparison, is caught along with negatives.
  if (!(scale >= 0)) {
    Log::warning("Clock: time scale " + std::to_string(scale) + " is not >= 0; using 0");
    scale = 0;
  }
  timeScale_ = std::min(scale, kMaxTimeScale);
}

void Clock::setTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond < 1 || framesPerSecond > 240) {
    Log::warning("Clock: target frame rate " + std::to_string(framesPerSecond) +
                 " is outside 1..240; keeping " + std::to_string(targetFrameRate_));
    return;
  }
  targetFrameRate_ = framesPerSecond;
}

double Clock::framePeriod(int framesPerSecond) {
  // The clamp keeps 0 from dividing by zero: it gives 1.0 second.
  return 1.0 / std::clamp(framesPerSecond, 1, 240);
}

void Clock::setVSyncCount(int count) {
  vSyncCount_ = std::clamp(count, 0, 4);
}

void Clock::beginFrame(float unscaledSeconds) {
  if (!(unscaledSeconds >= 0) || std::isinf(unscaledSeconds)) unscaledSeconds = 0;
  unscaledDeltaTime_ = unscaledSeconds;
  // Uses the scale held now, so a later setTimeScale takes effect from the next frame.
  deltaTime_ = unscaledSeconds * timeScale_;
  unscaledTime_ += unscaledSeconds;
  time_ += deltaTime_;
  ++frameCount_;
}

void Clock::beginFixedStep() {
  inFixedStep_ = true;
  ++fixedStepCount_;
}

void Clock::endFixedStep() {
  inFixedStep_ = false;
}

}  // namespace engine
