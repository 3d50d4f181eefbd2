#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Keeps a widget clear of the screen's notch and corners: its anchors are
// taken within the parent's rectangle shrunk by the safe-area insets on the
// edges switched on here. Meant for full-screen parents (the canvas, a bar).
class UiSafeArea final : public Component {
 public:
  bool left = true, bottom = true, right = true, top = true;
};

}  // namespace engine
