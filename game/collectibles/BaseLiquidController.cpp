#include "game/collectibles/BaseLiquidController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/collectibles/WaterFallController.h"
#include "game/collectibles/WaterPuddleController.h"
#include "game/collectibles/WaterSourceController.h"
#include "game/kit/XConst.h"
#include "game/level/EntityPoolHelper.h"
#include "game/level/MapEntity.h"
#include "game/light/MaterialColorShiftHelper.h"
#include "game/light/MaterialParameters.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

using engine::Vec3;

engine::Color ColorOf(const MapEntityResource& resource, const GameSharedData* shared) {
  if (resource.resourceIndicator) return resource.resourceIndicator->color;
  if (shared) {
    const auto it = shared->mapResourceInfos.find(resource.id);
    if (it != shared->mapResourceInfos.end() && it->second) return it->second->color;
  }
  return engine::Color::white();
}

bool BlocksWater(int layer) {
  return layer == XLayers::LAYER_OBSIDIAN || layer == XLayers::LAYER_STONE ||
         layer == XLayers::LAYER_WOOD || layer == XLayers::LAYER_ABSORBER;
}

// Within 0.01 degrees of 0 or of 180.
bool SameOrOppositeHeading(Vec3 a, Vec3 b) {
  const float cosine = std::clamp(Vec3::dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * 57.29578f;
  return degrees < 0.01f || std::fabs(degrees - 180.0f) < 0.01f;
}

bool DifferentPlace(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) >= 0.01f || std::fabs(a.y - b.y) >= 0.01f ||
         std::fabs(a.z - b.z) >= 0.01f;
}

}  // namespace

BaseLiquidController* BaseLiquidController::AttachLiquidController(EntityController& controller) {
  if (controller.liquidController) return controller.liquidController.get();
  if (!controller.entityInfo || !controller.node()) return nullptr;
  engine::Node& node = *controller.node();
  BaseLiquidController* liquid = nullptr;
  switch (controller.entityInfo->entityType) {
    case EntityTypeEnum::WATER_SOURCE:
      liquid = node.addComponent<WaterSourceController>(controller);
      break;
    case EntityTypeEnum::WATER_PUDDLE:
      liquid = node.addComponent<WaterPuddleController>(controller);
      break;
    case EntityTypeEnum::WATER_FALL:
      liquid = node.addComponent<WaterFallController>(controller);
      break;
    default:
      return nullptr;
  }
  controller.liquidController = liquid;
  return liquid;
}

ProximityController::LayerMask BaseLiquidController::SpreadLayerMask() {
  uint32_t mask = 0;
  for (int layer : {XLayers::LAYER_WATER, XLayers::LAYER_OBSIDIAN, XLayers::LAYER_STONE,
                    XLayers::LAYER_WOOD, XLayers::LAYER_FIRE, XLayers::LAYER_MIRROR,
                    XLayers::LAYER_ABSORBER, XLayers::LAYER_PRISM, XLayers::LAYER_WALL})
    mask |= 1u << layer;
  return {mask};
}

BaseLiquidController::BaseLiquidController(EntityController& controller)
    : _sourceBaseLiquidController(this),
      sharedData(controller.sharedData),
      entityController(&controller) {
  if (sharedData) sharedLifetime_ = sharedData->lifetime();
  if (controller.entityInfo && controller.entityInfo->resource)
    resourceInfo = *controller.entityInfo->resource;
}

BaseLiquidController::~BaseLiquidController() = default;

void BaseLiquidController::onAttach() {
  transform = node();
  transformGraphic = transform->childCount() > 0 ? transform->child(0) : transform;
  graphicRestLocalPosition_ = transformGraphic->localPosition();
  liquidMaterial = MaterialParameters::Of(*transformGraphic);
  parentCollider = transform->getComponent<engine::BoxCollider>();
  if (parentCollider) parentCollider->setEnabled(false);

  GameSharedData* shared = Shared();
  if (shared && shared->gameController && shared->gameController->tLiquids &&
      transform->parent() != shared->gameController->tLiquids)
    transform->setParent(shared->gameController->tLiquids, true);
  tLiquidSourceParticle = transform->findDescendant(GO_LIQUID_SOURCE_PARTICLE);
  if (tLiquidSourceParticle) tLiquidSourceParticle->setActive(false);

  proximityController = std::make_unique<ProximityController>(false);
  parentScaleY = transform->localScale().y;
  defaultScaleY = 1;
  Register();

  layerMask = SpreadLayerMask();
  Initialize();

  liquidFlowHelper = std::make_unique<LiquidFlowHelper>(transform, this);
  liquidFlowHelper->liquidMaterial = liquidMaterial;
  liquidFlowHelper->selfPower = isSource ? liquidFlowPowerMax : XConst::LIQUID_FLOW_POWER_MIN;
  colorShiftHelper = std::make_unique<MaterialColorShiftHelper>(SHADER_COLOR, liquidMaterial,
                                                                ColorOf(resourceInfo, shared));
}

void BaseLiquidController::onDestroy() {
  if (engine::TweenManager* tweens = Tweens(); tweens && transformGraphic)
    tweens->kill(transformGraphic);
  Unregister();
}

