#include "game/effects/FlyingSaucerHelper.h"

#include "engine/math/Easing.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {

FlyingSaucerHelper::FlyingSaucerHelper(GameSharedData* shared, engine::Node* holder)
    : sharedData(shared) {
  if (!holder) return;
  tFlyingSaucer = PrefabHelper::generatePrefab(XConst::PREFAB_EASTER_EGG_FLYING_SAUCER, holder);
  if (!tFlyingSaucer) return;
  saucerId_ = tFlyingSaucer->instanceId();
  tBeam = VantorUtils::findChildByName(tFlyingSaucer, GO_BEAM);
  if (tBeam) {
    v3DefBeamScale = tBeam->localScale();
    tBeam->setActive(false);
  }
  tFlyingSaucer->setActive(false);
}

FlyingSaucerHelper::~FlyingSaucerHelper() {
  if (registered_ && sharedData) sharedData->RemoveFrameListener(this);
}

engine::Node* FlyingSaucerHelper::Saucer() const {
  if (!tFlyingSaucer) return nullptr;
  return tFlyingSaucer->scene().findById(saucerId_) == tFlyingSaucer ? tFlyingSaucer : nullptr;
}

void FlyingSaucerHelper::Trigger(EntityController* entity) {
  engine::Node* saucer = Saucer();
  if (busy_ || !saucer || !entity || !sharedData) return;
  auto* tweens = saucer->scene().service<engine::TweenManager>();
  if (!tweens) return;
  busy_ = true;
  targetEntity = entity;
  sharedData->AddFrameListener(this);
  registered_ = true;
  if (tBeam) tBeam->setActive(false);
  sharedData->IncreaseAnimationCount();
  saucer->setPosition(POSITION_ARRIVE_FROM);
  saucer->setActive(true);
  engine::Vec3 over = saucer->parent()
                          ? saucer->parent()->inverseTransformPoint(entity->node()->position())
                          : entity->node()->position();
  over.y = HOVER_HEIGHT;
  const engine::Liveness::Token alive = alive_.token();
  tweens->localMove(*saucer, over, DURATION_FLIGHT)
      .setEase(engine::Ease::OutBack)
      .onComplete([this, alive] {
        if (!alive.expired()) OnArrived();
      });
}

void FlyingSaucerHelper::OnArrived() {
  engine::Node* saucer = Saucer();
  auto* tweens = saucer ? saucer->scene().service<engine::TweenManager>() : nullptr;
  if (!tBeam || !tweens) {
    OnBeamGrown();
    return;
  }
  // The beam comes out of the saucer's belly and widens.
  tBeam->setLocalScale({0, 0, v3DefBeamScale.y});
  tBeam->setActive(true);
  const engine::Liveness::Token alive = alive_.token();
  tweens->scale(*tBeam, v3DefBeamScale, DURATION_BEAM_SCALE).onComplete([this, alive] {
    if (!alive.expired()) OnBeamGrown();
  });
}

void FlyingSaucerHelper::OnBeamGrown() {
  currentState = STATE_BEAM;
  currentStateTimeLeft.start(BEAM_DURATION);
  // The entity may have gone with a rebuilt board meanwhile.
  if (targetEntity && sharedData) {
    for (EntityController* e : sharedData->entityList) {
      if (e != targetEntity) continue;
      targetEntity->BeamUp();
      break;
    }
  }
}

void FlyingSaucerHelper::onFixedUpdate() {
  if (currentState != STATE_BEAM) return;
  if (!currentStateTimeLeft.tick(engine::Clock::kFixedDeltaTime)) return;
  currentState = STATE_IDLE;
  engine::Node* saucer = Saucer();
  auto* tweens = saucer ? saucer->scene().service<engine::TweenManager>() : nullptr;
  if (!tBeam || !tweens) {
    OnBeamShrunk();
    return;
  }
  const engine::Liveness::Token alive = alive_.token();
  tweens->scale(*tBeam, {0, 0, v3DefBeamScale.y}, DURATION_BEAM_SCALE).onComplete([this, alive] {
    if (!alive.expired()) OnBeamShrunk();
  });
}

void FlyingSaucerHelper::OnBeamShrunk() {
  if (tBeam) tBeam->setActive(false);
  targetEntity = nullptr;
  // With the check for moves used up meanwhile.
  if (sharedData) sharedData->DecreaseAnimationCount();
  engine::Node* saucer = Saucer();
  auto* tweens = saucer ? saucer->scene().service<engine::TweenManager>() : nullptr;
  if (!tweens) {
    if (saucer) saucer->setActive(false);
    busy_ = false;
    return;
  }
  const engine::Liveness::Token alive = alive_.token();
  tweens->localMove(*saucer, POSITION_LEAVE_TO, DURATION_FLIGHT)
      .setEase(engine::Ease::OutBack)
      .onComplete([this, alive] {
        if (alive.expired()) return;
        if (engine::Node* s = Saucer()) s->setActive(false);
        busy_ = false;
      });
}

}  // namespace tarsel
