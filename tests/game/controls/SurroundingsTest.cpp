/*
 * Builds small boards of box colliders in a headless host and checks three ways to learn what is
 * near a node: a query that sorts neighbours by direction, a trigger box that tells whether its
 * place is free, and nested triggers that tell how close something has come. With live physics the
 * order is fixed: place or move nodes, advance frames so that physics catches up, then read. The
 * direction query keeps its result and its radius between calls, so the order of queries matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/_SurroundingChecker/IsEmptyHelper.h"
#include "game/_SurroundingChecker/ObjectProximitySensor.h"
#include "game/_SurroundingChecker/ProximityController.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = ProximityController;

// Layer numbers, not masks: a mask is made by shifting, as in 1u << kWater. The default mask
// counts stone, plant, wood and wall as taken but passes over water.
constexpr int kWater = 11, kPlant = 12, kStone = 14, kWood = 15, kIce = 16, kFire = 17;
constexpr int kPlatform = 10, kWall = 23;

// Colliders placed in code on a board of their own, with real physics.
class SurroundingsTest : public ::testing::Test {
 protected:
  // Cells are 1 apart, so the default size of 0.8 leaves a gap of 0.2 between neighbours: a box at
  // 2 ends at 2.4 and the one at 3 begins at 2.6.
  engine::Node* Block(const std::string& name, float x, float z, int layer, float size = 0.8f,
                      bool trigger = false) {
    engine::Node* n = host.scene().createNode(name);
    n->setLayer(layer);
    n->setPosition({x, 0, z});
    n->addComponent<engine::BoxCollider>(engine::Vec3{size, size, size})->setTrigger(trigger);
    return n;
  }
  // Availability of every direction the last query covered: '.' free, 'x' taken.
  static std::string Map(const P& p) {
    std::string out;
    // Four characters without the cross check, eight with it, so comparing whole strings also
    // checks how many directions were covered.
    for (int i = 0; i < static_cast<int>(p.availableDirections.size()); ++i)
      out += p.IsDirectionAvailable(i) ? '.' : 'x';
    return out;
  }

  engine::HeadlessHost host;
};

struct Neighbour {
  float dx, dz;
  int layer;
  float size = 0.8f;
};

struct AroundCase {
  const char* name;
  std::vector<Neighbour> around;
  bool cross;
  float yaw;  // of the asking object, degrees
  // Index order: left, right, back, forward[, left-forward, right-forward,
  // left-backward, right-backward].
  std::string expected;
};

void PrintTo(const AroundCase& c, std::ostream* os) {
  *os << c.name;
}

class AroundTest : public SurroundingsTest, public ::testing::WithParamInterface<AroundCase> {};

TEST_P(AroundTest, SortsNeighboursIntoDirections) {
  const AroundCase& c = GetParam();
  engine::Node* self = Block("self", 2, 2, kStone);
  self->setRotation(engine::Quat::euler(0, c.yaw, 0));
  for (size_t i = 0; i < c.around.size(); ++i) {
    const Neighbour& n = c.around[i];
    // Offsets are along the world's axes and do not turn with yaw; only the expected string is
    // read in the asker's own axes.
    Block("n" + std::to_string(i), 2 + n.dx, 2 + n.dz, n.layer, n.size);
  }
  host.advanceFrames(2);
  P proximity(c.cross);
  proximity.GetAvailableDirections(self);
  EXPECT_EQ(Map(proximity), c.expected);
}

// A wall on the left takes index 0 and with it left-forward (4) and left-backward (6), hence
// x...x.x. with the cross check on. A stone on a diagonal closes only its own direction, here
// index 5.
INSTANTIATE_TEST_SUITE_P(
    Boards, AroundTest,
    ::testing::Values(
        AroundCase{"WallLeftWoodInFront", {{-1, 0, kWall}, {0, 1, kWood}}, false, 0, "x..x"},
        AroundCase{"WaterDoesNotBlock", {{-1, 0, kWater}, {1, 0, kWater}}, false, 0, "...."},
        AroundCase{"DiagonalSkippedWithoutCrossCheck", {{1, 1, kStone}}, false, 0, "...."},
        AroundCase{"DiagonalFoundWithCrossCheck", {{1, 1, kStone}}, true, 0, ".....x.."},
        AroundCase{"WallLeftClosesBothLeftDiagonals", {{-1, 0, kWall}}, true, 0, "x...x.x."},
        AroundCase{"OwnCellNeverCounts",
                   {{0, 0, kIce, 0.86f}, {0.3f, 0, kFire, 0.3f}},
                   true,
                   0,
                   "........"},
        // Turned a quarter to the right: its forward is the world's +x and
        // its right the world's -z.
        AroundCase{"OwnAxesOfATurnedObject", {{1, 0, kWall}, {0, -1, kPlant}}, false, 90, ".x.x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurroundingsTest, KeepsWhatWasFoundPerDirectionAndLayer) {
  engine::Node* self = Block("self", 2, 2, kStone);
  engine::Node* stone = Block("stone", 1, 2, kStone);
  engine::Node* fire = Block("fire", 1, 2, kFire, 0.9f, true);
  engine::Node* water = Block("water", 3, 2, kWater);
  host.advanceFrames(2);

  P proximity(false);
  proximity.GetAvailableDirections(self);
  EXPECT_EQ(Map(proximity), "x...");
  EXPECT_EQ(proximity.GetCollidedInstanceId(P::INDEX_LEFT, kStone), stone->instanceId());
  EXPECT_EQ(proximity.GetCollidedInstanceId(P::INDEX_LEFT, kFire), fire->instanceId());
  EXPECT_EQ(proximity.GetCollidedInstanceId(P::INDEX_LEFT, kWater), P::NO_COLLISION);
  EXPECT_THAT(proximity.GetCollidedInstanceIdList(P::INDEX_LEFT, kStone),
              ElementsAre(stone->instanceId()));
  EXPECT_EQ(proximity.GetCollidedInstanceId(P::INDEX_RIGHT, kWater), P::NO_COLLISION);
  EXPECT_EQ(proximity.GetCollidedInstanceId(42, kStone), P::NO_COLLISION);

  // A mask of its own for one query: water finds water, and the next query
  // is back to the default mask.
  proximity.GetAvailableDirections(self, P::LayerMask{1u << kWater});
  EXPECT_EQ(Map(proximity), ".x..");
  EXPECT_EQ(proximity.GetCollidedInstanceId(P::INDEX_RIGHT, kWater), water->instanceId());
  // A new query starts from nothing: the stone found on the left before is gone.
  EXPECT_THAT(proximity.GetCollidedInstanceIdList(P::INDEX_LEFT, kStone), IsEmpty());
  proximity.GetAvailableDirections(self);
  EXPECT_EQ(Map(proximity), "x...");

  // A radius stays set for the queries after it.
  proximity.GetAvailableDirections(self, 0.4f);
  // The stone's near face lies 0.6 from the centre of self, 1 less half of 0.8, so it falls
  // between the radius of 0.4 that misses it and the 1.0 that finds it.
  EXPECT_EQ(Map(proximity), "....");
  proximity.GetAvailableDirections(self);
  EXPECT_EQ(Map(proximity), "....");
  proximity.GetAvailableDirections(self, 1.0f);
  EXPECT_EQ(Map(proximity), "x...");
}

TEST_F(SurroundingsTest, WithoutPhysicsNothingCountsAsFree) {
  // This scene has no physics to ask, so all eight directions read as taken, and a null asker gets
  // the same answer.
  engine::Scene bare("NoPhysics");
  engine::Node* self = bare.createNode("self");
  P proximity(true);
  proximity.GetAvailableDirections(self);
  EXPECT_EQ(Map(proximity), "xxxxxxxx");
  proximity.GetAvailableDirections(nullptr);
  EXPECT_EQ(Map(proximity), "xxxxxxxx");
  EXPECT_FALSE(proximity.IsDirectionAvailable(-1));
  // Positions 0.05 apart count as the same place and 0.1 apart do not; the tolerance lies between.
  EXPECT_TRUE(P::IsOverlapping({1, 0, 0}, {1.05f, 0, 0}));
  EXPECT_FALSE(P::IsOverlapping({1, 0, 0}, {1.1f, 0, 0}));
}

TEST_F(SurroundingsTest, EmptySensorForgetsEachStepAndIgnoresWhatItIsTold) {
  engine::Node* sensorNode = host.scene().createNode("sensor");
  sensorNode->setPosition({5, 0, 5});
  auto* sensor = sensorNode->addComponent<IsEmptyHelper>();
  ASSERT_NE(sensorNode->getComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(sensorNode->getComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_TRUE(sensorNode->getComponent<engine::RigidBody>()->isKinematic());
  sensor->ignoredLayers = {kPlatform};
  engine::Node* platform = Block("platform", 5, 5, kPlatform, 1.0f);
  host.advanceFrames(3);
  EXPECT_TRUE(sensor->IsEmpty) << "only an ignored layer touches it";
  // Ignoring a layer keeps it out of IsEmpty, but the contact is still recorded.
  EXPECT_TRUE(sensor->isCollidingWithLayer(kPlatform));
  EXPECT_EQ(sensor->getCollisionInstanceIdByLayer(kStone), platform->instanceId())
      << "nothing on that layer: the first thing recorded";

  engine::Node* stone = Block("stone", 5.5f, 5, kStone);
  host.advanceFrames(3);
  EXPECT_FALSE(sensor->IsEmpty);
  // The platform is still there, so an exact match on the layer must win over the fallback seen
  // above.
  EXPECT_EQ(sensor->getCollisionInstanceIdByLayer(kStone), stone->instanceId());

  stone->setPosition({9, 0, 9});
  host.advanceFrames(3);
  EXPECT_TRUE(sensor->IsEmpty);
  EXPECT_FALSE(sensor->isCollidingWithLayer(kStone));
}

TEST_F(SurroundingsTest, ProximitySensorNamesTheSmallestRadiusReached) {
  // A sensor layer that does not touch itself, so the spheres ignore each other.
  constexpr int kSensors = 30;
  host.runtime().physics().setLayerCollision(kSensors, kSensors, false);
  engine::Node* centre = host.scene().createNode("centre");
  // The body has to be there before the sensor is built, since a node without one gets no spheres,
  // as the end of the test shows.
  centre->addComponent<engine::RigidBody>()->setKinematic(true);
  ObjectProximitySensor sensor(centre, {0.5f, 1.5f}, kSensors);
  ASSERT_EQ(centre->childCount(), 2u);
  EXPECT_EQ(centre->child(0)->name(), "SensorRadius0.5");
  EXPECT_EQ(centre->child(1)->name(), "SensorRadius1.5");
  EXPECT_EQ(centre->child(1)->layer(), kSensors);
  host.advanceFrames(3);
  EXPECT_EQ(sensor.getTriggeredSensorsRadius(), -1);

  engine::Node* stone = Block("stone", 1.2f, 0, kStone, 0.2f);
  host.advanceFrames(3);
  EXPECT_EQ(sensor.getTriggeredSensorsRadius(), 1.5f);
  stone->setPosition({0.4f, 0, 0});
  host.advanceFrames(3);
  // At 1.2 the stone spanned 1.1 to 1.3 and reached only the 1.5 sphere. Now it spans 0.3 to 0.5
  // and touches both, and the smaller radius is the answer.
  EXPECT_EQ(sensor.getTriggeredSensorsRadius(), 0.5f);

  // Nothing is built around an object without a body, or without radii.
  engine::Node* loose = host.scene().createNode("loose");
  ObjectProximitySensor none(loose, {1.0f}, kSensors);
  ObjectProximitySensor noRadii(centre, {}, kSensors);
  EXPECT_EQ(loose->childCount(), 0u);
  EXPECT_EQ(centre->childCount(), 2u);
  EXPECT_EQ(none.getTriggeredSensorsRadius(), -1);
}

}  // namespace
}  // namespace tarsel
