#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

TEST(NodeTest, WorldTransformComposesParentsAndFollowsChanges) {
  Scene scene;
  Node* pivot = scene.createNode("MapCenter");
  Node* arm = pivot->createChild("Arm");
  Node* tip = arm->createChild("Tip");
  pivot->setLocalPosition({2, 3, 2});
  pivot->setLocalEulerAngles({0, 90, 0});
  arm->setLocalPosition({0, 0, 1});
  arm->setLocalScale({2, 2, 2});
  tip->setLocalPosition({0, 0, 1});

  // A yaw of 90 turns +z to +x, so the arm's offset of 1 leads from x 2 to 3. The arm's scale acts
  // on its children, not on its own position: the tip's offset of 1 counts as 2 and ends at x 5.
  expectNear(arm->position(), {3, 3, 2});
  expectNear(tip->position(), {5, 3, 2});  // scaled by the arm
  expectNear(tip->forward(), Vec3::right());
  expectNear(tip->right(), Vec3::back());
  expectNear(tip->lossyScale(), {2, 2, 2});

  uint64_t before = tip->transformVersion();
  pivot->setLocalEulerAngles({0, 180, 0});
  EXPECT_GT(tip->transformVersion(), before) << "a parent's change must reach the children";
  // At 180 degrees the offsets 1 and 2 point along -z, so z is 2 - 3 = -1.
  expectNear(tip->position(), {2, 3, -1});
  expectNear(tip->inverseTransformPoint(tip->position()), {});
}

// A node's world transform after any run of changes is the one a node
// built afresh with its final placement gets, to the bit: what is kept from
// one change to the next (the turns) must never go stale.
TEST(NodeTest, WorldTransformAfterChangesIsTheFreshOne) {
  Scene scene;
  Node* a = scene.createNode("A");
  Node* b = scene.createNode("B");
  Node* child = a->createChild("Child");
  a->setLocalEulerAngles({0, 30, 0});
  b->setLocalEulerAngles({0, 75, 0});  // the turn a is given below
  child->setLocalPosition({1, 0, 0});
  child->setLocalEulerAngles({0, 45, 0});
  // Moves keep the turns; then the parent turns, the child is a root for a
  // while and goes under a parent with the turn it last had a parent with.
  const std::vector<std::function<void()>> steps = {
      [&] {
        child->setLocalPosition({1, 0, 0.5f});
      },
      [&] {
        child->setLocalScale({1, 0.3f, 0.7f});
      },
      [&] {
        // From here a has the same turn as b. When the child later goes under b, the parent turn
        // it last used is also 75 degrees, so a turn kept from that time must still give the right
        // result under the new parent.
        a->setLocalEulerAngles({0, 75, 0});
      },
      [&] {
        child->setLocalPosition({2, 0, 0.5f});
      },
      [&] { child->setParent(nullptr, false); },
      [&] {
        child->setLocalPosition({2, 1, 0.5f});
      },
      [&] { child->setParent(b, false); },
      [&] {
        child->setLocalEulerAngles({0, -60, 0});
      },
      [&] {
        b->setLocalPosition({3, 0, 0});
      },
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    Scene fresh;
    Node* parent = nullptr;
    // Both possible parents are roots, so copying one level of local placement rebuilds the whole
    // chain. While the child is a root, parent stays null and the copy becomes a root too.
    if (child->parent()) {
      parent = fresh.createNode("Parent");
      parent->setLocalPosition(child->parent()->localPosition());
      parent->setLocalRotation(child->parent()->localRotation());
      parent->setLocalScale(child->parent()->localScale());
    }
    Node* copy = fresh.createNode("Copy", parent);
    copy->setLocalPosition(child->localPosition());
    // Rotations are copied as quaternions. Going through Euler angles would round and break the
    // exact comparison below.
    copy->setLocalRotation(child->localRotation());
    copy->setLocalScale(child->localScale());
    EXPECT_EQ(child->rotation(), copy->rotation()) << "after step " << i;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(child->localToWorld().m[c][r], copy->localToWorld().m[c][r])
            << "after step " << i << " at " << c << "," << r;
  }
}

