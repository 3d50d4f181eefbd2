/*
 * Shrinks a picture by box averaging, blurs it in float precision and writes it back as bytes into
 * the caller's texture. Splitting the blur into a horizontal and a vertical pass gives the
 * two-dimensional Gaussian at a cost that grows with the radius, not its square.
 */
#include "engine/ui/ImageBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::vector<float> gaussianKernel(float sigma) {
  // Three deviations hold nearly all the weight: sigma 4 gives radius 12 and 25 weights.
  const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
  std::vector<float> k(static_cast<size_t>(radius * 2 + 1));
  float sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
    k[static_cast<size_t>(i + radius)] = w;
    sum += w;
  }
  // Weights summing to 1 keep the overall brightness.
  for (float& w : k)
    w /= sum;
  return k;
}

// One pass along rows (step 1) or columns (step = width) over float RGBA.
void blurPass(const std::vector<float>& src, std::vector<float>& dst, int w, int h, bool vertical,
              const std::vector<float>& kernel) {
  // Source and destination must be different buffers, since later pixels still read the unblurred
  // neighbours.
  const int radius = static_cast<int>(kernel.size() / 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const int sx = vertical ? x : std::clamp(x + k, 0, w - 1);
        const int sy = vertical ? std::clamp(y + k, 0, h - 1) : y;
        const float wgt = kernel[static_cast<size_t>(k + radius)];
        const float* p = &src[(static_cast<size_t>(sy) * w + sx) * 4];
        for (int c = 0; c < 4; ++c)
          acc[c] += p[c] * wgt;
      }
      float* d = &dst[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c)
        d[c] = acc[c];
    }
  }
}

}  // namespace

bool ImageBlur::blur(const std::vector<uint8_t>& rgba, int width, int height, bool topDown,
                     const ImageBlurSettings& settings, UiTexture& out) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  // Capping the factor at the shorter side keeps both shrunk sizes at least 1. Division drops the
  // remainder: 10 pixels at factor 4 give 2, and the last 2 are not read.
  const int factor = std::clamp(settings.downsample, 1, std::min(width, height));
  const int w = width / factor, h = height / factor;
  std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
  // Box-average shrink; rows flipped to bottom-up on the way.
  const float inv = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const int sy = y * factor + dy;
          const int row = topDown ? height - 1 - sy : sy;
          const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x * factor + dx) * 4];
          for (int c = 0; c < 4; ++c)
            acc[c] += p[c];
        }
      }
      float* d = &a[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c)
        d[c] = acc[c] * inv;
    }
  }
  if (settings.sigma > 0) {
    const std::vector<float> kernel = gaussianKernel(settings.sigma);
    blurPass(a, b, w, h, false, kernel);
    // The second pass writes back into a, so a holds the result whether or not the blur ran.
    blurPass(b, a, w, h, true, kernel);
  }
  if (out.id == 0) out.id = UiSystem::newTextureId();
  out.width = w;
  out.height = h;
  out.rgba.resize(a.size());
  for (size_t i = 0; i < a.size(); ++i)
    out.rgba[i] = static_cast<uint8_t>(std::clamp(std::lround(a[i]), 0L, 255L));
  // Bumped last, after the size and pixels are in place.
  ++out.version;
  return true;
}

}  // namespace engine
