#pragma once

#include <cstdint>

#include "engine/app/Runtime.h"
#include "engine/math/Vec2.h"

namespace engine {

// Runs a Runtime without a window on a virtual clock: every frame lasts
// exactly the target frame period (1/30 or 1/60 s), so a minute of play takes
// milliseconds and the same inputs give the same outcome every time.
class HeadlessHost {
 public:
  explicit HeadlessHost(Runtime::Options options = {}, uint64_t seed = 1);

  Runtime& runtime() { return runtime_; }
  Scene& scene() { return runtime_.scene(); }

  // Seeds the engine's shared random generator.
  static void seed(uint64_t seed);

  // Runs n frames of one target period each.
  void advanceFrames(int frames);
  // Runs whole frames until at least `seconds` of real (unscaled) time passed.
  void advanceSeconds(double seconds);
  // Frames until `done` answers true or `maxSeconds` passed; returns whether it did.
  bool advanceUntil(const std::function<bool()>& done, double maxSeconds);
  double elapsedSeconds() const { return elapsed_; }

  // A finger that goes down and up at a screen point (pixels, origin bottom
  // left), one frame apart: a tap.
  void tap(Vec2 pixels);
  // A finger dragged from `from` to `to` over `frames` frames, then lifted.
  void drag(Vec2 from, Vec2 to, int frames);
  // Mouse wheel notches (positive: towards the screen).
  void wheel(float notches);

 private:
  void oneFrame();

  Runtime runtime_;
  double elapsed_ = 0;
  static constexpr int kFinger = 0;
};

}  // namespace engine
