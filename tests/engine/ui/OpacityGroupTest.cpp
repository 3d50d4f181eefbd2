#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/OpacityGroup.h"

namespace engine::test {
namespace {

TweenAnimationDef fade(float from, float to) {
  TweenAnimationDef def;
  def.type = TweenAnimationType::Fade;
  def.hasFrom = true;
  def.fromValue = from;
  def.toValue = to;
  def.duration = 1;
  def.autoPlay = false;
  return def;
}

TEST(OpacityGroup, DesignerFadeDrivesTheGroupsAlpha) {
  Scene scene;
  TweenManager tweens(scene);
  scene.setService(&tweens);
  // As a template makes it: the tween exists when the group is enabled.
  Node* panel = scene.createNode("Panel");
  panel->setActive(false);
  auto* anim = panel->addComponent<TweenAnimation>(fade(1, 0));
  auto* group = panel->addComponent<OpacityGroup>();
  panel->setActive(true);
  anim->restart();
  tweens.advance(0.5f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);

  // Added by code after the group: bound on request.
  Node* late = scene.createNode("Late");
  auto* lateGroup = late->addComponent<OpacityGroup>();
  auto* lateAnim = late->addComponent<TweenAnimation>(fade(0, 1));
  lateGroup->bindFades();
  lateAnim->restart();
  tweens.advance(0.25f);
  EXPECT_NEAR(lateGroup->alpha, 0.25f, 1e-4f);

  // The tween outliving its group writes nowhere.
  late->removeComponent(lateGroup);
  tweens.advance(0.25f);
  scene.clear();
}

}  // namespace
}  // namespace engine::test
