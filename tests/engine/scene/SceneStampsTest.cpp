/*
 * Checks the two change counters of a scene, one for transforms and one for structure. A table
 * lists single changes with the counters they must move, and a loop applies each to a newly built
 * scene and compares the counters before and after. A second test makes sure that counters of two
 * scenes cannot be confused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class Listener : public Behaviour {};

// A service skips its work while the stamps hold still, so every change it
// reads must move one, and plain reads must move none.
TEST(SceneStampsTest, EachChangeMovesItsStampAndReadsMoveNone) {
  // The flags work both ways: true demands that the stamp moves, false that it stays.
  struct Case {
    std::string what;
    std::function<void(Node* parent, Node* child, Node* other)> change;
    bool transform, structure;
  };
  const std::vector<Case> cases = {
      {"move a parent",
       [](Node* p, Node*, Node*) {
         p->setLocalPosition({1, 0, 0});
       },
       true, false},
      {"turn", [](Node*, Node* c, Node*) { c->setRotation(Quat::euler(0, 30, 0)); }, true, false},
      {"scale",
       [](Node*, Node* c, Node*) {
         c->setLocalScale({2, 2, 2});
       },
       true, false},
      {"reparent", [](Node*, Node* c, Node* o) { c->setParent(o); }, true, true},
      {"deactivate", [](Node* p, Node*, Node*) { p->setActive(false); }, false, true},
      {"change layer", [](Node*, Node* c, Node*) { c->setLayer(7); }, false, true},
      {"add component", [](Node*, Node* c, Node*) { c->addComponent<Listener>(); }, false, true},
      {"remove component",
       [](Node* p, Node*, Node*) { p->removeComponent(p->getComponent<Listener>()); }, false, true},
      {"destroy later", [](Node*, Node* c, Node*) { c->scene().destroy(c); }, false, true},
      {"destroy now", [](Node*, Node* c, Node*) { c->scene().destroyImmediate(c); }, false, true},
      {"create", [](Node* p, Node*, Node*) { p->createChild("New"); }, false, true},
      {"same layer again", [](Node*, Node* c, Node*) { c->setLayer(c->layer()); }, false, false},
      {"read", [](Node*, Node* c, Node*) { (void)c->position(), (void)c->rotation(); }, false,
       false},
  };
  for (const Case& k : cases) {
    Scene scene;
    Node* parent = scene.createNode("Parent");
    // Gives the case that removes a component something to remove.
    parent->addComponent<Listener>();
    Node* child = parent->createChild("Child");
    Node* other = scene.createNode("Other");
    // Read after the set-up, because creating nodes and adding components moves the structure
    // stamp as well.
    const uint64_t moved = scene.transformStamp(), changed = scene.structureStamp();
    k.change(parent, child, other);
    EXPECT_EQ(scene.transformStamp() != moved, k.transform) << k.what;
    EXPECT_EQ(scene.structureStamp() != changed, k.structure) << k.what;
  }
}

// Both scenes go through the same steps, so counters starting from the same value in each would
// match here. Code that remembers a stamp could then take another scene for an unchanged one.
TEST(SceneStampsTest, StampsOfDifferentScenesNeverMatch) {
  Scene a, b;
  a.createNode("A");
  b.createNode("B");
  EXPECT_NE(a.transformStamp(), b.transformStamp());
  EXPECT_NE(a.structureStamp(), b.structureStamp());
  EXPECT_NE(a.structureStamp(), b.transformStamp());
}

}  // namespace
}  // namespace engine
