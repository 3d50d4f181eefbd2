#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/Scripts/Entity/FireController.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;
class LightController;

// A wooden block: catches fire when two different live beam segments touch
// it in one physics step, unless a push is running. Lives on the entity's
// object and is driven by the entity's controller.
class WoodController : public engine::Component, public FrameListener {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_FIRE = 1;
  static constexpr int REQUIRED_LIGHT_TO_IGNITE = 2;
  static constexpr std::string_view GO_WOOD_CHILD = "Wood";
  static constexpr std::string_view GO_WOOD_VFX = "WoodVfx";

  explicit WoodController(EntityController& entityController);

  void onUpdate() override;
  void onFixedUpdate() override;
  void onCollisionStay(engine::Node* other) override;
  // Also the easter egg's beam-up, silently.
  void StartBurning(bool disableFx);
  bool IsBurning() const { return state == STATE_FIRE; }

  // Fields, in the order the rest of the game knows them.
  std::vector<int32_t> collidedLightControllers;
  std::unique_ptr<FireController> fireController;
  engine::Node* transform = nullptr;
  engine::Node* tWood = nullptr;
  engine::Node* tWoodVfx = nullptr;
  GameSharedData* sharedData = nullptr;
  EntityController* entityController = nullptr;
  LightController* tempLightController = nullptr;
  int32_t tempLightResourceId = 0;
  int32_t state = STATE_IDLE;

 protected:
  void onAttach() override;

 private:
  GameSharedData* Shared() const;

  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
