#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

class TweenManagerTest : public testing::Test {
 protected:
  TweenManagerTest() : tweens(scene) {
    scene.setService<TweenManager>(&tweens);
    node = scene.createNode("Mirror");
  }
  std::function<void()> record(std::string what) {
    return [this, what] { calls.push_back(what); };
  }

  Scene scene;
  TweenManager tweens;
  Node* node;
  Calls calls;
};

TEST_F(TweenManagerTest, LinearTweenIsHalfwayAtHalfTimeAndCompletesOnceWithTheExactEnd) {
  node->setLocalPosition({0, 1.1f, 0});
  TweenHandle h = tweens.localHeight(*node, -0.35f, 0.5f).onComplete(record("done"));
  tweens.advance(0.25f);
  EXPECT_NEAR(node->localPosition().y, 0.375f, 1e-6f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(h.isPlaying());
  tweens.advance(0.25f);
  // 1.1 + (-0.35 - 1.1) * 1 would be -0.35000002: the end must be set as given.
  EXPECT_EQ(node->localPosition().y, -0.35f);
  EXPECT_EQ(calls, Calls{"done"});
  EXPECT_FALSE(h.isActive());
  tweens.advance(1.0f);
  EXPECT_EQ(calls, Calls{"done"});
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenManagerTest, CompletionFallsInTheFrameThatReachesTheDuration) {
  struct Case {
    int fps;
    float duration;
    int frame;
  };
  const Case cases[] = {
      {60, 0.5f, 30}, {30, 0.5f, 15}, {60, 0.12f, 8}, {30, 0.12f, 4}, {60, 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.duration) + " s");
    node->setPosition({0, 0, 0});
    int completedIn = 0, frame = 0;
    tweens.move(*node, {3, 0, 0}, c.duration).onComplete([&] { completedIn = frame; });
    for (frame = 1; frame <= 100 && completedIn == 0; ++frame) {
      tweens.advance(1.0f / c.fps);
      if (completedIn == 0) {
        EXPECT_LT(node->position().x, 3.0f);
      }
    }
    EXPECT_EQ(completedIn, c.frame);
    EXPECT_EQ(node->position().x, 3.0f);
  }
}

