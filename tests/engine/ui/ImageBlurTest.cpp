/*
 * Checks the image blur on two synthetic RGBA images. The first test compares per-channel averages
 * and red variance before and after, so a blur that shifts the colour or leaves the pattern sharp
 * fails. The second uses one output texture for two successful calls and then checks that bad
 * sizes are refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ImageBlur.h"

namespace engine::test {
namespace {

struct Stats {
  double mean[4] = {0, 0, 0, 0};
  double variance = 0;  // of the red channel
};

// Two passes, since the variance needs the finished mean. Both divide by the pixel count, so the
// image must hold at least one pixel.
Stats stats(const std::vector<uint8_t>& rgba) {
  Stats s;
  const size_t n = rgba.size() / 4;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c)
      s.mean[c] += rgba[i * 4 + static_cast<size_t>(c)];
  for (double& m : s.mean)
    m /= static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) {
    const double d = rgba[i * 4] - s.mean[0];
    s.variance += d * d;
  }
  s.variance /= static_cast<double>(n);
  return s;
}

TEST(ImageBlur, KeepsTheAverageColourAndSmoothsTheDetail) {
  // A checkerboard of 8-pixel squares, red and blue, over a grey alpha.
  const int w = 128, h = 64;
  std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img[(static_cast<size_t>(y) * w + x) * 4];
      const bool red = ((x / 8) + (y / 8)) % 2 == 0;
      p[0] = red ? 240 : 10;
      p[1] = 60;
      p[2] = red ? 10 : 240;
      p[3] = 200;
    }
  }
  UiTexture out;
  ASSERT_TRUE(ImageBlur::blur(img, w, h, true, {3, 2}, out));
  EXPECT_EQ(out.width, 64);
  EXPECT_EQ(out.height, 32);
  EXPECT_NE(out.id, 0);
  EXPECT_EQ(out.version, 1u);
  const Stats before = stats(img), after = stats(out.rgba);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(after.mean[c], before.mean[c], 1.5) << "channel " << c;
  // Half the pixels are 240 and half 10, so the red variance starts at 115 squared, 13225, and
  // must drop below about 3306.
  EXPECT_LT(after.variance, before.variance * 0.25);
}

TEST(ImageBlur, FlipsTopDownCapturesAndRefusesShortInput) {
  // Top row white, the rest black: after the flip the white is at the end.
  const int w = 4, h = 4;
  std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4, 0);
  for (int x = 0; x < w; ++x)
    img[static_cast<size_t>(x) * 4] = 255;
  UiTexture out;
  ASSERT_TRUE(ImageBlur::blur(img, w, h, true, {0, 1}, out));
  EXPECT_EQ(out.rgba[(3 * 4) * 4], 255);
  EXPECT_EQ(out.rgba[0], 0);
  const int id = out.id;
  // Reusing the same output must keep its id and raise the version from 1 to 2.
  ASSERT_TRUE(ImageBlur::blur(img, w, h, false, {0, 1}, out));
  EXPECT_EQ(out.rgba[0], 255);
  EXPECT_EQ(out.id, id);
  EXPECT_EQ(out.version, 2u);
  EXPECT_FALSE(ImageBlur::blur(std::vector<uint8_t>(10), w, h, true, {}, out));
  EXPECT_FALSE(ImageBlur::blur(img, 0, h, true, {}, out));
}

}  // namespace
}  // namespace engine::test
