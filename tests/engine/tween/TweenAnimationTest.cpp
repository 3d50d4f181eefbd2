/*
 * Checks the component that plays a designer-defined tween on its node. A TweenAnimationDef
 * describes the motion, the component turns it into a tween in the scene's TweenManager service,
 * and tweens.advance() is what moves it. The tests follow that path through enabling, replaying,
 * reversing and removal, so the manager must be registered with the scene before a component is
 * added. End values are mostly compared exactly, values on the way with a tolerance.
 */
#include "engine/tween/TweenAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// Leaves autoPlay, restartOnEnable and the loop fields at their defaults, which the tests using it
// rely on.
TweenAnimationDef localMoveBy(Vec3 by, float duration) {
  TweenAnimationDef d;
  d.id = "slide";
  d.type = TweenAnimationType::LocalMove;
  d.to = by;
  d.relative = true;
  d.duration = duration;
  return d;
}

class TweenAnimationTest : public testing::Test {
 protected:
  TweenAnimationTest() : tweens(scene) {
    scene.setService<TweenManager>(&tweens);
    node = scene.createNode("Panel");
  }
  // Declared before the manager, which is constructed from it; members are destroyed in reverse,
  // so the scene also outlives the manager.
  Scene scene;
  TweenManager tweens;
  Node* node;
};

