#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Column-major 4×4 matrix (m[column][row]), as GL wants it.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // The same from the rotation's images of the three unit axes, for a
  // caller that keeps them while the rotation stays.
  static Mat4 trs(Vec3 t, const Vec3 (&turnedAxes)[3], Vec3 s);
  // The rotation's images of the x, y and z unit axes, as trs() takes them.
  static void turnAxes(Quat q, Vec3 (&out)[3]);
  static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformVector(Vec3 v) const;
  // Full projective transform with the divide by w.
  Vec3 transformProjective(Vec3 p, float* wOut = nullptr) const;
  Mat4 inverse() const;
  Vec3 translationPart() const { return {m[3][0], m[3][1], m[3][2]}; }
  const float* data() const { return &m[0][0]; }
};

}  // namespace engine
