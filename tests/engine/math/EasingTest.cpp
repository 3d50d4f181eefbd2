/*
 * Tests the easing curves in three ways: the ends and bad input for every curve, exact values for
 * some of them, and the general shape of every family from 99 samples each. The shape test takes
 * the family from the start of the curve's name and leaves out curves that may overshoot or
 * wobble, using the two helper predicates. A last test turns names into curves and back.
 */
#include "engine/math/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

std::string nameOf(Ease e) {
  return std::string(easeName(e));
}

bool overshoots(Ease e) {
  switch (e) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return true;
    default:
      return false;
  }
}

// Bounce and elastic curves wobble; the rest only ever move forwards.
bool monotonic(Ease e) {
  return !overshoots(e) && e != Ease::InBounce && e != Ease::OutBounce && e != Ease::InOutBounce;
}

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
  for (int i = 0; i < kEaseCount; ++i) {
    // The cast reaches every curve only while the enumerators run from 0 to kEaseCount - 1 without
    // gaps.
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(nameOf(e));
    EXPECT_EQ(evaluate(e, 0), 0.0f);
    EXPECT_EQ(evaluate(e, 1), 1.0f);
    // A formula with a wrong constant shows up as a jump next to the clamped ends.
    EXPECT_NEAR(evaluate(e, 1e-5f), 0.0f, 0.01f);
    EXPECT_NEAR(evaluate(e, 1 - 1e-5f), 1.0f, 0.01f);
    // Out-of-range input is clamped, NaN counts as the start.
    EXPECT_EQ(evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(evaluate(e, 7.0f), 1.0f);
    EXPECT_EQ(evaluate(e, std::nanf("")), 0.0f);
  }
}

TEST(EasingTest, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      // out-back at 0.5: 1 + 2.70158 * (-0.125) + 1.70158 * 0.25
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.ease) + " at " + std::to_string(c.t));
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it is the mirrored 1
    // - 0.125 = 0.875.
    EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EasingTest, ShapesOfTheFamilies) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    const std::string name = nameOf(e);
    SCOPED_TRACE(name);
    // lo and hi start at the ends of the normal range, so they move only when a sample leaves it.
    float prev = 0, lo = 0, hi = 1;
    for (int k = 1; k < 100; ++k) {
      float t = k / 100.0f;
      float v = evaluate(e, t);
      if (monotonic(e)) {
        EXPECT_GE(v, prev) << "t=" << t;
      }
      prev = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      // "In" curves lag behind linear, "Out" curves run ahead; catches a swapped pair.
      if (monotonic(e) && name.rfind("InOut", 0) != 0) {
        if (name.rfind("In", 0) == 0) {
          EXPECT_LE(v, t + 1e-6f) << "t=" << t;
        } else {
          EXPECT_GE(v, t - 1e-6f) << "t=" << t;
        }
      }
      // In-out curves are point-symmetric about the middle.
      if (name.rfind("InOut", 0) == 0) {
        // Samples at t and 1 - t must add up to 1, as 0.125 and 0.875 do for InOutQuad at 0.25 and
        // 0.75.
        EXPECT_NEAR(evaluate(e, 1 - t), 1 - v, 1e-4f) << "t=" << t;
      }
    }
    if (overshoots(e)) {
      EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << "no overshoot";
    } else {
      EXPECT_GE(lo, 0.0f);
      EXPECT_LE(hi, 1.0f);
    }
  }
  // The standard back constant overshoots by about 10%.
  float peak = 0;
  for (int k = 0; k <= 1000; ++k)
    peak = std::max(peak, evaluate(Ease::OutBack, k / 1000.0f));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
}

TEST(EasingTest, NamesRoundTripAndIgnoreCase) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(easeFromName(easeName(e)), e) << nameOf(e);
  }
  EXPECT_EQ(easeFromName("InOutCubic"), Ease::InOutCubic);
  EXPECT_EQ(easeFromName("outback"), Ease::OutBack);
  EXPECT_EQ(easeFromName("LINEAR"), Ease::Linear);
  EXPECT_EQ(easeFromName(""), std::nullopt);
  // The whole name has to match. One extra letter gives no curve, just as an empty name does.
  EXPECT_EQ(easeFromName("OutQuadx"), std::nullopt);
  EXPECT_EQ(easeFromName("Bogus"), std::nullopt);
}

}  // namespace
}  // namespace engine
