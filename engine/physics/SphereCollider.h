#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre. Its world radius is the local radius
// times the largest absolute component of the node's world scale, so uneven
// scale keeps it a sphere.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  explicit SphereCollider(float radius, Vec3 center = {});

  float radius() const { return radius_; }
  // A negative radius counts as its absolute value; non-finite radii are
  // refused with an error.
  void setRadius(float radius);

 protected:
  void buildWorldShape(WorldShape& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
