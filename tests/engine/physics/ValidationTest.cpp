// The plain twin of the world's caches: quiet on a busy world, and loud once
// a cache is broken behind the world's back.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Validate.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine::test {
namespace {

class ValidationTest : public PhysicsFixture {
 protected:
  ValidationTest() {
    previous_ =
        Validation::setHandler([this](std::string_view what) { failed.emplace_back(what); });
  }
  ~ValidationTest() override { Validation::setHandler(std::move(previous_)); }

  PhysicsWorldSeam::Impl& impl() { return PhysicsWorldSeam::impl(world); }
  std::vector<std::string> check() {
    std::vector<std::string> problems;
    impl().check(problems);
    return problems;
  }
  static bool mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != l.npos; });
  }

  std::vector<std::string> failed;

 private:
  Validation::Handler previous_;
};

TEST_F(ValidationTest, ABusyWorldAgreesWithItsPlainTwinEveryStep) {
  // Boxes turned and not, spheres, triggers, a layer that ignores another,
  // colliders coming, moving, turning off and going: every step's caches
  // must match the recomputation.
  world.setLayerCollision(3, 4, false);
  std::vector<Node*> nodes;
  for (int i = 0; i < 12; ++i) {
    Node* n = i % 3 == 0 ? ball(numbered("ball", i), {i * 0.7f, 0, 0}, 0.4f)
                         : box(numbered("box", i), {i * 0.7f, 0, (i % 2) * 0.9f});
    if (i % 4 == 1) n->setEulerAngles({0, 30, 0});
    if (i % 5 == 2) n->setLayer(3);
    if (i % 5 == 3) n->setLayer(4);
    if (i % 6 == 5) n->getComponent<BoxCollider>()->setTrigger(true);
    listen(n);
    nodes.push_back(n);
  }
  size_t mostContacts = 0;
  for (int t = 0; t < 60; ++t) {
    nodes[t % 12]->setPosition(nodes[t % 12]->position() + Vec3{0.13f, 0, t % 2 ? 0.2f : -0.2f});
    if (t == 20) nodes[4]->getComponent<Collider>()->setEnabled(false);
    if (t == 30) nodes[4]->getComponent<Collider>()->setEnabled(true);
    if (t == 40) scene.destroyImmediate(nodes[7]), nodes[7] = box("late", {3, 0, 0});
    if (t == 45) nodes[1]->setActive(false);
    step();
    mostContacts = std::max(mostContacts, world.contactCount());
    EXPECT_EQ(check(), std::vector<std::string>{}) << "step " << t;
    // A probe as the water sends one, centred on a moving collider.
    const Vec3 probe = nodes[(t + 5) % 12]->position();
    const std::vector<Collider*> found = world.overlapSphere(probe, 0.9f, ~0u, t % 2 == 0);
    std::vector<std::string> problems;
    impl().checkOverlap(probe, 0.9f, ~0u, t % 2 == 0, found.data(), found.size(), problems);
    EXPECT_EQ(problems, std::vector<std::string>{}) << "step " << t;
  }
  EXPECT_GE(mostContacts, 4u) << "the scene must keep the contact pass busy";
  EXPECT_EQ(failed, std::vector<std::string>{});
}

