/*
 * Gives a mirror's cylinder its own random shimmer when attached, and on request turns the mirror
 * back to the heading in its record.
 */
#include "game/Scripts/Entity/MirrorController.h"

#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/level/MapEntity.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

void MirrorController::onAttach() {
  // Both values are drawn once per attachment and then stay fixed. A model without the cylinder is
  // left as it is.
  if (engine::Node* cylinder = node()->findDescendant(GO_MIRROR_CYLINDER)) {
    MaterialParameters* material = MaterialParameters::Of(*cylinder);
    material->SetFloat(SHADER_NOISE_AMOUNT,
                       VantorUtils::getRandomFloatBetween(NOISE_AMOUNT_MIN, NOISE_AMOUNT_MAX));
    material->SetFloat(SHADER_NOISE_SPEED,
                       VantorUtils::getRandomFloatBetween(NOISE_SPEED_MIN, NOISE_SPEED_MAX));
  }
}

void MirrorController::Reset() {
  // Without a record there is no heading to return to, so the mirror keeps its current one.
  if (!entityController || !entityController->entityInfo) return;
  // The part that turns (as the rotation control turns it), so the entity's
  // own frame stays square to the board.
  engine::Node& entity = *node();
  // An entity without children is turned itself.
  engine::Node& turning = entity.childCount() > 0 ? *entity.child(0) : entity;
  turning.setRotation(engine::Quat::axisAngle(engine::Vec3::up(),
                                              entityController->entityInfo->GetRotationAngle()));
}

}  // namespace tarsel
