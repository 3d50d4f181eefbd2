#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "game/collectibles/ResourceBoardHintTargets.h"
#include "game/level/MapEntityResource.h"

namespace engine {
class Node;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;
class ResourceBoardItemController;

// The small floating board above a source, plant or star: one slot per
// resource, marked while that resource reaches the owner, and on a source's
// board the hint line to every plant and star that needs its resource.
class ResourceBoardController : public engine::Component {
 public:
  // Seconds the board takes to fade out when the level is won.
  static constexpr float DURATION_FADE_OUT = 0.375f;
  static constexpr float LINE_WIDTH = 0.1f;

  // The hint line as the renderer will draw it: one segment per pair of
  // points, from this board to a target board.
  struct HintLine {
    std::vector<engine::Vec3> points;
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::white();
    float startWidth = LINE_WIDTH;
    float endWidth = LINE_WIDTH;
  };

  // A board made from the board template under `parent`, with its show
  // animation wired to OnAnimComplete. nullptr (after a kit error) when the
  // template does not load.
  static ResourceBoardController* Create(engine::Node* parent);

  // Once per board, before any AddResource: room for `size` slots.
  void Initialize(GameSharedData* sharedData, int size);
  // A new slot for resourceInfo's kind: a source's own (`isResource`, no
  // frame) or a requirement.
  ResourceBoardItemController* AddResource(const MapEntityResource& resourceInfo, bool isResource);

  // Marks the first slot of that id not yet marked this step, if any.
  void onReceiveResource(int32_t id);
  void clearResourceState();
  // Each slot shows its state, animating only what changed.
  void onUpdateResourceState();
  // True with no slots, or when every slot is marked.
  bool isAllResourcesReceived() const;

  void ShowHint(const MapEntityResource& resourceInfo);
  void HideHint();
  // The show animation has finished: draws the hint line for the resource
  // shown, if it is still shown.
  void OnAnimComplete();
  void FadeOut();

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  engine::Node* panelMain = nullptr;
  // Interface units; the authored width is one slot's.
  float panelWidth = 1.0f;
  engine::Node* panelContainer = nullptr;
  std::vector<ResourceBoardItemController*> resourceList;
  HintLine lineRenderer;
  // The board's canvas is its own object.
  engine::Node* canvas = nullptr;
  // The opacity of the whole board.
  float canvasGroupAlpha = 1.0f;
  std::optional<MapEntityResource> resourceInfo;
  // The designer's show animation on the board's object, or nullptr.
  engine::TweenAnimation* animShow = nullptr;

 protected:
  void onAttach() override;

 private:
  void FindParts();
  // Slots side by side, centred on the container.
  void LayOutSlots();

  // The play state, or nullptr once it is gone.
  GameSharedData* Shared() const;

  std::weak_ptr<void> sharedLifetime_;
  float slotWidth_ = 1.0f;
  bool partsFound_ = false;
};

}  // namespace tarsel
