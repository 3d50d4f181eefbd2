/*
 * Sets up a water source and lets it grow back. Initialize fills one pool with puddles and one
 * with falls, has BuildPiece turn each pooled node into a liquid entity that points back to this
 * source, and adds the board that shows the resource. From then on OnFixedUpdateEnding turns the
 * board to the camera and respawns a source that is gone once nothing touches it. The two
 * animations scale the graphic on the spot and report their end to the base class.
 */
#include "game/collectibles/WaterSourceController.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/EntityPoolHelper.h"
#include "game/level/MapEntity.h"

namespace tarsel {

WaterSourceController::WaterSourceController(EntityController& controller)
    : BaseLiquidController(controller) {}

// Defined here because the unique_ptr members need the complete EntityPoolHelper type to delete
// the pools.
WaterSourceController::~WaterSourceController() = default;

void WaterSourceController::Initialize() {
  liquidFlowPowerMax = XConst::WATER_FLOW_POWER_MAX;
  isSource = true;
  transform->setTag(std::string(TAG_WATER_SOURCE));
  currentState = STATE_IDLE;
  transform->setName(std::string(NAME_WATER_SOURCE));

  GameSharedData* shared = Shared();
  // By now the source has its tag, name, power and idle state, but without the play state it gets
  // no pools, pieces or board.
  if (!shared) {
    VantorUtils::LogError("WaterSourceController: no play state, so the source cannot spread");
    return;
  }
  puddlePool_ = std::make_unique<EntityPoolHelper>(scene(), XConst::PREFAB_ENTITY_WATER,
                                                   GetMaxPossibleChildCount());
  fallPool_ = std::make_unique<EntityPoolHelper>(scene(), XConst::PREFAB_ENTITY_WATERFALL,
                                                 shared->maxPossibleLiquidFallCount);
  puddlePool_->shouldActivateDuringSpawn = false;
  fallPool_->shouldActivateDuringSpawn = false;
  // The base class's plain pointers refer to the pools owned here. They must be set before the
  // loops below, as BuildPiece copies both into every piece it completes.
  liquidPuddlePool = puddlePool_.get();
  liquidFallPool = fallPool_.get();
  // Copies: building a piece must not disturb the list being walked.
  const std::vector<engine::Node*> puddles = puddlePool_->idleEntityPool();
  for (size_t i = 0; i < puddles.size(); ++i)
    BuildPiece(puddles[i], NAME_PUDDLE, static_cast<int>(i), EntityTypeEnum::WATER_PUDDLE);
  const std::vector<engine::Node*> falls = fallPool_->idleEntityPool();
  for (size_t i = 0; i < falls.size(); ++i)
    BuildPiece(falls[i], NAME_FALL, static_cast<int>(i), EntityTypeEnum::WATER_FALL);

  if (ResourceBoardController* board = ResourceBoardController::Create(transform->parent())) {
    resourceBoardController = board;
    transformBoard = board->node();
    transformBoard->setPosition(transform->position() + engine::Vec3::up() * BOARD_HEIGHT);
    board->Initialize(shared, 1);
    board->AddResource(resourceInfo, true);
  }
  if (tLiquidSourceParticle) tLiquidSourceParticle->setActive(true);
}

// Moves the node under the source, names it by its index (waterPuddle0, waterPuddle1 and so on),
// has it built as an entity and then links its liquid controller to this source. A node that
// yields no controller keeps its new parent and name but is not linked.
void WaterSourceController::BuildPiece(engine::Node* piece, std::string_view name, int index,
                                       EntityTypeEnum type) {
  GameSharedData* shared = Shared();
  if (!piece || !shared) return;
  // Parenting to the source makes the piece part of the source's object tree, so it goes where the
  // source goes.
  piece->setParent(transform, true);
  piece->setName(std::string(name) + std::to_string(index));
  // Stands in for a map entry, as pooled pieces have none of their own; the resource is set first
  // so the generator already finds it.
  auto record = MapEntity::CreateInstance(type);
  record->resource = resourceInfo;
  EntityController* controller =
      EntityGenerator::GenerateEntity(*shared, *record, *piece, engine::Vec3{}, nullptr);
  if (!controller) return;
  if (!controller->liquidController) {
    // The builder did not equip water pieces itself: do it here.
    BaseLiquidController::AttachLiquidController(*controller);
    controller->OnEntityInitialized();
  }
  BaseLiquidController* liquid = controller->liquidController.get();
  if (!liquid) return;
  // The liquid controller takes over the record, which would otherwise be destroyed when this
  // method returns.
  liquid->pieceRecord = std::move(record);
  liquid->_sourceBaseLiquidController = this;
  liquid->liquidPuddlePool = liquidPuddlePool;
  liquid->liquidFallPool = liquidFallPool;
  liquid->SetResourceInfo(resourceInfo);
}

void WaterSourceController::OnFixedUpdateEnding() {
  GameSharedData* shared = Shared();
  if (transformBoard && shared && shared->mainCamera)
    transformBoard->lookAt(shared->mainCamera->position());
  // isCollidingWithAnything still holds the last step's contacts here.
  if (currentState == STATE_GONE && !isCollidingWithAnything) {
    // Marks this spawn as the source's own; OnSpawnWithAnimation clears the flag again.
    isSpawnTriggeredManually = true;
    OnSpawnLiquid(engine::Vec3::zero(), engine::Vec3::forward(), false, true);
  }
}

void WaterSourceController::OnSpawnWithAnimation() {
  targetSpawnPos = transformGraphic->position();
  if (engine::TweenManager* tweens = Tweens()) {
    // Ends a shrink that may still be running on this graphic, which would pull the same scale the
    // other way.
    tweens->kill(transformGraphic);
    tweens->scale(*transformGraphic, targetSpawnScale, DURATION_SPAWN).onComplete([this] {
      OnLiquidSpawnFinished();
    });
  }
  isSpawnTriggeredManually = false;
}

void WaterSourceController::OnDespawnWithAnimation() {
  engine::TweenManager* tweens = Tweens();
  if (!tweens) {
    OnLiquidDespawnFinished();
    return;
  }
  // Shrinks to half width and a height of 0.05, not to nothing as the falls do.
  tweens->scale(*transformGraphic, {0.5f, 0.05f, 0.5f}, DURATION_SPAWN).onComplete([this] {
    OnLiquidDespawnFinished();
  });
}

}  // namespace tarsel
