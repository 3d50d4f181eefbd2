/*
 * Sets the colliding flag on contact with a light-layer object; onFixedUpdate() clears it.
 */
#include "game/Scripts/Entity/StoneController.h"

#include "engine/scene/Node.h"
#include "game/light/XLayers.h"

namespace tarsel {

void StoneController::onCollisionStay(engine::Node* other) {
  if (other && other->layer() == XLayers::LAYER_LIGHT) colliding = true;
}

}  // namespace tarsel
