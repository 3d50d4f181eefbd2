/*
 * A lens sends a beam into a prism, and a stone is slid into the beam and out again to see the two
 * side beams vanish and return. Run advances the game between the edits, so the checks depend on
 * how much time has passed. Beams are found by their heading, then compared with the nodes the
 * prism controller reports.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/PrismController.h"
#include "tests/game/light/BeamFixture.h"

namespace tarsel {
namespace {

using testing_light::BeamFixture;
using testing_light::ExpectNear;

TEST_F(BeamFixture, PrismSplitsAtRightAnglesAndBothSplitsRetractWhenTheBeamIsCut) {
  Lens(0, 0, 0);
  EntityController& prism = Build(EntityTypeEnum::PRISM, "prism", 0, 3);
  engine::Node* stone = Block("stone", 1, 1);
  Run(0.8);

  ASSERT_EQ(Beams().size(), 3u);
  LightController* entering = BeamHeading({0, 0, 1});
  LightController* left = BeamHeading({1, 0, 0});
  LightController* right = BeamHeading({-1, 0, 0});
  ASSERT_TRUE(entering && left && right);
  EXPECT_EQ(left->node()->name(), "LeftLight");
  EXPECT_EQ(right->node()->name(), "RightLight");
  for (LightController* split : {left, right}) {
    // Stepping START_OFFSET back along each split's own heading must lead to the prism's centre at
    // z = 3.
    ExpectNear(split->startPosition - split->node()->forward() * LightController::START_OFFSET,
               {0, kBeamHeight, 3});
    EXPECT_NEAR(Length(*split), 5.0f, 1e-3f) << "the prism's own core does not stop it";
  }
  EXPECT_EQ(entering->nextLights.size(), 2u);
  PrismController* controller = prism.prismController.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->LeftLight(), left->node());
  EXPECT_EQ(controller->RightLight(), right->node());
  // The ids outlive the nodes: once the beam is cut, left and right may dangle and must not be
  // read.
  const int leftId = left->node()->instanceId(), rightId = right->node()->instanceId();

  // Steady: no new splits while both exist.
  Run(0.5);
  EXPECT_EQ(Beams().size(), 3u);

  // The stone stops at x = 0, between the lens at z = 0 and the prism at z = 3.
  tweens().move(*stone, {0, 0, 1}, 0.5f);
  Run(0.3);
  // The lookup must drop the splits within 0.3 s; their nodes get another 0.5 s to retract and go.
  EXPECT_FALSE(shared->getLightController(leftId));
  EXPECT_FALSE(shared->getLightController(rightId));
  Run(0.5);
  EXPECT_EQ(scene().findById(leftId), nullptr);
  EXPECT_EQ(scene().findById(rightId), nullptr);
  EXPECT_EQ(controller->LeftLight(), nullptr);
  EXPECT_EQ(Beams().size(), 1u) << "a cut beam no longer reaches the prism";

  tweens().move(*stone, {1, 0, 1}, 0.5f);
  Run(1.0);
  EXPECT_EQ(Beams().size(), 3u) << "split again once the beam is back";
}

}  // namespace
}  // namespace tarsel
