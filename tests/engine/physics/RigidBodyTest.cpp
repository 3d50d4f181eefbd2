#include "PhysicsFixture.h"
#include "engine/physics/RigidBody.h"

namespace engine::test {
namespace {

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, FallsThroughTriggersAndComesToRestOnASolidBox) {
  Node* floor = box("Floor", {0, -0.5f, 0}, {4, 1, 4});
  Node* mist = box("Mist", {0, 2, 0}, {4, 0.5f, 4});
  mist->getComponent<BoxCollider>()->setTrigger(true);
  Node* crate = box("Crate", {0.3f, 4, 0}, {1, 1, 1});
  crate->setEulerAngles({0, 30, 0});
  auto* body = crate->addComponent<RigidBody>();
  listen(crate);

  // Free fall first: semi-implicit Euler, so the first step already moves.
  step();
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-5f);
  EXPECT_NEAR(crate->position().y, 4 - 9.81f * 0.02f * 0.02f, 1e-5f);

  // These 150 steps cover 3 s. The 3.5 m drop takes about 0.85 s, so the crate has settled before
  // the checks run.
  for (int i = 0; i < 150; ++i)
    step();
  // The floor's top is at -0.5 + 1/2 = 0, and the crate's centre rests half its height above that.
  EXPECT_NEAR(crate->position().y, 0.5f, 1e-3f) << "resting on the floor's top face";
  EXPECT_NEAR(crate->position().x, 0.3f, 1e-5f) << "pushed straight up, not sideways";
  EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
  Calls calls = take();
  auto count = [&](const std::string& line) {
    return std::count(calls.begin(), calls.end(), line);
  };
  EXPECT_EQ(count("Crate:begin:Crate>Mist"), 1);
  EXPECT_EQ(count("Crate:end:Crate>Mist"), 1);
  EXPECT_EQ(count("Crate:begin:Crate>Floor"), 1);
  EXPECT_EQ(count("Crate:end:Crate>Floor"), 0);
  EXPECT_EQ(calls.back(), "Crate:stay:Crate>Floor");
  (void)floor;
}

TEST_F(RigidBodyTest, ImpulseForceAndDragChangeTheVelocity) {
  Node* n = scene.createNode("Puck");
  auto* body = n->addComponent<RigidBody>();
  body->setUseGravity(false);
  body->setMass(2);
  // An impulse acts at once, without a step: 2 / mass 2 = 1 m/s.
  body->addImpulse({2, 0, 0});
  EXPECT_EQ(body->velocity(), Vec3(1, 0, 0));
  for (int i = 0; i < 10; ++i)
    step();
  expectNear(n->position(), {0.2f, 0, 0});

  body->addForce({0, 0, 100});  // 50 m/s² for one step only
  step();
  expectNear(body->velocity(), {1, 0, 1});
  step();
  expectNear(body->velocity(), {1, 0, 1});

  body->setDrag(5);
  step();
  // One step of drag scales the velocity by 1 - 5 * 0.02 = 0.9.
  expectNear(body->velocity(), {0.9f, 0, 0.9f});

  LogCapture capture;
  body->setMass(-1);
  EXPECT_EQ(body->mass(), 2);
  EXPECT_TRUE(capture.contains("positive"));
}

TEST_F(RigidBodyTest, KinematicBodiesMoveOnlyByCode) {
  Node* n = box("Lift", {0, 3, 0});
  auto* body = n->addComponent<RigidBody>();
  body->setKinematic(true);
  body->setVelocity({0, 0, 1});
  body->addImpulse({5, 0, 0});
  body->addForce({5, 0, 0});
  box("Floor", {0, 2.6f, 0});  // overlaps it: a kinematic body is not pushed out
  for (int i = 0; i < 5; ++i)
    step();
  expectNear(n->position(), {0, 3, 0});
  expectNear(body->velocity(), {0, 0, 1});

  body->setKinematic(false);
  body->setUseGravity(false);
  step();
  EXPECT_GT(n->position().y, 3.1f) << "now dynamic, it is pushed out upwards";
}

TEST_F(RigidBodyTest, ColliderOnAChildOfAMovingBodyTouchesInTheSameStepAsItsOwn) {
  // Two carts side by side at the same speed, one with its box on its own
  // node and one with it on a child node: both reach their posts in the same
  // step, so both must begin touching in that step.
  auto cart = [&](const std::string& name, float z, bool onChild) {
    Node* n = onChild ? scene.createNode(name) : box(name, {0, 0, z});
    if (onChild) {
      n->setPosition({0, 0, z});
      box(name + "Nose", {0, 0, z}, {1, 1, 1}, n);
    }
    auto* body = n->addComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({10, 0, 0});  // 0.2 per step
    return n;
  };
  Node* own = cart("Own", 0, false);
  Node* child = cart("Child", 5, true);
  // 0.9 apart: closed in the fifth step.
  box("PostOwn", {1.9f, 0, 0});
  box("PostChild", {1.9f, 0, 5});
  listen(own);
  listen(child->children()[0]);
  int ownBegan = 0, childBegan = 0;
  for (int t = 1; t <= 8 && !(ownBegan && childBegan); ++t) {
    step();
    for (const std::string& line : take()) {
      if (line == "Own:begin:Own>PostOwn") ownBegan = t;
      if (line == "ChildNose:begin:ChildNose>PostChild") childBegan = t;
    }
  }
  EXPECT_EQ(ownBegan, 5);
  EXPECT_EQ(childBegan, ownBegan) << "the child's collider was tested where it stood a step ago";
}

}  // namespace
}  // namespace engine::test
