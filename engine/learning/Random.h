#pragma once

#include <cstdint>

namespace engine::learning {

// A small seeded generator (splitmix64) whose numbers are the same on every
// machine and standard library, so a training run is repeatable byte for
// byte; the standard distributions are not.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // In [0, 1), from the top 53 bits.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // In [0, n); 0 for n <= 0.
  int below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(uniform() * n);
  }

 private:
  uint64_t state_;
};

}  // namespace engine::learning
