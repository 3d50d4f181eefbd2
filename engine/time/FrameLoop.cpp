#include "engine/time/FrameLoop.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are floats: eleven frames of 1/55 s add up to a hair under ten
// steps, and without a little slack the tenth would slip to the next frame.
constexpr double kStepSlack = 1e-6;
}  // namespace

int FrameLoop::runFrame(float realSeconds) {
  if (!(realSeconds >= 0)) realSeconds = 0;
  clock_.beginFrame(std::min(realSeconds, kMaxFrameSeconds));

  stages_.deliverInput();

  accumulator_ += clock_.deltaTime();
  int steps = 0;
  while (accumulator_ >= Clock::kFixedDeltaTime - kStepSlack) {
    accumulator_ -= Clock::kFixedDeltaTime;
    clock_.beginFixedStep();
    stages_.fixedObjects();
    stages_.fixedPhysics();
    clock_.endFixedStep();
    ++steps;
  }

  stages_.updateObjects();
  stages_.runScheduled(clock_.deltaTime());
  stages_.advanceTweens(clock_.deltaTime(), clock_.unscaledDeltaTime());
  stages_.lateUpdateObjects();
  stages_.flushDestroys();
  stages_.draw();
  return steps;
}

}  // namespace engine
