/*
 * Exercises EntityPoolHelper, which moves a fixed set of scene nodes between an idle list and an
 * on-scene list. Spawning takes a node off the idle list, places it in world space and appends it
 * to the other; deactivating sends it to the end of the idle list. The tests compare the order of
 * the on-scene list as well as its members, because a forced spawn reuses the node at its front.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/level/EntityPoolHelper.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << a << " vs " << b;
}

class EntityPoolHelperTest : public ::testing::Test {
 protected:
  EntityPoolHelperTest() {
    scene.setService(&res);
    for (const char* name : {"f0", "f1", "f2"})
      nodes.push_back(scene.createNode(name, holder));
  }
  engine::Resources res{engine::ResourceRoot(TARSEL_FIXTURE_DIR "/world")};
  engine::Scene scene;
  engine::Node* holder = scene.createNode("fruitHolder");
  std::vector<engine::Node*> nodes;
};

TEST_F(EntityPoolHelperTest, ConstructionLeavesEveryObjectIdleAndInactive) {
  EntityPoolHelper fromList(nodes);
  EXPECT_THAT(fromList.idleEntityPool(), ElementsAre(nodes[0], nodes[1], nodes[2]));
  EXPECT_TRUE(fromList.entitiesOnScene().empty());
  for (engine::Node* n : nodes)
    EXPECT_FALSE(n->activeSelf()) << n->name();

  EntityPoolHelper fromTemplate(scene, "_TarselContent/XPrefabs/InGame/biomes/entityStar", 4);
  ASSERT_EQ(fromTemplate.idleEntityPool().size(), 4u);
  for (engine::Node* n : fromTemplate.idleEntityPool()) {
    EXPECT_EQ(n->name(), "entityStar");
    EXPECT_FALSE(n->activeSelf());
  }
  // Without a template the pool stays empty, and even a forced spawn returns null because there is
  // no handed-out object to reuse.
  EntityPoolHelper missing(scene, "nope", 4);
  EXPECT_TRUE(missing.idleEntityPool().empty());
  EXPECT_EQ(missing.spawnEntityRandomly({}, engine::Vec3::forward(), true), nullptr);
}

TEST_F(EntityPoolHelperTest, SpawnPlacesAndTurnsTheObjectInWorldSpace) {
  // The holder is moved and turned so that local and world placement differ.
  holder->setPosition({5, 0, 0});
  // A yaw of 90 turns +z to +x. Read as local values, position (1, 2, 3) would land at (8, 2, -1)
  // and a heading of right would come out as back.
  holder->setEulerAngles({0, 90, 0});
  EntityPoolHelper pool(nodes);
  engine::Node* spawned = pool.spawnEntityRandomly({1, 2, 3}, engine::Vec3::right(), false);
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(spawned->activeSelf());
  EXPECT_EQ(spawned->parent(), holder);
  expectNear(spawned->position(), {1, 2, 3});
  expectNear(spawned->forward(), engine::Vec3::right());
  EXPECT_THAT(pool.entitiesOnScene(), ElementsAre(spawned));
  EXPECT_EQ(pool.idleEntityPool().size(), 2u);

  // The flag decides only about activation: the object is still placed, turned and listed as on
  // scene.
  pool.shouldActivateDuringSpawn = false;
  engine::Node* quiet = pool.spawnEntityRandomly({0, 0, 0}, engine::Vec3::back(), false);
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->activeSelf());
  expectNear(quiet->forward(), engine::Vec3::back());
  EXPECT_THAT(pool.entitiesOnScene(), ElementsAre(spawned, quiet));
}

TEST_F(EntityPoolHelperTest, ExhaustedPoolGivesNothingUnlessForcedThenReusesTheOldest) {
  // Seeding makes the random picks repeatable. The checks take the order from handedOut, so they
  // do not depend on which order the seed gives.
  engine::Random::seed(3);
  EntityPoolHelper pool(nodes);
  std::vector<engine::Node*> handedOut;
  for (int i = 0; i < 3; ++i)
    handedOut.push_back(pool.spawnEntityRandomly({0, 0, float(i)}, engine::Vec3::forward(), false));
  EXPECT_THAT(handedOut, UnorderedElementsAre(nodes[0], nodes[1], nodes[2]));
  EXPECT_TRUE(pool.idleEntityPool().empty());

  // Without force, an empty idle list yields null and the on-scene list stays as it was.
  EXPECT_EQ(pool.spawnEntityRandomly({}, engine::Vec3::forward(), false), nullptr);
  EXPECT_EQ(pool.entitiesOnScene().size(), 3u);

  engine::Node* again = pool.spawnEntityRandomly({9, 0, 9}, engine::Vec3::forward(), true);
  EXPECT_EQ(again, handedOut[0]);
  expectNear(again->position(), {9, 0, 9});
  // It is now the newest handed-out object, and still listed once.
  EXPECT_THAT(pool.entitiesOnScene(), ElementsAre(handedOut[1], handedOut[2], handedOut[0]));
  EXPECT_TRUE(pool.idleEntityPool().empty());
}

TEST_F(EntityPoolHelperTest, DeactivatedObjectsReturnAndEachListHoldsAnObjectOnce) {
  EntityPoolHelper pool(nodes);
  // Spawning the same node twice must not list it twice, and the idle list keeps the order of the
  // rest.
  pool.spawnEntityAt(nodes[1], {}, engine::Vec3::forward());
  pool.spawnEntityAt(nodes[1], {}, engine::Vec3::forward());
  EXPECT_THAT(pool.entitiesOnScene(), ElementsAre(nodes[1]));
  EXPECT_THAT(pool.idleEntityPool(), ElementsAre(nodes[0], nodes[2]));

  pool.deactivateEntity(nodes[1]);
  // The second call finds the node idle already and must not append it again.
  pool.deactivateEntity(nodes[1]);
  EXPECT_FALSE(nodes[1]->activeSelf());
  EXPECT_TRUE(pool.entitiesOnScene().empty());
  EXPECT_THAT(pool.idleEntityPool(), ElementsAre(nodes[0], nodes[2], nodes[1]));

  // Random picks only ever come from the idle list.
  engine::Random::seed(11);
  std::set<engine::Node*> seen;
  for (int i = 0; i < 3; ++i)
    seen.insert(pool.spawnEntityRandomly({}, engine::Vec3::forward(), false));
  // Three distinct picks mean that a picked node leaves the idle list before the next pick.
  EXPECT_EQ(seen.size(), 3u);
  // Both calls ignore null, so the count of three below does not change.
  pool.spawnEntityAt(nullptr, {}, engine::Vec3::forward());
  pool.deactivateEntity(nullptr);
  EXPECT_EQ(pool.entitiesOnScene().size(), 3u);
}

}  // namespace
}  // namespace tarsel
