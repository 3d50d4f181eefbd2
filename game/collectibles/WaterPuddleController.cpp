/*
 * Slides a puddle in from behind its cell and flattens it when it goes; the node then returns to
 * its pool, or is just switched off when it has none.
 */
#include "game/collectibles/WaterPuddleController.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/level/EntityPoolHelper.h"

namespace tarsel {

void WaterPuddleController::OnSpawnWithAnimation() {
  // Stored before the shift, because the tween needs the resting place as its goal.
  targetSpawnPos = transformGraphic->position();
  // Half a cell back: the water comes in over the edge it flows from.
  transformGraphic->setPosition(targetSpawnPos - transformGraphic->forward() * 0.5f);
  if (engine::TweenManager* tweens = Tweens())
    tweens->move(*transformGraphic, targetSpawnPos, DURATION_SPAWN);
}

void WaterPuddleController::OnDespawnWithAnimation() {
  engine::TweenManager* tweens = Tweens();
  if (!tweens) {
    OnLiquidDespawnFinished();
    return;
  }
  // Only the height goes to 0; the puddle keeps a footprint of 0.8.
  tweens->scale(*transformGraphic, {0.8f, 0, 0.8f}, DURATION_SPAWN).onComplete([this] {
    OnLiquidDespawnFinished();
  });
}

void WaterPuddleController::OnDespawnFinished() {
  if (liquidPuddlePool)
    liquidPuddlePool->deactivateEntity(transform);
  else
    transform->setActive(false);
}

}  // namespace tarsel
