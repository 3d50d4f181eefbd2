/*
 * Checks when wood catches fire and how the fire runs its course. Two beams have to meet on the
 * block while no push is running; the fire then passes through timed states, with touch off and
 * the animation count raised, until the block is removed. The ignition cases let real beams start
 * the fire, while the last test calls StartBurning directly to look at repeated starts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "game/light/MaterialParameters.h"
#include "tests/game/fire/FireFixture.h"

namespace tarsel {
namespace {

using testing_fire::FireFixture;

class WoodTest : public FireFixture {};

// Wood on (0, 3); one source below it heading +z, another to its right
// heading -x.
struct IgnitionCase {
  const char* name;
  bool secondBeam;
  bool pushRunning;
  bool ignites;
};
void PrintTo(const IgnitionCase& c, std::ostream* os) {
  *os << c.name;
}

class WoodIgnitionTest : public FireFixture, public ::testing::WithParamInterface<IgnitionCase> {};

TEST_P(WoodIgnitionTest, IgnitesOnlyWhenTwoDifferentBeamsTouchItInOneStep) {
  const IgnitionCase& c = GetParam();
  // Set by hand, with no real movement behind it: the running push alone must hold the fire back,
  // since both beams already touch the wood.
  shared->directionController->currentState =
      c.pushRunning ? DirectionController::STATE_MOVING : DirectionController::STATE_IDLE;
  WoodController& wood = Wood(0, 3);
  // The third argument sets the heading: 0 shines along +z, 6 along -x, so both beams end on (0,
  // 3).
  Lens(0, 0, 0);
  if (c.secondBeam) Lens(3, 3, 6);
  Run(1.5);
  EXPECT_EQ(wood.state == WoodController::STATE_FIRE, c.ignites);
  EXPECT_EQ(shared->IsAnyObjectAnimating(), c.ignites);
  EXPECT_EQ(TouchEnabled(), !c.ignites);
  if (c.pushRunning) {
    // The same two beams light it as soon as the push is over.
    shared->directionController->currentState = DirectionController::STATE_IDLE;
    Run(0.1);
    EXPECT_EQ(wood.state, WoodController::STATE_FIRE);
  }
}

INSTANTIATE_TEST_SUITE_P(Beams, WoodIgnitionTest,
                         ::testing::Values(IgnitionCase{"OneBeam", false, false, false},
                                           IgnitionCase{"TwoBeams", true, false, true},
                                           IgnitionCase{"TwoBeamsDuringAPush", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WoodTest, BurnsFiveAndAHalfSecondsWithTouchOffThenLetsTheBeamThrough) {
  WoodController& wood = Wood(0, 3);
  EntityController& entity = *wood.entityController;
  // Kept because the block is destroyed during the test; from then on `wood`, `entity` and `fire`
  // dangle and the id is the way left to ask about it.
  const int woodId = entity.node()->instanceId();
  Lens(0, 0, 0);
  Lens(3, 3, 6);
  Run(1.0);
  ASSERT_EQ(wood.state, WoodController::STATE_FIRE);
  FireController& fire = *wood.fireController;
  EXPECT_TRUE(wood.tWoodVfx->activeSelf());
  // The burn shader's start time is the moment of ignition, which falls somewhere inside the
  // Run(1.0) above. The checkpoints are measured from it.
  const auto start =
      MaterialParameters::Of(*wood.tWood->child(0))->GetFloat(FireController::SHADER_START_TIME);
  ASSERT_TRUE(start.has_value()) << "the burn shader is told when the fire started";
  const double started = *start;
  const auto beamUp = [&] { return BeamHeading({0, 0, 1}); };
  ASSERT_NE(beamUp(), nullptr);
  // The wood's centre is 3 away and its box is 0.8 deep, so the near face is at 3 - 0.4 = 2.6.
  EXPECT_NEAR(Length(*beamUp()), 2.6f, 0.2f) << "stopped at the wood";

  // Checkpoints measured from ignition: state, colliders on, still there.
  struct Checkpoint {
    double at;
    int32_t state;
    bool collidersOn;
  };
  // The rows bracket the changes: burning gives way between 3.9 and 4.1 s, and the colliders go
  // off between 4.1 and 4.6 s, well before the block is removed.
  const Checkpoint timeline[] = {
      {3.9, FireController::STATE_BURNING, true},
      {4.1, FireController::STATE_BURNING_OFF, true},
      {4.6, FireController::STATE_DIE_PARTICLES, false},
      {5.4, FireController::STATE_DIE_PARTICLES, false},
  };
  const auto* clock = scene().service<engine::Clock>();
  ASSERT_NE(clock, nullptr);
  for (const Checkpoint& p : timeline) {
    SCOPED_TRACE(p.at);
    // Runs just the time still missing, so frame rounding doesn't add up over the rows. With
    // ignition at 0.1 and the clock at 1.0, the first row runs 0.1 + 3.9 - 1.0 = 3.0 s.
    Run(started + p.at - clock->time());
    EXPECT_EQ(fire.currentState, p.state);
    EXPECT_EQ(fire.colliders.front()->enabled(), p.collidersOn);
    EXPECT_FALSE(TouchEnabled());
    EXPECT_FALSE(entity.IsSelectionAvailable());
    EXPECT_TRUE(shared->IsAnyObjectAnimating());
  }
  // The beams the block stopped grew past its cell while it died down.
  ASSERT_NE(beamUp(), nullptr);
  EXPECT_GT(Length(*beamUp()), 4.0f);

  // The last checkpoint was at 5.4 s, so this reaches about 5.6 s, just past the removal.
  Run(0.2);
  EXPECT_EQ(scene().findById(woodId), nullptr) << "removed after 5.5 s";
  EXPECT_TRUE(TouchEnabled());
  EXPECT_FALSE(shared->IsAnyObjectAnimating());
}

TEST_F(WoodTest, BeamUpBurnsSilentlyAndAStartedFireIsNotRestarted) {
  WoodController& wood = Wood(0, 3);
  wood.StartBurning(true);
  EXPECT_TRUE(wood.fireController->disableFx);
  Run(2.0);
  const float left = wood.fireController->currentStateTimeLeft;
  wood.StartBurning(false);
  // No frame runs between the two reads, so the time left must be exactly equal; a restart would
  // have set it back.
  EXPECT_EQ(wood.fireController->currentStateTimeLeft, left);
  EXPECT_EQ(shared->animatingObjectCount, 1) << "counted once";
}

}  // namespace
}  // namespace tarsel
