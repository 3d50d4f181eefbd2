#pragma once

#include "engine/math/Vec3.h"

namespace tarsel {

// Comparisons and directions of points in world units.
class VectorExtensions {
 public:
  // Unit vector from `position` towards `target`; the zero vector when the
  // points coincide (there is no direction to give).
  static engine::Vec3 GetDirection(engine::Vec3 position, engine::Vec3 target) {
    return (target - position).normalized();
  }
  // Every axis closer than `epsilon`.
  static bool isOverlappingWith(engine::Vec3 a, engine::Vec3 b, float epsilon);
  // x and z closer than `epsilon`; height ignored (same board cell).
  static bool isOverlappingXZWith(engine::Vec3 a, engine::Vec3 b, float epsilon);
};

}  // namespace tarsel
