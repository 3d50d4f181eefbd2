#include "game/Scripts/Utils/AnimHelper.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/OpacityGroup.h"

namespace tarsel {

void AnimHelper::Fade(engine::OpacityGroup* group, float to, float delay, float duration,
                      std::function<void()> callback) {
  if (!group || !group->node()) {
    if (callback) callback();
    return;
  }
  auto* tweens = group->scene().service<engine::TweenManager>();
  if (!tweens) {
    group->alpha = to;
    if (callback) callback();
    return;
  }
  tweens->kill(group);
  // Started from the value at the end of the delay, so a fade-in set to 0
  // just before stays at 0 through its delay. Real time, so dialogs still
  // fade while the game is paused.
  tweens
      ->valueFrom(
          group, [group] { return group->alpha; }, to, duration,
          [group](float a) { group->alpha = a; })
      .setDelay(delay)
      .setUnscaledTime()
      .linkTo(*group->node())
      .onComplete(std::move(callback));
}

void AnimHelper::FadeIn(engine::OpacityGroup* group) {
  if (!group) return;
  if (auto* tweens = group->scene().service<engine::TweenManager>()) tweens->kill(group);
  group->alpha = 0;
  Fade(group, 1, FADE_IN_DELAY, FADE_IN_DURATION, nullptr);
}

void AnimHelper::FadeOut(engine::OpacityGroup* group, std::function<void()> callback) {
  Fade(group, 0, 0, FADE_OUT_DURATION * 0.5f, std::move(callback));
}

void AnimHelper::FadeInBg(engine::OpacityGroup* group) {
  if (!group) return;
  if (auto* tweens = group->scene().service<engine::TweenManager>()) tweens->kill(group);
  group->alpha = 0;
  Fade(group, 1, 0, FADE_IN_DURATION * 0.5f, nullptr);
}

void AnimHelper::FadeOutBg(engine::OpacityGroup* group, std::function<void()> callback) {
  Fade(group, 0, FADE_IN_DELAY, FADE_OUT_DURATION, std::move(callback));
}

}  // namespace tarsel