TEST(NodeTest, SettingTheSameTransformAgainIsNoChange) {
  Scene scene;
  Node* parent = scene.createNode("Parent");
  parent->setLocalPosition({1, 2, 3});
  parent->setLocalEulerAngles({0, 90, 0});
  Node* child = parent->createChild("Child");
  // World setters under a turned parent produce local values with rounding in them. That is why
  // the test reads the local values back and sets exactly those again.
  child->setPosition({4, 0, 1});
  child->setRotation(Quat::euler({0, 30, 0}));
  child->setLocalScale({2, 1, 1});
  const Vec3 local = child->localPosition();
  const Quat turn = child->localRotation();
  child->position();  // a clean node: its next change bumps the version
  const uint64_t version = child->transformVersion();
  const uint64_t stamp = scene.transformStamp();

  child->setLocalPosition(local);
  child->setLocalRotation(turn);
  child->setLocalScale({2, 1, 1});
  // Setting the parent to its old position must not mark the child as changed either.
  parent->setLocalPosition({1, 2, 3});
  EXPECT_EQ(child->transformVersion(), version);
  EXPECT_EQ(scene.transformStamp(), stamp);

  child->setLocalScale({2, 1, 1.5f});
  EXPECT_GT(child->transformVersion(), version);
  EXPECT_GT(scene.transformStamp(), stamp);

  // The same holds for the active state.
  const uint64_t structure = scene.structureStamp();
  // The child is already active, so this must leave the structure stamp alone.
  child->setActive(true);
  EXPECT_EQ(scene.structureStamp(), structure);
  child->setActive(false);
  EXPECT_GT(scene.structureStamp(), structure);
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST(NodeTest, SetParentKeepsWorldOrLocalPlacement) {
  Scene scene;
  Node* a = scene.createNode("A");
  a->setLocalPosition({10, 0, 0});
  a->setLocalEulerAngles({0, 90, 0});
  Node* b = scene.createNode("B");
  b->setPosition({1, 2, 3});
  b->setEulerAngles({0, 45, 0});

  // Keeping the world placement means the local turn becomes 45 - 90 = -45, which is reported as
  // 315.
  b->setParent(a, true);
  expectNear(b->position(), {1, 2, 3});
  expectNear(b->eulerAngles(), {0, 45, 0});
  expectNear(b->localEulerAngles(), {0, 315, 0});

  Node* c = scene.createNode("C");
  c->setLocalPosition({0, 0, 1});
  // Keeping the local placement moves the node in the world: 0, 0, 1 is turned to 1, 0, 0 by the
  // parent and added to its x of 10.
  c->setParent(a, false);
  expectNear(c->localPosition(), {0, 0, 1});
  expectNear(c->position(), {11, 0, 0});

  // Without a second argument the world placement is kept. The node then becomes the last of the
  // scene's roots.
  c->setParent(nullptr);
  expectNear(c->position(), {11, 0, 0});
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(scene.root(scene.rootCount() - 1), c);

  // A node cannot become its own descendant.
  a->setParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(NodeTest, LookAtAndRotateAround) {
  Scene scene;
  Node* cam = scene.createNode("MainCamera");
  cam->setPosition({0, 5, -5});
  cam->lookAt({0, 0, 0});
  expectNear(cam->forward(), Vec3(0, -1, 1).normalized());
  EXPECT_GT(cam->up().y, 0);
  expectNear(cam->right(), Vec3::right());

  // A quarter turn about the y axis takes -z to -x, so the position goes from 0, 5, -5 to -5, 5,
  // 0. The node turns along with it and therefore still faces the origin.
  cam->rotateAround({0, 0, 0}, Vec3::up(), 90);
  expectNear(cam->position(), {-5, 5, 0});
  expectNear(cam->forward(), Vec3(1, -1, 0).normalized());
}

TEST(NodeTest, ActiveInHierarchyFollowsAncestors) {
  Scene scene;
  Node* root = scene.createNode("Root");
  Node* mid = root->createChild("Mid");
  Node* leaf = mid->createChild("Leaf");
  mid->setActive(false);
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  // A node's own flag is independent of its ancestors, so the leaf comes back by itself once mid
  // is active again.
  EXPECT_TRUE(leaf->activeSelf());
  Node* late = mid->createChild("Late");
  EXPECT_FALSE(late->activeInHierarchy()) << "a child made under an inactive parent is inactive";
  mid->setActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  // As a root the leaf no longer depends on the old root, which is switched off next.
  leaf->setParent(nullptr);
  root->setActive(false);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST(NodeTest, FindDescendantIsDepthFirstInChildOrderAndSeesInactiveNodes) {
  Scene scene;
  Node* root = scene.createNode("Root");
  Node* first = root->createChild("First");
  Node* deep = first->createChild("Target");
  Node* second = root->createChild("Target");
  first->setActive(false);
  // The search goes down into First before it looks at the next sibling, so the deeper Target
  // wins. findChild looks at direct children only and gets the other one.
  EXPECT_EQ(root->findDescendant("Target"), deep);
  EXPECT_EQ(root->findChild("Target"), second);
  EXPECT_EQ(root->findDescendant("Root"), nullptr) << "the node itself is not its descendant";
  EXPECT_EQ(scene.find("Target"), deep);
  EXPECT_EQ(root->findDescendant("target"), nullptr) << "names match exactly";

  // Child order decides the search, so moving this node to the front makes it the first match.
  second->setSiblingIndex(0);
  EXPECT_EQ(root->child(0), second);
  EXPECT_EQ(root->findDescendant("Target"), second);
}

// Components of a final class are found by their type alone; the others by
// a cast, so a base class still finds what derives from it.
struct Base : Component {};
struct Derived : Base {};
struct Leaf final : Component {};
struct OtherLeaf final : Component {};

TEST(NodeTest, GetComponentFindsTheFirstOfATypeOrOfADerivedOne) {
  Scene scene;
  Node* n = scene.createNode("N");
  EXPECT_EQ(n->getComponent<Leaf>(), nullptr);
  Derived* derived = n->addComponent<Derived>();
  Leaf* leaf = n->addComponent<Leaf>();
  n->addComponent<Leaf>();
  EXPECT_EQ(n->getComponent<Leaf>(), leaf);
  EXPECT_EQ(n->getComponent<OtherLeaf>(), nullptr);
  EXPECT_EQ(n->getComponent<Base>(), derived);
  EXPECT_EQ(n->getComponent<Derived>(), derived);
  EXPECT_EQ(n->getComponent<Component>(), derived);
  EXPECT_EQ(n->getComponents<Leaf>().size(), 2u);
}

TEST(NodeTest, IdsAreUniqueLayersClampAndTagsCompare) {
  Scene a, b;
  Node* x = a.createNode("X");
  Node* y = b.createNode("X");
  EXPECT_NE(x->instanceId(), y->instanceId());
  // Ids differ across scenes, but a scene only finds its own nodes.
  EXPECT_EQ(a.findById(x->instanceId()), x);
  EXPECT_EQ(a.findById(y->instanceId()), nullptr);
  // Layers are limited to 0 through 31: 40 becomes 31 and -1 becomes 0.
  x->setLayer(40);
  EXPECT_EQ(x->layer(), 31);
  x->setLayer(-1);
  EXPECT_EQ(x->layer(), 0);
  x->setTag("mirror");
  EXPECT_TRUE(x->compareTag("mirror"));
}

}  // namespace
}  // namespace engine
