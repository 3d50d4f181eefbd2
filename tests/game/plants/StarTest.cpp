/*
 * Checks how stars are picked, killed, shown in the HUD slots and counted at the end of a level,
 * and which plants and stars the hint lines reach. Most tests call OnReceiveAllResources on a star
 * from Play's level and let enough time pass for the pick to end; others drive the HUD, the
 * level-complete helper or a resource board directly. Objects local to a test that are registered
 * with the scene or the shared data are unregistered before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/Ui/GameUiStarController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "tests/game/plants/PlantsFixture.h"

namespace tarsel::testing_plants {
namespace {

using Stars = PlantsFixture;

constexpr int kStar = static_cast<int>(EntityTypeEnum::STAR);
constexpr int kStone = static_cast<int>(EntityTypeEnum::STONE);

TEST_F(Stars, StoneKillsAWaitingStarButNotOneBeingPicked) {
  struct Case {
    const char* name;
    bool pickFirst;
    int32_t finalState;
    bool entityActive;
  };
  for (const Case& c : {Case{"waiting", false, BasePlantController::STATE_DIE, false},
                        Case{"being picked", true, BasePlantController::STATE_FINISHED, true}}) {
    SCOPED_TRACE(c.name);
    // The stone starts one cell before the star in the same row, so moving it to x = 2 brings it
    // onto the star's cell.
    Play(Level({Entry(kStone, 1, 2), Entry(kStar, 2, 2, 0, 0, {0})}));
    StarController& star = Star(0);
    if (c.pickFirst) star.OnReceiveAllResources();
    // The push the movement control makes: one cell in half a second.
    EntityController* stone = EntityAt(1, 2);
    ASSERT_NE(stone, nullptr);
    // Only x changes in effect: z is already 2, and y is taken from the stone so that it keeps its
    // height.
    host.runtime().tweens().localMove(*stone->node(), {2, stone->node()->localPosition().y, 2},
                                      0.5f);
    host.advanceSeconds(7);
    EXPECT_EQ(star.currentState, c.finalState);
    // Death switches the star's node off, whereas a picked star ends in STATE_FINISHED with its
    // node still active.
    EXPECT_EQ(star.node()->activeSelf(), c.entityActive);
    // A dead star leaves no animation running; a picked one ends its own.
    EXPECT_EQ(shared().animatingObjectCount, 0);
  }
}

TEST_F(Stars, PickedStarsFillTheSlotsInOrderAndCount) {
  Play(Level({Entry(kStar, 1, 1, 0, 0, {0}), Entry(kStar, 3, 1, 0, 0, {1}),
              Entry(kStar, 2, 3, 0, 0, {2})}));
  ASSERT_EQ(shared().starsTotal, 3);
  EXPECT_EQ(shared().GetCollectedStarCount(), 0);
  Star(0).OnReceiveAllResources();
  host.advanceSeconds(6.5);
  EXPECT_EQ(Star(0).currentState, BasePlantController::STATE_FINISHED);
  EXPECT_TRUE(hud->starList[0]->IsStarShown());
  EXPECT_FALSE(hud->starList[1]->IsStarShown());
  EXPECT_EQ(shared().GetCollectedStarCount(), 1);

  // One star is picked and another killed in the same stretch of time, so the second slot must go
  // to the picked one alone.
  Star(1).OnReceiveAllResources();
  Star(2).OnKillStar();
  host.advanceSeconds(6.5);
  EXPECT_TRUE(hud->starList[1]->IsStarShown());
  EXPECT_FALSE(hud->starList[2]->IsStarShown()) << "a dead star leaves its slot empty";
  // Only picked stars lower starsLeft: 3 - 2 = 1. The killed star is still in that count although
  // it can no longer be collected.
  EXPECT_EQ(shared().starsLeft, 1);
  EXPECT_EQ(shared().GetCollectedStarCount(), 2);
}

TEST_F(Stars, BonusMovesFlyIntoTheEmptySlotsAndFireworksShowTheStarsEarned) {
  // One star on the board: two bonus moves; the player keeps one of them.
  Play(Level({Entry(kStar, 2, 2, 0, 0, {0})}));
  ASSERT_EQ(shared().bonusMovesLeft, 2);
  shared().bonusMovesLeft = 1;
  Star(0).OnReceiveAllResources();
  host.advanceSeconds(6.5);
  ASSERT_TRUE(hud->starList[0]->IsStarShown());

  GameLevelCompleteHelper complete(&shared());
  // The helper advances with the frames only while it is a listener. It is a local object, so it
  // is removed at the end of the test before its pointer goes stale.
  shared().AddFrameListener(&complete);
  bool landed = false;
  complete.OnLevelComplete([&] { landed = true; });
  // The text already reads "+0" while the bonus star is still in flight, so a move is taken off at
  // launch and not on landing.
  EXPECT_EQ(hud->bonusMovesText, "+0");
  // The two waits bracket the landing: 0.9 s is too early, and 0.9 + 0.2 = 1.1 s is past the full
  // second.
  host.advanceSeconds(0.9);
  EXPECT_FALSE(landed);
  host.advanceSeconds(0.2);
  EXPECT_TRUE(landed) << "one bonus star lands after 1 s";
  // It went to the first empty slot's star.
  const engine::Vec3 gap = hud->tBonusMoveStar1->position() - hud->starList[1]->tStar->position();
  EXPECT_LT(gap.length(), 1e-3f);

  complete.LaunchFireworks();
  // Two stars are earned here: the one picked on the board and the one bonus move that was kept.
  EXPECT_EQ(complete.collectedStarCount, 2);
  ASSERT_NE(complete.tSuccessStarVfxParent, nullptr);
  auto shown = [&] {
    // Counts the children that are switched on, so stars prepared but not yet launched are left
    // out.
    int n = 0;
    for (engine::Node* star : complete.tSuccessStarVfxParent->children())
      n += star->activeSelf();
    return n;
  };
  host.advanceSeconds(0.1);
  EXPECT_EQ(shown(), 1);
  // At half a second apart, a third star would be out by about 1.0 s. Looking at 1.1 s therefore
  // shows that the launches stop at two.
  host.advanceSeconds(1.0);
  EXPECT_EQ(shown(), 2) << "the stars earned, half a second apart, and no more";
  EXPECT_EQ(complete.currentState, GameLevelCompleteHelper::STATE_FINISHED);
  shared().RemoveFrameListener(&complete);
}

TEST_F(Stars, HudSlotsFollowTheStarEntries) {
  Play(Level({}));
  hud->Reset();
  // AddStar is what the HUD gets for a star entry. On an empty level the two calls account for the
  // whole of starsTotal and starsLeft.
  hud->AddStar();
  hud->AddStar();
  EXPECT_EQ(shared().starsTotal, 2);
  EXPECT_EQ(shared().starsLeft, 2);
  for (const auto& slot : hud->starList) {
    EXPECT_TRUE(slot->tStarBase->activeSelf());
    EXPECT_FALSE(slot->IsStarShown());
  }
  EXPECT_TRUE(hud->OnStarCollected());
  EXPECT_TRUE(hud->starList[0]->IsStarShown());
  EXPECT_FALSE(hud->starList[1]->IsStarShown());
  EXPECT_EQ(shared().starsLeft, 1);
  EXPECT_TRUE(hud->OnStarCollected());
  // This third call succeeds although only two stars were added: the limit is the number of slots,
  // not the number of stars.
  EXPECT_TRUE(hud->OnStarCollected());
  EXPECT_FALSE(hud->OnStarCollected()) << "three slots only";
}

TEST_F(Stars, HintLinesReachPlantsAndStarsStillToBeHad) {
  constexpr int kPlant = static_cast<int>(EntityTypeEnum::PLANT);
  Play(Level({Entry(kPlant, 0, 0, 0, 1, {4}), Entry(kStar, 2, 2, 0, 0, {4}),
              Entry(kStar, 4, 4, 0, 0, {4}), Entry(kStar, 4, 0, 0, 0, {3})}));
  BasePlantController::HintTargetService targets;
  // The scene is given the address of a local object, so the service is set back to null on the
  // last line, before targets goes out of scope.
  host.scene().setService<ResourceBoardHintTargets>(&targets);
  ResourceBoardController* board = ResourceBoardController::Create(host.scene().createNode("src"));
  ASSERT_NE(board, nullptr);
  board->Initialize(&shared(), 1);
  auto ends = [&] {
    board->ShowHint(MapEntityResource::CreateInstance(4));
    // Called by hand so that the end points can be read at once, without playing the line
    // animation.
    board->OnAnimComplete();
    std::vector<engine::Vec3> out;
    // Points come in pairs of start and end, so the ends have odd indexes: three lines give 6
    // points, read at 1, 3 and 5.
    for (size_t i = 1; i < board->lineRenderer.points.size(); i += 2)
      out.push_back(board->lineRenderer.points[i]);
    board->HideHint();
    return out;
  };
  EXPECT_EQ(ends().size(), 3u) << "the plant and both stars of kind 4";
  Plant(0).OnReceiveAllResources();
  Star(0).OnReceiveAllResources();
  host.advanceSeconds(7);
  const std::vector<engine::Vec3> after = ends();
  ASSERT_EQ(after.size(), 2u) << "a complete plant stays a target, a finished star does not";
  // Plants come before stars in the result. Star(0) is finished and Star(2) asks for kind 3, which
  // leaves Star(1) as the second target.
  EXPECT_EQ(after[0], Plant(0).transformBoard->position());
  EXPECT_EQ(after[1], Star(1).transformBoard->position());
  host.scene().setService<ResourceBoardHintTargets>(nullptr);
}

}  // namespace
}  // namespace tarsel::testing_plants
