#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/internal/WorldShape.h"
#include "engine/scene/Node.h"

namespace engine {

// Uses the setters, so a non-finite size is refused here too and the default size stays.
BoxCollider::BoxCollider(Vec3 size, Vec3 center) : Collider(Kind::Box) {
  setSize(size);
  setCenter(center);
}

void BoxCollider::setSize(Vec3 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
    Log::error("BoxCollider::setSize: the size must be finite; kept the old one");
    return;
  }
  size_ = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
  shapeChanged();
}

void BoxCollider::buildWorldShape(WorldShape& out) const {
  const Node* n = node();
  Vec3 s = n->lossyScale();
  // A negative scale counts by its magnitude: size 2 at scale -3 gives 3.
  Vec3 half{std::abs(size_.x * s.x) * 0.5f, std::abs(size_.y * s.y) * 0.5f,
            std::abs(size_.z * s.z) * 0.5f};
  out.setBox(n->transformPoint(center()), n->rotation(), half);
}

}  // namespace engine
