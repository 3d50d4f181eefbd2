#pragma once

#include <ostream>

#include "engine/math/Vec3.h"

namespace engine {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Unit quaternion. Euler angles are in degrees and applied z, then x, then y
// (roll, pitch, yaw); a positive yaw turns +z towards +x.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat fromToRotation(Vec3 from, Vec3 to);
  static Quat slerp(Quat a, Quat b, float t);
  static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two orientations.
  static float angle(Quat a, Quat b);

  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const { return rotate(v); }
  // Inline: the transform code calls it in its hottest loops.
  Vec3 rotate(Vec3 v) const {
    // v' = v + 2w(q×v) + 2q×(q×v), with q the vector part.
    const Vec3 q{x, y, z};
    const Vec3 t = Vec3::cross(q, v) * 2.0f;
    return v + t * w + Vec3::cross(q, t);
  }
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  bool operator==(const Quat&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Quat& q) {
  return os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
