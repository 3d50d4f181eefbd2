#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Picture operations on captured frames, done on the CPU so they work the
// same on every backend.
class ImageFilter {
 public:
  // Averages `factor` × `factor` blocks (factor below 1 counts as 1); the
  // result is at least 1 × 1 for a non-empty picture.
  static CapturedImage downscale(const CapturedImage& in, int factor);
  // Separable Gaussian: one horizontal pass, then one vertical pass. `radius`
  // is the kernel's reach in pixels (sigma = radius / 2); edges are clamped.
  static CapturedImage blur(const CapturedImage& in, float radius);
};

}  // namespace engine
