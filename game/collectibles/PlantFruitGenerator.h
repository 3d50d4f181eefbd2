#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "game/level/EntityPoolHelper.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;
class PlantFruitController;

// Throws one plant's fruit out, one every 0.1 s from a pool made when the
// plant is built; when the pool is empty it has the HUD gather every fruit
// on the board.
class PlantFruitGenerator {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_SPAWN_FRUIT = 1;
  static constexpr int32_t STATE_FINISHED = 2;

  // `transform` is the plant entity's object; `fruitType` is not used: every
  // plant drops the one fruit template.
  PlantFruitGenerator(GameSharedData* sharedData, engine::Node* transform, int32_t fruitCount,
                      int32_t fruitType);

  void SpawnFruits();
  // Every late frame, from the plant.
  void OnUpdate(float deltaTime);

  // Fields, in the order the rest of the game knows them.
  std::unique_ptr<EntityPoolHelper> entityPoolHelper;
  GameSharedData* sharedData = nullptr;
  engine::Node* transform = nullptr;
  std::map<int, PlantFruitController*> fruitControllerMap;
  int32_t currentState = STATE_IDLE;
  float currentStateTimeLeft = 0;

 private:
  GameSharedData* Shared() const;
  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
