#pragma once

#include "engine/input/Event.h"
#include "engine/scene/Component.h"

namespace tarsel {

// Marks an obstacle that wants to know when a predicted light path
// (LightReflector) ends on it. Scene data attaches the handlers.
class LightReceiver : public engine::Component {
 public:
  // Raised with the receiver itself.
  engine::Event<LightReceiver&> OnLightReceived;

  // A path ended here; the layer it came in on is not passed on.
  void ReceiveLight(int layer);
};

}  // namespace tarsel
