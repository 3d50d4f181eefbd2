/*
 * Builds, combines, applies and inverts 4×4 transforms for column vectors, with the translation in
 * m[3]. In a product the right-hand matrix acts first, so a parent's matrix goes to the left of
 * its child's. Builders start from the default identity and write only the entries that differ.
 * transformPoint and transformVector assume a bottom row of 0, 0, 0, 1; a perspective matrix needs
 * transformProjective.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Vec3 axes[3];
  turnAxes(q, axes);
  return trs(t, axes, s);
}

// The images of the unit axes are exactly the columns of the rotation matrix, so three rotations
// replace a separate quaternion-to-matrix formula.
void Mat4::turnAxes(Quat q, Vec3 (&out)[3]) {
  out[0] = q.rotate({1, 0, 0});
  out[1] = q.rotate({0, 1, 0});
  out[2] = q.rotate({0, 0, 1});
}

Mat4 Mat4::trs(Vec3 t, const Vec3 (&turnedAxes)[3], Vec3 s) {
  // Scaling whole columns applies the scale before the rotation, along the object's own axes; the
  // translation comes last. With no rotation, s = (2, 1, 1) and t = (5, 0, 0), the point (1, 0, 0)
  // goes to 2 + 5 = 7 on x.
  Vec3 cx = turnedAxes[0] * s.x;
  Vec3 cy = turnedAxes[1] * s.y;
  Vec3 cz = turnedAxes[2] * s.z;
  Mat4 r;
  r.m[0][0] = cx.x;
  r.m[0][1] = cx.y;
  r.m[0][2] = cx.z;
  r.m[1][0] = cy.x;
  r.m[1][1] = cy.y;
  r.m[1][2] = cy.z;
  r.m[2][0] = cz.x;
  r.m[2][1] = cz.y;
  r.m[2][2] = cz.z;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  // Left-handed view space (camera looks along +z), clip z in [-1, 1].
  float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
  Mat4 r;
  // f is 1 for a 90 degree vertical field of view. Dividing by the aspect (width over height)
  // narrows x so that shapes keep their proportions; it must not be 0.
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  // Together with m[3][2] this maps zNear to -1 and zFar to 1 after the divide. For 1 and 3 the
  // two entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1. The
  // two distances must differ.
  r.m[2][2] = (zFar + zNear) / (zFar - zNear);
  // Copies the view-space z into w, so that the divide by w shrinks what is farther away.
  r.m[2][3] = 1;
  r.m[3][2] = -2 * zFar * zNear / (zFar - zNear);
  // Clears the identity's 1, which would otherwise be added to w.
  r.m[3][3] = 0;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      // Column c of the result is this matrix applied to column c of o. Writing to a separate r
      // lets a matrix be multiplied by itself.
      r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2] +
                    m[3][row] * o.m[c][3];
    }
  }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column: directions and offsets turn and scale but do not move.
Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Mat4::transformProjective(Vec3 p, float* wOut) const {
  Vec3 r = transformPoint(p);
  // For a perspective() matrix w is the point's view-space z, so a negative value reported through
  // wOut means a point behind the camera.
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  if (wOut) *wOut = w;
  // With w near 0 the point has no finite projection and is returned undivided; wOut is how a
  // caller can tell.
  if (std::abs(w) > 1e-12f) r /= w;
  return r;
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion; fine for the few inverses a frame needs.
  const float* a = data();
  // The cofactors are stored already transposed, as the adjugate, so only the division by the
  // determinant remains. The flat indices work for column-major data because the inverse of a
  // transpose is the transpose of the inverse.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first column of this matrix times the first row of the adjugate is the determinant, which
  // reuses four cofactors.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that cannot be inverted yields the identity, with no error. The limit is absolute: a
  // uniform scale of 1e-7 has a determinant of 1e-21 and already falls under it.
  if (std::abs(det) < 1e-20f) return r;
  float invDet = 1.0f / det;
  float* out = &r.m[0][0];
  for (int i = 0; i < 16; ++i)
    out[i] = inv[i] * invDet;
  return r;
}

}  // namespace engine
