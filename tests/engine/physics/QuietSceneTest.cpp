#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using QuietSceneTest = PhysicsFixture;

// Long quiet stretches let the world skip reading nodes; a change after one
// must still be seen, whether it is a move, a layer or a new receiver.
TEST_F(QuietSceneTest, ChangesAfterQuietStepsAreSeen) {
  Node* wall = box("Wall", {0, 0, 5});
  Node* crate = box("Crate", {3, 0, 0});
  Node* keeper = scene.createNode("Keeper");
  listen(keeper);
  for (int i = 0; i < 80; ++i)
    step();
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}));

  wall->setLayer(4);
  step();
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, ~(1u << 4)));

  crate->setPosition({0, 0, 2});
  step();
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, crate);
  // Queries between steps see a collider moved by code once it is synced.
  crate->setPosition({0, 0, -2});
  world.syncTransforms();
  hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, wall);

  // The crate now touches the wall; nobody hears it until it joins the keeper.
  crate->setPosition({0, 0, 4});
  step();
  EXPECT_TRUE(take().empty());
  for (int i = 0; i < 3; ++i)
    step();
  crate->setParent(keeper);
  step();
  EXPECT_EQ(take(), std::vector<std::string>{"Keeper:stay:Crate>Wall"});
}

// One world may serve several scenes; a move in either is seen.
TEST_F(QuietSceneTest, AWorldServingTwoScenesSeesMovesInBoth) {
  Scene second;
  second.setService<PhysicsWorld>(&world);
  box("Near", {0, 0, 5});
  Node* far = second.createNode("Far");
  far->setPosition({0, 0, 8});
  far->addComponent<BoxCollider>(Vec3{1, 1, 1});
  for (int i = 0; i < 60; ++i)
    step();
  far->setPosition({0, 0, 2});
  step();
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, far);
  second.clear();
  hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "Near");
}

}  // namespace
}  // namespace engine::test
