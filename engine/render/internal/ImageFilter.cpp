#include "engine/render/internal/ImageFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapturedImage ImageFilter::downscale(const CapturedImage& in, int factor) {
  factor = std::max(1, factor);
  CapturedImage out;
  if (in.width <= 0 || in.height <= 0 ||
      in.rgba.size() < static_cast<size_t>(in.width) * in.height * 4) {
    return out;
  }
  out.width = std::max(1, in.width / factor);
  out.height = std::max(1, in.height / factor);
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned count = 0;
      for (int dy = 0; dy < factor; ++dy) {
        const int sy = y * factor + dy;
        if (sy >= in.height) break;
        for (int dx = 0; dx < factor; ++dx) {
          const int sx = x * factor + dx;
          if (sx >= in.width) break;
          const uint8_t* p = &in.rgba[(static_cast<size_t>(sy) * in.width + sx) * 4];
          for (int c = 0; c < 4; ++c)
            sum[c] += p[c];
          ++count;
        }
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      for (int c = 0; c < 4; ++c)
        o[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

CapturedImage ImageFilter::blur(const CapturedImage& in, float radius) {
  if (in.width <= 0 || in.height <= 0 || !(radius > 0) ||
      in.rgba.size() < static_cast<size_t>(in.width) * in.height * 4) {
    return in;
  }
  const int reach = std::min(64, static_cast<int>(std::ceil(radius)));
  const float sigma = std::max(0.5f, radius / 2);
  std::vector<float> kernel(static_cast<size_t>(reach) * 2 + 1);
  float total = 0;
  for (int i = -reach; i <= reach; ++i) {
    kernel[i + reach] = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
    total += kernel[i + reach];
  }
  for (float& k : kernel)
    k /= total;

  const int w = in.width, h = in.height;
  std::vector<float> pass(static_cast<size_t>(w) * h * 4);
  // Horizontal, into floats so rounding happens once.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int i = -reach; i <= reach; ++i) {
        const int sx = std::clamp(x + i, 0, w - 1);
        const uint8_t* p = &in.rgba[(static_cast<size_t>(y) * w + sx) * 4];
        for (int c = 0; c < 4; ++c)
          acc[c] += p[c] * kernel[i + reach];
      }
      std::copy(acc, acc + 4, &pass[(static_cast<size_t>(y) * w + x) * 4]);
    }
  }
  CapturedImage out{w, h, std::vector<uint8_t>(in.rgba.size())};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int i = -reach; i <= reach; ++i) {
        const int sy = std::clamp(y + i, 0, h - 1);
        const float* p = &pass[(static_cast<size_t>(sy) * w + x) * 4];
        for (int c = 0; c < 4; ++c)
          acc[c] += p[c] * kernel[i + reach];
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c)
        o[c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
    }
  }
  return out;
}

}  // namespace engine