TEST_F(ValidationTest, ASphereProbeThatTheGridLostIsCaught) {
  Node* a = box("A", {0, 0, 0});
  box("B", {1.2f, 0, 0});
  step();
  const auto slotOfA = [&] {
    const auto& slots = impl().slots_;
    const Collider* c = a->getComponent<Collider>();
    return static_cast<int>(
        std::find_if(slots.begin(), slots.end(), [&](const auto& sl) { return sl.collider == c; }) -
        slots.begin());
  }();
  std::vector<std::string> problems;
  std::vector<Collider*> found = world.overlapSphere({0.6f, 0, 0}, 0.3f, ~0u, false);
  impl().checkOverlap({0.6f, 0, 0}, 0.3f, ~0u, false, found.data(), found.size(), problems);
  ASSERT_EQ(found.size(), 2u) << "the probe between the two touches both";
  ASSERT_EQ(problems, std::vector<std::string>{});
  ASSERT_EQ(failed, std::vector<std::string>{});

  impl().grid_.remove(slotOfA);
  found = world.overlapSphere({0.6f, 0, 0}, 0.3f, ~0u, false);
  EXPECT_EQ(found.size(), 1u) << "the grid no longer lists A";
  impl().checkOverlap({0.6f, 0, 0}, 0.3f, ~0u, false, found.data(), found.size(), problems);
  EXPECT_TRUE(mentions(problems, "every collider tested says [A, B]"))
      << testing::PrintToString(problems);
  if constexpr (kValidate) {
    EXPECT_TRUE(mentions(failed, "overlapSphere")) << testing::PrintToString(failed);
  } else {
    EXPECT_EQ(failed, std::vector<std::string>{}) << "queries check only in validation builds";
  }
}

struct Break {
  const char* name;
  std::function<void(PhysicsWorldSeam::Impl&, int a, int b)> apply;
  const char* expected;
};

class BrokenCache : public ValidationTest, public testing::WithParamInterface<Break> {};

TEST_P(BrokenCache, IsCaughtByTheCheckAndInValidationBuildsByTheStep) {
  Node* a = box("A", {0, 0, 0});
  Node* b = box("B", {1.005f, 0, 0});
  box("far", {9, 0, 9});
  listen(a);
  listen(b);
  step();
  ASSERT_EQ(check(), std::vector<std::string>{});
  ASSERT_EQ(failed, std::vector<std::string>{});

  auto slotOf = [&](Node* n) {
    const auto& slots = impl().slots_;
    const Collider* c = n->getComponent<Collider>();
    return static_cast<int>(
        std::find_if(slots.begin(), slots.end(), [&](const auto& sl) { return sl.collider == c; }) -
        slots.begin());
  };
  const int sa = slotOf(a), sb = slotOf(b);
  GetParam().apply(impl(), sa, sb);
  const auto problems = check();
  EXPECT_TRUE(mentions(problems, GetParam().expected))
      << GetParam().name << ": " << testing::PrintToString(problems);
  step();
  if constexpr (kValidate) {
    EXPECT_TRUE(mentions(failed, GetParam().expected))
        << GetParam().name << ": " << testing::PrintToString(failed);
  } else {
    EXPECT_EQ(failed, std::vector<std::string>{}) << "the step checks only in validation builds";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Caches, BrokenCache,
    testing::Values(Break{"a pair forgotten on both sides",
                          [](PhysicsWorldSeam::Impl& w, int a, int b) {
                            w.partners_[a].clear();
                            w.partners_[b].clear();
                            w.contactCount_ = 0;
                          },
                          "touch but are not partners"},
                    Break{"a pair forgotten on one side",
                          [](PhysicsWorldSeam::Impl& w, int a, int) {
                            w.partners_[a].clear();
                            w.contactCount_ = 0;
                          },
                          "listed on one side only"},
                    Break{"a count that drifted",
                          [](PhysicsWorldSeam::Impl& w, int, int) { w.contactCount_ += 1; },
                          "contactCount is"},
                    Break{"a slot missing from the grid",
                          [](PhysicsWorldSeam::Impl& w, int a, int) { w.grid_.remove(a); }, "grid"},
                    Break{"a move the world never read",
                          [](PhysicsWorldSeam::Impl& w, int a, int) {
                            // Moved, and marked as read without its shape being built.
                            engine::Node* n = w.slots_[a].node;
                            n->setPosition(n->position() + Vec3{0.5f, 0, 0});
                            n->localToWorld();
                            w.slots_[a].transformVersion = n->transformVersion();
                            if (w.slots_[a].mover >= 0)
                              w.movers_[static_cast<size_t>(w.slots_[a].mover)].version =
                                  n->transformVersion();
                          },
                          "was not read again"}),
    [](const testing::TestParamInfo<Break>& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace engine::test
