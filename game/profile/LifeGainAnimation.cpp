#include "game/profile/LifeGainAnimation.h"

#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"

namespace tarsel {

LifeGainAnimation::LifeGainAnimation(engine::Node* cameraNode, SfxHelper* sfx,
                                     engine::Node* lifeIconTransform, bool gameScene)
    : sfxHelper(sfx), camera(cameraNode), isGameScene(gameScene), rectLifeIcon(lifeIconTransform) {
  tLifeGainAnim = VantorUtils::findChildByName(camera, GO_LIFE_GAIN_ANIM);
  heartPoofParticles = VantorUtils::findChildByName(tLifeGainAnim, GO_HEART_POOF_PARTICLES);
  lifeIconTarget = VantorUtils::findChildByName(tLifeGainAnim, GO_LIFE_ICON_TARGET);
  for (size_t i = 0; i < lifeIcons.size(); ++i)
    lifeIcons[i] =
        VantorUtils::findChildByName(tLifeGainAnim, std::string(GO_LIFE_ICON) + std::to_string(i));
  // Particles and hearts are hidden before their root is switched on, so nothing shows until a run
  // spawns them.
  if (heartPoofParticles) heartPoofParticles->setActive(false);
  for (engine::Node* icon : lifeIcons)
    if (icon) icon->setActive(false);
  if (tLifeGainAnim) tLifeGainAnim->setActive(true);
}

void LifeGainAnimation::StartLifeGainAnimation() {
  // The target is placed once per run, and each flight reads its position at launch.
  if (lifeIconTarget && rectLifeIcon) {
    const engine::Camera* cam = camera ? camera->getComponent<engine::Camera>() : nullptr;
    lifeIconTarget->setPosition(UiExtensions::GetUiPositionAsWorldPosition(
        rectLifeIcon, cam,
        isGameScene ? UiExtensions::RENDER_MODE_OVERLAY : UiExtensions::RENDER_MODE_CAMERA));
  }
  heartsArrived_ = 0;
  sequence_.Start();
}

void LifeGainAnimation::onFixedUpdate() {
  const engine::Scene* scene = camera ? &camera->scene() : nullptr;
  const engine::Clock* clock = scene ? scene->service<engine::Clock>() : nullptr;
  // Without a camera or clock the sequence still advances, at 0.02 s per step.
  const float step = clock ? clock->fixedDeltaTime() : 0.02f;
  const LifeGainSequence::Step next = sequence_.Advance(step);
  if (next.spawn) Spawn();
  if (next.launchIcon >= 0) Launch(next.launchIcon);
  // This comes with the last launch, about 2.8 s after the spawn (2 + 4 × 0.2), while that heart
  // still has its 1 s flight ahead.
  if (next.finished && heartPoofParticles) heartPoofParticles->setActive(false);
}

void LifeGainAnimation::Spawn() {
  if (heartPoofParticles) heartPoofParticles->setActive(true);
  engine::TweenManager* tweens = camera ? camera->scene().service<engine::TweenManager>() : nullptr;
  for (size_t i = 0; i < lifeIcons.size(); ++i) {
    engine::Node* icon = lifeIcons[i];
    if (!icon) continue;
    icon->setActive(true);
    // A tween left from an earlier run would otherwise keep moving the heart after its reset to
    // the origin.
    if (tweens) tweens->kill(icon);
    icon->setLocalPosition({0, 0, 0});
    const engine::Vec3 to = LifeGainSequence::SPREAD_POSITIONS[i];
    if (tweens) {
      tweens->localMove(*icon, to, LifeGainSequence::DURATION_SPREAD)
          .setEase(engine::Ease::OutQuad);
    } else {
      icon->setLocalPosition(to);
    }
  }
  if (sfxHelper) sfxHelper->PlayGameStart();
}

void LifeGainAnimation::Launch(int index) {
  if (sfxHelper) sfxHelper->PlayFruitSpawn();
  engine::Node* icon = lifeIcons[static_cast<size_t>(index)];
  engine::TweenManager* tweens = camera ? camera->scene().service<engine::TweenManager>() : nullptr;
  if (!icon || !tweens || !lifeIconTarget) {
    OnArrived(index);
    return;
  }
  tweens->kill(icon);
  tweens->move(*icon, lifeIconTarget->position(), LifeGainSequence::DURATION_FLIGHT)
      .setEase(engine::Ease::InOutQuad)
      .onComplete([this, index, alive = alive_.token()] {
        if (!alive.expired()) OnArrived(index);
      });
}

void LifeGainAnimation::OnArrived(int index) {
  if (engine::Node* icon = lifeIcons[static_cast<size_t>(index)]) icon->setActive(false);
  if (sfxHelper) sfxHelper->PlayFruitCollect();
  if (rectLifeIcon) {
    const float pop = LifeGainSequence::ICON_POP_SCALE;
    rectLifeIcon->setLocalScale({pop, pop, pop});
    if (auto* tweens = rectLifeIcon->scene().service<engine::TweenManager>()) {
      // Hearts land about 0.2 s apart and a pop lasts 0.2 s, so the previous pop may still be
      // running.
      tweens->kill(rectLifeIcon);
      tweens->scale(*rectLifeIcon, {1, 1, 1}, LifeGainSequence::DURATION_ICON_POP)
          .setEase(engine::Ease::OutElastic);
    } else {
      rectLifeIcon->setLocalScale({1, 1, 1});
    }
  }
  ++heartsArrived_;
  if (onHeartArrived_) onHeartArrived_(index);
}

}  // namespace tarsel
