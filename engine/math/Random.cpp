#include "engine/math/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
  static std::mt19937_64 gen{0x7a45e1u};
  return gen;
}

void Random::seed(uint64_t s) {
  generator().seed(s);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Own mapping instead of std::uniform_int_distribution so the sequence is
  // the same on every standard library (the browser build uses another one).
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = generator()();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
  // An integer in [0, 2^24] over 2^24: both 0 and 1 can come out, and every
  // step is an exact float.
  constexpr uint64_t kSteps = (1u << 24) + 1;
  constexpr uint64_t kLimit = UINT64_MAX - UINT64_MAX % kSteps;
  uint64_t r;
  do {
    r = generator()();
  } while (r >= kLimit);
  return static_cast<float>(r % kSteps) / static_cast<float>(1u << 24);
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
