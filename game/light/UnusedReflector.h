#pragma once

#include "engine/scene/Behaviour.h"

namespace tarsel {

// A development probe: every physics step it casts an unlimited ray from its
// object along the world's forward axis and logs "hit" when the ray meets
// an object tagged "mirror". It changes nothing.
class UnusedReflector : public engine::Behaviour {
 public:
  // Physics steps whose ray met a mirror (for the developer and tests).
  int hits = 0;

 protected:
  void onFixedUpdate() override;
};

}  // namespace tarsel
