#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/_SurroundingChecker/ProximityController.h"
#include "game/level/MapEntityResource.h"
#include "game/light/MaterialParameters.h"

namespace engine {
class BoxCollider;
class Collider;
class Node;
class PhysicsWorld;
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
  // first, so that it shares a cache line.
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
  class NeighbourWatch;
  // A collider the last probe found, with what it told: its bounds centre
  // and, for the liquid's pose then, the direction it stands in.
  struct ProbeHit {
    const engine::Collider* collider = nullptr;
    int nodeId = 0;
    int layer = 0;
    uint64_t version = 0;
    engine::Vec3 boxCenter, boxSize;
    engine::Vec3 centre;
    int index = -1;
    engine::Vec3 stored;
  };

  void Register();
  void Unregister();
  // The surroundings probe of the physics step, or its last answer when
  // nothing it could see has changed since; true for the last answer.
  bool ProbeSurroundings();
  // The last answer still holds though colliders within reach changed, all
  // of them listed by the watch: what it names still meets the probe on the
  // same side, and nothing else that changed meets it on a straight side.
  bool AnswerStands(NeighbourWatch& watch) const;
  // Since the last physics step, which changed nothing, neither this liquid
  // nor a neighbour it met has changed: the step would do the same again.
  bool StepWouldRepeat() const;
  void RememberSettledStep();
  // The probe itself, with the same answer as ProximityController's (a side
  // taken keeps the direction of what was found there when it was last
  // written); true when a watched probe's answer is the last one again,
  // whatever moved.
  bool RunProbe(engine::PhysicsWorld& physics, const NeighbourWatch* watch);
  // Tells the watch that this liquid's colliders change outside its notice.
  void NoteChange();

  std::weak_ptr<void> sharedLifetime_;
  engine::Vec3 graphicRestLocalPosition_;
  // Per direction index: the node id last looked up and its liquid.
  std::array<std::pair<int32_t, BaseLiquidController*>,
             ProximityController::ARRAY_SIZE_SIMPLE_CHECK>
      neighbourCache_{};
  int rootId_ = 0;
  int graphicId_ = 0;

  std::shared_ptr<NeighbourWatch> watch_;
  std::vector<engine::Collider*> found_;
  std::vector<ProbeHit> hits_, previousHits_;
  // The hits of the last probe that stand on a side, in their order, while
  // there are no more than this holds; namedCount_ counts them all. Kept
  // apart and small: a settled liquid checks them on most steps.
  struct Named {
    const engine::Collider* collider = nullptr;
    int nodeId = 0;
    int index = -1;
  };
  std::array<Named, 8> named_{};
  size_t namedCount_ = 0;
  // A probe's answer in one block: per straight side what stands there,
  // and the pose's back axes (to the bit). The direction a side's last find
  // lies in is left out: the liquid only asks whether a side is taken, so a
  // neighbour that moves within its side changes nothing.
  struct Answer {
    static constexpr uint8_t kPerSide = 6;
    static constexpr size_t kSides = ProximityController::ARRAY_SIZE_SIMPLE_CHECK;
    // Only the first count[side] entries of a side are written: a probe
    // builds an answer on every step, and clearing them all cost more than
    // the rest of the answer.
    std::array<std::array<int32_t, kPerSide>, kSides> layers, ids;
    std::array<uint8_t, kSides> count{};
    engine::Vec3 left, back;
    // More on a side than it holds: then it is never the same.
    uint32_t crowded = 0;
    bool SameAs(const Answer& o) const;
  };
  Answer answer_;
  // Where the graphic stood and how it was turned when the last probe ran;
  // its hits' directions hold for that pose only. A spawn's growing scale
  // leaves the pose alone.
  struct ProbePose {
    uint64_t version = 0;  // the graphic's transform version it was read at
    engine::Vec3 ground, right, forward;
    bool operator==(const ProbePose& o) const {
      return ground == o.ground && right == o.right && forward == o.forward;
    }
  };
  // The pose now; reads the graphic only when its transform has changed.
  ProbePose CurrentPose() const;
  ProbePose probePose_;
  // The pose last read, which the probe then takes up in the same step.
  mutable ProbePose readPose_;
  mutable engine::Quat readTurn_;  // the turn readPose_'s axes were worked out from
  bool probeReusable_ = false;
  // The lists hold the answer of the last probe run here.
  bool probeAnswered_ = false;
  // The watch's scan in which the last answer was checked, and where on the
  // ground it was for.
  uint64_t probeScan_ = 0;
  float probeX_ = 0;
  float probeZ_ = 0;

  // Bumped by whatever a step does beyond its own fields: a kind taken, a
  // pool asked for a piece, a spawn or removal begun or ended.
  uint32_t effects_ = 0;
  // The neighbour met in each direction in the last step, as it was then.
  struct Met {
    const BaseLiquidController* liquid = nullptr;
    int32_t state = 0, power = 0, kind = 0;
    bool expands = false;
    uint64_t rootVersion = 0;
  };
  std::array<Met, ProximityController::ARRAY_SIZE_SIMPLE_CHECK> met_{};
  // The last step changed nothing; how this liquid stood after it.
  bool settledStep_ = false;
  Met settled_;
  engine::Vec3 settledDirection_, settledWave_;
};

}  // namespace tarsel
