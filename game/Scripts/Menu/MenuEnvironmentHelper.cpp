#include "game/Scripts/Menu/MenuEnvironmentHelper.h"

#include "engine/math/Easing.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/kit/XConst.h"

namespace tarsel {

MenuEnvironmentHelper::MenuEnvironmentHelper(MenuSharedData* shared) : sharedData(shared) {
  engine::Node* camera = sharedData ? sharedData->mainCamera : nullptr;
  if (!camera || !sharedData->isLandingPageActive) return;
  auto* resources = camera->scene().service<engine::Resources>();
  if (!resources) return;
  tEnvironment = resources->instantiate(XConst::PREFAB_MENU_ENVIRONMENT, *camera);
  if (!tEnvironment) return;
  tEnvironment->setLocalPosition(LOCAL_POSITION);
  environmentId_ = tEnvironment->instanceId();
}

engine::Node* MenuEnvironmentHelper::Live() const {
  if (!environmentId_ || !sharedData || !sharedData->mainCamera) return nullptr;
  engine::Node* node = sharedData->mainCamera->scene().findById(environmentId_);
  return node && !node->isPendingDestroy() ? node : nullptr;
}

void MenuEnvironmentHelper::OnShowLanding() {
  engine::Node* island = Live();
  if (!island || !sharedData->isLandingPageActive) return;
  auto* tweens = island->scene().service<engine::TweenManager>();
  // In the camera's frame: the island rises into view whatever way the camera looks.
  const float to = island->localPosition().y + RISE_HEIGHT;
  if (!tweens) {
    const engine::Vec3 p = island->localPosition();
    island->setLocalPosition({p.x, to, p.z});
    return;
  }
  tweens->localHeight(*island, to, RISE_DURATION).setEase(engine::Ease::OutCubic);
}

void MenuEnvironmentHelper::OnShowRoadmap() {
  engine::Node* island = Live();
  if (!island) return;
  auto* tweens = island->scene().service<engine::TweenManager>();
  if (!tweens) {
    OnComlete();
    return;
  }
  tweens->kill(island);
  tweens->localHeight(*island, island->localPosition().y - SINK_DEPTH, SINK_DURATION)
      .setEase(engine::Ease::InSine)
      .onComplete([this] { OnComlete(); });
}

void MenuEnvironmentHelper::OnComlete() {
  if (engine::Node* island = Live()) island->scene().destroy(island);
  tEnvironment = nullptr;
  environmentId_ = 0;
}

}  // namespace tarsel
