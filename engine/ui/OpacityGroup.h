#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Fades a widget and everything under it together, and can make the whole
// group ignore taps.
class OpacityGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
