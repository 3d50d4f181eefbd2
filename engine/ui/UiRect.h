#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// Where a widget sits inside its parent's rectangle, in canvas units (the
// canvas's reference resolution, 1080 × 1920 by default; y up).
//
// The anchors are fractions of the parent's rectangle (0..1 each way). The
// widget's size is the distance between its anchors plus `sizeDelta`; its
// pivot (a fraction of its own size) sits at the matching point between the
// anchors, moved by `anchoredPosition`. So anchors 0..1 with sizeDelta 0
// fill the parent, and equal anchors give a fixed-size widget pinned there.
//
// The layout writes the node's local position (relative to the parent's
// pivot) each frame. Moving the node by other means (a tween, code) is kept:
// the next layout takes the move into anchoredPosition first.
class UiRect final : public Component {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{0, 0};

  // Fixed-size widget: both anchors at `anchor`, pivot there too.
  void pin(Vec2 anchor, Vec2 size, Vec2 position = {}) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
  }

 private:
  friend class UiSystem;
  // What the last layout wrote, to tell a move by others from our own.
  bool placed_ = false;
  Vec2 placedLocal_{};
  Vec2 placedReference_{};
};

}  // namespace engine
