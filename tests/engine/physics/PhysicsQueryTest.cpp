#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/internal/WorldShape.h"

namespace engine::test {
namespace {

using PhysicsQueryTest = PhysicsFixture;

// The expected normal is in world space, and the distance is in world units whatever the length of
// dir.
struct RayCase {
  const char* name;
  Quat rotation;
  Vec3 scale;
  Vec3 origin, dir;
  Vec3 point, normal;
  float distance;
};

class RayTable : public PhysicsFixture, public testing::WithParamInterface<RayCase> {};

// A 2×2×2 box at the origin, turned and scaled, hit by one ray.
TEST_P(RayTable, HitsTurnedBoxesOnTheRightFace) {
  const RayCase& c = GetParam();
  Node* n = box("Box", {}, {2, 2, 2});
  n->setRotation(c.rotation);
  // Scale acts along the box's own axes, before the turn. In the quarter-turn case {3, 1, 1}
  // therefore stretches the box along world z: its face is at z = -3, and a ray from -5 hits after
  // 2.
  n->setLocalScale(c.scale);
  auto hit = world.raycast(c.origin, c.dir, 100);
  ASSERT_TRUE(hit.has_value()) << c.name;
  EXPECT_EQ(hit->node, n);
  expectNear(hit->point, c.point);
  expectNear(hit->normal, c.normal);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
}

const float kS = std::sqrt(0.5f);
// The box's local +z face, turned to face (1, 1, 1) and stretched 3× along z.
const Vec3 kOblique = Vec3(1, 1, 1).normalized();
const Quat kObliqueRot = Quat::lookRotation(kOblique, Vec3::up());
// Lies in the plane of the tested face, so moving the ray 0.4 along it keeps the hit on that face,
// whose half width is 1. Half depth 1 * 3 puts the face at 3 and the ray starts at 8, hence
// distance 5, although the direction has length 2. These constants are initialised in the order
// written and build on one another, so the order matters.
const Vec3 kObliqueSide = kObliqueRot.rotate(Vec3::right());

INSTANTIATE_TEST_SUITE_P(Turned, RayTable,
                         testing::Values(
                             // Turned 45° about y: the ray along +x at z = 0.5 meets the face whose
                             // normal is -local x = (-√½, 0, √½) at x = 0.5 - √2.
                             RayCase{"about y",
                                     Quat::euler(0, 45, 0),
                                     {1, 1, 1},
                                     {-5, 0, 0.5f},
                                     {1, 0, 0},
                                     {0.5f - std::sqrt(2.0f), 0, 0.5f},
                                     {-kS, 0, kS},
                                     5.5f - std::sqrt(2.0f)},
                             // Turned 30° about x: falling at z = 0.2 meets the top face (normal
                             // (0, cos 30°, sin 30°)) where 0.866 y + 0.1 = 1.
                             RayCase{"about x",
                                     Quat::euler(30, 0, 0),
                                     {1, 1, 1},
                                     {0, 5, 0.2f},
                                     {0, -1, 0},
                                     {0, 0.9f / 0.8660254f, 0.2f},
                                     {0, 0.8660254f, 0.5f},
                                     5 - 0.9f / 0.8660254f},
                             RayCase{"oblique, scaled",
                                     kObliqueRot,
                                     {1, 1, 3},
                                     kOblique * 8 + kObliqueSide * 0.4f,
                                     -kOblique * 2,  // not unit length
                                     kOblique * 3 + kObliqueSide * 0.4f,
                                     kOblique,
                                     5}));

// Boxes along the world axes are answered from their bounds: the face, the
// normal's sign and, where a ray meets an edge, the x face before the z face.
INSTANTIATE_TEST_SUITE_P(
    Unturned, RayTable,
    testing::Values(
        RayCase{"from -x",
                {},
                {1, 1, 1},
                {-5, 0.3f, -0.2f},
                {1, 0, 0},
                {-1, 0.3f, -0.2f},
                {-1, 0, 0},
                4},
        RayCase{"from above, stretched",
                {},
                {1, 2, 1},
                {0.5f, 5, 0.5f},
                {0, -1, 0},
                {0.5f, 2, 0.5f},
                {0, 1, 0},
                3},
        RayCase{
            "from +z", {}, {1, 1, 1}, {0.2f, -0.4f, 6}, {0, 0, -1}, {0.2f, -0.4f, 1}, {0, 0, 1}, 5},
        RayCase{"onto an edge",
                {},
                {1, 1, 1},
                {-5, 0, -5},
                {1, 0, 1},
                {-1, 0, -1},
                {-1, 0, 0},
                4 * std::sqrt(2.0f)},
        RayCase{"quarter turn, stretched",
                Quat::euler(0, 90, 0),
                {3, 1, 1},
                {0, 0, -5},
                {0, 0, 1},
                {0, 0, -3},
                {0, 0, -1},
                2}));

TEST_F(PhysicsQueryTest, RayStartingInsideIgnoresThatColliderOnly) {
  box("Start", {});
  Node* behind = box("Behind", {3, 0, 0});
  ball("Bubble", {0, 5, 0}, 1);
  auto hit = world.raycast({0.2f, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, behind);
  EXPECT_NEAR(hit->distance, 2.3f, 1e-4f);
  EXPECT_FALSE(world.raycast({0, 5.5f, 0}, {0, 1, 0}, 10)) << "inside the sphere";
  // From outside, the same sphere is hit: its top is at 5 + 1 = 6, one below the origin at 7.
  auto down = world.raycast({0, 7, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->distance, 1, 1e-4f);
  expectNear(down->normal, {0, 1, 0});
  // Start's face is at -0.5, which is 4.5 from the origin at -5.
  EXPECT_FALSE(world.raycast({-5, 0, 0}, {1, 0, 0}, 4.4f)) << "beyond maxDistance";
}

// Water, a trigger on layer 2, stands in front of Wall on layer 3, so a ray reports Wall only if
// the mask or the trigger flag filters Water out. The last mask leaves out both layers and hits
// nothing.
TEST_F(PhysicsQueryTest, LayerMasksAndTriggersFilterRays) {
  Node* trigger = box("Water", {2, 0, 0});
  trigger->setLayer(2);
  trigger->setTag("Water");
  trigger->getComponent<BoxCollider>()->setTrigger(true);
  Node* wall = box("Wall", {4, 0, 0});
  wall->setLayer(3);
  struct Case {
    uint32_t mask;
    bool triggers;
    Node* expected;
  } cases[] = {{kAllLayers, true, trigger}, {kAllLayers, false, wall},
               {1u << 3, true, wall},       {1u << 2, true, trigger},
               {1u << 2, false, nullptr},   {~((1u << 2) | (1u << 3)), true, nullptr}};
  for (const Case& c : cases) {
    auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 10, c.mask, c.triggers);
    EXPECT_EQ(hit ? hit->node : nullptr, c.expected) << std::hex << c.mask << " " << c.triggers;
  }
  auto hit = world.raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag(), "Water");
  EXPECT_EQ(hit->layer, 2);
  auto all = world.raycastAll({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].node, trigger);
  EXPECT_EQ(all[1].node, wall);
  EXPECT_NEAR(all[1].distance, 3.5f, 1e-4f);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0})) << "a zero direction hits nothing";
  EXPECT_FALSE(world.raycast({0, 0, 0}, {NAN, 0, 0}));
}

