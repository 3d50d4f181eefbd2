#pragma once

#include <cstdint>

namespace tarsel::sfx {

// Deterministic white noise (xorshift32): the same seed gives the same clip
// on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // -1..1.
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
  }
  // 0..1.
  float uniform() { return 0.5f * (next() + 1); }

 private:
  uint32_t state_;
};

}  // namespace tarsel::sfx
