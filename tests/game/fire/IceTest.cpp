/*
 * Checks how ice on the beam board gives way to light and to flowing water. A melt, started by a
 * beam or by repeated IsResistingMelt calls, keeps the animation count up until the ice is gone.
 * Water acts through contacts: FakeWater answers as the scene's water service and notes the ice's
 * state at each question about a pushing object, so the slide test can count pushes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "tests/game/fire/FireFixture.h"

namespace tarsel {
namespace {

using testing_fire::FakeWater;
using testing_fire::FireFixture;
using testing_light::ExpectNear;

class IceTest : public FireFixture {};

TEST_F(IceTest, LightSourceInIceShinesOnceABeamHasMeltedTheIce) {
  EntityController& lens = Build(EntityTypeEnum::LENS, "lens", 0, 0, 0, 0, true);
  engine::Node* layer = lens.node()->findChild("layerIce");
  ASSERT_NE(layer, nullptr);
  IceController& ice = AddIce(lens, *layer);
  EXPECT_EQ(shared->mapIceControllers.at(layer->instanceId()), &ice);
  EXPECT_FALSE(lens.node()->findDescendant("LensBody")->getComponent<engine::Collider>()->enabled())
      << "only the ice takes part in contacts";
  Lens(3, 0, 6);  // shines -x onto the ice

  // Stops at the step in which the ice leaves STATE_SOLID, so the waits below count from the start
  // of the melt: 1.9 s is still inside its 2 s, 1.9 + 0.3 = 2.2 s is past them.
  ASSERT_TRUE(host.advanceUntil([&] { return ice.currentState != IceController::STATE_SOLID; }, 3));
  EXPECT_EQ(ice.currentState, IceController::STATE_MELTING);
  EXPECT_EQ(BeamHeading({0, 0, 1}), nullptr) << "dark while the ice melts";
  EXPECT_FALSE(TouchEnabled());
  EXPECT_TRUE(shared->IsAnyObjectAnimating());
  EXPECT_TRUE(lens.node()->findDescendant("LensBody")->getComponent<engine::Collider>()->enabled());

  Run(1.9);
  EXPECT_EQ(BeamHeading({0, 0, 1}), nullptr) << "the melt takes 2 s";
  Run(0.3);
  EXPECT_NE(BeamHeading({0, 0, 1}), nullptr);
  EXPECT_FALSE(records.front()->hasIceLayer);
  EXPECT_FALSE(lens.iceController);
  EXPECT_TRUE(shared->mapIceControllers.empty());
  EXPECT_EQ(lens.node()->findChild("layerIce"), nullptr);
  EXPECT_TRUE(TouchEnabled());
  EXPECT_FALSE(shared->IsAnyObjectAnimating());
}

TEST_F(IceTest, FifteenStepsOfLightMeltItAndALaterMeltIsIgnored) {
  IceController& ice = IceBlock(0, 0);
  // Covers MELT_RESISTANCE_MAX - 1 calls, which must all be resisted; the next call returns false
  // and starts the melt.
  for (int step = 1; step < IceController::MELT_RESISTANCE_MAX; ++step)
    ASSERT_TRUE(ice.IsResistingMelt()) << step;
  EXPECT_FALSE(ice.IsResistingMelt());
  EXPECT_EQ(ice.currentState, IceController::STATE_MELTING);
  EXPECT_TRUE(ice.IsGone());
  ice.MeltImmediately();
  EXPECT_EQ(shared->animatingObjectCount, 1) << "one melt, counted once";
  EXPECT_TRUE(ice.IsResistingMelt());
}

// An ice block on (0, 0) with water on (-1, 0) reaching into its cell.
struct SlideCase {
  const char* name;
  engine::Vec3 flow;
  std::vector<engine::Vec3> stones;
  bool waterFlowingBack;  // the cell +x holds water flowing -x
  // Zero means that the ice must stay where it is; the test derives its expected outcome from
  // this.
  engine::Vec3 end;
};
void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class IceSlideTest : public FireFixture, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(IceSlideTest, SlidesOneCellAfterFourPushingContacts) {
  const SlideCase& c = GetParam();
  IceController& ice = IceBlock(0, 0);
  for (engine::Vec3 stone : c.stones)
    Block("stone", stone.x, stone.z);
  engine::Node* water = entities->createChild("water");
  water->setLayer(XLayers::LAYER_WATER);
  water->setPosition({-1, 0, 0});
  // The offset moves the 1-wide box half a cell towards the ice: it spans x -1 to 0 and overlaps
  // the ice, whose box begins at -0.43. After a slide of one cell they no longer touch, so no
  // second slide follows.
  water->addComponent<engine::BoxCollider>(engine::Vec3{1, 0.5f, 0.8f}, engine::Vec3{0.5f, 0, 0})
      ->setTrigger(true);
  FakeWater waters;
  waters.watched = &ice;
  waters.entries.push_back({water, {{-1, 0, 0}, {0, 0, 0}, c.flow, 1.0f}});
  // With a null node this entry can't match in FlowOf; it shows up just in Flows().
  if (c.waterFlowingBack)
    waters.entries.push_back({nullptr, {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 1}});
  scene().setService<IceController::WaterQuery>(&waters);

  const bool slid =
      host.advanceUntil([&] { return ice.currentState == IceController::STATE_SLIDING; }, 0.5);
  const bool moves = c.end.sqrLength() > 0;
  ASSERT_EQ(slid, moves);
  if (moves) {
    // The state is noted before the answer is returned, so even the push that starts the slide is
    // recorded as STATE_SOLID.
    ASSERT_EQ(waters.statesSeen.size(), 4u) << "three pushes resisted, the fourth gets through";
    for (int32_t state : waters.statesSeen)
      EXPECT_EQ(state, IceController::STATE_SOLID);
    EXPECT_TRUE(shared->IsAnyObjectAnimating());
  } else {
    // Blocked ice goes on being pushed: more than twice the four contacts that would otherwise
    // move it.
    EXPECT_GT(waters.statesSeen.size(), 8u);
  }
  Run(1.2);
  ExpectNear(ice.node()->localPosition(), c.end);
  EXPECT_EQ(ice.currentState, IceController::STATE_SOLID);
  EXPECT_FALSE(shared->IsAnyObjectAnimating());
}

// The diagonal cases fix the order of choice: for flow (1, 0, 1) the cell (1, 1) is tried first,
// then (0, 1), then (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Water, IceSlideTest,
    ::testing::Values(
        SlideCase{"AlongTheFlow", {1, 0, 0}, {}, false, {1, 0, 0}},
        SlideCase{"NotIntoWaterFlowingBack", {1, 0, 0}, {}, true, {0, 0, 0}},
        SlideCase{"DiagonalBlockedTakesZ", {1, 0, 1}, {{1, 0, 1}}, false, {0, 0, 1}},
        SlideCase{"DiagonalAndZBlockedTakesX", {1, 0, 1}, {{1, 0, 1}, {0, 0, 1}}, false, {1, 0, 0}},
        SlideCase{"AllBlocked", {1, 0, 0}, {{1, 0, 0}}, false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarsel
