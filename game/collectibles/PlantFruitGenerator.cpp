/*
 * Builds a plant's fruit in advance and releases it one at a time. The constructor fills the pool
 * and maps each object to its controller, SpawnFruits only arms the state machine, and OnUpdate
 * then does the throwing until the pool gives nothing back. Thrown fruit is listed in the play
 * state's fruitControllers.
 */
#include "game/collectibles/PlantFruitGenerator.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/collectibles/PlantFruitController.h"
#include "game/kit/XConst.h"

namespace tarsel {

PlantFruitGenerator::PlantFruitGenerator(GameSharedData* shared, engine::Node* plant,
                                         int32_t fruitCount, int32_t /*fruitType*/)
    : sharedData(shared), transform(plant) {
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  if (!plant) {
    entityPoolHelper = std::make_unique<EntityPoolHelper>(std::vector<engine::Node*>{});
    return;
  }
  entityPoolHelper = std::make_unique<EntityPoolHelper>(
      plant->scene(), XConst::PREFAB_ENTITY_PLANT_FRUIT, std::max(fruitCount, 0));
  const auto& pool = entityPoolHelper->idleEntityPool();
  for (size_t i = 0; i < pool.size(); ++i) {
    engine::Node* fruit = pool[i];
    fruit->setName("Fruit_" + std::to_string(i));
    auto* controller = fruit->getComponent<PlantFruitController>();
    if (!controller) controller = fruit->addComponent<PlantFruitController>();
    controller->SetSharedData(shared);
    // Keyed by instance id because the pool hands back bare nodes, and OnUpdate needs the
    // controller that belongs to each.
    fruitControllerMap[fruit->instanceId()] = controller;
    fruit->setParent(plant, true);
  }
}

GameSharedData* PlantFruitGenerator::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void PlantFruitGenerator::SpawnFruits() {
  if (transform) {
    if (GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(transform->scene()))
      hud->SetCollectionTouchLayerState(true);
  }
  currentState = STATE_SPAWN_FRUIT;
  // With no time left, the next OnUpdate throws the first fruit without waiting an interval.
  currentStateTimeLeft = 0;
}

void PlantFruitGenerator::OnUpdate(float deltaTime) {
  if (currentState != STATE_SPAWN_FRUIT) return;
  currentStateTimeLeft -= deltaTime;
  if (currentStateTimeLeft > 0) return;
  // The interval starts afresh and no overshoot is carried over, so a long frame of 0.25 s still
  // throws one fruit, not two.
  currentStateTimeLeft = XConst::INTERVAL_FRUIT_SPAWN;
  engine::Node* fruit = transform ? entityPoolHelper->spawnEntityRandomly(
                                        transform->position(), engine::Vec3::forward(), false)
                                  : nullptr;
  GameSharedData* shared = Shared();
  // The end is noticed one interval after the last fruit: three fruits leave at about 0, 0.1 and
  // 0.2 s, and the HUD is told at about 0.3 s.
  if (!fruit) {
    currentState = STATE_FINISHED;
    if (transform) {
      if (GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(transform->scene()))
        hud->ShowAutoCollect();
    }
    return;
  }
  const auto it = fruitControllerMap.find(fruit->instanceId());
  if (it == fruitControllerMap.end()) return;
  it->second->OnSpawn();
  if (shared) shared->fruitControllers.push_back(it->second);
}

}  // namespace tarsel
