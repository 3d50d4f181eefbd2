/*
 * Checks the texts the HUD writes into its counters and where it puts the fruit collection target.
 * The fixture adds text components to the counter nodes, each test loads a level and starts the
 * game, then calls the HUD helper directly and reads the result back from the scene. The steps of
 * the counter test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel::testing_game {
namespace {

// The code-built game scene, with text boxes on the HUD's counters.
class HudTextTest : public GameSceneFixture {
 protected:
  HudTextTest() {
    engine::Node* top = scene.find("GuiTop");
    top->createChild("TxtLevel");
    top->createChild("TxtBonusMovesLeft");
    // The placeholder makes a counter that the HUD never writes fail its comparison.
    for (const char* name :
         {"TxtLevel", "TxtMovesLeft", "TxtBonusMovesLeft", "TxtFruitCount", "TxtFruitCountMax"})
      top->findDescendant(name)->addComponent<engine::Text>()->text = "stale";
  }
  std::string Shown(const char* name) {
    return scene.find("GuiTop")->findDescendant(name)->getComponent<engine::Text>()->text;
  }
  // Looked up through the shared data on each call; the tests use it only after Start().
  GameUiHelper& hud() { return *shared().gameUiHelper; }
};

TEST_F(HudTextTest, CountersShowTheLevelTheMovesAndTheFruit) {
  // One star on the board: two stars' worth of bonus moves.
  SetLevel(0, LevelText(4, Stars(1)));
  Start();
  EXPECT_EQ(Shown("TxtLevel"), "Fixture");
  EXPECT_EQ(Shown("TxtMovesLeft"), "4");
  EXPECT_EQ(Shown("TxtFruitCount"), "0");
  EXPECT_EQ(Shown("TxtFruitCountMax"), "/0");

  hud().OnFinishEnterAnimation();
  EXPECT_EQ(Shown("TxtBonusMovesLeft"), "+" + std::to_string(shared().GetBonusMovesLeft()));

  hud().DecreaseMove();
  EXPECT_EQ(Shown("TxtMovesLeft"), "3");
  // Level moves run out first, then the bonus moves go.
  for (int i = 0; i < 3; ++i)
    hud().DecreaseMove();
  EXPECT_EQ(Shown("TxtMovesLeft"), "0");
  // Taken before the next decrease, when the level's 4 moves are used up, so exactly one bonus
  // move must go.
  const int bonus = shared().GetBonusMovesLeft();
  hud().DecreaseMove();
  EXPECT_EQ(Shown("TxtBonusMovesLeft"), "+" + std::to_string(bonus - 1));
  EXPECT_EQ(hud().bonusMovesText, Shown("TxtBonusMovesLeft"));

  hud().GiveExtraMoves(2);
  // After extra moves the main counter shows a sum: with 5 bonus moves left it would read 7.
  EXPECT_EQ(Shown("TxtMovesLeft"), std::to_string(2 + shared().GetBonusMovesLeft()));

  hud().gameUiCollectiblesHelper->AddFruit(12);
  EXPECT_EQ(Shown("TxtFruitCount"), "0");
  EXPECT_EQ(Shown("TxtFruitCountMax"), "/12");
}

TEST_F(HudTextTest, CollectionTargetsMoveUnderTheHudIcons) {
  SetLevel(0, LevelText(4));
  Start();
  engine::Node* icon = scene.find("GuiTop")->createChild("FxFlareIcon");
  icon->setPosition({900, 1700, 0});
  hud().rectFruitIcon = icon;
  engine::Node* cameraNode = scene.find("MainCamera");
  cameraNode->addComponent<engine::Camera>();
  cameraNode->setPosition({0, 0, -10});
  engine::Node* target = scene.find("FruitCollectionTarget");
  ASSERT_NE(target, nullptr);
  const engine::Vec3 before = target->position();
  // The icon and camera must be in place before this call, which is expected to move the target.
  hud().OnFinishEnterAnimation();
  // The target lies on the icon's plane, on the camera's ray through the
  // icon's pixel.
  const engine::Camera* camera = shared().mainCamera->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  // Rules out a target that merely started in the right place.
  EXPECT_FALSE(target->position() == before);
  EXPECT_NEAR(target->position().z, 0, 1e-3f);
  // Projecting the target back must return the icon's pixel, 900 by 1700, within half a pixel.
  const engine::Vec3 seen = camera->worldToScreenPoint(target->position());
  EXPECT_NEAR(seen.x, 900, 0.5f);
  EXPECT_NEAR(seen.y, 1700, 0.5f);
}

}  // namespace
}  // namespace tarsel::testing_game
