/*
 * Runs the GameController from start-up through reloads and checks what it finds, builds, resets
 * and reports. Level texts and player settings have to be in place before Start, because the
 * controller reads them in its first frame; after that the tests look at scene nodes, the shared
 * play state, the profile's lives and the captured log. A reload reuses the same scene and the
 * same play state object, so several tests first leave traces behind and then check that they are
 * gone. Frame pacing and the immediate clearing of a node's children are tested separately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/level/MapEntity.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel {
namespace {

using testing_game::CountingListener;
using testing_game::GameSceneFixture;
using testing_game::Item;
using testing_game::LevelText;
using testing_game::Stars;

class GameControllerTest : public GameSceneFixture {
 protected:
  // Read from the process-wide profile. The tests compare differences with a count taken earlier,
  // so they do not depend on how many lives a new profile has.
  static int Lives() { return PlayerController::GetInstance().GetPlayerLife().remainingLife; }
  std::vector<std::string> Names(const engine::Node* container) const {
    std::vector<std::string> out;
    for (const engine::Node* c : container->children())
      out.push_back(c->name());
    return out;
  }
  // Names of the indicator objects of ids [first, first + count).
  std::vector<std::string> IndicatorNames(int first, int count) {
    std::vector<std::string> out;
    for (int id = first; id < first + count; ++id) {
      const engine::Node* n = shared().GetResourceIndicatorNode(id);
      // A missing indicator still takes its place in the list, so a gap shows up as a failed name
      // check and not as a null access.
      out.push_back(n ? n->name() : "(none)");
    }
    return out;
  }
};

TEST_F(GameControllerTest, StartUpFindsTheSceneObjectsBuildsTheBoardAndStartsPlay) {
  SetLevel(0, LevelText(4, Item(31, 1, 1) + "," + Item(21, 2, 0), 3));
  engine::LogCapture log;
  Start();
  EXPECT_FALSE(log.contains("Couldnt find child")) << "every object of the table is there";

  const GameController& c = *controller;
  EXPECT_EQ(c.tMap, prefabMap);
  EXPECT_EQ(c.tEntities, entities);
  EXPECT_EQ(c.tIndicatorHolder, indicators);
  EXPECT_EQ(c.tTouchInput, touchInput);
  EXPECT_EQ(c.tVfxNonSelectable, nonSelectableVfx);
  EXPECT_EQ(c.tVfxStars, vfxStars);
  ASSERT_NE(c.mainCamera, nullptr);
  // The fixture has two nodes named TutorialHand, one below the camera and one below PrefabMap, so
  // the parent is what tells them apart.
  EXPECT_EQ(c.tTutorialUi->parent(), c.mainCamera) << "the screen hand, not the board's";
  EXPECT_EQ(c.tTutorialInGame->parent(), prefabMap);
  EXPECT_EQ(c.tMapEditor, nullptr) << "optional, and silent when missing";

  // A map size of 3 gives 3 x 3 = 9 platforms, whatever items stand on them.
  EXPECT_EQ(platforms->childCount(), 9u);
  ASSERT_EQ(shared().entityList.size(), 2u);
  EXPECT_EQ(shared().entityList[0]->node()->parent(), entities);
  EXPECT_TRUE(shared().IsCurrentStatePlaying());
  EXPECT_TRUE(touchInput->activeSelf());
  // The profile's current level is index 0, so the 7 has to come from the level text, whose short
  // name is "lvl_7".
  EXPECT_EQ(shared().GetLevelIndex(), 7);
}

TEST_F(GameControllerTest, MissingSceneObjectIsReportedAndTheSceneRunsOn) {
  SetLevel(0, LevelText(4, Item(31, 1, 1), 3));
  // Removed before Start, so the lookup fails during start-up. The entities node is below
  // PrefabMap and is therefore missing too.
  scene.destroyImmediate(prefabMap);
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.contains("Couldnt find child with name PrefabMap"));
  EXPECT_EQ(controller->tEntities, nullptr);
  Run(1.0f);
  controller->ReloadMap(0);
  Run(1.0f);
  EXPECT_TRUE(shared().IsCurrentStatePlaying());
}

TEST_F(GameControllerTest, LevelWithoutAFileLeavesTheBoardEmpty) {
  engine::LogCapture log;
  // No level text was registered, so the provider finds nothing for index 0, which the log reports
  // counted from 1.
  Start();
  EXPECT_TRUE(log.contains("level 1 has no level file"));
  EXPECT_EQ(controller->gameLevel, nullptr);
  EXPECT_EQ(platforms->childCount(), 0u);
  EXPECT_EQ(shared().GetRawMovesLeft(), 0);
  Run(1.0f);

  SetLevel(3, LevelText(2));
  // A failed load must not block later ones: index 41 has no text and is logged as level 42, then
  // index 3 loads normally.
  controller->ReloadMap(41);
  EXPECT_TRUE(log.contains("level 42 has no level file"));
  controller->ReloadMap(3);
  EXPECT_EQ(shared().GetRawMovesLeft(), 2);
  EXPECT_EQ(platforms->childCount(), 9u);
}

TEST_F(GameControllerTest, ReloadRebuildsTheBoardInPlaceAndSpendsALife) {
  // Past the tutorial, so lives are spent.
  SetLevel(11, LevelText(3, Item(31, 0, 0) + "," + Item(22, 1, 1), 3));
  // Registered last on purpose: SetLevel also makes its level current, so play starts at index 10
  // and index 11 waits for the reload.
  SetLevel(10, LevelText(6, Stars(2), 4));
  const int livesBefore = Lives();
  Start();
  EXPECT_EQ(Lives(), livesBefore - 1);
  ASSERT_EQ(shared().entityList.size(), 2u);
  // Two stars on the board leave 3 - 2 = 1 bonus move. The level loaded later has no stars and so
  // expects 3.
  EXPECT_EQ(shared().GetBonusMovesLeft(), 1);

  // The reference is used again after the reload, so ReloadMap has to reset this object in place
  // and not replace it. The next lines leave a listener, a running animation, fruits, a failed
  // state and disabled touch for it to clean up.
  GameSharedData& s = shared();
  CountingListener listener;
  s.AddFrameListener(&listener);
  s.IncreaseAnimationCount();
  s.fruitsTotal = s.fruitsLeft = 3;
  controller->OnLevelFailed();
  controller->SetTouchEnabled(false);

  controller->ReloadMap(11);
  EXPECT_EQ(Lives(), livesBefore - 2);
  EXPECT_EQ(platforms->childCount(), 9u);
  EXPECT_EQ(entities->childCount(), 2u);
  ASSERT_EQ(s.entityList.size(), 2u);
  for (const EntityController* e : s.entityList)
    EXPECT_EQ(e->node()->parent(), entities);
  EXPECT_EQ(s.GetRawMovesLeft(), 3);
  EXPECT_EQ(s.starsTotal, 0);
  EXPECT_EQ(s.GetBonusMovesLeft(), 3);
  EXPECT_EQ(s.fruitsLeft, 0);
  EXPECT_FALSE(s.IsAnyObjectAnimating());
  EXPECT_TRUE(s.IsCurrentStatePlaying());
  // Emptied, then the HUD, the tutorial hand and the completion sequence
  // again, in that order (the HUD's panels join among them), each once.
  FrameListener* hud = s.gameUiHelper;
  FrameListener* hand = s.tutorialHelper;
  FrameListener* complete = s.levelCompleteHelper;
  std::vector<FrameListener*> ours;
  for (FrameListener* l : s.frameListeners.items())
    if (l == hud || l == hand || l == complete) ours.push_back(l);
  EXPECT_THAT(ours, ::testing::ElementsAre(hud, hand, complete));
  EXPECT_TRUE(touchInput->activeSelf());
  for (const engine::Node* vfx : vfxStars->children()) {
    EXPECT_FALSE(vfx->activeSelf()) << vfx->name();
    for (const engine::Node* part : vfx->children())
      EXPECT_FALSE(part->activeSelf()) << vfx->name() << "/" << part->name();
  }
  for (const engine::Node* vfx : vfxLevelSuccess->children())
    EXPECT_FALSE(vfx->activeSelf()) << vfx->name();

  // Deletions still waiting at the end of a frame would take effect during this second, so an
  // unchanged count shows that both children belong to the new board.
  Run(1.0f);
  EXPECT_EQ(entities->childCount(), 2u) << "the old board is gone, not pending";
}

TEST_F(GameControllerTest, EachResourceKindGetsItsOwnIndicatorPickedAtRandom) {
  SetLevel(0, LevelText(4, Item(20, 0, 0, R"(, "resource": {"id": 3})"), 3));
  Start();
  const std::vector<std::string> light = IndicatorNames(0, 5);
  const std::vector<std::string> water = IndicatorNames(10, 10);
  // rfind with position 0 matches at the start of the name and nowhere else, so this is a prefix
  // test.
  for (const std::string& name : light)
    EXPECT_EQ(name.rfind("light", 0), 0u) << name;
  for (const std::string& name : water)
    EXPECT_EQ(name.rfind("water", 0), 0u) << name;
  // There are seven light templates for five ids and twelve water templates for ten. A set drops
  // duplicates, so a full-sized set means no template was used twice.
  EXPECT_EQ(std::set<std::string>(light.begin(), light.end()).size(), 5u) << "all different";
  EXPECT_EQ(std::set<std::string>(water.begin(), water.end()).size(), 10u);
  // Ids just outside the ranges 0 to 4 and 10 to 19 must give null.
  for (int id : {-1, 5, 9, 20})
    EXPECT_EQ(shared().GetResourceIndicatorNode(id), nullptr) << id;

  // Hidden under "indicators" except the one a source on the board shows.
  for (int id : {0, 1, 2, 3, 4, 10, 19}) {
    const engine::Node* n = shared().GetResourceIndicatorNode(id);
    EXPECT_EQ(n->parent(), indicators) << id;
    EXPECT_EQ(n->activeSelf(), id == 3) << id;
  }

  // A rebuild picks again.
  controller->ReloadMap(0);
  // The fixture seeds the random generator with a fixed number, so this comparison does not depend
  // on luck from run to run.
  EXPECT_NE(IndicatorNames(0, 5), light);
  EXPECT_NE(IndicatorNames(10, 10), water);
}

struct PacingCase {
  int powerSaveMode;
  int framesPerSecond;
  int vSyncCount;
};

class FramePacingTest : public GameSceneFixture,
                        public ::testing::WithParamInterface<PacingCase> {};

TEST_P(FramePacingTest, FollowsThePowerSavingSetting) {
  // The settings are changed as a copy and stored back before Start, because start-up is what
  // applies them to the clock.
  PlayerSettings settings = PlayerController::GetInstance().GetPlayerSettings();
  settings.powerSaveMode = GetParam().powerSaveMode;
  PlayerController::GetInstance().SetPlayerSettings(settings);
  // Neither case expects 120, so a pass shows that start-up really set the frame rate.
  clock.setTargetFrameRate(120);
  SetLevel(0, LevelText(4));
  Start();
  EXPECT_EQ(clock.targetFrameRate(), GetParam().framesPerSecond);
  EXPECT_EQ(clock.vSyncCount(), GetParam().vSyncCount);
}

INSTANTIATE_TEST_SUITE_P(Modes, FramePacingTest,
                         ::testing::Values(PacingCase{1, 30, 2}, PacingCase{0, 60, 1}));

struct DestroyOrder : engine::Component {
  explicit DestroyOrder(std::vector<std::string>& log) : log(log) {}
  std::vector<std::string>& log;
  // Written at the moment of destruction, so the log gives the order in which the nodes went.
  void onDestroy() override { log.push_back(node()->name()); }
};

TEST_F(GameControllerTest, ClearDeletesEveryChildAtOnceLastFirst) {
  SetLevel(0, LevelText(4));
  Start();
  engine::Node* box = prefabMap->createChild("box");
  std::vector<std::string> destroyed;
  for (const char* name : {"a", "b", "c"})
    box->createChild(name)->addComponent<DestroyOrder>(destroyed);
  // No frame runs between this call and the checks, so children merely marked for later deletion
  // would still be counted.
  controller->Clear(box);
  EXPECT_EQ(box->childCount(), 0u);
  EXPECT_THAT(destroyed, ::testing::ElementsAre("c", "b", "a"));
  controller->Clear(nullptr);
}

}  // namespace
}  // namespace tarsel
