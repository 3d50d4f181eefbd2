/*
 * Checks the four fade helpers on an opacity group, driving the engine clock by hand instead of
 * waiting in real time. Each row of the parameter table names one fade with its expected start,
 * end, delay and duration, and one test body samples the alpha in the delay, at the middle and
 * after the end. Two further tests cover a null group and a fade that interrupts another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Utils/AnimHelper.h"

namespace tarsel {
namespace {

struct FadeCase {
  const char* name;
  // Runs the fade; `done` is the callback for the fades that take one.
  std::function<void(engine::OpacityGroup*, std::function<void()> done)> fade;
  float from, to;
  float delay, duration;  // seconds
  bool hasCallback;
};

class AnimHelperTest : public ::testing::TestWithParam<FadeCase> {
 protected:
  AnimHelperTest() {
    group = host.scene().createNode("Panel")->addComponent<engine::OpacityGroup>();
  }
  engine::HeadlessHost host;
  engine::OpacityGroup* group = nullptr;
};

TEST_P(AnimHelperTest, FadesLinearlyAfterItsDelayThenCallsBack) {
  const FadeCase& c = GetParam();
  // For the fade-outs 0.6 is also the expected start, so the same line serves both directions.
  group->alpha = 0.6f;  // a fade-in starts from 0 whatever was there
  int calls = 0;
  c.fade(group, [&] { ++calls; });
  if (c.delay > 0) {
    host.advanceSeconds(c.delay - 0.05);
    EXPECT_NEAR(group->alpha, c.from, 1e-4f) << "still in the delay";
  }
  // Aims at an absolute time, so the whole-frame rounding of the delay step does not add up.
  // FadeIn: 0.25 + 0.5 / 2 = 0.5 s on the clock, of which about 0.2 s has passed.
  host.advanceSeconds(c.delay + c.duration / 2 - host.elapsedSeconds());
  // Whole frames of 1/60 s: the clock may be up to one frame past the middle.
  EXPECT_NEAR(group->alpha, (c.from + c.to) / 2, std::abs(c.to - c.from) / 60 / c.duration + 1e-3f);
  EXPECT_EQ(calls, 0);
  // The extra 0.02 s is more than one frame of 1/60 s, so the end is passed despite rounding.
  host.advanceSeconds(c.duration / 2 + 0.02);
  EXPECT_EQ(group->alpha, c.to);
  EXPECT_EQ(calls, c.hasCallback ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, AnimHelperTest,
    ::testing::Values(
        FadeCase{"FadeIn", [](auto* g, auto) { AnimHelper::FadeIn(g); }, 0, 1, 0.25f, 0.5f, false},
        FadeCase{"FadeOut", [](auto* g, auto done) { AnimHelper::FadeOut(g, done); }, 0.6f, 0, 0,
                 0.375f, true},
        FadeCase{"FadeInBg", [](auto* g, auto) { AnimHelper::FadeInBg(g); }, 0, 1, 0, 0.25f, false},
        FadeCase{"FadeOutBg", [](auto* g, auto done) { AnimHelper::FadeOutBg(g, done); }, 0.6f, 0,
                 0.25f, 0.75f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimHelperEdgeTest, FadeOutsWithoutAGroupStillCallBackAtOnce) {
  int calls = 0;
  AnimHelper::FadeOut(nullptr, [&] { ++calls; });
  AnimHelper::FadeOutBg(nullptr, [&] { ++calls; });
  AnimHelper::FadeIn(nullptr);
  AnimHelper::FadeInBg(nullptr);
  EXPECT_EQ(calls, 2);
}

TEST(AnimHelperEdgeTest, ANewFadeStopsTheOneRunning) {
  engine::HeadlessHost host;
  auto* group = host.scene().createNode("Panel")->addComponent<engine::OpacityGroup>();
  int calls = 0;
  AnimHelper::FadeOutBg(group, [&] { ++calls; });
  host.advanceSeconds(0.5);
  // At 0.5 s the fade-out is past its 0.25 s delay and a third through its 0.75 s.
  AnimHelper::FadeIn(group);
  // Covers the fade-in's 0.25 + 0.5 s and also the moment, 1 s after its start, when the old fade
  // would have called back.
  host.advanceSeconds(1);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(calls, 0) << "the stopped fade-out never completes";
}

}  // namespace
}  // namespace tarsel
