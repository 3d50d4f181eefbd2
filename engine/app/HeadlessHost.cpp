/*
 * Drives a Runtime by hand with frames of one target period each and adds up the time they stand
 * for. The methods that move time go through oneFrame, and the input helpers put a finger or wheel
 * event in before the frame that should see it.
 */
#include "engine/app/HeadlessHost.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace engine {

HeadlessHost::HeadlessHost(Runtime::Options options, uint64_t seedValue)
    : runtime_(std::move(options)) {
  seed(seedValue);
}

void HeadlessHost::seed(uint64_t seedValue) {
  Random::seed(seedValue);
}

void HeadlessHost::oneFrame() {
  double period = runtime_.clock().targetFramePeriod();
  runtime_.frame(static_cast<float>(period));
  elapsed_ += period;
}

void HeadlessHost::advanceFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    oneFrame();
}

void HeadlessHost::advanceSeconds(double seconds) {
  // The tiny tolerance absorbs rounding in the running sum: thirty frames of 1/30 s that add up to
  // just under 1 must not cost a thirty-first.
  double end = elapsed_ + seconds - 1e-9;
  while (elapsed_ < end)
    oneFrame();
}

bool HeadlessHost::advanceUntil(const std::function<bool()>& done, double maxSeconds) {
  double end = elapsed_ + maxSeconds;
  while (!done()) {
    if (elapsed_ >= end) return false;
    oneFrame();
  }
  return true;
}

void HeadlessHost::tap(Vec2 pixels) {
  runtime_.touch().pointerDown(kFinger, pixels);
  oneFrame();
  runtime_.touch().pointerUp(kFinger, pixels);
  oneFrame();
}

void HeadlessHost::drag(Vec2 from, Vec2 to, int frames) {
  // At least one move is made, so the finger reaches the end point before it lifts; with 4 frames
  // t runs 0.25, 0.5, 0.75, 1.
  frames = std::max(frames, 1);
  runtime_.touch().pointerDown(kFinger, from);
  oneFrame();
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    runtime_.touch().pointerMove(kFinger, from + (to - from) * t);
    oneFrame();
  }
  runtime_.touch().pointerUp(kFinger, to);
  oneFrame();
}

void HeadlessHost::wheel(float notches) {
  runtime_.touch().wheel(notches);
  oneFrame();
}

}  // namespace engine
