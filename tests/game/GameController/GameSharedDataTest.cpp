/*
 * Checks the rules of the shared play state: how bonus moves follow from the stars, how moves are
 * spent, when a level fails or completes, and how frame listeners are called. Most tests run the
 * whole game and set counters or states directly, then step frames so that the timed parts can
 * react. Failure and completion both wait for running animations, so the order of animation calls
 * and frames is what those tests are about. The last two use a bare FrameListenerList to check
 * that calls may change or delete the list while it is being walked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/Scripts/GameController/FrameListenerList.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using testing_game::CountingListener;
using testing_game::GameSceneFixture;
using testing_game::LevelText;
using testing_game::Stars;

struct BonusCase {
  int stars;
  int bonusMoves;
};

class BonusMovesTest : public GameSceneFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusMovesTest, StarsOnTheBoardAndBonusMovesMakeThree) {
  // A map five wide has room for a row of up to four stars.
  SetLevel(0, LevelText(4, Stars(GetParam().stars), 5));
  Start();
  EXPECT_EQ(shared().starsTotal, GetParam().stars);
  EXPECT_EQ(shared().GetBonusMovesLeft(), GetParam().bonusMoves);
  EXPECT_EQ(shared().GetRawMovesLeft(), 4);
  // Nothing picked up yet: only the bonus moves count.
  EXPECT_EQ(shared().GetCollectedStarCount(), GetParam().bonusMoves);
}

// The row with four stars shows that the bonus stops at 0 and does not become 3 - 4 = -1.
INSTANTIATE_TEST_SUITE_P(StarCounts, BonusMovesTest,
                         ::testing::Values(BonusCase{0, 3}, BonusCase{1, 2}, BonusCase{3, 0},
                                           BonusCase{4, 0}));

class PlayStateTest : public GameSceneFixture {};

TEST_F(PlayStateTest, LevelMovesGoFirstThenBonusMovesAndLeftoversCountAsStars) {
  SetLevel(0, LevelText(5, Stars(1), 4));
  Start();
  GameSharedData& s = shared();
  ASSERT_EQ(s.GetBonusMovesLeft(), 2);

  std::vector<std::pair<int, int>> after;
  // Five level moves and two bonus moves make seven, so the eighth call has nothing to take and
  // must leave both counters at 0.
  for (int move = 0; move < 8; ++move) {
    s.DecreaseMove();
    after.emplace_back(s.GetRawMovesLeft(), s.GetBonusMovesLeft());
  }
  EXPECT_THAT(after, ElementsAre(Pair(4, 2), Pair(3, 2), Pair(2, 2), Pair(1, 2), Pair(0, 2),
                                 Pair(0, 1), Pair(0, 0), Pair(0, 0)));
  // The bonus moves are spent and the star is still on the board, so nothing counts. Setting
  // starsLeft to 0 then gives 1 - 0 = 1.
  EXPECT_EQ(s.GetCollectedStarCount(), 0);
  s.starsLeft = 0;  // the star is picked up
  EXPECT_EQ(s.GetCollectedStarCount(), 1);
}

TEST(CollectedStarCountTest, NeverAboveThree) {
  struct Case {
    int bonus, total, left, expected;
  };
  // The count is the bonus moves plus the stars picked up, at most 3: bonus 1 with one of two
  // stars left gives 1 + (2 - 1) = 2, while bonus 2 with four stars picked up gives 6 and is cut
  // to 3.
  const Case cases[] = {{3, 0, 0, 3}, {2, 1, 0, 3}, {2, 1, 1, 2}, {0, 3, 0, 3},
                        {0, 3, 3, 0}, {1, 2, 1, 2}, {3, 3, 0, 3}, {2, 4, 0, 3}};
  auto s = GameSharedData::GetMapBuilderSharedData();
  for (const Case& c : cases) {
    s->bonusMovesLeft = c.bonus;
    s->starsTotal = c.total;
    s->starsLeft = c.left;
    EXPECT_EQ(s->GetCollectedStarCount(), c.expected)
        << "bonus " << c.bonus << ", total " << c.total << ", left " << c.left;
  }
}

TEST_F(PlayStateTest, FinishedLevelWithNoFruitLeftIsWon) {
  SetLevel(0, LevelText(5));
  Start();
  using S = GameSharedData;
  struct Case {
    int32_t state;
    int fruitsLeft;
    int32_t expected;
  };
  // A failed level turns into a won one when no fruit is left, and a negative count is treated
  // like 0. Having no fruit left does not end a level that is still in its intro or being played.
  const Case cases[] = {
      {S::STATE_COMPLETED_FAIL, 0, S::STATE_COMPLETED_SUCCESS},
      {S::STATE_COMPLETED_FAIL, -1, S::STATE_COMPLETED_SUCCESS},
      {S::STATE_COMPLETED_FAIL, 1, S::STATE_COMPLETED_FAIL},
      {S::STATE_COMPLETED_SUCCESS, 0, S::STATE_COMPLETED_SUCCESS},
      {S::STATE_PLAYING, 0, S::STATE_PLAYING},
      {S::STATE_INTRO, 0, S::STATE_INTRO},
  };
  for (const Case& c : cases) {
    shared().currentState = c.state;
    shared().fruitsLeft = c.fruitsLeft;
    // The state is set directly, so the correction has to happen within this frame.
    Frame(0.02f);
    EXPECT_EQ(shared().GetCurrentState(), c.expected)
        << "from state " << c.state << " with " << c.fruitsLeft << " fruit left";
  }
}

// Three stars, so no bonus moves: one move is the whole budget.
class OutOfMovesTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    SetLevel(0, LevelText(1, Stars(3), 4));
    Start();
    ASSERT_EQ(shared().GetTotalMovesLeft(), 1);
    // Fruit must remain, because a level with none left does not fail when the moves run out.
    shared().fruitsLeft = 2;
  }
  int failures() const {
    int n = 0;
    for (const OpenedDialog& d : controller->openedDialogs)
      n += d.kind == OpenedDialog::Kind::LevelFailed;
    return n;
  }
  void Frames(int count) {
    // 0.125 has an exact binary form, so four frames add up to exactly 0.5 s and the limits below
    // are not blurred by rounding.
    for (int i = 0; i < count; ++i)
      Frame(0.125f);
  }
};

TEST_F(OutOfMovesTest, FailsHalfASecondAfterTheLastAnimationEnds) {
  GameSharedData& s = shared();
  s.IncreaseAnimationCount();  // a beam still growing
  s.DecreaseMove();
  // Two seconds, four times the wait, to show that the delay does not run while something
  // animates.
  Frames(16);
  EXPECT_EQ(failures(), 0) << "nothing fails while something animates";

  s.DecreaseAnimationCount();
  Frames(3);
  EXPECT_EQ(failures(), 0) << "0.375 s after the animation ended";
  EXPECT_TRUE(s.IsCurrentStatePlaying());
  Frames(1);
  ASSERT_EQ(failures(), 1) << "0.5 s after";
  EXPECT_EQ(controller->openedDialogs.back().failReason, GameFailReason::NO_MORE_MOVES);
  EXPECT_EQ(controller->failReason, GameFailReason::NO_MORE_MOVES);
  EXPECT_TRUE(s.IsStateFail());
  // Two more seconds must not open a second dialog for the same failure.
  Frames(16);
  EXPECT_EQ(failures(), 1);
}

TEST_F(OutOfMovesTest, AnAnimationDuringTheWaitStartsItAgain) {
  GameSharedData& s = shared();
  s.DecreaseMove();  // nothing animates: the wait starts at once
  Frames(3);
  s.IncreaseAnimationCount();
  Frames(1);
  EXPECT_FALSE(s.failedControlActive);
  s.DecreaseAnimationCount();
  // Had the earlier 0.375 s been kept, the first of these frames would already reach 0.5 s.
  Frames(3);
  EXPECT_EQ(failures(), 0) << "the earlier 0.375 s must not count";
  Frames(1);
  EXPECT_EQ(failures(), 1);
}

TEST_F(OutOfMovesTest, NoFailureWhenTheLastFruitCameInFirst) {
  GameSharedData& s = shared();
  s.IncreaseAnimationCount();  // the last fruit flying
  s.DecreaseMove();
  // The fruit is counted before its animation ends, so by the time the wait could begin there is
  // no reason left to fail.
  s.fruitsLeft = 0;
  s.DecreaseAnimationCount();
  Frames(24);
  EXPECT_EQ(failures(), 0);
  EXPECT_TRUE(s.IsCurrentStatePlaying());
}

TEST_F(PlayStateTest, LevelCompletionWaitsForAnimationsRetryingEveryHalfSecond) {
  SetLevel(0, LevelText(5, Stars(1), 4));
  Start();
  GameSharedData& s = shared();
  s.fruitsTotal = 4;
  s.fruitsLeft = 0;
  s.starsLeft = 0;  // the star was picked up
  s.IncreaseAnimationCount();
  controller->OnLevelCompleted();
  controller->OnLevelCompleted();  // the HUD may call again while it waits
  EXPECT_EQ(scheduler.pendingCount(), 1u) << "one chain of retries";

  // Attempts at 0.5 s and 1.0 s both find the animation running, so another retry must still be
  // scheduled.
  Run(1.2f, 0.1f);
  EXPECT_TRUE(touchInput->activeSelf()) << "completion has not started";
  EXPECT_TRUE(scheduler.isInvoking(controller, GameController::METHOD_CHECK_LEVEL_COMPLETE));

  s.DecreaseAnimationCount();
  Run(0.4f, 0.1f);  // the retry at 1.5 s finds nothing animating
  EXPECT_FALSE(touchInput->activeSelf());
  EXPECT_FALSE(scheduler.isInvoking(controller, GameController::METHOD_CHECK_LEVEL_COMPLETE));
  EXPECT_TRUE(controller->openedDialogs.empty());

  // Time is now about 1.6 s, and this leads to about 7.4 s. The sequence began at 1.5 s, so its
  // dialog is due at 7.5 s, inside the next two frames.
  Run(5.8f, 0.1f);
  EXPECT_TRUE(controller->openedDialogs.empty()) << "the dialog comes 6 s after the sequence";
  Run(0.2f, 0.1f);
  OpenedDialog expected;
  expected.kind = OpenedDialog::Kind::LevelSuccess;
  expected.totalFruits = 4;
  expected.collectedFruits = 4;
  expected.totalStars = 3;
  expected.collectedStars = 3;  // one picked up and two bonus moves
  EXPECT_THAT(controller->openedDialogs, ElementsAre(expected));
  Run(10);
  EXPECT_EQ(controller->openedDialogs.size(), 1u);
}

// The listeners of `items` that are among `watched`, in list order: the HUD's
// own panels (life display, settings, dialogs) join the list too.
std::vector<FrameListener*> Among(const std::vector<FrameListener*>& items,
                                  std::initializer_list<FrameListener*> watched) {
  std::vector<FrameListener*> out;
  // Walks the list and not the watched set, so the result keeps the calling order, and a listener
  // registered twice would appear twice.
  for (FrameListener* l : items)
    if (std::find(watched.begin(), watched.end(), l) != watched.end()) out.push_back(l);
  return out;
}

TEST_F(PlayStateTest, ListenersGetEachCallOncePerFrameAcrossReloads) {
  // Level 1 is registered first, so the second call leaves level 0 as the current one for Start.
  SetLevel(1, LevelText(5));
  SetLevel(0, LevelText(5));
  Start();
  CountingListener a;
  CountingListener b;
  shared().AddFrameListener(&a);
  // The second add is deliberate: the counts below show that a listener already in the list is not
  // called twice.
  shared().AddFrameListener(&a);
  Frame(0.04f);  // two physics steps
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(a.lateUpdates, 1);
  EXPECT_EQ(a.fixedUpdates, 2);

  controller->ReloadMap(1);
  Frame(0.04f);
  EXPECT_EQ(a.updates, 1) << "a reload empties the list";
  FrameListener* hud = shared().gameUiHelper;
  FrameListener* hand = shared().tutorialHelper;
  FrameListener* complete = shared().levelCompleteHelper;
  EXPECT_THAT(Among(shared().frameListeners.items(), {hud, hand, complete, &a}),
              ElementsAre(hud, hand, complete))
      << "and fills it again";

  shared().AddFrameListener(&b);
  shared().AddFrameListener(&a);
  Frame(0.04f);
  Frame(0.04f);
  // One update from before the reload plus two from the frames after rejoining make 3; b joined
  // later and has just those two.
  EXPECT_EQ(a.updates, 3);
  EXPECT_EQ(b.updates, 2);
  EXPECT_EQ(b.fixedUpdates, 4);
  EXPECT_THAT(Among(shared().frameListeners.items(), {hud, hand, complete, &a, &b}),
              ElementsAre(hud, hand, complete, &b, &a));
  EXPECT_EQ(shared().frameListeners.items().back(), &a) << "newcomers go last";
}

// Runs `action` on its first update.
struct ActingListener : FrameListener {
  std::vector<int>* log = nullptr;
  int id = 0;
  std::function<void()> action;
  void onUpdate() override {
    log->push_back(id);
    // The action is moved out before it is called, so it runs once. It also runs from a local
    // copy, which stays alive whatever the action does to the listener's own field.
    if (auto once = std::exchange(action, nullptr)) once();
  }
};

TEST(FrameListenerListTest, CallsMayChangeTheListTheyAreCalledFrom) {
  std::vector<int> calls;
  ActingListener l[5];
  for (int i = 0; i < 5; ++i) {
    l[i].log = &calls;
    l[i].id = i;
  }
  FrameListenerList list;
  for (int i = 0; i < 4; ++i)
    list.add(&l[i]);
  l[0].action = [&] {
    list.remove(&l[2]);  // later one: skipped at once
    list.add(&l[4]);     // new one: next walk
  };
  l[1].action = [&] { list.remove(&l[1]); };  // itself
  // Listener 0 removes 2 and adds 4, and listener 1 removes itself, so this walk calls 0, 1 and 3.
  // The next one finds 0, 3 and 4.
  list.forEach([](FrameListener& f) { f.onUpdate(); });
  EXPECT_THAT(calls, ElementsAre(0, 1, 3));
  calls.clear();
  list.forEach([](FrameListener& f) { f.onUpdate(); });
  EXPECT_THAT(calls, ElementsAre(0, 3, 4));
}

TEST(FrameListenerListTest, CallThatDeletesTheListEndsTheWalk) {
  std::vector<int> calls;
  auto list = std::make_unique<FrameListenerList>();
  ActingListener first, second;
  first.log = second.log = &calls;
  second.id = 1;
  // Deletes the list while its own forEach is still running. The walk has to notice this after the
  // call and stop without touching the list again, so the second listener is not reached.
  first.action = [&] { list.reset(); };
  list->add(&first);
  list->add(&second);
  list->forEach([](FrameListener& f) { f.onUpdate(); });
  EXPECT_THAT(calls, ElementsAre(0));
}

}  // namespace
}  // namespace tarsel
