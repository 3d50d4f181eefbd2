#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// One slot of a requirement board: the icon of a resource kind and, on a
// plant's or star's board, a frame that shows whether the kind reached the
// owner in the last physics step.
class ResourceBoardItemController : public engine::Component {
 public:
  // The slot of a copy of the slot template: the component where the
  // template has one, else a new one on the copy's root.
  static ResourceBoardItemController* Find(engine::Node& slotCopy);

  // Shows the icon of `resourceId`: the indicator's own object for a
  // source's slot (`isResource`), a copy of it for a requirement slot, which
  // alone shows its frame.
  void SetResourceInfo(GameSharedData* sharedData, int32_t resourceId, bool isResource);
  // Plays the frame's animation when the state changed since it last showed:
  // forwards for received, backwards for missing.
  void UpdateResourceReceivedStatus();

  // The icon object shown in the slot, or nullptr.
  engine::Node* Icon() const { return icon_; }

  // Fields, in the order the rest of the game knows them.
  int32_t resourceId = 0;
  bool currentResourceState = false;
  // What the slot last showed.
  bool previousPreviousState = false;
  engine::Node* tIconHolder = nullptr;
  engine::Image* resourceColorBorder = nullptr;
  engine::TweenAnimation* animBorderColor = nullptr;

 private:
  void FindParts();

  engine::Node* icon_ = nullptr;
};

}  // namespace tarsel