// Any component that is not a finite number, in any place, makes a query
// find nothing and a collider moved there meet nothing, until it comes back.
TEST_F(PhysicsQueryTest, NonFiniteQueriesAndPlacesMeetNothing) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Node* moved = box("Moved", {0, 0, 0});
  listen(box("Other", {1, 0, 0}));  // touching Moved
  step();
  take();
  // Each place takes one pass of the loop: move away, end, move back, begin. Four places therefore
  // give the four pairs of end and begin compared at the bottom.
  const Vec3 bad[] = {{NAN, 0, 0}, {0, kInf, 0}, {0, 0, -kInf}, {1e30f, -kInf, NAN}};
  for (Vec3 v : bad) {
    EXPECT_FALSE(world.raycast(v, {1, 0, 0})) << v;
    EXPECT_TRUE(world.overlapSphere(v, 1).empty()) << v;
    moved->setPosition(v);
    step();
    // The ray ends at x = -0.2: it would meet Moved at home, whose face is at -0.5, but cannot
    // reach Other's at 0.5. The small sphere below likewise reaches Moved alone.
    EXPECT_FALSE(world.raycast({-5, 0, 0}, {1, 0, 0}, 4.8f)) << v;
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, 0.2f).size(), 0u) << v;
    EXPECT_EQ(world.contactCount(), 0u) << v;
    moved->setPosition({0, 0, 0});
    step();
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, 0.2f).size(), 1u) << v;
    EXPECT_EQ(world.contactCount(), 1u) << v;
  }
  EXPECT_EQ(take(),
            (Calls{"Other:end:Other>Moved", "Other:begin:Other>Moved", "Other:end:Other>Moved",
                   "Other:begin:Other>Moved", "Other:end:Other>Moved", "Other:begin:Other>Moved",
                   "Other:end:Other>Moved", "Other:begin:Other>Moved"}));
}

