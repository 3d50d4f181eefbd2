/*
 * Checks rotations, matrices and the random generator by their effect on known vectors rather than
 * by their stored components. Quaternions are compared by the angle between them, because
 * different Euler angles can describe the same orientation. Random keeps its state between calls,
 * so the tests that depend on its sequence seed it first.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

TEST(QuatTest, EulerAxesFollowTheBoardConvention) {
  struct Case {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw turns +z towards +x
      {{0, 45, 0}, Vec3::forward(), Vec3(0.70710678f, 0, 0.70710678f)},
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // pitch down
      {{0, 0, 90}, Vec3::right(), Vec3::up()},
      // Applied roll, then pitch, then yaw.
      {{90, 90, 0}, Vec3::up(), Vec3::right()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler);
    // In the last case pitch takes up to forward and yaw then takes forward to right. In the
    // opposite order yaw would leave up unchanged and the result would be forward.
    expectNear(Quat::euler(c.euler).rotate(c.input), c.expected);
  }
}

TEST(QuatTest, EulerAnglesRoundTrip) {
  Random::seed(7);
  for (int i = 0; i < 200; ++i) {
    // Pitch stays clear of 90 degrees, where yaw and roll turn about the same axis and the angles
    // are no longer unique.
    Vec3 e{Random::range(-85.0f, 85.0f), Random::range(-180.0f, 180.0f),
           Random::range(-180.0f, 180.0f)};
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    EXPECT_LT(Quat::angle(q, back), 0.05f) << e;
  }
  // Yaw only comes back in [0, 360).
  expectNear(Quat::euler(0, -45, 0).eulerAngles(), {0, 315, 0});
  expectNear(Quat::euler(0, 360, 0).eulerAngles(), {0, 0, 0});
  // Straight down: still the same orientation.
  Quat down = Quat::euler(90, 30, 0);
  EXPECT_LT(Quat::angle(down, Quat::euler(down.eulerAngles())), 0.1f);
}

TEST(QuatTest, LookRotationPointsForwardAndKeepsUp) {
  Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, -1, 1}, {0.2f, 0.9f, -0.3f}, {0, -1, 0}};
  for (Vec3 d : dirs) {
    Quat q = Quat::lookRotation(d);
    expectNear(q.rotate(Vec3::forward()), d.normalized());
    // For a nearly vertical direction the rotated up vector lies almost flat, so its sign says
    // nothing.
    if (std::abs(d.normalized().y) < 0.99f) {
      EXPECT_GT(q.rotate(Vec3::up()).y, 0) << d;
    }
  }
}

TEST(QuatTest, SlerpAndFromTo) {
  Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
  expectNear(Quat::slerp(a, b, 0.5f).rotate(Vec3::forward()),
             Quat::euler(0, 45, 0).rotate(Vec3::forward()));
  Vec3 from{1, 2, 3}, to{-3, 0.5f, 1};
  expectNear(Quat::fromToRotation(from, to).rotate(from.normalized()), to.normalized());
  // Opposite vectors have a zero cross product and so give no rotation axis. Any perpendicular
  // axis will do, and only the result is checked.
  expectNear(Quat::fromToRotation(Vec3::up(), Vec3::down()).rotate(Vec3::up()), Vec3::down());
}

TEST(Mat4Test, TrsInverseAndComposition) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 70, -20), {2, 0.5f, 3});
  Vec3 p{0.3f, -4, 7};
  expectNear(m.inverse().transformPoint(m.transformPoint(p)), p);
  Mat4 parent = Mat4::trs({5, 0, 0}, Quat::euler(0, 90, 0), {1, 1, 1});
  // The parent's yaw turns the child's offset (0, 0, 1) into (1, 0, 0), and its position adds 5.
  expectNear((parent * Mat4::translation({0, 0, 1})).transformPoint({}), {6, 0, 0});
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
  Random::seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i)
    first.push_back(Random::range(0, 6));
  Random::seed(42);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(Random::range(0, 6), first[i]);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 6);
  }
  // Integer ranges exclude the upper bound, so 3 to 3 is empty and returns the lower bound. Float
  // ranges may return either end.
  EXPECT_EQ(Random::range(3, 3), 3);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::range(-1.5f, 1.5f);
    EXPECT_GE(f, -1.5f);
    EXPECT_LE(f, 1.5f);
  }
}

}  // namespace
}  // namespace engine
