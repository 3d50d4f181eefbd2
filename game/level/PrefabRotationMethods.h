#pragma once

#include "game/level/PrefabRotations.h"

namespace tarsel {

class PrefabRotationMethods {
 public:
  // (rotation + difference) mod 8, except that any negative sum gives A315:
  // callers step by -1 or +1, so one step back from A0 wraps to A315.
  static PrefabRotations ChangeRotation(PrefabRotations rotation, int difference);
};

}  // namespace tarsel
