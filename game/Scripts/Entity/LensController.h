#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/level/MapEntityResource.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;
class LightController;
class MapEntity;
class ResourceBoardController;

// A light source: emits one beam of its kind along the heading of its
// turning part, shows its kind on a small board above it, and is dark while
// it sits in ice. It lives on the entity's object and is driven by the
// entity's controller; the rotation control tells it when a turn starts and
// ends.
class LensController : public engine::Component, public FrameListener, public RotationReceiver {
 public:
  static constexpr std::string_view GO_PARTICLE_CLOUD = "CloudStatic";
  static constexpr std::string_view GO_LENS_GLOW = "LensGlow";
  // The cell-filling body that stops every beam but the lens's own.
  static constexpr std::string_view GO_LENS_BASE = "LensBase";
  // Height of the board above the turning part, in units.
  static constexpr float BOARD_HEIGHT = 1.0f;

  // Set-up happens when the component is attached: registry, beam, board.
  LensController(EntityController& entityController, const MapEntityResource& resourceInfo,
                 engine::Node* tLights);
  ~LensController() override;

  // Emits a new beam, unless the source is in ice.
  void CreateLight();
  // The current beam retracts.
  void DestroyLight();
  void StartRotation() override;
  void FinishRotation() override;
  // Local heading (degrees about y, 0-360) of the turning part's first child.
  float GetRotation() const;
  // Back to the record's heading.
  void ResetEntity(const MapEntity& entityInfo);
  void onLateUpdate() override;

  // The first segment of the current beam, or nullptr.
  LightController* GetLight() const;

  // Fields, in the order the rest of the game knows them. The cloud's
  // particle system plays on its own; the glow's meshes and particles take
  // the kind's colour when the source is set up.
  MapEntityResource resourceInfo;
  ResourceBoardController* resourceBoardController = nullptr;
  EntityController* entityController = nullptr;
  // The turning part: the entity's first child.
  engine::Node* transform = nullptr;
  engine::Node* tLights = nullptr;
  GameSharedData* sharedData = nullptr;
  engine::Node* transformBoard = nullptr;
  std::string lightPrefabPath;

 protected:
  void onAttach() override;
  void onDestroy() override;

 private:
  GameSharedData* Shared() const;
  bool IsInIce() const;
  // Tints the glass, flare and halo under LensGlow with the kind's colour.
  void TintGlow();

  std::weak_ptr<void> sharedLifetime_;
  // The beam's first segment, by its node's id: it can be gone any time.
  int lightNodeId_ = 0;
  int registryKey_ = 0;
};

}  // namespace tarsel
