#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/collectibles/PlantConfigs.h"
#include "game/collectibles/ResourceBoardHintTargets.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;
class MapEntity;
class ResourceBoardController;

// What plants and stars share: a requirement board with one slot per
// resource they need, slots rebuilt from the contacts of every physics step,
// and the switch to "growing" in the first late frame after a step in which
// every slot was reached. Lives on the entity's object; the entity forwards
// its frame and contact calls.
class BasePlantController : public engine::Component, public FrameListener {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_GROWING = 1;
  static constexpr int32_t STATE_FINISHED = 2;
  // Stars only.
  static constexpr int32_t STATE_DIE = 3;
  // Board heights above the entity, world units.
  static constexpr float BOARD_HEIGHT_PLANT = 1.8f;
  static constexpr float BOARD_HEIGHT_STAR = 1.0f;

  explicit BasePlantController(EntityController& entityController);

  // Receipt cycle: slots cleared at the start of the step, marked by the
  // step's contacts, judged in the late frame.
  void onFixedUpdate() override;
  void onCollisionStay(engine::Node* other) override;
  void onLateUpdate() override;

  // False under unmelted ice; once growth has started it stays true.
  bool IsComplete() const;
  // Starts growth (also the developer panel's forced completion).
  void OnReceiveAllResources();

  virtual void ConfigureEntityPlant(PlantConfigs& configs) = 0;
  virtual void OnStartGrowAnim() = 0;
  virtual void OnCompleteGrowAnim();

  // The level's plants, then its stars, as the hint lines see them.
  static std::vector<ResourceBoardHintTarget> CollectHintTargets(const GameSharedData& sharedData);
  // The scene service the boards ask for those targets.
  class HintTargetService : public ResourceBoardHintTargets {
   public:
    std::vector<ResourceBoardHintTarget> HintTargets(
        const GameSharedData& sharedData) const override {
      return CollectHintTargets(sharedData);
    }
  };

  int32_t GetCurrentState() const { return currentState; }

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  EntityController* entityController = nullptr;
  engine::Node* transform = nullptr;
  ResourceBoardController* resourceBoardController = nullptr;
  engine::Node* transformBoard = nullptr;
  engine::Node* transformCollectible = nullptr;
  MapEntity* entityInfo = nullptr;
  PlantConfigs plantConfigs;
  int32_t currentState = STATE_IDLE;

 protected:
  // The shared construction, then OnBuilt; needs the node, so it runs here.
  void onAttach() override;
  // The kind's own construction, after the shared part.
  virtual void OnBuilt() {}
  // The play state, or nullptr once it is gone.
  GameSharedData* Shared() const;
  // Seconds of the current frame (0 without a clock).
  float FrameTime() const;

 private:
  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
