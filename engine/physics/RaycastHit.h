#pragma once

#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace engine {

class Collider;

// What a ray struck: the collider and its node, the node's layer as the world
// last read it, the world point, the surface normal there and the distance
// from the ray's origin.
struct RaycastHit {
  Collider* collider = nullptr;
  Node* node = nullptr;
  int layer = 0;
  Vec3 point;
  Vec3 normal;
  float distance = 0;

  const std::string& tag() const { return node->tag(); }
};

}  // namespace engine
