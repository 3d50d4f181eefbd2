/*
 * Checks node lookup by name and subtree counting on a small tree, a comparison of numbers with a
 * tolerance, and the direction and overlap of vectors. The fixture builds a new tree for each of
 * its tests and captures the log, so a test can compare both the node returned and the warnings
 * written. The number and vector tests need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/ExtensionMethods/ExtensionMethods.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/ExtensionMethods/VectorExtensions.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/VantorConst.h"

namespace tarsel {
namespace {

using engine::Vec3;

// Root
// |- A
// |  `- Target (inactive)   <- first in depth-first order
// `- Target
class FindByNameTest : public testing::Test {
 protected:
  void SetUp() override {
    root = scene.createNode("Root");
    a = root->createChild("A");
    deepTarget = a->createChild("Target");
    deepTarget->setActive(false);
    shallowTarget = root->createChild("Target");
    savedDev_ = VantorConst::IsDevelopmentEnabled;
    VantorConst::IsDevelopmentEnabled = false;  // the miss warning must not depend on it
  }
  // The flag is shared by the whole program, so the tests that follow must find its old value.
  void TearDown() override { VantorConst::IsDevelopmentEnabled = savedDev_; }

  engine::Scene scene;
  engine::Node* root = nullptr;
  engine::Node* a = nullptr;
  engine::Node* deepTarget = nullptr;
  engine::Node* shallowTarget = nullptr;
  engine::LogCapture capture;

 private:
  bool savedDev_ = false;
};

TEST_F(FindByNameTest, FindsSelfThenDepthFirstIncludingInactive) {
  // The search goes down into A before it reaches root's second child, so the deeper, inactive
  // Target wins over the shallow one.
  EXPECT_EQ(TransformExtensions::FindChildByName(root, "Target"), deepTarget);
  EXPECT_EQ(TransformExtensions::FindChildByName(a, "A"), a);
  EXPECT_EQ(TransformExtensions::FindChildByName(root, "Root"), root);
  EXPECT_EQ(VantorUtils::findChildByName(root, "Target"), deepTarget);
  EXPECT_EQ(VantorUtils::findChildByName(shallowTarget, "Target"), shallowTarget);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(FindByNameTest, OnlyTheExtensionWarnsOnAMiss) {
  EXPECT_EQ(VantorUtils::findChildByName(root, "Nope"), nullptr);
  EXPECT_EQ(VantorUtils::findChildByName(root, "target"), nullptr);
  EXPECT_TRUE(capture.lines().empty());

  EXPECT_EQ(TransformExtensions::FindChildByName(root, "Nope"), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.lines()[0].text, "Couldnt find child with name Nope");

  capture.clear();
  // Unlike the miss above, these two calls return null without a warning.
  EXPECT_EQ(TransformExtensions::FindChildByName(nullptr, "Target"), nullptr);
  EXPECT_EQ(TransformExtensions::FindChildByName(root, ""), nullptr);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(FindByNameTest, DeepChildCountIncludesTheNode) {
  // Root, A and both Targets make 4, so the inactive node counts too.
  EXPECT_EQ(TransformExtensions::GetDeepChildCount(root), 4);
  EXPECT_EQ(TransformExtensions::GetDeepChildCount(a), 2);
  EXPECT_EQ(TransformExtensions::GetDeepChildCount(nullptr), 0);
}

TEST(ExtensionMethodsTest, IsEqualMeansCloserThanOneHundredth) {
  struct Case {
    double a, b;
    bool equal;
  };
  // Swapped and negative pairs show that the sign of the difference plays no part: 1.0 and 1.009
  // match in either order.
  for (Case c : {Case{1.0, 1.009, true}, Case{1.0, 1.01, false}, Case{1.009, 1.0, true},
                 Case{1.0, 0.99, false}, Case{-2.0, -2.005, true}}) {
    EXPECT_EQ(ExtensionMethods::isEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

TEST(VectorExtensionsTest, DirectionIsAUnitVectorOrZero) {
  EXPECT_EQ(VectorExtensions::GetDirection({1, 0, 1}, {1, 0, 4}), Vec3(0, 0, 1));
  // The offset (3, 0, -4) has length 5, which gives 3/5 and -4/5.
  Vec3 d = VectorExtensions::GetDirection({0, 0, 0}, {3, 0, -4});
  EXPECT_FLOAT_EQ(d.x, 0.6f);
  EXPECT_FLOAT_EQ(d.z, -0.8f);
  // Equal points are zero apart, and dividing by that length would give NaN.
  EXPECT_EQ(VectorExtensions::GetDirection({2, 1, 2}, {2, 1, 2}), Vec3());
}

TEST(VectorExtensionsTest, OverlapComparesEachAxisAgainstEpsilon) {
  struct Case {
    Vec3 b;
    bool all, xz;
  };
  const Vec3 a{1, 0, 1};
  // The second row is 0.5 off in y alone, so just the XZ check passes. The fourth is off by -0.2
  // and would pass without an absolute value. In the last, 1.1f - 1.0f comes out slightly above
  // 0.1f.
  for (Case c : {Case{{1.05f, 0.05f, 0.95f}, true, true}, Case{{1.05f, 0.5f, 1.0f}, false, true},
                 Case{{1.0f, 0.0f, 1.2f}, false, false}, Case{{0.8f, 0.0f, 1.0f}, false, false},
                 Case{{1.1f, 0.0f, 1.0f}, false, false}}) {
    EXPECT_EQ(VectorExtensions::isOverlappingWith(a, c.b, 0.1f), c.all) << c.b;
    EXPECT_EQ(VectorExtensions::isOverlappingXZWith(a, c.b, 0.1f), c.xz) << c.b;
  }
}

}  // namespace
}  // namespace tarsel
