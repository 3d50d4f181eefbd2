// The predicted light path on small scenes of plain boxes: where its
// vertices end up, how they grow, and what its receivers are told.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"
#include "engine/time/Scheduler.h"
#include "game/light/LaserLineHelper.h"
#include "game/light/LightReceiver.h"
#include "game/light/LightReflector.h"
#include "game/light/UnusedReflector.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

constexpr float kY = 0.3f;

void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tolerance) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tolerance) << a << " vs " << b;
}

class LightReflectorTest : public ::testing::Test {
 protected:
  LightReflectorTest() {
    engine::Node* n = host.scene().createNode("Reflector");
    n->setPosition({0, kY, 0});
    reflector = n->addComponent<LightReflector>();
    reflector->maxReflectionCount = 4;
    reflector->maxStepDistance = 5;
    reflector->animationDuration = 0.1f;
  }
  ~LightReflectorTest() override { host.scene().clear(); }

  engine::Node* Box(const char* name, engine::Vec3 at, engine::Vec3 size, int layer,
                    float yaw = 0) {
    engine::Node* n = host.scene().createNode(name);
    n->setPosition(at);
    n->setEulerAngles({0, yaw, 0});
    n->setLayer(layer);
    n->addComponent<engine::BoxCollider>(size);
    return n;
  }
  // Frames until no vertex travels and the path has been traced again.
  void Settle() {
    for (int i = 0; i < 600; ++i) {
      host.advanceFrames(1);
      if (!reflector->current.IsActive && reflector->animateQueue.empty()) {
        host.advanceFrames(1);
        if (!reflector->current.IsActive && reflector->animateQueue.empty()) return;
      }
    }
    ADD_FAILURE() << "the path never came to rest";
  }
  const std::vector<engine::Vec3>& Line() { return reflector->LinePoints(); }

  engine::HeadlessHost host;
  LightReflector* reflector = nullptr;
};

TEST_F(LightReflectorTest, OpenPathGrowsLegByLegToItsFullLength) {
  host.advanceFrames(1);  // set-up, then the first trace
  EXPECT_EQ(reflector->lineRenderer->width, LightReflector::LINE_WIDTH);
  ASSERT_EQ(reflector->animateQueue.size() + (reflector->current.IsActive ? 1 : 0), 3u)
      << "one travel per leg";
  host.advanceFrames(2);
  // The first new vertex is on its way out from the object, not there yet.
  ASSERT_EQ(Line().size(), 2u);
  EXPECT_GT(Line()[1].z, 0.01f);
  EXPECT_LT(Line()[1].z, 5.0f - 0.01f);
  Settle();
  ASSERT_EQ(Line().size(), 4u);
  ExpectNear(Line()[0], {0, kY, 0});
  ExpectNear(Line()[1], {0, kY, 5});
  ExpectNear(Line()[2], {0, kY, 10});
  ExpectNear(Line()[3], {0, kY, 15});
  EXPECT_EQ(reflector->blockedIndex, -1);
  EXPECT_EQ(reflector->lineRenderer->points(), Line());
}

TEST_F(LightReflectorTest, NoLegsWithAReflectionCountOfZeroOrOne) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    reflector->maxReflectionCount = count;
    Settle();
    ASSERT_EQ(Line().size(), 1u);
    ExpectNear(Line()[0], {0, kY, 0});
  }
}

TEST_F(LightReflectorTest, MirrorBendsThePathWhichGoesOnWithOneLegFewer) {
  // A plate across the path, turned 45 degrees: the light turns a right angle.
  Box("Mirror", {0, kY, 3}, {1, 1, 0.1f}, XLayers::LAYER_MIRROR, 45);
  Settle();
  ASSERT_EQ(Line().size(), 4u);
  EXPECT_NEAR(Line()[1].x, 0, 0.1f);
  EXPECT_NEAR(Line()[1].z, 3, 0.1f);
  // Sideways from the mirror, then on by a full step.
  EXPECT_NEAR(std::abs(Line()[2].x), 5, 0.1f);
  EXPECT_NEAR(Line()[2].z, Line()[1].z, 1e-3f);
  EXPECT_NEAR(std::abs(Line()[3].x), 10, 0.1f);
  EXPECT_EQ(reflector->blockedIndex, -1);
}