TEST_F(TweenManagerTest, DelayThenStartOnceFromTheValueHeldAtTheStart) {
  TweenHandle h = tweens.localHeight(*node, 1.0f, 0.5f)
                      .setDelay(0.2f)
                      .onStart(record("start"))
                      .onUpdate(record("update"));
  node->setLocalPosition({5, 3, 0});  // after creation, before the delay ends
  tweens.advance(0.1f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(h.isPlaying());
  EXPECT_EQ(node->localPosition().y, 3.0f);
  // The 0.05 s left over after the delay already count.
  tweens.advance(0.15f);
  EXPECT_EQ(calls, (Calls{"start", "update"}));
  EXPECT_NEAR(node->localPosition().y, 2.8f, 1e-5f);
  EXPECT_EQ(node->localPosition().x, 5.0f);  // height tweens leave x and z alone
  tweens.advance(0.1f);
  EXPECT_EQ(calls, (Calls{"start", "update", "update"}));
}

TEST_F(TweenManagerTest, LoopsKeepTheOvershootAndYoyoComesBack) {
  float v = -1;
  int done = 0;
  // Restart loops: 0.4 s into three loops of 0.3 s is a third into the second.
  tweens.value(&v, 0.0f, 1.0f, 0.3f, [&](float x) { v = x; }).setLoops(3).onComplete([&] {
    ++done;
  });
  tweens.advance(0.4f);
  EXPECT_NEAR(v, 1.0f / 3, 1e-5f);
  tweens.advance(0.4f);
  EXPECT_NEAR(v, 2.0f / 3, 1e-5f);
  EXPECT_EQ(done, 0);
  tweens.advance(0.1f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(done, 1);

  // Yoyo, two loops: out and back, ending exactly at the start.
  float w = -1;
  tweens.value(&w, 2.0f, 4.0f, 0.5f, [&](float x) { w = x; })
      .setLoops(2, LoopType::Yoyo)
      .onComplete([&] { ++done; });
  tweens.advance(0.25f);
  EXPECT_NEAR(w, 3.0f, 1e-5f);
  tweens.advance(0.35f);  // 0.1 s into the way back
  EXPECT_NEAR(w, 3.6f, 1e-5f);
  tweens.advance(0.4f);
  EXPECT_EQ(w, 2.0f);
  EXPECT_EQ(done, 2);

  // Forever: never completes by itself; complete() lands on the end value.
  float u = -1;
  TweenHandle h = tweens.value(&u, 0.0f, 1.0f, 0.2f, [&](float x) { u = x; }).setLoops(-1);
  for (int i = 0; i < 600; ++i)
    tweens.advance(1.0f / 60);
  EXPECT_TRUE(h.isPlaying());
  h.complete();
  EXPECT_EQ(u, 1.0f);
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenManagerTest, KillWithAndWithoutCompletion) {
  Node* other = scene.createNode("Other");
  tweens.move(*node, {4, 0, 0}, 1.0f).onComplete(record("node"));
  tweens.scale(*node, {2, 2, 2}, 1.0f).onComplete(record("scale"));
  tweens.move(*other, {0, 0, 4}, 1.0f).onComplete(record("other"));
  tweens.advance(0.5f);
  EXPECT_TRUE(tweens.isTweening(node));

  EXPECT_EQ(tweens.kill(node), 2);
  EXPECT_FALSE(tweens.isTweening(node));
  tweens.advance(0.25f);
  expectNear(node->position(), {2, 0, 0});  // stopped where it was
  expectNear(node->localScale(), {1.5f, 1.5f, 1.5f});
  EXPECT_TRUE(calls.empty());

  EXPECT_EQ(tweens.kill(other, true), 1);
  EXPECT_EQ(other->position(), Vec3(0, 0, 4));
  EXPECT_EQ(calls, Calls{"other"});
  EXPECT_EQ(tweens.kill(other, true), 0);
  EXPECT_EQ(calls, Calls{"other"});
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenManagerTest, KillingFromInsideCallbacksIsSafe) {
  Node* b = scene.createNode("B");
  Node* c = scene.createNode("C");
  // A's first update kills B (later in the list) without completion and
  // completes C (also later): B must not move or complete afterwards, C
  // must complete exactly once.
  bool first = true;
  tweens.move(*node, {1, 0, 0}, 1.0f).onUpdate([&] {
    if (!std::exchange(first, false)) return;
    tweens.kill(b);
    tweens.kill(c, true);
    // Made while advancing: waits for the next advance.
    tweens.localHeight(*node, 5.0f, 0.1f).onStart(record("late start"));
  });
  tweens.move(*b, {1, 0, 0}, 1.0f).onComplete(record("b"));
  tweens.move(*c, {1, 0, 0}, 1.0f).onComplete([&] {
    calls.push_back("c");
    tweens.kill(c, true);  // completing again from its own completion: no-op
  });
  tweens.advance(0.1f);
  EXPECT_EQ(b->position(), Vec3(0, 0, 0));
  EXPECT_EQ(c->position(), Vec3(1, 0, 0));
  EXPECT_EQ(calls, Calls{"c"});
  tweens.advance(0.1f);
  EXPECT_EQ(calls, (Calls{"c", "late start"}));

  // A tween that kills itself in the update of its last frame never completes.
  calls.clear();
  TweenHandle self;
  self =
      tweens.scale(*b, {3, 3, 3}, 0.1f).onUpdate([&] { self.kill(); }).onComplete(record("self"));
  tweens.advance(0.2f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(self.isActive());
}

TEST_F(TweenManagerTest, DeletedNodeEndsItsTweensSilentlyButPendingDestroyStillTweens) {
  tweens.move(*node, {2, 0, 0}, 1.0f).onComplete(record("move")).onUpdate(record("update"));
  tweens.advance(0.25f);
  scene.destroy(node);  // deleted at the end of the frame, not yet
  tweens.advance(0.25f);
  expectNear(node->position(), {1, 0, 0});
  scene.flushDestroys();
  calls.clear();
  tweens.advance(0.25f);
  tweens.advance(1.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tweens.activeCount(), 0u);

  Node* n = scene.createNode("Short-lived");
  TweenHandle h = tweens.rotateBy(*n, Vec3::up(), 90, 1.0f).onComplete(record("rotate"));
  scene.destroyImmediate(n);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(tweens.kill(n, true), 0);  // the old address matches nothing now
  h.complete();
  tweens.advance(2.0f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenManagerTest, RotationsTurnTheRightWay) {
  // +90 degrees of yaw turns +z towards +x; a full turn about an axis is a
  // real turn, not a no-op between equal orientations.
  tweens.rotateBy(*node, Vec3::up(), 360, 1.0f, Space::Local);
  tweens.advance(0.25f);
  expectNear(node->forward(), {1, 0, 0});
  tweens.advance(0.25f);
  expectNear(node->forward(), {0, 0, -1});
  tweens.advance(0.5f);
  expectNear(node->forward(), {0, 0, 1});

  // Shortest turn to an orientation.
  tweens.rotate(*node, Vec3{0, 90, 0}, 1.0f);
  tweens.advance(0.5f);
  expectNear(node->forward(), {0.70710678f, 0, 0.70710678f});
  tweens.advance(0.5f);
  expectNear(node->forward(), {1, 0, 0});

  // About a world axis or the node's own: a node rolled 90 degrees has its
  // own up along world -x.
  Node* world = scene.createNode("World");
  Node* local = scene.createNode("Local");
  world->setLocalEulerAngles({0, 0, 90});
  local->setLocalEulerAngles({0, 0, 90});
  tweens.rotateBy(*world, Vec3::up(), 90, 0.5f, Space::World);
  tweens.rotateBy(*local, Vec3::up(), 90, 0.5f, Space::Local);
  tweens.advance(0.5f);
  expectNear(world->forward(), {1, 0, 0});
  expectNear(local->forward(), {0, 1, 0});
}

TEST_F(TweenManagerTest, JumpArcsOnHeightAndLandsOnTheTarget) {
  node->setPosition({0, 0, 2});
  tweens.jump(*node, {4, 0, 2}, 1.0f, 2, 1.0f);
  const Vec3 expected[] = {{1, 1, 2}, {2, 0, 2}, {3, 1, 2}, {4, 0, 2}};
  for (Vec3 e : expected) {
    tweens.advance(0.25f);
    expectNear(node->position(), e);
  }
  EXPECT_EQ(node->position(), Vec3(4, 0, 2));
}

TEST_F(TweenManagerTest, ValueTweensEaseRelativeAndUnscaled) {
  Color c;
  tweens.value(&c, Color::black(), Color(1, 0.5f, 0, 0), 1.0f, [&](Color x) { c = x; })
      .setEase(Ease::OutQuad);
  float scaled = 0, real = 0;
  float height = 10;
  tweens.value(&scaled, 0.0f, 1.0f, 1.0f, [&](float x) { scaled = x; });
  tweens.value(&real, 0.0f, 1.0f, 1.0f, [&](float x) { real = x; }).setUnscaledTime();
  tweens
      .valueFrom(
          &height, [&] { return height; }, 2.0f, 1.0f, [&](float x) { height = x; })
      .setRelative();
  tweens.advance(0.5f, 0.5f);
  EXPECT_NEAR(c.r, 0.75f, 1e-6f);
  EXPECT_NEAR(c.g, 0.375f, 1e-6f);
  EXPECT_NEAR(c.a, 0.25f, 1e-6f);
  EXPECT_NEAR(height, 11.0f, 1e-5f);
  tweens.advance(0.0f, 0.25f);  // time scale 0: only the unscaled tween moves
  EXPECT_NEAR(scaled, 0.5f, 1e-6f);
  EXPECT_NEAR(real, 0.75f, 1e-6f);
  EXPECT_EQ(tweens.kill(&scaled), 1);
  tweens.advance(1.0f);
  EXPECT_NEAR(scaled, 0.5f, 1e-6f);
  EXPECT_EQ(height, 12.0f);
}

TEST_F(TweenManagerTest, PauseBackwardsRewindAndRestart) {
  TweenHandle h = tweens.localMove(*node, {2, 0, 0}, 1.0f)
                      .setAutoKill(false)
                      .onComplete(record("complete"))
                      .onRewind(record("rewind"));
  tweens.advance(0.5f);
  h.pause();
  tweens.advance(0.5f);
  expectNear(node->localPosition(), {1, 0, 0});
  EXPECT_FALSE(h.isPlaying());
  h.playBackwards();
  tweens.advance(0.25f);
  expectNear(node->localPosition(), {0.5f, 0, 0});
  tweens.advance(0.5f);
  EXPECT_EQ(node->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(calls, Calls{"rewind"});
  EXPECT_FALSE(h.isPlaying());
  h.playForward();
  tweens.advance(1.0f);
  EXPECT_EQ(node->localPosition(), Vec3(2, 0, 0));
  EXPECT_TRUE(h.isComplete());
  EXPECT_TRUE(h.isActive());
  h.restart();
  EXPECT_EQ(node->localPosition(), Vec3(0, 0, 0));
  tweens.advance(1.0f);
  EXPECT_EQ(calls, (Calls{"rewind", "complete", "complete"}));
}

TEST_F(TweenManagerTest, DelayedCallAndBadInput) {
  LogCapture log;
  int fired = 0;
  tweens.delayedCall(this, 0.3f, [&] { ++fired; });
  tweens.advance(0.2f);
  EXPECT_EQ(fired, 0);
  tweens.advance(0.1f);
  EXPECT_EQ(fired, 1);
  tweens.delayedCall(this, 0.3f, [&] { ++fired; });
  tweens.kill(this);
  tweens.advance(1.0f);
  EXPECT_EQ(fired, 1);

  // A NaN duration is treated as 0; a node of another scene is refused.
  tweens.move(*node, {1, 1, 1}, std::nanf(""));
  tweens.advance(0.0f);
  EXPECT_EQ(node->position(), Vec3(1, 1, 1));
  EXPECT_TRUE(log.contains("duration"));
  Scene elsewhere;
  Node* stranger = elsewhere.createNode("Stranger");
  EXPECT_FALSE(tweens.move(*stranger, {1, 0, 0}, 1.0f).isActive());
  EXPECT_TRUE(log.contains("another scene"));
}

TEST_F(TweenManagerTest, DeletingTheManagerEndsItsHandles) {
  auto own = std::make_unique<TweenManager>(scene);
  scene.setService<TweenManager>(own.get());
  TweenHandle h = own->move(*node, {1, 0, 0}, 1.0f);
  own.reset();
  EXPECT_EQ(scene.service<TweenManager>(), nullptr);
  EXPECT_FALSE(h.isActive());
  h.kill(true);  // harmless
}

// A setter or a callback may end the manager in the middle of an advance;
// the advance stops there, and nothing it held is used after it went.
TEST_F(TweenManagerTest, OutsideCodeMayEndTheManagerMidAdvance) {
  for (const bool fromSetter : {true, false}) {
    SCOPED_TRACE(fromSetter ? "setter" : "completion");
    auto own = std::make_unique<TweenManager>(scene);
    Node* other = scene.createNode("Other");
    if (fromSetter) {
      own->value(node, 0.0f, 1.0f, 1.0f, [&own](float) { own.reset(); });
    } else {
      own->move(*node, {1, 0, 0}, 0.01f).onComplete([&own] { own.reset(); });
    }
    own->move(*other, {5, 0, 0}, 1.0f);
    own->advance(0.5f, 0.5f);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(other->position(), Vec3{});  // the tween after it never ran
  }
}

}  // namespace
}  // namespace engine
