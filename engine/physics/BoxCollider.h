#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (local units) around the collider's centre; it turns
// and scales with its node.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  explicit BoxCollider(Vec3 size, Vec3 center = {});

  Vec3 size() const { return size_; }
  // Negative components count as their absolute value; non-finite sizes are
  // refused with an error.
  void setSize(Vec3 size);

 protected:
  void buildWorldShape(WorldShape& out) const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