TEST_F(LightReflectorTest, AbsorberEndsThePathAndItsReceiverHearsOnceWhileItStaysThere) {
  engine::Node* block = Box("Block", {0, kY, 7}, {1, 1, 1}, XLayers::LAYER_OBSIDIAN);
  int received = 0;
  LightReceiver* receiver = block->addComponent<LightReceiver>();
  auto handle = receiver->OnLightReceived.add([&](LightReceiver& r) {
    EXPECT_EQ(&r, receiver);
    ++received;
  });
  Settle();
  host.advanceSeconds(1);
  ASSERT_EQ(Line().size(), 3u) << "ends on the block's face";
  ExpectNear(Line()[2], {0, kY, 6.5f});
  EXPECT_EQ(reflector->blockedIndex, 3);
  EXPECT_EQ(received, 1);

  // A nudge below the threshold leaves the drawn path as it is.
  block->setPosition({0, kY, 7.5f});
  Settle();
  ExpectNear(Line()[2], {0, kY, 6.5f});
  // A real move takes the end along; it is still the same block.
  block->setPosition({0, kY, 9.5f});
  Settle();
  ASSERT_EQ(Line().size(), 3u);
  ExpectNear(Line()[2], {0, kY, 9.0f});
  EXPECT_EQ(received, 1);

  // Gone: the path runs on, a full step per leg.
  host.scene().destroyImmediate(block);
  Settle();
  ASSERT_EQ(Line().size(), 4u);
  ExpectNear(Line()[3], {0, kY, 15});
  EXPECT_EQ(reflector->blockedIndex, -1);

  // One of the same name put back stops the path again and is told again.
  engine::Node* again = Box("Block", {0, kY, 12}, {1, 1, 1}, XLayers::LAYER_OBSIDIAN);
  auto handle2 = again->addComponent<LightReceiver>()->OnLightReceived.add(
      [&](LightReceiver&) { ++received; });
  Settle();
  ASSERT_EQ(Line().size(), 4u);
  ExpectNear(Line()[3], {0, kY, 11.5f});
  EXPECT_EQ(received, 2);
}

TEST_F(LightReflectorTest, LayersOutsideTheMaskAndNonAbsorbingOnesLetThePathThrough) {
  // A star's trigger on the selectable layer and fire do not end a preview.
  Box("Star", {0, kY, 2}, {1, 1, 1}, XLayers::LAYER_SELECTABLE);
  Box("Fire", {0, kY, 8}, {1, 1, 1}, XLayers::LAYER_FIRE);
  Settle();
  ASSERT_EQ(Line().size(), 4u);
  ExpectNear(Line()[1], {0, kY, 5});
}

TEST(LaserLineHelperTest, TwoPointGlowingLineInItsColoursThatGoesAMomentAfterItIsDestroyed) {
  engine::HeadlessHost host;
  LaserLineHelper laser(host.scene());
  laser.onInitializeLaser("#FF000080", "#0f0");
  ASSERT_NE(laser.laserLineObject, nullptr);
  EXPECT_EQ(laser.laserLineObject->name(), "LaserLine");
  EXPECT_EQ(laser.laserLine->width, LaserLineHelper::LASER_WIDTH);
  EXPECT_EQ(laser.laserLine->shader, engine::ShaderKind::Glow);
  EXPECT_NEAR(laser.laserColorStart.r, 1, 1e-6);
  EXPECT_NEAR(laser.laserColorStart.a, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(laser.laserColorEnd.g, 1, 1e-6);
  EXPECT_NEAR(laser.laserColorEnd.r, 0, 1e-6);

  laser.onDrawLaser({0, 1, 0}, {3, 1, 4});
  EXPECT_EQ(laser.laserLine->points(), (std::vector<engine::Vec3>{{0, 1, 0}, {3, 1, 4}}));
  laser.isActive = false;
  laser.onDrawLaser({9, 9, 9}, {8, 8, 8});
  EXPECT_EQ(laser.laserLine->points()[0], (engine::Vec3{0, 1, 0})) << "inactive: left alone";

  const int id = laser.laserLineObject->instanceId();
  laser.onDestroyLaser();
  host.advanceFrames(2);
  EXPECT_NE(host.scene().findById(id), nullptr) << "not yet";
  host.advanceSeconds(0.2);
  EXPECT_EQ(host.scene().findById(id), nullptr);

  // Colours that do not read fall back to white with a warning.
  engine::LogCapture log;
  LaserLineHelper other(host.scene());
  other.onInitializeLaser("red", "#12345");
  EXPECT_TRUE(log.contains("is not an HTML colour"));
  EXPECT_EQ(other.laserColorStart, engine::Color::white());
  EXPECT_EQ(other.laserColorEnd, engine::Color::white());
}

}  // namespace
}  // namespace tarsel

namespace tarsel {
namespace {

TEST(UnusedReflectorTest, CountsStepsWhoseForwardRayMeetsAMirrorAndChangesNothing) {
  engine::HeadlessHost host;
  engine::Node* probe = host.scene().createNode("Probe");
  // Turned away: the probe looks along the world's forward axis all the same.
  probe->setEulerAngles({0, 90, 0});
  auto* reflector = probe->addComponent<UnusedReflector>();
  engine::Node* plate = host.scene().createNode("Plate");
  plate->setPosition({0, 0, 4});
  plate->addComponent<engine::BoxCollider>(engine::Vec3{1, 1, 0.1f});
  host.advanceSeconds(0.2);
  EXPECT_EQ(reflector->hits, 0) << "not tagged as a mirror";
  plate->setTag("mirror");
  const engine::Vec3 before = plate->position();
  host.advanceSeconds(0.2);
  EXPECT_GE(reflector->hits, 9);
  EXPECT_EQ(plate->position(), before);
}

}  // namespace
}  // namespace tarsel
