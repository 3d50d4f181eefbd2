/*
 * Checks the functions that turn a list of fingers into a pan, a zoom ratio and a twist, and the
 * filter that decides which fingers take part. Hand-built fingers carry a last and a current
 * position, so no frames have to run for them. One case drives a real TouchInput instead, where
 * deliver() moves the positions on and a gesture listener calls the same functions.
 */
#include "engine/input/Gesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/FingerFilter.h"
#include "engine/input/TouchInput.h"

namespace engine {
namespace {

// Fingers that moved from `last` to `now` during the frame.
struct Fingers {
  // list() hands out pointers into this vector, so a list is good only until the next add(), which
  // may reallocate, and while this object lives.
  std::vector<Finger> owned;
  Fingers& add(Vec2 last, Vec2 now) {
    Finger f;
    f.index = static_cast<int>(owned.size());
    f.lastScreenPosition = last;
    f.screenPosition = now;
    owned.push_back(f);
    return *this;
  }
  FingerList list() const {
    FingerList out;
    for (const Finger& f : owned)
      out.push_back(&f);
    return out;
  }
};

TEST(GestureTest, DeltaAndCentreAverageTheFingers) {
  Fingers two;
  two.add({0, 0}, {10, 0}).add({100, 100}, {130, 120});
  // The fingers move by (10, 0) and (30, 20), which averages to (20, 10). The centres are the
  // means of the two current and the two last positions.
  EXPECT_EQ(screenDelta(two.list()), Vec2(20, 10));
  EXPECT_EQ(screenCenter(two.list()), Vec2(70, 60));
  EXPECT_EQ(lastScreenCenter(two.list()), Vec2(50, 50));
  EXPECT_EQ(screenDelta({}), Vec2());
}

struct PinchCase {
  const char* name;
  std::vector<std::pair<Vec2, Vec2>> moves;  // last -> now per finger
  // Below 1 when the fingers spread: 100 px apart before and 200 px after gives 100 / 200 = 0.5.
  float ratio;
  // Positive when the turn goes from +x towards +y, as in the quarter turn where the right-hand
  // finger ends at the larger y.
  float twist;
};

class PinchTest : public testing::TestWithParam<PinchCase> {};

TEST_P(PinchTest, RatioIsLastSpreadOverCurrentSpread) {
  Fingers fingers;
  for (auto [last, now] : GetParam().moves)
    fingers.add(last, now);
  EXPECT_NEAR(pinchRatio(fingers.list()), GetParam().ratio, 1e-5f);
  EXPECT_NEAR(twistDegrees(fingers.list()), GetParam().twist, 1e-3f);
}

// A single finger, or two on the same spot, has no spread to divide by, and the expected ratio is
// then 1, meaning no zoom.
INSTANTIATE_TEST_SUITE_P(
    Gestures, PinchTest,
    testing::Values(
        PinchCase{"Spread", {{{450, 900}, {400, 900}}, {{550, 900}, {600, 900}}}, 0.5f, 0},
        PinchCase{"Pinch", {{{400, 900}, {450, 900}}, {{600, 900}, {550, 900}}}, 2, 0},
        PinchCase{"SlideTogether", {{{400, 900}, {420, 950}}, {{600, 900}, {620, 950}}}, 1, 0},
        PinchCase{"OneFinger", {{{400, 900}, {800, 100}}}, 1, 0},
        PinchCase{"OnTopOfEachOther", {{{400, 900}, {400, 900}}, {{400, 900}, {400, 900}}}, 1, 0},
        PinchCase{"TurnQuarterCounterClockwise",
                  {{{450, 900}, {500, 850}}, {{550, 900}, {500, 950}}},
                  1,
                  90},
        PinchCase{"TurnAndSpreadClockwise",
                  {{{500, 950}, {600, 900}}, {{500, 850}, {400, 900}}},
                  0.5f,
                  -90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GestureTest, WheelRatioZoomsInAwayFromTheUser) {
  EXPECT_LT(wheelRatio(1, 0.1f), 1);
  EXPECT_GT(wheelRatio(-1, 0.1f), 1);
  EXPECT_EQ(wheelRatio(0, 0.1f), 1);
  EXPECT_EQ(wheelRatio(3, 0), 1);
  EXPECT_NEAR(wheelRatio(2, 0.1f) * wheelRatio(-2, 0.1f), 1, 1e-6f);
  // Notches multiply, so two notches in one frame zoom as far as one notch in each of two frames.
  EXPECT_NEAR(wheelRatio(2, 0.1f), wheelRatio(1, 0.1f) * wheelRatio(1, 0.1f), 1e-6f);
  EXPECT_GT(wheelRatio(1e30f, 1), 0) << "a runaway wheel stays a usable ratio";
  EXPECT_EQ(wheelRatio(NAN, 1), 1);

  Fingers spread;
  spread.add({450, 900}, {400, 900}).add({550, 900}, {600, 900});
  // The wheel factor multiplies the pinch factor, and with no fingers the pinch factor is 1, so
  // the wheel works alone.
  EXPECT_NEAR(pinchRatio(spread.list(), 1, 0.1f), 0.5f * wheelRatio(1, 0.1f), 1e-6f);
  EXPECT_NEAR(pinchRatio({}, -1, 0.1f), wheelRatio(-1, 0.1f), 1e-6f);
}

// Through TouchInput, so "last" really is the previous frame's position.
TEST(GestureTest, TouchInputFramesFeedThePinch) {
  TouchInput input;
  std::vector<float> ratios;
  std::vector<Vec2> deltas;
  input.onGesture([&](const FingerList& fingers) {
    ratios.push_back(pinchRatio(fingers, input.wheelDelta(), 0.2f));
    deltas.push_back(screenDelta(fingers));
  });
  input.pointerDown(0, {400, 900});
  input.pointerDown(1, {600, 900});
  input.deliver(0.016f);
  input.pointerMove(0, {300, 910});
  input.pointerMove(1, {700, 910});
  input.deliver(0.016f);
  input.deliver(0.016f);
  input.pointerUp(0, {300, 910});
  input.pointerUp(1, {700, 910});
  // The lifted fingers are still listed in this frame but have not moved, so the wheel alone sets
  // the ratio.
  input.wheel(-1);
  input.deliver(0.016f);
  input.deliver(0.016f);  // nothing left: no gesture

  ASSERT_EQ(ratios.size(), 4u);
  EXPECT_FLOAT_EQ(ratios[0], 1);
  // The spread grew from 200 px to 400 px. The sideways moves of -100 and +100 cancel in the
  // delta, leaving (0, 10).
  EXPECT_FLOAT_EQ(ratios[1], 0.5f);
  EXPECT_FLOAT_EQ(ratios[2], 1);
  EXPECT_FLOAT_EQ(ratios[3], wheelRatio(-1, 0.2f));
  EXPECT_EQ(deltas[1], Vec2(0, 10));
  EXPECT_EQ(deltas[2], Vec2());
}

struct FilterCase {
  const char* name;
  FingerFilter filter;
  std::vector<int> kept;
};

class FingerFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FingerFilterTest, KeepsTheFingersTheRulesAllow) {
  // 0 went down on a button, 1 slid onto one, 2 stays on the board.
  std::vector<Finger> fingers(3);
  for (int i = 0; i < 3; ++i)
    fingers[i].index = i;
  fingers[0].startedOverGui = true;
  fingers[0].isOverGui = true;
  fingers[1].isOverGui = true;
  FingerList all = {&fingers[0], &fingers[1], &fingers[2]};

  std::vector<int> kept;
  for (const Finger* f : GetParam().filter.apply(all))
    kept.push_back(f->index);
  EXPECT_EQ(kept, GetParam().kept);
}

FingerFilter filter(bool startedOverGui, bool isOverGui, int count) {
  FingerFilter f;
  f.ignoreStartedOverGui = startedOverGui;
  f.ignoreIsOverGui = isOverGui;
  // Compared with the fingers left after the two interface rules: three go in, the first rule
  // leaves two, and a count of 2 is met. A miss empties the whole list, and zero or less switches
  // the check off.
  f.requiredFingerCount = count;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FingerFilterTest,
    testing::Values(FilterCase{"Defaults", FingerFilter{}, {1, 2}},
                    FilterCase{"AlsoNowOverGui", filter(true, true, 0), {2}},
                    FilterCase{"Everything", filter(false, false, 0), {0, 1, 2}},
                    FilterCase{"RequiredCountMet", filter(true, false, 2), {1, 2}},
                    FilterCase{"RequiredCountMissed", filter(true, true, 2), {}},
                    FilterCase{"NegativeCountMeansAny", filter(false, false, -1), {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