// With radius 0.75, A's face at 0.5 and B's surface at 1.2 - 0.5 = 0.7 are within reach. Turned's
// corner is at 1.95 - 0.707 = 1.243, and Far is farther still. The comparison expects the
// colliders in creation order.
TEST_F(PhysicsQueryTest, OverlapSphereAndClosestPoint) {
  Node* a = box("A", {1, 0, 0});
  // Its bounds reach into the sphere, its face stays 0.77 away.
  box("Diagonal", {0.9f, 0, 0.9f})->setEulerAngles({0, 45, 0});
  Node* turned = box("Turned", {0, 0, 1.95f});
  turned->setEulerAngles({0, 45, 0});
  Node* b = ball("B", {-1.2f, 0, 0}, 0.5f);
  Node* far = box("Far", {5, 0, 0});
  b->setLayer(4);
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 0.75f),
            (std::vector<Collider*>{a->getComponent<Collider>(), b->getComponent<Collider>()}));
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 0.75f, ~(1u << 4)),
            (std::vector<Collider*>{a->getComponent<Collider>()}));
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, -1).empty());
  (void)far;

  const Collider& t = *turned->getComponent<Collider>();
  // Straight below the turned box's near corner, which sits at z = 1.95 - √½.
  expectNear(world.closestPoint(t, {0, 0, 0}), {0, 0, 1.95f - kS});
  expectNear(world.closestPoint(t, {0, 3, 1.95f}), {0, 0.5f, 1.95f});
  expectNear(world.closestPoint(t, {0.1f, 0.2f, 1.9f}), {0.1f, 0.2f, 1.9f});  // inside
  // A point outside a sphere is pulled to its surface: from -3.2 towards the centre at -1.2 gives
  // -1.2 - 0.5 = -1.7.
  expectNear(world.closestPoint(*b->getComponent<Collider>(), {-3.2f, 0, 0}), {-1.7f, 0, 0});
}

struct BoundsCase {
  const char* name;
  // Acts on the parent, the node or the collider, since the collider's world shape depends on all
  // three.
  void (*change)(Node* parent, Node* n, BoxCollider* c);
  Vec3 min, max;
};

class BoundsTable : public PhysicsFixture, public testing::WithParamInterface<BoundsCase> {};

// Bounds and closest points follow a change at once, with no step or query
// in between, after the world has built the collider's shape.
TEST_P(BoundsTable, BoundsAndClosestPointFollowChangesAtOnce) {
  const BoundsCase& c = GetParam();
  Node* parent = scene.createNode("Parent");
  Node* n = box("Box", {2, 0, 0}, {1, 1, 1}, parent);
  auto* collider = n->getComponent<BoxCollider>();
  step();
  c.change(parent, n, collider);
  const Bounds b = collider->bounds();
  expectNear(b.min, c.min);
  expectNear(b.max, c.max);
  // The probe point is far above the centre of the expected bounds, so the closest point is on the
  // top face. This works for the turned case too, since a turn about y leaves that face level.
  const Vec3 mid = (c.min + c.max) * 0.5f;
  expectNear(collider->closestPoint({mid.x, 100, mid.z}), {mid.x, c.max.y, mid.z});
}

