/*
 * Reduces a frame's finger positions to movement, zoom and turn. Everything is built on the mean
 * position and the mean distance from it, computed alike for current and previous positions. Null
 * entries are skipped and don't count towards a mean.
 */
#include "engine/input/Gesture.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"

namespace engine {
namespace {

// Closer than this (pixels) the fingers count as one point: no pinch or twist.
constexpr float kMinSpread = 1e-3f;

template <class Get>
Vec2 mean(const FingerList& fingers, Get get) {
  Vec2 sum;
  int n = 0;
  for (const Finger* f : fingers) {
    if (!f) continue;
    sum += get(*f);
    ++n;
  }
  return n ? sum / static_cast<float>(n) : Vec2{};
}

template <class Get>
float spread(const FingerList& fingers, Get get) {
  Vec2 centre = mean(fingers, get);
  float sum = 0;
  int n = 0;
  for (const Finger* f : fingers) {
    if (!f) continue;
    sum += Vec2::distance(get(*f), centre);
    ++n;
  }
  return n ? sum / static_cast<float>(n) : 0;
}

Vec2 now(const Finger& f) {
  return f.screenPosition;
}
Vec2 before(const Finger& f) {
  return f.lastScreenPosition;
}

}  // namespace

Vec2 screenCenter(const FingerList& fingers) {
  return mean(fingers, now);
}

Vec2 lastScreenCenter(const FingerList& fingers) {
  return mean(fingers, before);
}

Vec2 screenDelta(const FingerList& fingers) {
  return mean(fingers, [](const Finger& f) { return f.screenDelta(); });
}

float screenSpread(const FingerList& fingers) {
  return spread(fingers, now);
}

float lastScreenSpread(const FingerList& fingers) {
  return spread(fingers, before);
}

float pinchRatio(const FingerList& fingers) {
  float current = screenSpread(fingers);
  float last = lastScreenSpread(fingers);
  // Also guards the division. A spread going from 100 to 200 pixels gives 0.5.
  if (current < kMinSpread || last < kMinSpread) return 1;
  return last / current;
}

float wheelRatio(float notches, float sensitivity) {
  float exponent = -notches * sensitivity;
  // Needed as well as the clamp, which would let NaN through.
  if (!std::isfinite(exponent)) return 1;
  // Bounded so a runaway wheel cannot zoom to zero or infinity in one frame.
  return std::exp(std::clamp(exponent, -10.0f, 10.0f));
}

float pinchRatio(const FingerList& fingers, float wheelNotches, float wheelSensitivity) {
  return pinchRatio(fingers) * wheelRatio(wheelNotches, wheelSensitivity);
}

float twistDegrees(const FingerList& fingers) {
  Vec2 centre = screenCenter(fingers);
  Vec2 lastCentre = lastScreenCenter(fingers);
  float sum = 0;
  int n = 0;
  for (const Finger* f : fingers) {
    if (!f) continue;
    Vec2 a = f->lastScreenPosition - lastCentre;
    Vec2 b = f->screenPosition - centre;
    if (a.length() < kMinSpread || b.length() < kMinSpread) continue;
    // The cross and dot products give a signed angle: from (1, 0) to (0, 1) they are 1 and 0, a
    // turn of +90 degrees. Measuring from each frame's own centre keeps a plain drag from counting
    // as a turn.
    sum += std::atan2(a.x * b.y - a.y * b.x, Vec2::dot(a, b));
    ++n;
  }
  // A lone finger is its own centre and was skipped above; so is any finger resting on the centre
  // of a larger group.
  return n >= 2 ? sum / static_cast<float>(n) * kRadToDeg : 0;
}

}  // namespace engine
