#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace tarsel {

class BaseLiquidController;
class EntityController;
class GameSharedData;
class ProximityController;

// Ice: an ice block, or a layer that encases another entity. While it lasts
// only its own collider takes part in contacts, so the entity inside is
// dark, cannot complete and cannot be tapped. Light melts it (15 physics
// steps of one beam), flowing water shoves it one cell after three
// resisted pushes. Lives on the entity's object and is driven by the
// entity's controller.
class IceController : public engine::Component, public FrameListener {
 public:
  static constexpr int32_t PUSH_RESISTANCE_MAX = 3;
  static constexpr int32_t MELT_RESISTANCE_MAX = 15;
  static constexpr int32_t STATE_SOLID = 0;
  static constexpr int32_t STATE_MELTING = 1;
  static constexpr int32_t STATE_MELTED = 2;
  static constexpr int32_t STATE_SLIDING = 3;
  static constexpr int32_t STATE_SLIDING_COMPLETE = 4;
  static constexpr float MELT_DURATION = 2.0f;
  static constexpr float MELT_HEIGHT = -0.5f;
  static constexpr float SLIDE_DURATION = 1.0f;
  static constexpr float SLIDE_COMPLETE_DURATION = 0.1f;
  static constexpr float PROXIMITY_SIZE = 1.4f;

  // What the ice needs to know of one water object. Positions are board
  // (local) coordinates.
  struct WaterFlow {
    engine::Vec3 position;        // the water's own cell
    engine::Vec3 targetSpawnPos;  // the cell it flows into
    engine::Vec3 direction;       // its flow direction
    float grownLength = 0;        // its graphic's local z scale (0..1)
  };
  // Where the ice learns about water. By default it reads the play state's
  // registry of liquids; a scene may put its own answer in as a service
  // (scene.setService<IceController::WaterQuery>), for boards whose water
  // is not made of liquid behaviours. It answers only for registered water.
  class WaterQuery {
   public:
    virtual ~WaterQuery() = default;
    virtual std::optional<WaterFlow> FlowOf(const engine::Node& water) const = 0;
    virtual std::vector<WaterFlow> Flows() const = 0;
  };

  // `iceLayerTransform` is the "layerIce" object on the entity, or the
  // entity itself for an ice block. Added to the entity's object.
  IceController(EntityController& entityController, engine::Node& iceLayerTransform);
  ~IceController() override;

  // The entity's controller calls this when it builds its listener list:
  // enters the ice in the play state's registry under the ice object's id.
  void Register(GameSharedData* sharedData);

  void onUpdate() override;
  void onCollisionStay(engine::Node* other) override;

  // One physics step of light.
  void StartMelting();
  // Starts the 2 s melt now, unless melting or melted.
  void MeltImmediately();
  // Counts one step of light when solid; false once that melts it.
  bool IsResistingMelt();
  bool IsResistingPush();
  // A push by `water`; slides when the ice gives way and a way is free.
  void Push(const WaterFlow& water);
  void Move(engine::Vec3 direction);
  bool IsLoopingSlideDirection(engine::Vec3 direction) const;
  void OnMovementComplete();
  void OnMeltingFinished();
  bool IsGone() const { return currentState == STATE_MELTING || currentState == STATE_MELTED; }

  // Fields, in the order the rest of the game knows them.
  int32_t currentState = STATE_SOLID;
  GameSharedData* sharedData = nullptr;
  engine::Node* iceLayerTransform = nullptr;
  EntityController* entityController = nullptr;
  std::vector<engine::Collider*> colliders;
  engine::Collider* iceCollider = nullptr;
  engine::TweenHandle meltingAnimation;
  std::unique_ptr<ProximityController> proximityController;
  BaseLiquidController* tempLiquidController = nullptr;
  engine::Vec3 pushResistancePrevDirection;
  engine::Vec3 currentPushDirectionAxisOriginal;
  engine::Vec3 tempPushDirectionAxis1;
  engine::Vec3 tempPushDirectionAxis2;
  engine::Vec3 tempLiquidDirection;
  engine::Vec3 tempTargetPos;
  std::vector<engine::Vec3> tempDirectionAvailabilityArray;
  int32_t pushResistanceLeft = PUSH_RESISTANCE_MAX;
  int32_t meltResistanceLeft = MELT_RESISTANCE_MAX;
  float currentStateTimeLeft = 0;

 protected:
  void onAttach() override;

 private:
  GameSharedData* Shared() const;
  // The flow of a registered liquid, or nullopt.
  std::optional<WaterFlow> FlowOf(const engine::Node& water) const;
  std::vector<WaterFlow> Flows() const;
  void SetTouchEnabled(bool enabled) const;
  void ResetControls() const;

  std::weak_ptr<void> sharedLifetime_;
  // Tween completions check it, so a deleted ice is never called.
  engine::Liveness alive_;
};

}  // namespace tarsel
