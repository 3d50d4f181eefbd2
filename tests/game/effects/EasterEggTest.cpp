// The easter egg on a level of our own played headless on the shipped
// scene: the marked wooden block on the 51st level calls the saucer, which
// beams it away without touching the puzzle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/effects/FlyingSaucerHelper.h"
#include "game/effects/GameEasterEggHelper.h"
#include "game/level/EntityTypeEnum.h"
#include "game/profile/PlayerController.h"
#include "tests/game/controls/ControlsFixture.h"

namespace tarsel {
namespace {

using testing_controls::Item;
using testing_controls::LevelText;
using Type = EntityTypeEnum;

// A wooden block marked for the saucer at (2, 2), a stone and a light source
// shining at a plant that needs another kind: nothing can complete.
std::string EggLevel(int number) {
  std::string wood = Item(Type::WOOD, 2, 2);
  wood = wood.substr(0, wood.size() - 1) + R"(, "isAlienEasterEgg": true})";
  std::string lens = Item(Type::LENS, 0, 4, 2);
  lens = lens.substr(0, lens.size() - 1) + R"(, "resource": {"id": 0}})";
  std::string plant = Item(Type::PLANT, 4, 4);
  plant =
      plant.substr(0, plant.size() - 1) + R"(, "requirementList": [{"id": 1}], "fruitCount": 1})";
  return LevelText(number, 6, wood + "," + Item(Type::STONE, 0, 0) + "," + lens + "," + plant);
}

class EasterEggTest : public testing_controls::ControlsFixture {
 protected:
  // Everything of the puzzle a visit must leave alone, but the block itself.
  struct Puzzle {
    int moves, state, fruitsLeft, starsLeft;
    std::vector<std::string> others;  // kind and cell of every other entity
    bool operator==(const Puzzle&) const = default;
  };
  Puzzle Snapshot() {
    Puzzle p{shared().GetTotalMovesLeft(),
             shared().GetCurrentState(),
             shared().fruitsLeft,
             shared().starsLeft,
             {}};
    for (EntityController* e : shared().entityList) {
      if (e->entityInfo->isAlienEasterEgg) continue;
      const engine::Vec3 at = e->node()->position();
      p.others.push_back(std::to_string(static_cast<int>(e->entityInfo->entityType)) + "@" +
                         std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                         std::to_string(static_cast<int>(std::lround(at.z))));
    }
    return p;
  }
};

TEST_F(EasterEggTest, TapOnTheMarkedBlockBringsTheSaucerWhichBeamsItAwayLeavingThePuzzleAlone) {
  Play(51, EggLevel(51));
  Settle();
  GameEasterEggHelper* eggs = shared().easterEggHelper;
  ASSERT_NE(eggs, nullptr);
  ASSERT_NE(eggs->flyingSaucerHelper, nullptr) << "the 51st level has the saucer";
  FlyingSaucerHelper& saucer = *eggs->flyingSaucerHelper;
  ASSERT_NE(saucer.tFlyingSaucer, nullptr);
  EXPECT_FALSE(saucer.tFlyingSaucer->activeSelf()) << "hidden until called";
  EntityController* block = EntityAt(2, 2);
  ASSERT_NE(block, nullptr);
  const int blockId = block->node()->instanceId();
  const Puzzle before = Snapshot();

  Tap(block);
  EXPECT_TRUE(saucer.IsBusy());
  EXPECT_TRUE(saucer.tFlyingSaucer->activeSelf());
  EXPECT_TRUE(shared().IsAnyObjectAnimating()) << "the level waits for the visit";
  // It swoops in over the block and lowers its beam.
  host.advanceSeconds(0.6);
  const engine::Vec3 over = saucer.tFlyingSaucer->position();
  EXPECT_NEAR(over.x, block->node()->position().x, 0.05f);
  EXPECT_NEAR(over.z, block->node()->position().z, 0.05f);
  EXPECT_TRUE(saucer.tBeam->activeSelf());
  host.advanceSeconds(1.0);
  EXPECT_EQ(saucer.currentState, FlyingSaucerHelper::STATE_BEAM);
  // A second tap on anything during the visit calls nothing more.
  Tap(EntityAt(0, 0));
  host.advanceSeconds(2.0);
  EXPECT_GT(block->node()->localPosition().y, 0.5f) << "rising into the beam";
  EXPECT_LT(block->node()->localScale().x, 0.9f);

  // The beam holds it, then draws back in; the saucer leaves and hides.
  ASSERT_TRUE(host.advanceUntil([&] { return !saucer.IsBusy(); }, 10));
  EXPECT_FALSE(saucer.tFlyingSaucer->activeSelf());
  EXPECT_FALSE(saucer.tBeam->activeSelf());
  // The block has burnt away in the beam.
  ASSERT_TRUE(host.advanceUntil([&] { return host.scene().findById(blockId) == nullptr; }, 10));
  Settle();
  EXPECT_FALSE(shared().IsAnyObjectAnimating());
  EXPECT_EQ(Snapshot(), before) << "moves, state, fruit, stars and the rest of the board";
  EXPECT_TRUE(shared().IsCurrentStatePlaying());
  EXPECT_TRUE(controller->openedDialogs.empty());
}

TEST_F(EasterEggTest, NextFromTheLevelBeforeBringsTheSaucerAndNextFromItsLevelTakesItAway) {
  // "Next" and restarts rebuild the board in the scene that is already open.
  Play(50, EggLevel(50));
  Settle();
  engine::Node* holder = controller->tEasterEggs;
  ASSERT_NE(holder, nullptr);
  const size_t bare = holder->childCount();
  ASSERT_EQ(shared().easterEggHelper->flyingSaucerHelper, nullptr);
  for (const char* way : {"next from the 50th", "restart"}) {
    SCOPED_TRACE(way);
    PlayerController::GetInstance().SetCurrentLevelIndex(50);
    Reload(51, EggLevel(51));
    ASSERT_NE(shared().easterEggHelper->flyingSaucerHelper, nullptr);
    EXPECT_EQ(holder->childCount(), bare + 1) << "one saucer";
  }
  FlyingSaucerHelper& saucer = *shared().easterEggHelper->flyingSaucerHelper;
  EntityController* block = EntityAt(2, 2);
  ASSERT_NE(block, nullptr);
  const int blockId = block->node()->instanceId();
  Tap(block);
  EXPECT_TRUE(saucer.IsBusy());
  ASSERT_TRUE(host.advanceUntil([&] { return host.scene().findById(blockId) == nullptr; }, 15));
  ASSERT_TRUE(host.advanceUntil([&] { return !saucer.IsBusy(); }, 10));

  PlayerController::GetInstance().SetCurrentLevelIndex(51);
  Reload(52, EggLevel(52));
  EXPECT_EQ(shared().easterEggHelper->flyingSaucerHelper, nullptr);
  EXPECT_EQ(holder->childCount(), bare) << "the saucer left with its level";
  Tap(EntityAt(2, 2));
  EXPECT_FALSE(shared().IsAnyObjectAnimating());
  EXPECT_FALSE(Offered().empty()) << "the block is pushable as usual";
}

TEST_F(EasterEggTest, OnTheLevelsBeforeAndAfterThereIsNoSaucerAndTheTapOnlySelects) {
  for (int number : {50, 52}) {
    SCOPED_TRACE(number);
    Play(number, EggLevel(number));
    Settle();
    ASSERT_NE(shared().easterEggHelper, nullptr);
    EXPECT_EQ(shared().easterEggHelper->flyingSaucerHelper, nullptr);
    Tap(EntityAt(2, 2));
    EXPECT_FALSE(shared().IsAnyObjectAnimating());
    EXPECT_FALSE(Offered().empty()) << "the block is pushable as usual";
  }
}

}  // namespace
}  // namespace tarsel
