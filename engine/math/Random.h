#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's shared generator. Headless runs seed it so a level plays the
// same way every time; the game itself never seeds it.
class Random {
 public:
  static void seed(uint64_t seed);
  // Integer uniform in [minInclusive, maxExclusive); min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Float uniform in [minInclusive, maxInclusive], both ends reachable.
  static float range(float minInclusive, float maxInclusive);
  // Float uniform in [0, 1].
  static float value();
  static std::mt19937_64& generator();
};

}  // namespace engine
