#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/XConst.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"
#include "tests/game/content/ContentSupport.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

constexpr int kShippedLevels = 12;

// The shipped gameplay scene under the real controller, on the shipped
// levels and templates, with a fresh profile.
// A base of its own, so the resources exist before the harness reads levels
// from them and outlive the scene.
struct ShippedResources {
  engine::Resources res{engine::ResourceRoot(content::resourceDir())};
};

class GameStartTest : private ShippedResources, public testing_scene::FrameLoopHarness {
 protected:
  GameStartTest() : FrameLoopHarness("tarsel-content", LevelUtils::FromResources(res)) {
    // The real controller, so its start-up looks the scene's objects up.
    res.components().add("GameController",
                         [this](engine::Node& node, const nlohmann::json&, std::string&) {
                           controller = node.addComponent<GameController>();
                           return true;
                         });
    content::registerContentReaders(res.components());
    scene.setService(&res);
    engine::Random::seed(11);
  }

  using ShippedResources::res;
  GameController* controller = nullptr;
};

TEST_F(GameStartTest, EveryShippedLevelBuildsItsBoardWithoutComplaint) {
  PlayerController::GetInstance().SetCurrentLevelIndex(0);
  engine::LogCapture log;
  std::string error;
  ASSERT_TRUE(res.loadScene(scene, "ScGame", &error)) << error;
  ASSERT_NE(controller, nullptr);
  // Zero time passes, but the stages run and start the controller, which builds the first level.
  loop.runFrame(0);

  for (int n = 1; n <= kShippedLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    if (n > 1) controller->ReloadMap(n - 1);
    ASSERT_NE(controller->sharedData, nullptr);
    ASSERT_NE(controller->gameLevel, nullptr);
    GameSharedData& shared = *controller->sharedData;
    EXPECT_EQ(shared.GetLevelIndex(), n);
    // Every entry is built, and every kind it names has an indicator to colour it.
    EXPECT_EQ(shared.entityList.size(), controller->gameLevel->mapItemList.size());
    // Light kinds count from 0 and water kinds from 10, hence the two loops.
    for (int id = 0; id < XConst::LIGHT_INDICATOR_COUNT; ++id)
      EXPECT_NE(shared.GetResourceIndicatorNode(id), nullptr) << id;
    for (int id = 10; id < 10 + XConst::WATER_INDICATOR_COUNT; ++id)
      EXPECT_NE(shared.GetResourceIndicatorNode(id), nullptr) << id;
    for (EntityController* entity : shared.entityList) {
      ASSERT_NE(entity, nullptr);
      const MapEntity& info = *entity->entityInfo;
      engine::Node* node = entity->node();
      // Seated on its cell, its turning part at the level's heading.
      EXPECT_NEAR(node->position().x, static_cast<float>(info.x), 1e-4);
      EXPECT_NEAR(node->position().z, static_cast<float>(info.z), 1e-4);
      ASSERT_GT(node->childCount(), 0u);
      const engine::Vec3 heading = node->child(0)->forward();
      // Heading 0 looks along +z and grows towards +x, so x is the sine and z the cosine: 90
      // degrees gives (1, 0).
      const float angle = info.GetRotationAngle() * 3.14159265f / 180.0f;
      EXPECT_NEAR(heading.x, std::sin(angle), 1e-4) << node->name();
      EXPECT_NEAR(heading.z, std::cos(angle), 1e-4) << node->name();
      if (info.CanBeRotated()) {
        EXPECT_NE(node->findChild(XConst::PREFAB_ROTATION_PLATFORM), nullptr) << node->name();
      }
    }
    // Gives the new entities a real frame, so that anything they log on starting or updating
    // reaches the check below.
    loop.runFrame(0.02f);
  }
  for (const auto& line : log.lines())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace tarsel
