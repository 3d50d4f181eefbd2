#include <gtest/gtest.h>

#include "engine/render/internal/ImageFilter.h"

namespace engine {
namespace {

CapturedImage solid(int w, int h, uint8_t v) {
  return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, v)};
}

uint8_t red(const CapturedImage& img, int x, int y) {
  return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

TEST(ImageFilterTest, DownscaleAveragesBlocks) {
  CapturedImage img = solid(4, 2, 0);
  // Left 2 × 2 block: two white pixels of four.
  img.rgba[0] = 255;
  // Pixel (1, 1) of the 4-wide image, so byte 20; the row stride counts pixels and is scaled to
  // bytes last.
  img.rgba[(4 + 1) * 4] = 255;
  const CapturedImage small = ImageFilter::downscale(img, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  // (255 + 0 + 0 + 255) / 4 is 127.5, so the average must round up, not truncate.
  EXPECT_EQ(red(small, 0, 0), 128);
  EXPECT_EQ(red(small, 1, 0), 0);
  // 3 / 8 truncates to 0, yet the result must keep at least one pixel.
  EXPECT_EQ(ImageFilter::downscale(solid(3, 3, 9), 8).width, 1);
  EXPECT_EQ(ImageFilter::downscale(CapturedImage{}, 2).rgba.size(), 0u);
}

TEST(ImageFilterTest, BlurSpreadsAPointEvenlyAndKeepsFlatAreas) {
  CapturedImage img = solid(21, 21, 0);
  img.rgba[(10 * 21 + 10) * 4] = 255;
  const CapturedImage out = ImageFilter::blur(img, 4);
  ASSERT_EQ(out.width, 21);
  EXPECT_LT(red(out, 10, 10), 255);
  EXPECT_GT(red(out, 10, 10), red(out, 11, 10));
  EXPECT_GT(red(out, 11, 10), 0);
  // Horizontal and vertical passes alike: symmetric.
  EXPECT_EQ(red(out, 12, 10), red(out, 10, 12));
  EXPECT_EQ(red(out, 8, 10), red(out, 12, 10));
  EXPECT_EQ(red(out, 0, 0), 0);
  // A blur that lost weight at the border would darken the edge pixels below 77.
  const CapturedImage flat = ImageFilter::blur(solid(8, 8, 77), 3);
  for (size_t i = 0; i < flat.rgba.size(); ++i)
    ASSERT_EQ(flat.rgba[i], 77);
}

}  // namespace
}  // namespace engine
