/*
 * Sizes a sheet of falling water and animates its coming and going. Initialize works out the
 * vertical offset that both animations use, so it has to run before them. Spawning drops the sheet
 * into place; despawning flattens it while it sinks further, and OnDespawnFinished gives the node
 * back to its pool.
 */
#include "game/collectibles/WaterFallController.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/kit/XConst.h"
#include "game/level/EntityPoolHelper.h"

namespace tarsel {

void WaterFallController::Initialize() {
  shouldExpand = false;
  // Half the fall's height, less the half of the template's own height that
  // already stands below the water surface.
  liquidFallTargetPosOffsetY = XConst::VAL_WATER_FALL_HEIGHT_MAX * 0.5f - 0.5f * parentScaleY;
  transform->setLocalScale(
      {1, XConst::VAL_WATER_FALL_HEIGHT_MAX, XConst::VAL_LIQUID_FALL_THICKNES});
}

void WaterFallController::OnSpawnWithAnimation() {
  const engine::Vec3 forward = transformGraphic->forward();
  // Taken before the graphic is shifted below, since both points are measured from its original
  // position. The start lies 0.5 behind that position and the target 0.475, so the sheet creeps
  // 0.025 forward while it drops.
  targetSpawnPos = transformGraphic->position() - engine::Vec3{0, liquidFallTargetPosOffsetY, 0} -
                   forward * 0.475f;
  transformGraphic->setPosition(transformGraphic->position() - forward * 0.5f +
                                transformGraphic->up() * 0.025f);
  if (engine::TweenManager* tweens = Tweens())
    tweens->move(*transformGraphic, targetSpawnPos, DURATION_SPAWN);
}

void WaterFallController::OnDespawnWithAnimation() {
  engine::TweenManager* tweens = Tweens();
  if (!tweens) {
    OnLiquidDespawnFinished();
    return;
  }
  const engine::Vec3 to = transformGraphic->position() -
                          engine::Vec3{0, liquidFallTargetPosOffsetY, 0} +
                          transformGraphic->forward() * 0.45f;
  // Width stays at 1 while height and thickness go to 0. Only this tween reports the end; the move
  // runs alongside for the same time.
  tweens->scale(*transformGraphic, {1, 0, 0}, DURATION_SPAWN).onComplete([this] {
    OnLiquidDespawnFinished();
  });
  tweens->move(*transformGraphic, to, DURATION_SPAWN);
}

void WaterFallController::OnDespawnFinished() {
  if (liquidFallPool)
    liquidFallPool->deactivateEntity(transform);
  else
    transform->setActive(false);
}

}  // namespace tarsel
