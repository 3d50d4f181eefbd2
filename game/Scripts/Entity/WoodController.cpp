/*
 * Counts the distinct beam segments touching the block in a physics step and starts the fire at
 * the second. onFixedUpdate() empties the list, onCollisionStay() fills it, and StartBurning()
 * hands over to the FireController, which onUpdate() then drives. Once state is STATE_FIRE,
 * further contacts are ignored.
 */
#include "game/Scripts/Entity/WoodController.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/light/LightController.h"
#include "game/light/XLayers.h"

namespace tarsel {

WoodController::WoodController(EntityController& controller)
    : sharedData(controller.sharedData), entityController(&controller) {
  if (sharedData) sharedLifetime_ = sharedData->lifetime();
}

// The child lookups need the node, so they wait for attachment; the FireController is made even
// when a child is missing.
void WoodController::onAttach() {
  transform = node();
  tWood = transform->findDescendant(GO_WOOD_CHILD);
  tWoodVfx = transform->findDescendant(GO_WOOD_VFX);
  if (!tWood || !tWoodVfx)
    VantorUtils::LogError("WoodController: \"" + transform->name() +
                          "\" lacks its \"Wood\" or \"WoodVfx\" object; it burns unseen");
  fireController =
      std::make_unique<FireController>(transform, tWoodVfx, sharedData, entityController);
}

void WoodController::onUpdate() {
  if (fireController) fireController->OnUpdate();
}

void WoodController::onFixedUpdate() {
  // Contacts come after the step's work, so the list holds this step's only.
  collidedLightControllers.clear();
}

void WoodController::onCollisionStay(engine::Node* other) {
  if (state == STATE_FIRE || !other || other->layer() != XLayers::LAYER_LIGHT) return;
  GameSharedData* shared = Shared();
  if (!shared) return;
  // A block pushed across two beams must not ignite on the way.
  if (shared->directionController && shared->directionController->IsMoving()) return;
  tempLightController = shared->getLightController(other->instanceId());
  if (!tempLightController) return;  // dying segments do not count
  // Contacts are counted by node id: 7 reported twice is one beam, while 7 and then 9 ignite the
  // block.
  const int32_t id = tempLightController->node()->instanceId();
  if (std::find(collidedLightControllers.begin(), collidedLightControllers.end(), id) !=
      collidedLightControllers.end())
    return;
  collidedLightControllers.push_back(id);
  if (static_cast<int>(collidedLightControllers.size()) >= REQUIRED_LIGHT_TO_IGNITE)
    StartBurning(false);
}

void WoodController::StartBurning(bool disableFx) {
  // Set before the test below, so the block counts as burning even without a FireController.
  state = STATE_FIRE;
  if (!fireController) return;
  // Stored before OnFireStart() so that the choice is already in place when the fire begins.
  fireController->disableFx = disableFx;
  fireController->OnFireStart(tWood);
}

GameSharedData* WoodController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

}  // namespace tarsel
