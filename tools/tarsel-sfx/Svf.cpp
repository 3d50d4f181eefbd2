/*
 * Filters one sample at a time, carrying its state in ic1_ and ic2_, so samples must arrive in
 * order and each channel needs its own Svf.
 */
#include "tools/tarsel-sfx/Svf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/tarsel-sfx/Signal.h"

namespace tarsel::sfx {

Svf::Out Svf::process(float in, double cutoffHz, double q) {
  // The upper limit, 19845 Hz, keeps the tangent below its pole at half the sample rate.
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * Signal::kRate);
  const float g = float(std::tan(std::numbers::pi * fc / Signal::kRate));
  const float k = float(1 / std::max(0.1, q));
  const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  const float v3 = in - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, in - k * v1 - v2};
}

}  // namespace tarsel::sfx
