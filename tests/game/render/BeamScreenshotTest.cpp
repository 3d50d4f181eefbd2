// The game drawn offscreen in a real (hidden) window: after the fixture's
// beam has grown, the picture shows the beam in its kind's colour along the
// path the beam's segments project to, and the board sits in the middle.
// The pictures land in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/platform/FileOps.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "game/GameWindow.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/level/GameLevel.h"
#include "game/light/LightController.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

struct Hsv {
  float h = 0, s = 0, v = 0;
};

Hsv toHsv(float r, float g, float b) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? (mx - mn) / mx : 0;
  if (mx == mn) return out;
  float d = mx - mn;
  if (mx == r)
    out.h = std::fmod((g - b) / d + 6.0f, 6.0f);
  else if (mx == g)
    out.h = (b - r) / d + 2.0f;
  else
    out.h = (r - g) / d + 4.0f;
  out.h *= 60.0f;
  return out;
}

float hueDistance(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

class Picture {
 public:
  explicit Picture(const engine::CapturedImage& image) : image_(image) {}

  // Whether a pixel near a screen point (bottom-left origin) carries the hue.
  bool showsHueNear(engine::Vec2 screen, float hue, int radius) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        int x = static_cast<int>(std::lround(screen.x)) + dx;
        int row = image_.height - 1 - static_cast<int>(std::lround(screen.y)) + dy;
        if (x < 0 || row < 0 || x >= image_.width || row >= image_.height) continue;
        const uint8_t* p = &image_.rgba[(static_cast<size_t>(row) * image_.width + x) * 4];
        Hsv c = toHsv(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
        if (c.s > 0.25f && c.v > 0.25f && hueDistance(c.h, hue) < 25.0f) return true;
      }
    }
    return false;
  }

  // The share of points along a screen segment's middle that show the hue.
  float hueShareAlong(engine::Vec2 a, engine::Vec2 b, float hue) const {
    int hits = 0, samples = 0;
    for (float t = 0.25f; t <= 0.75f; t += 0.05f, ++samples) {
      if (showsHueNear(a + (b - a) * t, hue, 4)) ++hits;
    }
    return samples ? static_cast<float>(hits) / samples : 0;
  }

 private:
  const engine::CapturedImage& image_;
};

TEST(BeamScreenshotTest, GrownBeamShowsItsKindsColourAlongItsPathOnACentredBoard) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why))
      << "screenshots need a display (./test starts a virtual one): " << why;
  const testing_scene::FreshProfile fresh("tarsel-shot");
  engine::FileRead level = engine::FileOps::readFile(std::string(TARSEL_FIXTURE_DIR) +
                                                     "/levels/light_mirror_plant.json");
  ASSERT_TRUE(level.ok());

  GameWindow game({540, 960, false, 1, level.bytes});
  ASSERT_EQ(game.error(), "");
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  std::filesystem::path shots = std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  // Past the level's opening move, with the beam grown to the mirror and on.
  ASSERT_TRUE(game.screenshot(5.0, (shots / "beam_fixture.png").string(), &error)) << error;
  engine::CapturedImage image;
  ASSERT_TRUE(game.renderer()->capture(image));
  Picture picture(image);

  const GameSharedData& shared = *game.controller()->sharedData;
  const engine::Camera& camera = *game.runtime().mainCamera();
  auto screen = [&](engine::Vec3 world) {
    engine::Vec3 p = camera.worldToScreenPoint(world);
    return engine::Vec2{p.x, p.y};
  };
  ASSERT_FALSE(shared.mapLightControllers.empty()) << "no beam grew";
  int segments = 0;
  for (const auto& [id, light] : shared.mapLightControllers) {
    if (!light || !light->node()) continue;
    auto end = light->EndPoint();
    if (!end) continue;
    auto indicator = shared.mapResourceInfos.find(light->resourceInfo.id);
    ASSERT_NE(indicator, shared.mapResourceInfos.end());
    engine::Color c = indicator->second->color;
    float hue = toHsv(c.r, c.g, c.b).h;
    engine::Vec2 a = screen(light->startPosition), b = screen(*end);
    if ((b - a).length() < 40) continue;  // too short to judge
    ++segments;
    SCOPED_TRACE("segment " + std::to_string(id));
    EXPECT_GE(picture.hueShareAlong(a, b, hue), 0.7f) << "the beam's colour is not along its path";
    // The same line moved a cell and a half sideways is not beam-coloured.
    engine::Vec3 along = *end - light->startPosition;
    engine::Vec3 aside = engine::Vec3{-along.z, 0, along.x}.normalized() * 1.5f;
    EXPECT_LT(
        picture.hueShareAlong(screen(light->startPosition + aside), screen(*end + aside), hue),
        0.5f);
  }
  EXPECT_GE(segments, 1);

  // The board's middle projects near the picture's middle.
  const GameLevel* levelRecord = game.controller()->gameLevel.get();
  ASSERT_NE(levelRecord, nullptr);
  float middle = (levelRecord->mapSize - 1) * 0.5f;
  engine::Vec2 centre = screen({middle, 0, middle});
  EXPECT_NEAR(centre.x, image.width * 0.5f, image.width * 0.08f);
  EXPECT_NEAR(centre.y, image.height * 0.5f, image.height * 0.15f);
}

}  // namespace
}  // namespace tarsel
