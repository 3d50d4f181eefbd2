#include "game/collectibles/PlantController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"
#include "game/level/BiomeTypeEnum.h"
#include "game/level/GameLevel.h"
#include "game/level/MapEntity.h"

namespace tarsel {

PlantController::PlantController(EntityController& controller) : BasePlantController(controller) {}

PlantController* PlantController::Create(EntityController& controller) {
  return controller.node()->addComponent<PlantController>(controller);
}

// Runs at the start of the base's onAttach, so the name is set before ActivateRandomTree and
// ActiveTree search for it.
void PlantController::ConfigureEntityPlant(PlantConfigs& configs) {
  configs.entityChildName = XConst::GO_ENTITY_PLANT;
}

void PlantController::OnBuilt() {
  GameSharedData* shared = Shared();
  ActivateRandomTree();
  LiftBoardAboveTree();
  if (shared) shared->plantControllers.push_back(this);
  const int32_t fruitCount = entityInfo ? entityInfo->fruitCount : 0;
  plantFruitGenerator = std::make_unique<PlantFruitGenerator>(
      shared, transform, fruitCount, entityInfo ? entityInfo->fruitType : 0);
  if (GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(scene()))
    hud->AddFruit(fruitCount);
  tGrowVfx = TransformExtensions::FindChildByName(transform, GO_GROW_VFX);
}

void PlantController::ActivateRandomTree() {
  engine::Node* holder =
      transform ? transform->findDescendant(plantConfigs.entityChildName) : nullptr;
  if (!holder || holder->childCount() == 0) {
    VantorUtils::LogWarning("PlantController: \"" + plantConfigs.entityChildName +
                            "\" holds no tree variants");
    return;
  }
  // The variants are the children of the holder's first child, not of the holder itself.
  engine::Node* variants = holder->child(0);
  int count = static_cast<int>(variants->childCount());
  const GameSharedData* shared = Shared();
  const GameLevel* level =
      shared && shared->gameController ? shared->gameController->gameLevel.get() : nullptr;
  const bool iceAwareBiome = level && (level->biomeType == BiomeTypeEnum::DEFAULT ||
                                       level->biomeType == BiomeTypeEnum::FOREST);
  // Shortening the count drops the variants at the end of the list, so those that do not fit under
  // ice have to stay last among the children. With 6 variants and a constant of 2, for example,
  // the first 4 remain.
  if (iceAwareBiome && entityInfo && entityInfo->hasIceLayer) count -= NON_FIT_TREE_FOR_ICE_SIZE;
  if (count <= 0) return;
  // This only switches one variant on and none off, so the others must start inactive; ActiveTree
  // returns the first active one.
  variants->child(static_cast<size_t>(VantorUtils::getRandomInt(count)))->setActive(true);
}

void PlantController::LiftBoardAboveTree() {
  engine::Node* tree = ActiveTree();
  if (!transformBoard || !tree) return;
  // The tree's parts are unit meshes centred on their nodes.
  float top = -1e9f;
  std::vector<engine::Node*> parts{tree};
  while (!parts.empty()) {
    engine::Node* part = parts.back();
    parts.pop_back();
    if (part->getComponent<engine::MeshRenderer>())
      top = std::max(top, part->position().y + 0.5f * std::fabs(part->lossyScale().y));
    for (engine::Node* child : part->children())
      parts.push_back(child);
  }
  engine::Vec3 at = transformBoard->position();
  at.y = std::max(at.y, top + BOARD_CLEARANCE);
  transformBoard->setPosition(at);
}

// True for a level without plants. A plant counts from the start of its growth, not its end, and
// one under ice does not count.
bool PlantController::AreAllPlantsComplete(const GameSharedData& shared) {
  for (const PlantController* plant : shared.plantControllers)
    if (!plant->IsComplete()) return false;
  return true;
}

engine::Node* PlantController::ActiveTree() const {
  engine::Node* holder =
      transform ? transform->findDescendant(plantConfigs.entityChildName) : nullptr;
  if (!holder || holder->childCount() == 0) return nullptr;
  for (engine::Node* variant : holder->child(0)->children())
    if (variant->activeSelf()) return variant;
  return nullptr;
}

void PlantController::onLateUpdate() {
  // The base goes first, so growth that starts in this frame already uses up this frame's time
  // below.
  BasePlantController::onLateUpdate();
  const float dt = FrameTime();
  if (plantFruitGenerator) plantFruitGenerator->OnUpdate(dt);
  if (currentState != STATE_GROWING) return;
  // The time is tested before it is reduced: with 0.1 left and a frame of 0.2 it goes to -0.1, and
  // growth completes in the next late frame.
  if (timeLeftForFruit <= 0) {
    OnCompleteGrowAnim();
    timeLeftForFruit = GROW_TIME;
  } else {
    timeLeftForFruit -= dt;
  }
}

void PlantController::OnStartGrowAnim() {
  GameSharedData* shared = Shared();
  if (shared && shared->sfxHelper) shared->sfxHelper->PlayPlantGrow();
  // Reported when growth begins; the state is already growing, so AreAllPlantsComplete includes
  // this plant unless it has ice.
  if (shared) shared->OnPlantComplete();
  if (tGrowVfx) tGrowVfx->setActive(true);
  if (shared && shared->tutorialHelper &&
      shared->GetLevelIndex() == XConst::TUTORIAL_LEVEL_ROTATING)
    shared->tutorialHelper->HideHand();
}

void PlantController::OnCompleteGrowAnim() {
  if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
    shared->sfxHelper->PlayPlantComplete();
  // Fruit spawns before the base call lowers the animation count, so the growth still counts as
  // running while the pieces are made.
  if (plantFruitGenerator) plantFruitGenerator->SpawnFruits();
  BasePlantController::OnCompleteGrowAnim();
}

}  // namespace tarsel