void BaseLiquidController::Register() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  rootId_ = transform->instanceId();
  graphicId_ = transformGraphic->instanceId();
  shared->mapLiquidControllers[rootId_] = this;
  shared->mapLiquidControllers[graphicId_] = this;
}

void BaseLiquidController::Unregister() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  for (int id : {rootId_, graphicId_}) {
    const auto it = shared->mapLiquidControllers.find(id);
    if (it != shared->mapLiquidControllers.end() && it->second == this)
      shared->mapLiquidControllers.erase(it);
  }
}

GameSharedData* BaseLiquidController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

engine::TweenManager* BaseLiquidController::Tweens() const {
  return node() ? scene().service<engine::TweenManager>() : nullptr;
}

int32_t BaseLiquidController::Power() const {
  return liquidFlowHelper ? liquidFlowHelper->selfPower : 0;
}

int32_t BaseLiquidController::GetMaxPossibleChildCount() const {
  const int32_t p = liquidFlowPowerMax;
  return p > 0 ? 2 * p * (p + 1) : 0;
}

void BaseLiquidController::onFixedUpdate() {
  if (!transform || !transform->activeInHierarchy() || !liquidFlowHelper) return;
  proximityController->GetAvailableDirections(transformGraphic, layerMask);
  liquidFlowHelper->selfDirection = Vec3::zero();
  // The order decides which of two equally strong feeders gives its kind.
  for (int index : {ProximityController::INDEX_BACK, ProximityController::INDEX_RIGHT,
                    ProximityController::INDEX_LEFT, ProximityController::INDEX_FORWARD})
    CheckLiquidSourceAtDirection(index);
  if (!isSource) liquidFlowHelper->PerformLiquidConnectionCheck();
  if (currentState == STATE_IDLE) {
    const Vec3 right = transform->right();
    const Vec3 forward = transform->forward();
    const ProximityController& probe = *proximityController;
    CheckDirection(probe.IsLeftAvailable(), ProximityController::INDEX_LEFT, -right);
    CheckDirection(probe.IsForwardAvailable(), ProximityController::INDEX_FORWARD, forward);
    CheckDirection(probe.IsRightAvailable(), ProximityController::INDEX_RIGHT, right);
    CheckDirection(probe.IsBackAvailable(), ProximityController::INDEX_BACK, -forward);
    if (liquidFlowHelper->selfPower <= 0) OnDespawnLiquid(false);
  }
  OnFixedUpdateEnding();
  isCollidingWithAnything = false;
}

void BaseLiquidController::CheckLiquidSourceAtDirection(int directionIndex) {
  GameSharedData* shared = Shared();
  if (!shared) return;
  if (directionIndex < 0 || directionIndex >= ProximityController::ARRAY_SIZE_SIMPLE_CHECK) return;
  const auto& layers = proximityController->collisionLayers[static_cast<size_t>(directionIndex)];
  const auto& ids = proximityController->collisionInstanceIds[static_cast<size_t>(directionIndex)];
  // Our own root can show up beside the graphic while it slides in.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] != XLayers::LAYER_WATER) continue;
    BaseLiquidController* other = shared->getLiquidController(ids[i]);
    if (!other || other == this) continue;
    liquidFlowHelper->OnContactWithOtherLiquid(other);
    return;
  }
}

void BaseLiquidController::CheckDirection(bool isDirectionAvailable, int directionIndex,
                                          Vec3 newRotation) {
  if (!liquidFlowHelper || liquidFlowHelper->selfPower < 2) return;
  bool isLiquidFall = false;
  if (!isDirectionAvailable) {
    const ProximityController& probe = *proximityController;
    const bool wall = probe.GetCollidedInstanceId(directionIndex, XLayers::LAYER_WALL) !=
                      ProximityController::NO_COLLISION;
    const bool water = probe.GetCollidedInstanceId(directionIndex, XLayers::LAYER_WATER) !=
                       ProximityController::NO_COLLISION;
    if (!wall || water) return;
    isLiquidFall = true;
  }
  if (!shouldExpand) return;
  EntityPoolHelper* pool = isLiquidFall ? liquidFallPool : liquidPuddlePool;
  GameSharedData* shared = Shared();
  if (!pool || !shared || pool->idleEntityPool().empty()) return;
  engine::Node* piece = pool->spawnEntityRandomly(transform->position(), newRotation, false);
  if (!piece) return;
  engine::Node* graphic = piece->childCount() > 0 ? piece->child(0) : piece;
  if (BaseLiquidController* liquid = shared->getLiquidController(graphic->instanceId()))
    liquid->OnSpawnLiquid(transform->position(), newRotation, isLiquidFall, false);
}

