/*
 * Plays the gameplay scene through its camera moves and screen fades and compares zoom, alpha,
 * game state and the touch switch at chosen moments. A test first calls Play, which leaves the
 * scene at the start of the enter move, and then EnterPlay when it needs the board in play. The
 * enter glide and the success glide take three seconds each, so samples at 1.5 s check the middle
 * of the easing. Reloads and overlapping fades check that a replaced animation neither finishes
 * nor calls back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/MapCenterController.h"
#include "tests/game/sequences/SequenceFixture.h"

namespace tarsel {
namespace {

using testing_sequences::BoardText;
using testing_sequences::SequenceFixture;

// The expected zooms grow with the board: 0.4 per cell at the far start, 0.15 and 0.3 for the
// pinch range, and 0.2 for the end on a 9:16 screen. For 7 cells that gives 2.8, 1.05, 2.1 and
// 1.4.
struct FramingCase {
  const char* name;
  int mapSize;
  engine::Vec2 screen;
  float from, to, pinchMin, pinchMax;
  float tweenEnd;  // where the tween aims; `to` is that within the pinch range
};

class EnterMoveTest : public SequenceFixture, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(EnterMoveTest, GlidesFromFarToTheFramingOfTheBoardThenPlayBegins) {
  const FramingCase& c = GetParam();
  Play(BoardText(c.mapSize), c.screen);
  // Read before the glide, because the camera's final position is checked as this vector times the
  // zoom.
  const engine::Vec3 originalPos = zoom()->originalPos;
  EXPECT_NEAR(zoom()->Zoom, c.from, 1e-3f);
  // During the glide the upper limit equals the far start, beyond the normal pinch range (2.8
  // against 2.1 for 7 cells). It drops to pinchMax once the glide ends.
  EXPECT_NEAR(zoom()->ZoomMax, c.from, 1e-5f);
  EXPECT_NEAR(zoom()->ZoomMin, c.pinchMin, 1e-5f);
  EXPECT_EQ(shared().GetCurrentState(), GameSharedData::STATE_INTRO);
  EXPECT_FALSE(TouchOn());

  host.advanceSeconds(1.5);  // half way: ease-in-out is at half the distance
  // The midpoint uses tweenEnd, not `to`, since the tween itself runs to the unlimited value. For
  // board5: (2.0 + 0.6875) / 2 ≈ 1.344, while the zoom finally rests at 0.75.
  EXPECT_NEAR(zoom()->Zoom, (c.from + c.tweenEnd) / 2, 0.03f);
  EXPECT_FALSE(shared().IsCurrentStatePlaying());

  host.advanceSeconds(1.5);
  EXPECT_NEAR(zoom()->Zoom, c.to, 1e-4f);
  EXPECT_NEAR(zoom()->ZoomMin, c.pinchMin, 1e-5f);
  EXPECT_NEAR(zoom()->ZoomMax, c.pinchMax, 1e-5f);
  EXPECT_TRUE(shared().IsCurrentStatePlaying());
  EXPECT_TRUE(TouchOn());
  const engine::Vec3 at = zoom()->node()->localPosition();
  const engine::Vec3 expected = originalPos * c.to;
  EXPECT_NEAR(at.y, expected.y, 1e-3f);
  EXPECT_NEAR(at.z, expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EnterMoveTest,
    ::testing::Values(
        FramingCase{"board7_1080x1920", 7, {1080, 1920}, 2.8f, 1.4f, 1.05f, 2.1f, 1.4f},
        // 7 × (0.2 + (0.5625 − 1440/2960) ÷ 3) ≈ 1.577: a taller screen ends farther out.
        FramingCase{"board7_1440x2960", 7, {1440, 2960}, 2.8f, 1.5774f, 1.05f, 2.1f, 1.5774f},
        // A wide screen's framing (5 × 0.1375) would come closer than the pinch allows.
        FramingCase{"board5_1536x2048", 5, {1536, 2048}, 2.0f, 0.75f, 0.75f, 1.5f, 0.6875f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceFixture, ScreenSizeSetByHandWinsOverTheWindowAndAReloadFramesAgain) {
  Play(BoardText(7));
  EnterPlay();
  sequencer()->SetScreenSize({1440, 2960});
  // (0.5625 − 0.4865) / 3 ≈ 0.0253, so the framing becomes 7 × 0.2253 ≈ 1.577.
  EXPECT_NEAR(sequencer()->GetAdditionalZoomMultiplier(), (0.5625f - 1440.0f / 2960.0f) / 3, 1e-6f);
  EXPECT_NEAR(7 * (0.2f + sequencer()->GetAdditionalZoomMultiplier()), 1.577f, 1e-3f);
  // ReloadMap takes the zero-based index, so 29 stands for level 30, the one whose text Play
  // supplied.
  controller->ReloadMap(kLevel - 1);
  host.advanceFrames(1);
  EXPECT_NEAR(zoom()->Zoom, 2.8f, 1e-3f) << "every reload enters again";
  EXPECT_FALSE(TouchOn());
  EnterPlay();
  EXPECT_NEAR(zoom()->Zoom, 1.577f, 1e-3f);
  EXPECT_EQ(shared().animatingObjectCount, 0);
}

TEST_F(SequenceFixture, AReloadDuringTheEnterStartsItAgainAndLeavesNoAnimationBehind) {
  Play(BoardText(7));
  host.advanceSeconds(1);
  EXPECT_TRUE(shared().IsAnyObjectAnimating()) << "nothing judges the board during the enter";
  controller->ReloadMap(kLevel - 1);
  host.advanceFrames(1);
  EXPECT_NEAR(zoom()->Zoom, 2.8f, 1e-3f);
  // One and not two: the reload has to drop the first enter's count, or the total would never
  // return to zero.
  EXPECT_EQ(shared().animatingObjectCount, 1);
  // Now 3.5 s after the first enter began, past its three seconds, but only 2.5 s into the second.
  host.advanceSeconds(2.5);
  EXPECT_FALSE(TouchOn()) << "the first enter's end does not come";
  EnterPlay();
  EXPECT_EQ(shared().animatingObjectCount, 0);
  EXPECT_NEAR(zoom()->Zoom, 1.4f, 1e-4f);
  EXPECT_TRUE(TouchOn());
}

TEST_F(SequenceFixture, TheFadeRevealsTheSceneOverOneSecond) {
  Play(BoardText(7));
  EXPECT_NEAR(sequencer()->TransitionAlpha(), 1, 0.02f);
  ASSERT_NE(sequencer()->tTransitionLayer, nullptr);
  EXPECT_EQ(sequencer()->tTransitionLayer->parent(), sequencer()->canvas);
  host.advanceSeconds(0.5);
  EXPECT_NEAR(sequencer()->TransitionAlpha(), 0.5f, 0.03f);
  host.advanceSeconds(0.5);
  EXPECT_EQ(sequencer()->TransitionAlpha(), 0.0f);
}

TEST_F(SequenceFixture, TheExitWaitsTwoSecondsThenCoversTheSceneInOne) {
  Play(BoardText(7));
  EnterPlay();
  int calls = 0;
  double calledAt = -1;
  const double start = host.elapsedSeconds();
  sequencer()->performExitAnimations([&] {
    ++calls;
    // Taken inside the callback, so the check below measures the moment of the call and not the
    // end of the frame batch.
    calledAt = host.elapsedSeconds() - start;
  });
  host.advanceSeconds(1.9);
  EXPECT_EQ(sequencer()->TransitionAlpha(), 0.0f);
  host.advanceSeconds(0.6);  // 2.5 s: half way through the fade
  EXPECT_NEAR(sequencer()->TransitionAlpha(), 0.5f, 0.03f);
  host.advanceSeconds(1);
  EXPECT_EQ(sequencer()->TransitionAlpha(), 1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(calledAt, 3.0, 0.02);

  // A new fade stops the one running: the enter's reveal replaces the exit.
  sequencer()->performExitAnimations([&] { ++calls; });
  // Stops half way through the exit's fade, after its two-second wait, so there is a running fade
  // to replace.
  host.advanceSeconds(2.5);
  // The qualified name calls the base version directly, without virtual dispatch. Its callback
  // adds 10 to tell it apart from the exits: 1 from the finished exit + 10 = 11, while a replaced
  // exit that still completed would make it 12.
  sequencer()->BaseEnterExitHelper::performEnterAnimations([&] { calls += 10; });
  host.advanceSeconds(2);
  EXPECT_EQ(sequencer()->TransitionAlpha(), 0.0f);
  EXPECT_EQ(calls, 11);
}

TEST_F(SequenceFixture, SuccessMoveGlidesOutToTheWidestFramingInThreeSeconds) {
  Play(BoardText(7));
  EnterPlay();
  // Within the pinch range of 1.05 to 2.1, and different from the enter's 1.4, so the midpoint of
  // 1.65 proves that the glide starts from the current zoom.
  zoom()->Zoom = 1.2f;  // the player pinched in
  int calls = 0;
  sequencer()->PerformLevelSuccessExitAnimation([&] { ++calls; });
  EXPECT_FALSE(TouchOn());
  host.advanceSeconds(1.5);
  EXPECT_NEAR(zoom()->Zoom, (1.2f + 2.1f) / 2, 0.03f);
  // 2.9 s in total, just short of the end. The next 0.15 s crosses the three-second mark.
  host.advanceSeconds(1.4);
  EXPECT_EQ(calls, 0);
  host.advanceSeconds(0.15);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(zoom()->Zoom, 2.1f, 1e-4f);
  EXPECT_FALSE(TouchOn());
}

TEST_F(SequenceFixture, AWonLevelEndsInFireworksAndTheSuccessDialog) {
  Play(BoardText(7));
  EnterPlay();
  GameSharedData& s = shared();
  // The board has no plants or fruits, so the counters of a won level are set by hand.
  s.fruitsTotal = 1;
  s.fruitsLeft = 0;
  controller->OnLevelCompleted();
  EXPECT_FALSE(TouchOn());
  GameLevelCompleteHelper& complete = *s.levelCompleteHelper;
  ASSERT_TRUE(host.advanceUntil(
      [&] { return complete.currentState != GameLevelCompleteHelper::STATE_IDLE; }, 10));
  EXPECT_NEAR(zoom()->Zoom, 2.1f, 1e-4f) << "the fireworks wait for the camera";
  ASSERT_NE(complete.tSuccessFireworksVfxParent, nullptr);
  EXPECT_TRUE(complete.tSuccessFireworksVfxParent->activeSelf());
  ASSERT_TRUE(host.advanceUntil([&] { return !controller->openedDialogs.empty(); }, 10));
  // No move was spent and the board has no stars, so the three bonus moves left count as the three
  // stars.
  EXPECT_EQ(controller->openedDialogs.back().collectedStars, 3);
}

TEST_F(SequenceFixture, StartUpHangsTheBoardSpinOnThePivotBehindTheTouchSwitch) {
  Play(BoardText(7));
  ASSERT_NE(controller->mapCenterController, nullptr);
  EXPECT_EQ(controller->mapCenterController->node(), controller->tMapCenter);
  engine::Node* pivot = controller->tMapCenter;
  const engine::Quat before = pivot->localRotation();
  host.drag({300, 900}, {700, 900}, 4);  // during the enter: touch is off
  EXPECT_EQ(pivot->localRotation(), before);
  EnterPlay();
  // The same drag as before, so the touch switch is what makes the difference.
  host.drag({300, 900}, {700, 900}, 4);
  EXPECT_NE(pivot->localRotation(), before);
}

}  // namespace
}  // namespace tarsel
