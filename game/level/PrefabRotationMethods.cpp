#include "game/level/PrefabRotationMethods.h"

#include <cstdint>

namespace tarsel {

PrefabRotations PrefabRotationMethods::ChangeRotation(PrefabRotations rotation, int difference) {
  // 64-bit so a stored rotation far from 0..7 cannot overflow the sum.
  const int64_t sum = static_cast<int64_t>(rotation) + difference;
  if (sum < 0) return PrefabRotations::A315;
  return static_cast<PrefabRotations>(sum % 8);
}

}  // namespace tarsel
