#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/_SurroundingChecker/ProximityController.h"
#include "game/level/MapEntityResource.h"
#include "game/light/MaterialParameters.h"

namespace engine {
class BoxCollider;
class Node;
class TweenManager;
}  // namespace engine

namespace tarsel {

class EntityController;
class EntityPoolHelper;
class GameSharedData;
class LiquidFlowHelper;
class MapEntity;
class MaterialColorShiftHelper;

// One water cell: a source, a puddle or a fall. Every physics step it reads
// its four neighbours, settles its flow power one below its strongest settled
// feeder, fills free neighbouring cells from its source's pools (a fall over
// a wall) and dries up when nothing feeds it or a block stands in it. Spawn
// and removal each take one second and count as a running animation.
//
// Lives on the entity's object and is driven by the entity's controller.
class BaseLiquidController : public engine::Component, public FrameListener {
 public:
  static constexpr std::string_view GO_LIQUID_SOURCE_PARTICLE = "LiquidSourceParticle";
  static constexpr std::string_view SHADER_COLOR = "Color_5D7B3AA";
  static constexpr int32_t STATE_GONE = 0;
  static constexpr int32_t STATE_EXPAND = 1;
  static constexpr int32_t STATE_IDLE = 2;
  static constexpr int32_t STATE_SHRINK = 3;
  // Seconds of a spawn or removal.
  static constexpr float DURATION_SPAWN = 1.0f;

  // Gives a water entity (source, puddle or fall) its liquid behaviour, once;
  // nullptr for other entity types. The entity builder calls it from its
  // behaviour switch.
  static BaseLiquidController* AttachLiquidController(EntityController& entityController);
  // The layers the spreading probe sees: everything that stands in a cell
  // except plants, ice, beams, fruit, platforms and selection handles.
  static ProximityController::LayerMask SpreadLayerMask();

  explicit BaseLiquidController(EntityController& entityController);
  ~BaseLiquidController() override;

  void onLateUpdate() override;
  void onFixedUpdate() override;
  void onCollisionEnter(engine::Node* other) override;
  void onCollisionStay(engine::Node* other) override;
  void onDrawGizmos() override;

  // Per kind.
  virtual void Initialize() {}
  virtual void OnFixedUpdateEnding() {}
  virtual void OnSpawnWithAnimation() = 0;
  virtual void OnDespawnWithAnimation() = 0;
  virtual void OnDespawnFinished() {}

  // Grows this liquid into the cell next to `sourcePosition` along the unit
  // axis `rotation`; a manual spawn (a source regrowing) stays in place.
  void OnSpawnLiquid(engine::Vec3 sourcePosition, engine::Vec3 rotation, bool isLiquidFall,
                     bool isManuelSpawn);
  void OnDespawnLiquid(bool forceImmediateDespawn);
  void OnLiquidSpawnFinished();
  void OnLiquidDespawnFinished();
  // Fades to the colour of a new water kind; nothing for the same kind.
  void SetResourceInfo(const MapEntityResource& resourceInfo);
  // 2 × P × (P + 1) cells lie within P steps of a source of power P.
  int32_t GetMaxPossibleChildCount() const;
  // Feeds the liquid standing in that direction (from the last probe) to
  // the power bookkeeping.
  void CheckLiquidSourceAtDirection(int directionIndex);
  // Fills the neighbouring cell along `newRotation` with a puddle, or a fall
  // when a wall stands there.
  void CheckDirection(bool isDirectionAvailable, int directionIndex, engine::Vec3 newRotation);
  // Two liquids growing into one cell: the one further along stays.
  void OnCollideWithOtherLiquid();

  int32_t Power() const;
  bool IsIdle() const { return currentState == STATE_IDLE; }

  // Fields. What neighbouring liquids read of this one on every step comes
  // first.
  MapEntityResource resourceInfo;
  engine::Node* transform = nullptr;
  std::unique_ptr<LiquidFlowHelper> liquidFlowHelper;
  int32_t currentState = STATE_GONE;
  bool shouldExpand = true;
  bool isSource = false;
  BaseLiquidController* _sourceBaseLiquidController = nullptr;
  GameSharedData* sharedData = nullptr;
  // The owning source's pools (owned by the source).
  EntityPoolHelper* liquidPuddlePool = nullptr;
  EntityPoolHelper* liquidFallPool = nullptr;
  MaterialParameters* liquidMaterial = nullptr;
  engine::BoxCollider* parentCollider = nullptr;
  engine::Node* transformGraphic = nullptr;
  engine::Node* transformBoard = nullptr;
  engine::Node* tLiquidSourceParticle = nullptr;
  std::unique_ptr<ProximityController> proximityController;
  std::unique_ptr<MaterialColorShiftHelper> colorShiftHelper;
  ProximityController::LayerMask layerMask;
  engine::Vec3 targetSpawnPos;
  engine::Vec3 targetSpawnScale{1, 1, 1};
  int32_t liquidFlowPowerMax = 0;
  float parentScaleY = 1;
  float defaultScaleY = 1;
  float liquidFallTargetPosOffsetY = 0;
  bool isCollidingWithAnything = false;
  // One contact evaluation's other object and other liquid.
  engine::Node* tempOtherObject = nullptr;
  BaseLiquidController* tempOtherLiquid = nullptr;
  EntityController* entityController = nullptr;
  // The level record of a pooled piece (a source's own is the level's).
  std::unique_ptr<MapEntity> pieceRecord;

 protected:
  void onAttach() override;
  void onDestroy() override;

  GameSharedData* Shared() const;
  engine::TweenManager* Tweens() const;
  // The tween key of the graphic's tweens.
  engine::Node* GraphicKey() const { return transformGraphic; }
  bool IsOwnNode(const engine::Node* other) const {
    return other == transform || other == transformGraphic;
  }

 private:
  void Register();
  void Unregister();

  std::weak_ptr<void> sharedLifetime_;
  engine::Vec3 graphicRestLocalPosition_;
  int rootId_ = 0;
  int graphicId_ = 0;
};

}  // namespace tarsel
