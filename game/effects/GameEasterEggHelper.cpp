#include "game/effects/GameEasterEggHelper.h"

#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/effects/FlyingSaucerHelper.h"

namespace tarsel {

GameEasterEggHelper::GameEasterEggHelper(GameSharedData* shared) : sharedData(shared) {
  Reload();
}

void GameEasterEggHelper::Reload() {
  if (flyingSaucerHelper) {
    if (engine::Node* old = flyingSaucerHelper->Saucer()) old->scene().destroyImmediate(old);
    flyingSaucerHelper.reset();
  }
  if (!sharedData || sharedData->currentLevelIndex != LEVEL_INDEX_FLYING_SAUCER) return;
  engine::Node* holder =
      sharedData->gameController ? sharedData->gameController->tEasterEggs : nullptr;
  if (!holder) return;
  auto saucer = std::make_unique<FlyingSaucerHelper>(sharedData, holder);
  if (saucer->tFlyingSaucer) flyingSaucerHelper = std::move(saucer);
}

GameEasterEggHelper::~GameEasterEggHelper() = default;

void GameEasterEggHelper::TriggerFlyingSaucer(EntityController* entity) {
  if (flyingSaucerHelper) flyingSaucerHelper->Trigger(entity);
}

}  // namespace tarsel