// A unit box turned 45° about y reaches this far from its centre along x and z, so at x = 2 its
// bounds run from 1.293 to 2.707.
constexpr float kHalfDiagonal = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Changes, BoundsTable,
    testing::Values(BoundsCase{"unchanged",
                               [](Node*, Node*, BoxCollider*) {},
                               {1.5f, -0.5f, -0.5f},
                               {2.5f, 0.5f, 0.5f}},
                    BoundsCase{"moved",
                               [](Node*, Node* n, BoxCollider*) {
                                 n->setPosition({0, 1, 0});
                               },
                               {-0.5f, 0.5f, -0.5f},
                               {0.5f, 1.5f, 0.5f}},
                    BoundsCase{"turned",
                               [](Node*, Node* n, BoxCollider*) {
                                 n->setEulerAngles({0, 45, 0});
                               },
                               {2 - kHalfDiagonal, -0.5f, -kHalfDiagonal},
                               {2 + kHalfDiagonal, 0.5f, kHalfDiagonal}},
                    BoundsCase{"parent scaled",
                               [](Node* p, Node*, BoxCollider*) {
                                 // The child's local place scales along with its size: the centre
                                 // goes from 2 to 4 and the half size from 0.5 to 1, giving 3 to 5
                                 // in x.
                                 p->setLocalScale({2, 2, 2});
                               },
                               {3, -1, -1},
                               {5, 1, 1}},
                    // The second change finds the parent moved already and goes no deeper.
                    BoundsCase{"parent scaled, then moved",
                               [](Node* p, Node*, BoxCollider*) {
                                 p->setLocalScale({2, 2, 2});
                                 p->setPosition({0, 0, 1});
                               },
                               {3, -1, 0},
                               {5, 1, 2}},
                    BoundsCase{"resized",
                               [](Node*, Node*, BoxCollider* c) {
                                 c->setSize({3, 1, 1});
                               },
                               {0.5f, -0.5f, -0.5f},
                               {3.5f, 0.5f, 0.5f}},
                    BoundsCase{"centre moved",
                               [](Node*, Node*, BoxCollider* c) {
                                 c->setCenter({0, 0, 1});
                               },
                               {1.5f, -0.5f, 0.5f},
                               {2.5f, 0.5f, 1.5f}},
                    BoundsCase{"disabled, then moved",
                               [](Node*, Node* n, BoxCollider* c) {
                                 // A disabled collider is left out of queries, but its bounds must
                                 // still follow the node.
                                 c->setEnabled(false);
                                 n->setPosition({});
                               },
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The 20 boxes are added after the first ray, far from Home. They are 3 apart and 1 wide, so a ray
// falling at x = 1000 + 3i meets far[i] alone. The last ray checks that Home is still found once
// they have been added.
TEST_F(PhysicsQueryTest, CollidersFarOutsideTheFirstGridAreStillFound) {
  box("Home", {});
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}));  // lays the grid over the first collider
  std::vector<Node*> far;
  for (int i = 0; i < 20; ++i)
    far.push_back(box(numbered("Far", i), {1000.0f + i * 3, 0, -500}));
  for (int i = 0; i < 20; i += 7) {
    auto hit = world.raycast({1000.0f + i * 3, 5, -500}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, far[i]);
  }
  auto across = world.raycast({-5, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(across);
  EXPECT_EQ(across->node->name(), "Home");
}

// The broadphase and the caches must never change an answer: compare the
// world's ray casts, overlaps and contacts with a test of every collider.
TEST_F(PhysicsQueryTest, QueriesAndContactsMatchATestOfEveryCollider) {
  // A fixed seed, so a failing round or ray comes up again on the next run of the same build.
  std::mt19937 gen(7);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(gen);
  };
  auto anyPlace = [&] { return Vec3{uniform(-6, 6), uniform(-1, 1), uniform(-6, 6)}; };
  std::vector<Node*> nodes;
  for (int i = 0; i < 150; ++i) {
    Node* n = i % 3 == 0 ? ball(numbered("S", i), anyPlace(), uniform(0.1f, 0.8f))
                         : box(numbered("B", i), anyPlace(),
                               {uniform(0.2f, 2.5f), uniform(0.2f, 1.5f), uniform(0.2f, 1.0f)});
    n->setEulerAngles({uniform(0, 360), uniform(0, 360), 0});
    n->setLayer(i % 4);
    n->getComponent<Collider>()->setTrigger(i % 5 == 0);
    nodes.push_back(n);
  }
  // Builds the shape from the node as it is now, as the reference to compare with. It leaves out
  // collider centres and, for boxes, scale; that holds because this test sets neither.
  auto shapeOf = [](Node* n) {
    if (auto* s = n->getComponent<SphereCollider>()) {
      Vec3 sc = n->lossyScale();
      return WorldShape::ball(n->position(), s->radius() * std::max({sc.x, sc.y, sc.z}));
    }
    auto* b = n->getComponent<BoxCollider>();
    return WorldShape::box(n->position(), n->rotation(), b->size() * 0.5f);
  };
  for (int round = 0; round < 4; ++round) {
    auto moveSome = [&](int count) {
      for (int i = 0; i < count; ++i)
        nodes[gen() % nodes.size()]->setPosition(anyPlace());
    };
    moveSome(30);
    // Filtered overlaps must see layers and trigger flags as they are now.
    for (int i = 0; i < 5; ++i) {
      Node* n = nodes[gen() % nodes.size()];
      // Keeps layers within 0 to 3, the range the random masks below select from.
      n->setLayer((n->layer() + 1) % 4);
      Collider* c = nodes[gen() % nodes.size()]->getComponent<Collider>();
      c->setTrigger(!c->isTrigger());
    }
    world.step(0.02f);
    size_t pairs = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
      // Starting j at i + 1 counts a pair once, which makes 150 * 149 / 2 = 11175 tests. Layers
      // and triggers are not looked at: this test leaves the layer table alone, and pairs with a
      // trigger count as contacts too.
      for (size_t j = i + 1; j < nodes.size(); ++j)
        pairs += shape::touch(shapeOf(nodes[i]), shapeOf(nodes[j]), PhysicsWorld::kContactOffset);
    }
    EXPECT_EQ(world.contactCount(), pairs) << "round " << round;
    moveSome(10);  // queries between steps see recent movers at once

    for (int r = 0; r < 100; ++r) {
      Vec3 o{uniform(-9, 9), uniform(-3, 3), uniform(-9, 9)};
      Vec3 d = Vec3{uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)}.normalized();
      float maxDistance = uniform(0.5f, 20);
      float best = maxDistance;
      Node* expected = nullptr;
      for (Node* n : nodes) {
        float t;
        Vec3 normal;
        // best is also passed in as the length limit, so the reach shrinks with each closer hit.
        // The first hit is taken even at exactly the limit; later ones must be strictly closer.
        if (shape::raycast(shapeOf(n), o, d, best, t, normal) && (!expected || t < best)) {
          best = t;
          expected = n;
        }
      }
      auto hit = world.raycast(o, d, maxDistance);
      // The presence of a hit and its distance are compared, not the node, so it does not matter
      // which of two equally distant colliders is reported.
      ASSERT_EQ(hit.has_value(), expected != nullptr) << "ray " << r;
      if (hit) {
        // Grazing hits on spheres are sensitive to rounding.
        EXPECT_NEAR(hit->distance, best, 1e-3f) << "ray " << r;
      }

      float radius = uniform(0.1f, 2);
      size_t inside = 0;
      for (Node* n : nodes)
        inside += shape::overlapsSphere(shapeOf(n), o, radius);
      EXPECT_EQ(world.overlapSphere(o, radius).size(), inside);

      // 1 + (0 to 14) gives 1 to 15, so at least one of the layers 0 to 3 is selected.
      const uint32_t mask = 1 + gen() % 15;
      const bool triggers = r % 2 == 0;
      std::vector<Collider*> filtered;
      // Collected in creation order, because the comparison below checks the order of the result
      // as well as its content.
      for (Node* n : nodes) {
        Collider* c = n->getComponent<Collider>();
        if (((mask >> n->layer()) & 1) && (triggers || !c->isTrigger()) &&
            shape::overlapsSphere(shapeOf(n), o, radius)) {
          filtered.push_back(c);
        }
      }
      EXPECT_EQ(world.overlapSphere(o, radius, mask, triggers), filtered) << "overlap " << r;
    }
  }
}

}  // namespace
}  // namespace engine::test
