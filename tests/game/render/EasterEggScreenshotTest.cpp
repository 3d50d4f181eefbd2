// The easter egg's saucer over the board with its beam down, lifting the
// marked block, as the player sees it a moment after the tap. The picture
// lands in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/platform/FileOps.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/GameWindow.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/effects/FlyingSaucerHelper.h"
#include "game/effects/GameEasterEggHelper.h"
#include "game/level/MapEntity.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

TEST(EasterEggScreenshotTest, SaucerHoversOverTheBlockWithItsBeamOnScreen) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why)) << why;
  const testing_scene::FreshProfile fresh("tarsel-eggshot");
  PlayerController::GetInstance().SetCurrentLevelIndex(50);
  engine::FileRead level =
      engine::FileOps::readFile(std::string(TARSEL_FIXTURE_DIR) + "/levels/alien_visit.json");
  ASSERT_TRUE(level.ok());
  {
    GameWindow game({540, 960, false, 1, level.bytes});
    ASSERT_EQ(game.error(), "");
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    game.host().advanceSeconds(3);
    GameSharedData& shared = *game.controller()->sharedData;
    ASSERT_NE(shared.easterEggHelper, nullptr);
    ASSERT_NE(shared.easterEggHelper->flyingSaucerHelper, nullptr);
    EntityController* block = nullptr;
    for (EntityController* e : shared.entityList)
      if (e->entityInfo->isAlienEasterEgg) block = e;
    ASSERT_NE(block, nullptr);
    const engine::Camera& camera = *game.runtime().mainCamera();
    const engine::Vec3 at = camera.worldToScreenPoint(block->node()->position());
    game.host().tap({at.x, at.y});
    std::filesystem::path shots =
        std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(game.screenshot(2.6, (shots / "easter_egg.png").string(), &error)) << error;
    FlyingSaucerHelper& saucer = *shared.easterEggHelper->flyingSaucerHelper;
    EXPECT_EQ(saucer.currentState, FlyingSaucerHelper::STATE_BEAM);
    // The saucer is in the picture.
    const engine::Vec3 s = camera.worldToScreenPoint(saucer.tFlyingSaucer->position());
    EXPECT_GT(s.x, 0);
    EXPECT_LT(s.x, 540);
    EXPECT_GT(s.y, 0);
    EXPECT_LT(s.y, 960);
  }
}

}  // namespace
}  // namespace tarsel
