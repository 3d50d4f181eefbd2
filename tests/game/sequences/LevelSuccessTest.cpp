/*
 * Follows a won level from completion through the fireworks to the star effects, and checks that a
 * reload in the middle undoes all of it. WinWith sets the counters by hand, registers a watcher as
 * a frame listener and runs until the fireworks are chosen. The watcher then notes the physics
 * step of each star, so the spacing is compared in whole steps rather than in seconds. The
 * remaining tests look at the light rays, which run during the level and stop when the fireworks
 * begin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/Scripts/GameController/GameEnvironmentHelper.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "tests/game/sequences/SequenceFixture.h"

namespace tarsel {
namespace {

using testing_sequences::BoardText;
using testing_sequences::SequenceFixture;

// Notes the physics step in which each star of the chosen effect appears
// (it runs after the completion sequencer in the listener list).
struct StarWatcher : FrameListener {
  const GameLevelCompleteHelper* complete = nullptr;
  const engine::Clock* clock = nullptr;
  // Entry i belongs to child i of the effect, so the size is also the number of stars seen so far.
  std::vector<uint64_t> shownAtStep;
  void onFixedUpdate() override {
    const engine::Node* effect = complete->tSuccessStarVfxParent;
    // No effect is chosen until the stars begin, and a reload sets the pointer back to null.
    if (!effect) return;
    // Resumes after the stars already noted, so each one is recorded once, and stops at the first
    // hidden child because stars appear in child order.
    for (size_t i = shownAtStep.size(); i < effect->childCount(); ++i) {
      if (!effect->child(i)->activeSelf()) break;
      shownAtStep.push_back(clock->fixedStepCount());
    }
  }
};

class LevelSuccessTest : public SequenceFixture {
 protected:
  // Plays into the fireworks with `bonusMoves` unspent on a board of no stars.
  void WinWith(int bonusMoves) {
    Play(BoardText(7));
    EnterPlay();
    GameSharedData& s = shared();
    // Bonus moves left over become the stars, since the board itself has none: 3 gives three
    // stars, 0 gives none.
    s.bonusMovesLeft = bonusMoves;
    s.fruitsTotal = 1;
    s.fruitsLeft = 0;
    watcher.complete = s.levelCompleteHelper;
    watcher.clock = &host.runtime().clock();
    // Registered before the completion starts, so the first star cannot appear unnoticed.
    s.AddFrameListener(&watcher);
    controller->OnLevelCompleted();
    // Waits for the fireworks' parent and not for a change of state, because with no star earned
    // the state stays idle. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    ASSERT_TRUE(host.advanceUntil([&] { return complete().tSuccessFireworksVfxParent; }, 10));
  }
  GameLevelCompleteHelper& complete() { return *shared().levelCompleteHelper; }
  engine::Node* vfxStars() { return controller->tVfxStars; }

  StarWatcher watcher;
};

TEST_F(LevelSuccessTest, ThreeStarsAppearHalfASecondApart) {
  WinWith(3);
  ASSERT_NE(complete().tSuccessStarVfxParent, nullptr);
  EXPECT_EQ(complete().tSuccessStarVfxParent->parent(), vfxStars());
  ASSERT_TRUE(host.advanceUntil(
      [&] { return complete().currentState == GameLevelCompleteHelper::STATE_FINISHED; }, 3));
  ASSERT_EQ(watcher.shownAtStep.size(), 3u);
  // 25 physics steps of 0.02 s: the third star comes 1 s after the first.
  EXPECT_EQ(watcher.shownAtStep[1] - watcher.shownAtStep[0], 25u);
  EXPECT_EQ(watcher.shownAtStep[2] - watcher.shownAtStep[0], 50u);
  int shownEffects = 0;
  for (const engine::Node* effect : vfxStars()->children())
    shownEffects += effect->activeSelf();
  EXPECT_EQ(shownEffects, 1) << "one of the star effects, picked at random";
}

TEST_F(LevelSuccessTest, OneStarShowsOnlyTheFirstOfTheEffect) {
  WinWith(1);
  // Three stars need one second between the first and the last, so two seconds would also reveal a
  // wrong second or third star.
  host.advanceSeconds(2);
  EXPECT_EQ(complete().currentState, GameLevelCompleteHelper::STATE_FINISHED);
  ASSERT_NE(complete().tSuccessStarVfxParent, nullptr);
  EXPECT_TRUE(complete().tSuccessStarVfxParent->child(0)->activeSelf());
  EXPECT_FALSE(complete().tSuccessStarVfxParent->child(1)->activeSelf());
  EXPECT_FALSE(complete().tSuccessStarVfxParent->child(2)->activeSelf());
}

TEST_F(LevelSuccessTest, NoStarEarnedGivesFireworksAndNoStarEffect) {
  WinWith(0);
  EXPECT_TRUE(complete().tSuccessFireworksVfxParent->activeSelf());
  host.advanceSeconds(2);
  EXPECT_EQ(complete().currentState, GameLevelCompleteHelper::STATE_IDLE);
  EXPECT_EQ(complete().tSuccessStarVfxParent, nullptr);
  for (const engine::Node* effect : vfxStars()->children())
    EXPECT_FALSE(effect->activeSelf()) << effect->name();
  EXPECT_TRUE(watcher.shownAtStep.empty());
}

TEST_F(LevelSuccessTest, TheLightRaysPlayThroughTheLevelAndStopForTheFireworks) {
  Play(BoardText(7));
  const GameEnvironmentHelper& environment = *shared().gameEnvironmentHelper;
  ASSERT_NE(environment.Environment(), nullptr) << "the shipped biome has its surroundings";
  EXPECT_EQ(environment.Environment()->parent(), controller->mainCamera);
  ASSERT_NE(environment.GodRay(), nullptr);
  EXPECT_EQ(environment.GodRay(), environment.Environment()->child(0));
  // The effect on child 0, whichever the biome authored (ours when it has none).
  engine::ParticleSystem* rays = environment.psGodRay();
  // When the biome has no effect of its own, one is added to the ray node so that starting and
  // stopping can be observed.
  if (!rays) rays = environment.GodRay()->addComponent<engine::ParticleSystem>();
  // Stopped by hand first, so that emitting after the reload proves the reload started them.
  rays->stop();
  controller->ReloadMap(kLevel - 1);
  EXPECT_TRUE(rays->isEmitting()) << "every level starts them";
  EnterPlay();
  shared().fruitsLeft = 0;
  controller->OnLevelCompleted();
  host.advanceSeconds(1);
  EXPECT_TRUE(rays->isEmitting()) << "still the bonus stars' flight";
  ASSERT_TRUE(host.advanceUntil([&] { return complete().tSuccessFireworksVfxParent; }, 10));
  EXPECT_FALSE(rays->isEmitting());
}

TEST_F(LevelSuccessTest, AReloadDuringTheStarsHidesThemAndStartsAfresh) {
  WinWith(3);
  // Returns as soon as the first star is noted, so the reload falls in the 25 steps before the
  // second.
  ASSERT_TRUE(host.advanceUntil([&] { return watcher.shownAtStep.size() == 1; }, 1));
  // Kept here because the reload clears the helper's pointer, and the stars under the old effect
  // still have to be checked.
  engine::Node* shown = complete().tSuccessStarVfxParent;
  controller->ReloadMap(kLevel - 1);
  // Without this the count below would stay at 1 even if old stars kept coming.
  shared().AddFrameListener(&watcher);  // the reload empties the list
  EXPECT_EQ(complete().currentState, GameLevelCompleteHelper::STATE_IDLE);
  EXPECT_EQ(complete().currentStarIndex, 0);
  EXPECT_EQ(complete().tSuccessStarVfxParent, nullptr);
  EXPECT_EQ(complete().tSuccessFireworksVfxParent, nullptr);
  for (const engine::Node* effect : vfxStars()->children())
    EXPECT_FALSE(effect->activeSelf()) << effect->name();
  for (const engine::Node* star : shown->children())
    EXPECT_FALSE(star->activeSelf()) << shown->name() << "/" << star->name();
  for (const engine::Node* fireworks : controller->tVfxLevelSuccess->children())
    EXPECT_FALSE(fireworks->activeSelf()) << fireworks->name();

  // Also longer than the new level's three-second enter, so play and touch must be on again by the
  // end.
  host.advanceSeconds(8);  // past the old level's dialog time
  EXPECT_EQ(watcher.shownAtStep.size(), 1u) << "no star of the old sequence comes later";
  EXPECT_TRUE(controller->openedDialogs.empty()) << "nor its success dialog";
  EXPECT_TRUE(shared().IsCurrentStatePlaying());
  EXPECT_TRUE(TouchOn());
}

}  // namespace
}  // namespace tarsel
