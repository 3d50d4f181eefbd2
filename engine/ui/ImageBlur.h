#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

// A soft copy of a picture for the background behind dialogs: shrunk by
// `downsample` (box average), then a two-pass (horizontal, vertical)
// Gaussian blur of standard deviation `sigma` (pixels of the shrunk picture),
// edges clamped. The result goes into `out` (rows bottom-up, as the renderer
// wants them), keeping out's id (a new one when it has none) and bumping its
// version.
struct ImageBlurSettings {
  float sigma = 4;
  int downsample = 4;
};

class ImageBlur {
 public:
  // `rgba` holds width × height RGBA8 pixels; `topDown` says its row order
  // (screen captures read top-down). False, leaving `out` alone, for an
  // empty or short picture.
  static bool blur(const std::vector<uint8_t>& rgba, int width, int height, bool topDown,
                   const ImageBlurSettings& settings, UiTexture& out);
};

}  // namespace engine
