/*
 * Turns off collisions within the light layer of the given world.
 */
#include "game/light/XLayers.h"

#include "engine/physics/PhysicsWorld.h"

namespace tarsel {

void XLayers::ApplyLayerCollisions(engine::PhysicsWorld& world) {
  world.setLayerCollision(LAYER_LIGHT, LAYER_LIGHT, false);
}

}  // namespace tarsel
