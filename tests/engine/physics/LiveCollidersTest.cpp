/*
 * Checks the world's list of colliders that queries can meet, and the scene stamp that a change of
 * collider shape has to raise.
 */
#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"

namespace engine::test {
namespace {

using LiveCollidersTest = PhysicsFixture;

// The expected lists follow creation order. Off is a disabled collider and Hidden an inactive
// node, which leaves four of the six; distance does not matter, as Far at x = 500000 is listed.
TEST_F(LiveCollidersTest, ListsWhatQueriesCanMeetInSlotOrder) {
  Node* a = box("A", {0, 0, 0});
  Node* far = box("Far", {5.0e5f, 0, 0});
  Node* off = box("Off", {1, 0, 0});
  Node* hidden = box("Hidden", {2, 0, 0});
  Node* trigger = ball("Trigger", {3, 0, 0}, 0.5f);
  Node* other = box("OtherLayer", {4, 0, 0});
  trigger->getComponent<Collider>()->setTrigger(true);
  off->getComponent<Collider>()->setEnabled(false);
  hidden->setActive(false);
  other->setLayer(7);
  auto of = [](Node* n) { return n->getComponent<Collider>(); };

  std::vector<Collider*> out{of(other)};  // cleared first
  EXPECT_EQ(world.liveColliders(out), 4u);
  EXPECT_EQ(out, (std::vector<Collider*>{of(a), of(far), of(trigger), of(other)}));
  // Without layer 7 and without triggers, A and Far are left of the four.
  world.liveColliders(out, ~(1u << 7), false);
  EXPECT_EQ(out, (std::vector<Collider*>{of(a), of(far)}));

  // Switched on again: listed at once, as any query would find it.
  hidden->setActive(true);
  // No step runs after the reactivation, so the list must reflect the current state.
  world.liveColliders(out, 1u << hidden->layer(), false);
  EXPECT_EQ(out, (std::vector<Collider*>{of(a), of(far), of(hidden)}));
}

TEST_F(LiveCollidersTest, ShapeChangesMoveTheSceneStructureStamp) {
  // Caches keyed on the stamp (the water's probes) must see a resized collider.
  auto* c = static_cast<BoxCollider*>(box("A", {0, 0, 0})->getComponent<Collider>());
  uint64_t stamp = scene.structureStamp();
  c->setSize({2, 1, 1});
  EXPECT_GT(scene.structureStamp(), stamp);
  stamp = scene.structureStamp();
  c->setCenter({0, 1, 0});
  EXPECT_GT(scene.structureStamp(), stamp);
}

}  // namespace
}  // namespace engine::test
