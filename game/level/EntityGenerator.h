#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;
class MapEntity;

// Equips the scene object made for one level entry: seats and turns it on
// its cell, attaches its EntityController and gives it the ice layer, the
// shared controls and the behaviour its type calls for.
class EntityGenerator {
 public:
  // Height that keeps a model of local height scale `heightScale` standing on
  // the platform like a unit-height one: 0 within 0.01 of 1.
  static float heightOffset(float heightScale);

  // `entity` is the object already made from the entry's template,
  // `targetCoordinates` is (x, 0, z) and `lights` holds the beams a light
  // source makes. Returns the attached controller.
  static EntityController* GenerateEntity(GameSharedData& sharedData, MapEntity& entityInfo,
                                          engine::Node& entity, engine::Vec3 targetCoordinates,
                                          engine::Node* lights);
  // Ice layer, shared controls and behaviour, then OnEntityInitialized.
  static void InitializeEntity(EntityController& entityController, MapEntity& entityInfo,
                               engine::Vec3 targetCoordinates, engine::Node* lights);
  // With `instantiate`, a new ice layer under the entity's object, placed on
  // the cell (twice as tall and raised by 0.5 for a plant) and turned like
  // the object; without, the entity's own object is the ice. Returns the
  // object the ice behaviour works on, or nullptr when the layer's template
  // did not load.
  static engine::Node* addIceLayer(EntityController& entityController,
                                   engine::Vec3 targetCoordinates, bool instantiate);
  // The shared movement control.
  static void AddDirectionController(EntityController& entityController);
  // The shared rotation control and a copy of the biome's rotation ring
  // under the entity's object.
  static void addRotationController(GameSharedData& sharedData, EntityController& entityController);
};

}  // namespace tarsel
