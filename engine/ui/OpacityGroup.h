#pragma once

#include <memory>

#include "engine/core/Liveness.h"
#include "engine/scene/Component.h"

namespace engine {

// Fades a widget and everything under it together, and can make the whole
// group ignore taps. Alphas of nested groups multiply. A "Fade" designer
// tween on the same node drives `alpha` (see bindFades).
class OpacityGroup final : public Component {
 public:
  float alpha = 1;
  // Off: buttons and relays under it take no presses (they still block taps).
  bool interactable = true;
  // Off: taps go through the group to whatever lies behind it.
  bool blocksRaycasts = true;

  // Lets the node's "Fade" tweens drive `alpha`. Done when the group is
  // enabled; call it again for a Fade added by code afterwards.
  void bindFades();

 protected:
  void onEnable() override;

 private:
  // Lets a bound tween tell that the group is gone.
  Liveness alive_;
};

}  // namespace engine
