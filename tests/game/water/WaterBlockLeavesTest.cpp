#include <functional>
#include <string>

#include "WaterFixture.h"
#include "engine/tween/TweenManager.h"

namespace tarsel::testing_water {
namespace {

// Settled water keeps what it last learnt of its surroundings until
// something there changes; every way a block can stop standing in the way
// must be noticed, or the water would stay where the block stopped it.
struct Leaving {
  std::string name;
  std::function<void(engine::Node&)> leave;
};

class BlockLeaves : public WaterFixture, public ::testing::WithParamInterface<Leaving> {};

TEST_P(BlockLeaves, WaterStoppedByTheBlockFlowsOn) {
  Board(7, 1);
  engine::Node* stone = Stone(3, 0);
  Source(0, 0, 10);
  // The stone has stood still for seconds, so the physics world takes a
  // move by code in only at its next step.
  Run(5.0);
  ASSERT_EQ(Powers(), (std::map<Cell, int>{{{0, 0}, 7}, {{1, 0}, 6}, {{2, 0}, 5}}));

  GetParam().leave(*stone);
  Run(6.0);
  std::map<Cell, int> full;
  for (int x = 0; x < 7; ++x)
    full[{x, 0}] = 7 - x;
  EXPECT_EQ(Powers(), full);
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BlockLeaves,
    ::testing::Values(
        Leaving{"Destroyed", [](engine::Node& n) { n.scene().destroyImmediate(&n); }},
        Leaving{"MovedByCode",
                [](engine::Node& n) {
                  n.setPosition({20, 0, 20});
                }},
        Leaving{"Deactivated", [](engine::Node& n) { n.setActive(false); }},
        Leaving{"ColliderDisabled",
                [](engine::Node& n) { n.getComponent<engine::BoxCollider>()->setEnabled(false); }},
        // Plants do not stop water.
        Leaving{"TurnedIntoAPlant", [](engine::Node& n) { n.setLayer(XLayers::LAYER_PLANTS); }},
        // Moved a little every frame: each step it is somewhere new, still
        // straight ahead of the water, and then out of its reach.
        Leaving{"SlidesAwayAlongTheRow",
                [](engine::Node& n) {
                  n.scene().service<engine::TweenManager>()->move(n, {12, 0, 0}, 2.0f);
                }},
        Leaving{"SlidesAwaySideways",
                [](engine::Node& n) {
                  n.scene().service<engine::TweenManager>()->move(n, {3, 0, 4}, 2.0f);
                }},
        // The node stays; only its collider goes up out of the probes' reach.
        Leaving{"ColliderRaised",
                [](engine::Node& n) {
                  n.getComponent<engine::BoxCollider>()->setCenter({0, 5, 0});
                }}),
    [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

}  // namespace
}  // namespace tarsel::testing_water
