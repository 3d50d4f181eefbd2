/*
 * Compares points axis by axis, not by distance. The comparison is strict, so an epsilon of 0
 * matches nothing, not even equal points.
 */
#include "game/Scripts/ExtensionMethods/VectorExtensions.h"

#include <cmath>

namespace tarsel {

bool VectorExtensions::isOverlappingWith(engine::Vec3 a, engine::Vec3 b, float epsilon) {
  return std::abs(a.x - b.x) < epsilon && std::abs(a.y - b.y) < epsilon &&
         std::abs(a.z - b.z) < epsilon;
}

bool VectorExtensions::isOverlappingXZWith(engine::Vec3 a, engine::Vec3 b, float epsilon) {
  return std::abs(a.x - b.x) < epsilon && std::abs(a.z - b.z) < epsilon;
}

}  // namespace tarsel
