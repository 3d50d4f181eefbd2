#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/level/MapEntityResource.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;
class LightController;

// A prism: a beam that keeps touching it is split into two beams at right
// angles to it, one on either side, leaving from the prism's centre. The
// split beams are successors of the entering one, so they retract when it
// is cut. Lives on the entity's object.
class PrismController : public engine::Component, public FrameListener {
 public:
  static constexpr float PRISM_REFLECT_ANGLE = 90.0f;
  static constexpr std::string_view GO_PRISM = "Prism";
  static constexpr std::string_view NAME_LEFT_LIGHT = "LeftLight";
  static constexpr std::string_view NAME_RIGHT_LIGHT = "RightLight";

  // `transform` is the entity's descendant "Prism"; the split beams hang
  // under it and ignore it.
  PrismController(EntityController& entityController, GameSharedData& sharedData,
                  engine::Node& transform);

  void onCollisionStay(engine::Node* other) override;
  // One split segment turned by `angle` degrees; its object goes into
  // `target` (a node id). nullptr when the beam template does not load.
  LightController* GenerateLight(const MapEntityResource& resourceInfo, int& target, float angle,
                                 engine::Node& holder, std::string_view name);
  // The object is one of the live split segments.
  bool isOneOfMyChilds(const engine::Node* object) const;

  // The split segments while they exist (their objects), else nullptr.
  engine::Node* LeftLight() const;
  engine::Node* RightLight() const;

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  // Node ids of the split segments; a destroyed one counts as none.
  int leftLight = 0;
  int rightLight = 0;
  engine::Node* transform = nullptr;
  std::string lightPrefabPath;
  EntityController* entityController = nullptr;

 private:
  GameSharedData* Shared() const;
  engine::Node* Live(int id) const;

  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
