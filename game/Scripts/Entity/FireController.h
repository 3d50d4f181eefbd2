#pragma once

#include "game/light/MaterialParameters.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace tarsel {

class EntityController;
class GameSharedData;

// The fire of a wooden block: burns 4 s, burns off 0.5 s (its colliders go,
// so the beams it stopped grow on), dies down 1 s and removes the block.
// Touch input is off and the block cannot be selected meanwhile. Driven
// every frame by the wood.
class FireController {
 public:
  static constexpr int32_t STATE_GONE = 0;
  static constexpr int32_t STATE_BURNING = 1;
  static constexpr int32_t STATE_BURNING_OFF = 2;
  static constexpr int32_t STATE_DIE_PARTICLES = 3;
  // Seconds of each state.
  static constexpr float TIME_BURNING = 4.0f;
  static constexpr float TIME_BURNING_OFF = 0.5f;
  static constexpr float TIME_DIE_PARTICLES = 1.0f;
  // The burn shader animates from this moment (game time, seconds).
  static constexpr std::string_view SHADER_START_TIME = "_Vector1_StartTime";

  // `transform` is the burning entity, `tWoodVfx` its fire effect (may be
  // null: then nothing is shown).
  FireController(engine::Node* transform, engine::Node* tWoodVfx, GameSharedData* sharedData,
                 EntityController* entityController);

  // Ignored while already burning.
  void OnFireStart(engine::Node* objectToBeAnimated);
  void OnUpdate();
  void DisableColliders();

  // Fields, in the order the rest of the game knows them.
  engine::Node* fireTransform = nullptr;
  engine::Node* transform = nullptr;
  GameSharedData* sharedData = nullptr;
  EntityController* entityController = nullptr;
  std::vector<MaterialParameters*> materials;
  std::vector<engine::Collider*> colliders;
  float currentStateTimeLeft = 0;
  int32_t currentState = STATE_GONE;
  bool disableFx = false;

 private:
  GameSharedData* Shared() const;
  void SetTouchEnabled(bool enabled) const;

  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
