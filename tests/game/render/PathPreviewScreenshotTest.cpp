// The reflection preview drawn over a level: from the light source, turned
// one step further than it stands, the path a designer would get from that
// turn. The picture lands in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "game/GameWindow.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/light/LightReflector.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

TEST(PathPreviewScreenshotTest, PreviewLeavesTheSourceAndEndsOnTheBoard) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why)) << why;
  const testing_scene::FreshProfile fresh("tarsel-previewshot");
  PlayerController::GetInstance().SetCurrentLevelIndex(5);
  {
    GameWindow game({540, 960, false, 1, ""});
    ASSERT_EQ(game.error(), "");
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    game.host().advanceSeconds(3);
    GameSharedData& shared = *game.controller()->sharedData;
    ASSERT_FALSE(shared.entityList.empty());
    LightReflector* preview = nullptr;
    for (EntityController* entity : shared.entityList) {
      if (!entity->lensController) continue;
      engine::Node* lens = entity->node()->child(0);
      engine::Node* emitter = lens->createChild("PreviewEmitter");
      emitter->setLocalRotation(engine::Quat::euler(0, -45, 0));
      preview = LightReflector::AttachPreview(*emitter, {1.0f, 0.85f, 0.3f, 1});
      break;
    }
    ASSERT_NE(preview, nullptr) << "the level has a light source";
    std::filesystem::path shots =
        std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(game.screenshot(3.0, (shots / "path_preview.png").string(), &error)) << error;
    EXPECT_GE(preview->LinePoints().size(), 2u);
  }
}

}  // namespace
}  // namespace tarsel
