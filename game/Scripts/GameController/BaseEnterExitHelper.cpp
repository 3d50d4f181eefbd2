/*
 * Fades a full-screen layer between opaque and clear around scene changes. The constructor finds
 * or builds the layer and leaves it opaque; performEnterAnimations() and performExitAnimations()
 * both go through FadeTo(), which replaces any running fade and reports the end through a
 * callback. The layer's node id is kept so that its opacity group can be looked up again, since
 * the scene may delete the layer first.
 */
#include "game/Scripts/GameController/BaseEnterExitHelper.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/OpacityGroup.h"
#include "game/kit/XConst.h"

namespace tarsel {

// Without a canvas scene_ stays null, so later fades skip the animation and call their listener at
// once.
BaseEnterExitHelper::BaseEnterExitHelper(engine::Node* canvasNode) : canvas(canvasNode) {
  if (!canvas) {
    engine::Log::warning("BaseEnterExitHelper: no canvas, so scene changes will not fade");
    return;
  }
  scene_ = &canvas->scene();
  auto* resources = scene_->service<engine::Resources>();
  std::string error;
  // Probe first: a missing template is content still to come, not an error.
  if (resources && resources->loadText(std::string(XConst::PREFAB_TRANSITION_LAYER) + ".json"))
    tTransitionLayer = resources->instantiate(XConst::PREFAB_TRANSITION_LAYER, *canvas, &error);
  if (!tTransitionLayer) {
    tTransitionLayer = canvas->createChild("TransitionLayer");
    engine::Log::info("BaseEnterExitHelper: no transition layer template at " +
                      std::string(XConst::PREFAB_TRANSITION_LAYER) + "; using a bare layer");
  }
  tTransitionLayer->setActive(true);
  layerId_ = tTransitionLayer->instanceId();
  cgTransitionLayer = tTransitionLayer->getComponent<engine::OpacityGroup>();
  if (!cgTransitionLayer)
    cgTransitionLayer = tTransitionLayer->addComponent<engine::OpacityGroup>();
  // Opaque from the start, so the scene stays covered until performEnterAnimations() runs.
  cgTransitionLayer->alpha = 1;
  // Touch is switched off while a fade runs; the layer itself never takes a
  // tap, so a layer left at 0 cannot swallow the player's touches.
  cgTransitionLayer->interactable = false;
  cgTransitionLayer->blocksRaycasts = false;
}

BaseEnterExitHelper::~BaseEnterExitHelper() {
  // The fades' setters point into this object.
  StopFade();
}

engine::TweenManager* BaseEnterExitHelper::Tweens() const {
  return scene_ ? scene_->service<engine::TweenManager>() : nullptr;
}

// The stored pointers are not cleared when the layer is deleted, so the group is fetched anew
// through the id.
engine::OpacityGroup* BaseEnterExitHelper::LiveGroup() const {
  engine::Node* layer = scene_ && layerId_ ? scene_->findById(layerId_) : nullptr;
  return layer ? layer->getComponent<engine::OpacityGroup>() : nullptr;
}

float BaseEnterExitHelper::TransitionAlpha() const {
  const engine::OpacityGroup* group = LiveGroup();
  return group ? group->alpha : 0;
}

// The group pointer serves as the key under which FadeTo() registered its tween.
void BaseEnterExitHelper::StopFade() {
  if (auto* tweens = Tweens(); tweens && cgTransitionLayer) tweens->kill(cgTransitionLayer);
}

// With no tween manager or no layer, done runs inside this call, before it returns; callers must
// be ready for that. Otherwise it runs when the tween completes.
void BaseEnterExitHelper::FadeTo(float alpha, float delay, float duration, Listener done) {
  StopFade();
  engine::TweenManager* tweens = Tweens();
  engine::OpacityGroup* group = LiveGroup();
  if (!tweens || !group) {
    // Nothing can animate: land at the end at once so the scene still opens.
    if (group) group->alpha = alpha;
    if (done) done();
    return;
  }
  tweens
      ->valueFrom(
          group, [group] { return group->alpha; }, alpha, duration,
          [group](float a) { group->alpha = a; })
      .setDelay(delay)
      .linkTo(*group->node())
      .onComplete(std::move(done));
}

// The listener replaces the onFinishBaseEnterAnimation() hook: one of the two is called, not both.
void BaseEnterExitHelper::performEnterAnimations(Listener enterListener) {
  FadeTo(0, 0, fadeOutDurationMultiplier, [this, enterListener = std::move(enterListener)] {
    if (enterListener) {
      enterListener();
    } else {
      onFinishBaseEnterAnimation();
    }
  });
}

void BaseEnterExitHelper::performExitAnimations(Listener exitListener) {
  // Only this fade uses a delay: with exitAnimDelay 0.5 and a duration of 1, the layer is opaque
  // after 1.5 seconds.
  FadeTo(1, exitAnimDelay, fadeInDurationMultiplier,
         [this, exitListener = std::move(exitListener)] {
           if (exitListener) {
             exitListener();
           } else {
             onFinishBaseExitAnimation();
           }
         });
}

}  // namespace tarsel
