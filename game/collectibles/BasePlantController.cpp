/*
 * Turns a level record into a requirement board and runs its receipt cycle. The fixed step clears
 * the slots, contacts with water and light then mark them by resource id, and the late frame
 * judges the result. A filled board moves the state from idle to growing and raises the play
 * state's animation count, which drops again when growth completes. The kind hooks in through
 * ConfigureEntityPlant, OnBuilt and OnStartGrowAnim.
 */
#include "game/collectibles/BasePlantController.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/StarController.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"
#include "game/light/XLayers.h"

namespace tarsel {

BasePlantController::BasePlantController(EntityController& controller)
    : entityController(&controller) {}

// The kind's configuration comes first because the child lookup below and OnBuilt use its name.
// Without a level record this returns before OnBuilt, so such an object gets no board and does not
// enter the play state's lists through it.
void BasePlantController::onAttach() {
  sharedData = entityController->sharedData;
  sharedLifetime_ = sharedData ? sharedData->lifetime() : std::weak_ptr<void>();
  transform = node();
  ConfigureEntityPlant(plantConfigs);
  entityInfo = entityController->entityInfo;
  if (!entityInfo) {
    VantorUtils::LogError("BasePlantController: \"" + node()->name() + "\" has no level record");
    return;
  }
  resourceBoardController = ResourceBoardController::Create(transform);
  if (resourceBoardController) {
    transformBoard = resourceBoardController->node();
    const float height = entityInfo->IsStar() ? BOARD_HEIGHT_STAR : BOARD_HEIGHT_PLANT;
    transformBoard->setPosition(transform->position() + engine::Vec3{0, height, 0});
    resourceBoardController->Initialize(sharedData,
                                        static_cast<int>(entityInfo->requirementList.size()));
    for (const MapEntityResource& requirement : entityInfo->requirementList)
      resourceBoardController->AddResource(requirement, false);
  }
  transformCollectible =
      TransformExtensions::FindChildByName(transform, plantConfigs.entityChildName);
  OnBuilt();
}

// The raw pointer keeps its old address after the play state is gone; only the lifetime token
// tells. Code that runs after attaching should therefore ask here and handle nullptr.
GameSharedData* BasePlantController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

float BasePlantController::FrameTime() const {
  const auto* clock = node() ? scene().service<engine::Clock>() : nullptr;
  return clock ? clock->deltaTime() : 0.0f;
}

void BasePlantController::onFixedUpdate() {
  if (resourceBoardController) resourceBoardController->clearResourceState();
}

// Marks last for one step: onFixedUpdate wipes them, so a slot stays reached only while its water
// or light keeps touching in each new step.
void BasePlantController::onCollisionStay(engine::Node* other) {
  GameSharedData* shared = Shared();
  if (!other || !shared || !resourceBoardController) return;
  if (other->layer() == XLayers::LAYER_WATER) {
    // Water that is drying up (power 0) no longer counts.
    const BaseLiquidController* liquid = shared->getLiquidController(other->instanceId());
    if (liquid && liquid->liquidFlowHelper && liquid->liquidFlowHelper->selfPower > 0)
      resourceBoardController->onReceiveResource(liquid->resourceInfo.id);
  } else if (other->layer() == XLayers::LAYER_LIGHT) {
    // A dying segment has already left the registry and brings nothing.
    if (const LightController* light = shared->getLightController(other->instanceId()))
      resourceBoardController->onReceiveResource(light->resourceInfo.id);
  }
}

void BasePlantController::onLateUpdate() {
  GameSharedData* shared = Shared();
  if (transformBoard && shared && shared->mainCamera)
    transformBoard->lookAt(shared->mainCamera->position());
  // The idle test is needed besides IsComplete(), which also returns true while growing or
  // finished. Without it growth would restart on every late frame and raise the animation count
  // each time.
  if (currentState == STATE_IDLE && IsComplete()) OnReceiveAllResources();
  if (resourceBoardController) resourceBoardController->onUpdateResourceState();
}

// Ice is tested before the state, so it overrides even a started growth. An idle entity without a
// board is never complete.
bool BasePlantController::IsComplete() const {
  if (entityController->HasIceLayer()) return false;
  if (currentState != STATE_IDLE) return true;
  return resourceBoardController && resourceBoardController->isAllResourcesReceived();
}

// The state changes before the hook runs, so code called from OnStartGrowAnim already sees
// IsComplete() true for this entity unless ice covers it.
void BasePlantController::OnReceiveAllResources() {
  currentState = STATE_GROWING;
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  OnStartGrowAnim();
}

// Balances the increase made in OnReceiveAllResources; an override has to call this as well, or
// the count stays raised.
void BasePlantController::OnCompleteGrowAnim() {
  currentState = STATE_FINISHED;
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
}

std::vector<ResourceBoardHintTarget> BasePlantController::CollectHintTargets(
    const GameSharedData& shared) {
  std::vector<ResourceBoardHintTarget> targets;
  auto add = [&targets](const BasePlantController* owner, bool isStar) {
    // A target holds the address of the record's requirement list, so owners without a record or a
    // board are skipped, and a target must not outlive its record.
    if (!owner || !owner->resourceBoardController || !owner->entityInfo) return;
    targets.push_back({owner->resourceBoardController, &owner->entityInfo->requirementList, isStar,
                       owner->currentState == STATE_FINISHED});
  };
  for (const PlantController* plant : shared.plantControllers)
    add(plant, false);
  for (const StarController* star : shared.starControllers)
    add(star, true);
  return targets;
}

}  // namespace tarsel