void BaseLiquidController::OnSpawnLiquid(Vec3 sourcePosition, Vec3 rotation, bool isLiquidFall,
                                         bool isManuelSpawn) {
  if (!transform || !liquidFlowHelper) return;
  engine::TweenManager* tweens = Tweens();
  liquidFlowHelper->selfPower = isSource ? liquidFlowPowerMax : XConst::LIQUID_FLOW_POWER_MIN;
  if (isManuelSpawn) {
    targetSpawnScale = {1, defaultScaleY, 1};
  } else {
    transform->setActive(true);
    transform->setPosition(sourcePosition + rotation);
    if (tweens) tweens->kill(transformGraphic);
    // A pooled piece starts from where its template put the graphic, not
    // from where its last removal left it.
    transformGraphic->setLocalPosition(graphicRestLocalPosition_);
    auto finished = [this] { OnLiquidSpawnFinished(); };
    if (isLiquidFall) {
      targetSpawnScale = {1, 1, 1};
      transformGraphic->setLocalScale({1, 0, 0});
      if (tweens)
        tweens->scale(*transformGraphic, targetSpawnScale, DURATION_SPAWN).onComplete(finished);
    } else {
      targetSpawnScale = {1, defaultScaleY, 1};
      transformGraphic->setLocalScale({1, defaultScaleY, 0});
      if (tweens)
        tweens->scale(*transformGraphic, targetSpawnScale, DURATION_SPAWN).onComplete(finished);
    }
  }
  OnSpawnWithAnimation();
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  if (parentCollider) parentCollider->setEnabled(true);
  currentState = STATE_EXPAND;
}

void BaseLiquidController::OnLiquidSpawnFinished() {
  if (parentCollider) parentCollider->setEnabled(false);
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  currentState = STATE_IDLE;
}

void BaseLiquidController::OnDespawnLiquid(bool forceImmediateDespawn) {
  engine::TweenManager* tweens = Tweens();
  if (forceImmediateDespawn) {
    if (tweens && transformGraphic) tweens->kill(transformGraphic);
    // Only a spawn or a removal in progress has raised the count; keep it
    // exact for a settled or gone liquid.
    if (currentState == STATE_IDLE || currentState == STATE_GONE)
      if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
    OnLiquidDespawnFinished();
    if (transform) transform->setActive(false);
    return;
  }
  if (currentState == STATE_GONE || currentState == STATE_SHRINK) return;
  if (tweens && transformGraphic) tweens->kill(transformGraphic);
  // A removal that cuts a spawn short takes over its count.
  if (currentState != STATE_EXPAND)
    if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  currentState = STATE_SHRINK;
  OnDespawnWithAnimation();
}

void BaseLiquidController::OnLiquidDespawnFinished() {
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  currentState = STATE_GONE;
  OnDespawnFinished();
}

void BaseLiquidController::SetResourceInfo(const MapEntityResource& resource) {
  if (resource.id == resourceInfo.id) return;
  resourceInfo = resource;
  if (colorShiftHelper) colorShiftHelper->SetNewColor(ColorOf(resourceInfo, Shared()));
}

void BaseLiquidController::onCollisionStay(engine::Node* other) {
  if (!other || IsOwnNode(other)) return;
  isCollidingWithAnything = true;
  // A block only removes water that has settled.
  if (BlocksWater(other->layer()) && currentState == STATE_IDLE) OnDespawnLiquid(false);
}

void BaseLiquidController::onCollisionEnter(engine::Node* other) {
  if (!other || IsOwnNode(other) || other->layer() != XLayers::LAYER_WATER) return;
  tempOtherObject = other;
  OnCollideWithOtherLiquid();
}

void BaseLiquidController::OnCollideWithOtherLiquid() {
  GameSharedData* shared = Shared();
  engine::Node* other = tempOtherObject;
  tempOtherObject = nullptr;
  if (isSource || currentState == STATE_GONE || !shared || !other || !other->activeInHierarchy())
    return;
  tempOtherLiquid = shared->getLiquidController(other->instanceId());
  BaseLiquidController* b = tempOtherLiquid;
  tempOtherLiquid = nullptr;
  if (!b || b == this || !b->transformGraphic) return;
  // The one further along keeps the cell.
  if (transformGraphic->localScale().z < b->transformGraphic->localScale().z) return;
  if (Vec3::distance(targetSpawnPos, b->targetSpawnPos) >= 0.1f) return;
  b->OnDespawnLiquid(true);
  if (currentState == STATE_EXPAND &&
      SameOrOppositeHeading(transform->forward(), b->transform->forward()) &&
      DifferentPlace(transform->position(), b->transform->position())) {
    if (engine::TweenManager* tweens = Tweens()) tweens->kill(transformGraphic);
    transformGraphic->setLocalScale(targetSpawnScale);
    transformGraphic->setPosition(targetSpawnPos);
    OnLiquidSpawnFinished();
  }
}

void BaseLiquidController::onLateUpdate() {
  if (liquidFlowHelper) liquidFlowHelper->OnLateUpdate();
  // Only a fade in progress needs the frame time.
  if (colorShiftHelper && colorShiftHelper->IsFading()) {
    const auto* clock = node() ? scene().service<engine::Clock>() : nullptr;
    colorShiftHelper->OnLateUpdate(clock ? clock->deltaTime() : 0.0f);
  }
}

void BaseLiquidController::onDrawGizmos() {
  // The engine has no debug shapes to draw the flow with yet.
}

}  // namespace tarsel
