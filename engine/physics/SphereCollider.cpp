#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/internal/WorldShape.h"
#include "engine/scene/Node.h"

namespace engine {

SphereCollider::SphereCollider(float radius, Vec3 center) : Collider(Kind::Sphere) {
  setRadius(radius);
  setCenter(center);
}

void SphereCollider::setRadius(float radius) {
  // A radius refused during construction leaves the 0.5 default in place.
  if (!std::isfinite(radius)) {
    Log::error("SphereCollider::setRadius: the radius must be finite; kept the old one");
    return;
  }
  radius_ = std::abs(radius);
  shapeChanged();
}

void SphereCollider::buildWorldShape(WorldShape& out) const {
  const Node* n = node();
  Vec3 s = n->lossyScale();
  // A scale of (1, -3, 2) gives 3, so a radius of 0.5 becomes 1.5.
  float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  out = WorldShape::ball(n->transformPoint(center()), radius_ * scale);
}

}  // namespace engine
