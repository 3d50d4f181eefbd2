#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// A collider's shape placed in the world: an oriented box or a sphere, with
// its axis-aligned bounds. Internal to the physics layer.
struct WorldShape {
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box only, unit length
  Vec3 half;                                         // box half extents along axis[i]
  float radius = 0;                                  // sphere only
  bool sphere = false;
  // The box's axes are the world axes (up to sign and order), so its bounds
  // are the box itself.
  bool axisAligned = true;
  // axis[i] is exactly the i-th world axis, so products with it need no
  // arithmetic.
  bool worldAxes = true;
  Vec3 min, max;
  Quat turn;  // box only: the rotation the axes were worked out from

  static WorldShape box(Vec3 center, Quat rotation, Vec3 halfExtents);
  // The same as *this = box(...), but a box built from the same rotation
  // (bit for bit) keeps its axes: often only the place or size changed.
  void setBox(Vec3 center, Quat rotation, Vec3 halfExtents);
  static WorldShape ball(Vec3 center, float radius);
  void translate(Vec3 delta);
};

// Shape tests shared by the contact pass, the queries and the bodies.
namespace shape {

// Overlapping or no further apart than `offset`.
bool touch(const WorldShape& a, const WorldShape& b, float offset);
// How far `body` has to move along `normal` to leave `obstacle`; false when
// they do not overlap.
bool penetration(const WorldShape& body, const WorldShape& obstacle, Vec3& normal, float& depth);
// First surface crossing along a unit direction within [0, maxDistance]. A ray
// that starts inside the shape does not hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
             Vec3& normal);
// The point itself when it is inside.
Vec3 closestPoint(const WorldShape& s, Vec3 p);
bool overlapsSphere(const WorldShape& s, Vec3 center, float radius);

}  // namespace shape
}  // namespace engine
