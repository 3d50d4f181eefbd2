// The map editor's panel over the editor's board, in a real (hidden) window:
// the picture has the panel on the left, the board in the rest with the
// cursor's cell outlined, and the game's own board put away. The picture
// lands in the build folder for a person to look at.
#ifdef TARSEL_DEVTOOLS

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/GameWindow.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/devtools/panel/MapEditorPanel.h"
#include "game/kit/VantorConst.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

struct Pixel {
  int r, g, b;
};

Pixel At(const engine::CapturedImage& image, int x, int rowFromTop) {
  const uint8_t* p =
      &image.rgba[(static_cast<size_t>(rowFromTop) * static_cast<size_t>(image.width) +
                   static_cast<size_t>(x)) *
                  4];
  return {p[0], p[1], p[2]};
}

// Whether some pixel within `radius` of a screen point (bottom-left origin)
// is the cursor's yellow.
bool YellowNear(const engine::CapturedImage& image, engine::Vec2 screen, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>(std::lround(screen.x)) + dx;
      const int row = image.height - 1 - static_cast<int>(std::lround(screen.y)) + dy;
      if (x < 0 || row < 0 || x >= image.width || row >= image.height) continue;
      const Pixel p = At(image, x, row);
      if (p.r > 200 && p.g > 170 && p.b < 110) return true;
    }
  return false;
}

TEST(MapEditorScreenshotTest, ThePanelStandsBesideTheEditorsBoard) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why))
      << "screenshots need a display (./test starts a virtual one): " << why;
  const testing_scene::FreshProfile fresh("tarsel-editor-shot");
  const bool wasDevelopment = VantorConst::IsDevelopmentEnabled;
  VantorConst::EnableDevelopment();

  GameWindow game({1280, 800, false, 1, ""});
  ASSERT_EQ(game.error(), "");
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  {
    MapEditorPanel panel(game);
    ASSERT_TRUE(panel.ok());
    game.setOverlay(&panel);
    MapBuilderScript& editor = *panel.editor();
    editor.levelToImport = 12;
    editor.ImportJson();
    editor.x = 4;
    editor.z = 2;
    panel.StartEditing();

    const std::filesystem::path shots =
        std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(game.screenshot(4.0, (shots / "map_editor.png").string(), &error)) << error;
    engine::CapturedImage image;
    ASSERT_TRUE(panel.capture(image));
    ASSERT_EQ(image.width, 1280);

    EXPECT_TRUE(editor.node()->activeInHierarchy());
    EXPECT_FALSE(game.controller()->tMap->activeInHierarchy()) << "the game's board is put away";
    // The panel's dark body on the left, where the scene's sky is light.
    const Pixel inPanel = At(image, 120, 400), beside = At(image, 1200, 100);
    EXPECT_LT(inPanel.r + inPanel.g + inPanel.b, 150);
    EXPECT_GT(beside.r + beside.g + beside.b, 250);

    // The cursor's cell, outlined in yellow where it projects; a cell away
    // from it is not.
    const engine::Camera& camera = *game.runtime().mainCamera();
    auto screen = [&](float x, float z) {
      const engine::Vec3 p = camera.worldToScreenPoint(
          editor.node()->transformPoint({x, MapBuilderScript::PLATFORM_TOP, z}));
      return engine::Vec2{p.x, p.y};
    };
    EXPECT_GT(screen(4, 2).x, 360) << "the board shows beside the panel";
    EXPECT_TRUE(YellowNear(image, screen(4.5f, 2), 4));
    EXPECT_TRUE(YellowNear(image, screen(3.5f, 2), 4));
    EXPECT_FALSE(YellowNear(image, screen(2, 5), 4));
  }
  VantorConst::IsDevelopmentEnabled = wasDevelopment;
}

}  // namespace
}  // namespace tarsel

#endif  // TARSEL_DEVTOOLS