TEST_F(TweenAnimationTest, AutoPlayStartsWhenFirstEnabledAndReplaysFromTheSameStart) {
  // Deactivated before the component is added, since on an active node the tween would start at
  // once.
  node->setActive(false);
  node->setLocalPosition({2, 0, 0});
  auto* anim = node->addComponent<TweenAnimation>(localMoveBy({1, 0, 0}, 0.5f));
  int completions = 0;
  anim->setOnComplete([&] { ++completions; });
  tweens.advance(0.25f);
  EXPECT_EQ(node->localPosition(), Vec3(2, 0, 0));  // inactive: not yet enabled
  EXPECT_FALSE(anim->isPlaying());

  node->setActive(true);
  // Enabling alone starts it, before any advance.
  EXPECT_TRUE(anim->isPlaying());
  tweens.advance(0.25f);
  // Half of 0.5 s covers half of the one-unit move: 2 + 0.5. The 0.25 s that passed while inactive
  // does not count.
  expectNear(node->localPosition(), {2.5f, 0, 0});
  tweens.advance(0.25f);
  EXPECT_EQ(node->localPosition(), Vec3(3, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(anim->isComplete());  // kept: auto-kill is off by default

  // The relative end was fixed when it first started: a restart replays 2 -> 3.
  anim->restart();
  EXPECT_EQ(node->localPosition(), Vec3(2, 0, 0));
  tweens.advance(0.5f);
  EXPECT_EQ(node->localPosition(), Vec3(3, 0, 0));
  EXPECT_EQ(completions, 2);

  // Re-enabling does not replay unless asked to.
  node->setActive(false);
  node->setActive(true);
  EXPECT_FALSE(anim->isPlaying());

  // For objects that are reused: each activation has to play from the start again.
  TweenAnimationDef pooled = localMoveBy({0, 1, 0}, 0.5f);
  pooled.restartOnEnable = true;
  Node* fruit = scene.createNode("Fruit");
  auto* pop = fruit->addComponent<TweenAnimation>(pooled);
  tweens.advance(0.5f);
  EXPECT_EQ(fruit->localPosition().y, 1.0f);
  fruit->setActive(false);
  fruit->setActive(true);
  EXPECT_TRUE(pop->isPlaying());
  // The start value is back as soon as the node is enabled, so no frame shows the old end
  // position.
  EXPECT_EQ(fruit->localPosition().y, 0.0f);
}

TEST_F(TweenAnimationTest, PlaysForwardsAndBackwardsOnDemand) {
  TweenAnimationDef d;
  d.id = "show";
  d.type = TweenAnimationType::Scale;
  // With an explicit start the tween does not begin at the node's current scale, which is 1 here
  // and would leave nothing to animate.
  d.hasFrom = true;
  d.from = {0, 0, 0};
  d.to = {1, 1, 1};
  d.duration = 0.4f;
  d.autoPlay = false;
  auto* anim = node->addComponent<TweenAnimation>(d);
  tweens.advance(0.1f);
  EXPECT_EQ(node->localScale(), Vec3(1, 1, 1));  // untouched until played
  anim->playBackwards();                         // nothing to go back from yet
  EXPECT_FALSE(anim->isPlaying());

  anim->playForward();
  tweens.advance(0.2f);
  expectNear(node->localScale(), {0.5f, 0.5f, 0.5f});
  anim->playBackwards();
  tweens.advance(0.1f);
  // Reversing continues from the current point: 0.2 s in, less 0.1 s, is a quarter of 0.4 s.
  expectNear(node->localScale(), {0.25f, 0.25f, 0.25f});
  // Longer than the 0.1 s left, so it must stop at the start value and not run past it.
  tweens.advance(0.5f);
  EXPECT_EQ(node->localScale(), Vec3(0, 0, 0));
  EXPECT_FALSE(anim->isPlaying());

  // Jumps to the end value even though the tween is stopped at its start.
  anim->complete();
  EXPECT_EQ(node->localScale(), Vec3(1, 1, 1));
  anim->rewind();
  EXPECT_EQ(node->localScale(), Vec3(0, 0, 0));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(TweenAnimation::find(*node, "show"), anim);
  EXPECT_EQ(TweenAnimation::find(*node, "hide"), nullptr);
}

TEST_F(TweenAnimationTest, KindsOfDesignerTweens) {
  // A relative rotation adds Euler angles, so a full turn really turns.
  TweenAnimationDef spin;
  spin.type = TweenAnimationType::LocalRotate;
  // As an orientation 360 degrees equals 0, so a shortest-path rotation would not move at all.
  spin.to = {0, 360, 0};
  spin.relative = true;
  spin.duration = 1;
  spin.loops = -1;
  Node* spinner = scene.createNode("Spinner");
  spinner->addComponent<TweenAnimation>(spin);

  TweenAnimationDef bob;
  bob.type = TweenAnimationType::LocalHeight;
  bob.toValue = 0.5f;
  bob.duration = 1;
  bob.ease = Ease::InOutQuad;
  bob.loops = 2;
  bob.loopType = LoopType::Yoyo;
  Node* bobber = scene.createNode("Bobber");
  bobber->setLocalPosition({1, 0, 1});
  bobber->addComponent<TweenAnimation>(bob);

  TweenAnimationDef fade;
  fade.type = TweenAnimationType::Fade;
  fade.toValue = 0;
  fade.duration = 1;
  fade.delay = 0.5f;
  float alpha = 1;
  auto* fader = node->addComponent<TweenAnimation>(fade);
  // Fade reads and writes its value through these two functions. They are bound after the
  // component was added to an active node, which still works because the delay has not run out.
  fader->bindValue([&] { return alpha; }, [&](float a) { alpha = a; });

  tweens.advance(0.5f);
  expectNear(spinner->forward(), {0, 0, -1});
  // InOutQuad is at exactly one half at half time, so the height is 0.25 of the 0.5 rise.
  EXPECT_NEAR(bobber->localPosition().y, 0.25f, 1e-5f);
  EXPECT_EQ(alpha, 1.0f);  // still in its delay
  tweens.advance(1.0f);
  // One and a half turns in: the endless loop has begun its second turn and faces backwards again.
  expectNear(spinner->forward(), {0, 0, -1});
  EXPECT_NEAR(bobber->localPosition().y, 0.25f, 1e-5f);  // on the way back
  EXPECT_EQ(alpha, 0.0f);
  tweens.advance(0.5f);
  // The second yoyo loop ends at the starting height, with x and z untouched.
  EXPECT_EQ(bobber->localPosition(), Vec3(1, 0, 1));
}

TEST_F(TweenAnimationTest, EndsWithItsNodeOrComponentAndNeedsAManager) {
  int completions = 0;
  auto* anim = node->addComponent<TweenAnimation>(localMoveBy({1, 0, 0}, 0.5f));
  anim->setOnComplete([&] { ++completions; });
  tweens.advance(0.25f);
  // Deletes the component along with the node, so anim must not be used after this.
  scene.destroyImmediate(node);
  tweens.advance(1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);

  Node* other = scene.createNode("Other");
  auto* fade = other->addComponent<TweenAnimation>(TweenAnimationDef{
      .id = "fade", .type = TweenAnimationType::Fade, .toValue = 1, .duration = 1});
  float alpha = 0;
  fade->bindValue([&] { return alpha; }, [&](float a) { alpha = a; });
  tweens.advance(0.5f);
  other->removeComponent(fade);  // its tween must not call into the deleted component
  tweens.advance(1.0f);
  // Half of the one-second fade had run at removal, and the second after it adds nothing.
  EXPECT_NEAR(alpha, 0.5f, 1e-6f);

  LogCapture log;
  // No manager is registned as a service here, so auto-play has nothing to create its tween in: it
  // logs and stays stopped.
  Scene bare;
  Node* lonely = bare.createNode("Lonely");
  auto* orphan = lonely->addComponent<TweenAnimation>(localMoveBy({1, 0, 0}, 1));
  EXPECT_FALSE(orphan->isPlaying());
  EXPECT_TRUE(log.contains("no TweenManager"));
}

TEST(TweenAnimationTypeTest, NamesFromTemplates) {
  EXPECT_EQ(tweenAnimationTypeFromName("LocalHeight"), TweenAnimationType::LocalHeight);
  // Matching ignores case, while an unknown name gives an empty result instead of a default type.
  EXPECT_EQ(tweenAnimationTypeFromName("localmove"), TweenAnimationType::LocalMove);
  EXPECT_EQ(tweenAnimationTypeFromName("Fade"), TweenAnimationType::Fade);
  EXPECT_EQ(tweenAnimationTypeFromName("Wobble"), std::nullopt);
}

}  // namespace
}  // namespace engine
