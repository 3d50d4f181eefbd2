#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Color.h"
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
// owner in the last physics step. The frame's image carries the state; the
// first mesh under the frame draws it on the board, in the mesh's colour at
// the image's opacity (faint while missing, full once received).
class ResourceBoardItemController : public engine::Component {
 public:
  // The frame mesh's colour parameter.
  static constexpr std::string_view SHADER_FRAME_COLOR = "_Color";
  // Opacity of a received frame.
  static constexpr float FRAME_ALPHA_RECEIVED = 1.0f;

  // The slot of a copy of the slot template: the component where the
  // template has one, else a new one on the copy's root.
  static ResourceBoardItemController* Find(engine::Node& slotCopy);

  // Shows the icon of `resourceId`: the indicator's own object for a
  // source's slot (`isResource`), a copy of it for a requirement slot, which
  // alone shows its frame.
  void SetResourceInfo(GameSharedData* sharedData, int32_t resourceId, bool isResource);
  // Plays the frame's animation when the state changed since it last showed:
  // forwards for received, backwards for missing. Without a fade the frame
  // switches at once.
  void UpdateResourceReceivedStatus();

  // The icon object shown in the slot, or nullptr.
  engine::Node* Icon() const { return icon_; }
  // The frame's opacity: the image's authored one while missing, 1 once
  // received.
  float FrameAlpha() const { return frameAlpha_; }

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
  // Writes the frame's opacity on its image and mesh.
  void ShowFrame(float alpha);

  engine::Node* icon_ = nullptr;
  // The frame's mesh node and the colour it was authored with.
  engine::Node* frameMesh_ = nullptr;
  engine::Color frameColor_ = engine::Color::white();
  float missingAlpha_ = 1.0f;
  float frameAlpha_ = 1.0f;
  bool partsFound_ = false;
  bool fadeBound_ = false;
};

}  // namespace tarsel
