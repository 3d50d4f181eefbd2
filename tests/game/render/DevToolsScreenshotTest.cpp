// The developer panel drawn over a level, as a developer sees it after
// tapping the corner button. The picture lands in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"
#include "game/GameWindow.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/devtools/DevToolController.h"
#include "game/devtools/GameDevHelper.h"
#include "game/kit/VantorConst.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

TEST(DevToolsScreenshotTest, OpenPanelListsItsEntriesOverTheBoard) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why)) << why;
  const bool saved = VantorConst::IsDevelopmentEnabled;
  VantorConst::IsDevelopmentEnabled = true;
  const testing_scene::FreshProfile fresh("tarsel-devshot");
  PlayerController::GetInstance().SetCurrentLevelIndex(1);
  {
    GameWindow game({540, 960, false, 1, ""});
    ASSERT_EQ(game.error(), "");
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    game.host().advanceSeconds(2.5);
    ASSERT_NE(game.controller()->devHelper, nullptr);
    DevToolController* panel = game.controller()->devHelper->devToolController;
    ASSERT_NE(panel, nullptr);
    auto corners = game.runtime().ui().screenCorners(*panel->button);
    ASSERT_TRUE(corners);
    game.host().tap(((*corners)[0] + (*corners)[2]) * 0.5f);
    ASSERT_TRUE(panel->IsDialogShown());

    std::filesystem::path shots =
        std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(game.screenshot(0.5, (shots / "dev_panel.png").string(), &error)) << error;
    engine::CapturedImage image;
    ASSERT_TRUE(game.renderer()->capture(image));

    // The list's first and last rows are on screen, inside the picture.
    const auto& rows = panel->devToolItemHolder->children();
    ASSERT_EQ(rows.size(), 9u);
    for (engine::Node* row : {rows.front(), rows.back()}) {
      auto rowCorners = game.runtime().ui().screenCorners(*row);
      ASSERT_TRUE(rowCorners);
      for (const engine::Vec2& c : *rowCorners) {
        EXPECT_GE(c.x, 0);
        EXPECT_LE(c.x, image.width);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.y, image.height);
      }
    }
    // A row's background is the panel's slate blue, not the board's green.
    auto first = game.runtime().ui().screenCorners(*rows.front());
    const int x = static_cast<int>(((*first)[0].x + (*first)[2].x) * 0.5f) - 150;
    const int y = image.height - 1 - static_cast<int>(((*first)[0].y + (*first)[2].y) * 0.5f);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    EXPECT_GT(p[2], p[1]) << "blue over green at the first row";
  }
  VantorConst::IsDevelopmentEnabled = saved;
}

}  // namespace
}  // namespace tarsel
