/*
 * Creates, blends and takes apart rotations held as quaternions, with angles in degrees at the
 * interface and radians inside. A quaternion and its negation are the same rotation, which slerp
 * and angle both allow for. The blending and angle formulas expect unit length, which the
 * constructors here aim for by normalizing. euler() and eulerAngles() are a pair and must keep the
 * same axis order.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  // A quaternion stores half the angle: 90 degrees about y is (0, 0.707, 0, 0.707).
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  // The turn about z acts first, then x, then y. eulerAngles() is derived for this order, so
  // changing one means changing the other.
  return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) *
         axisAngle(Vec3::forward(), zDeg);
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to have a direction; dividing would give huge or NaN components.
  if (len < 1e-12f) return identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() < 1e-12f) return identity();
  Vec3 r = Vec3::cross(up, f);
  if (r.sqrLength() < 1e-12f) {
    // Looking straight along `up`: any right vector will do, keep it stable.
    r = Vec3::cross(std::abs(f.y) < 0.99f ? Vec3::up() : Vec3::forward(), f);
  }
  // up need not be perpendicular to forward, so the cross product can be shorter than 1. u needs
  // no such step, being the product of two perpendicular unit vectors.
  r = r.normalized();
  Vec3 u = Vec3::cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is not small, so that s is never close to 0 as a
  // divisor. Looking along -z with y up gives a diagonal of -1, 1, -1 and a trace of -1; the y
  // branch then has s = 4 and yields (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = Vec3::dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the cross product and 1 + d both vanish, leaving no axis. Any
  // perpendicular one serves for the half turn: from x, or from y when the vector itself lies
  // along x.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross(Vec3::right(), a);
    if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
    return axisAngle(axis, 180);
  }
  Vec3 c = Vec3::cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); normalizing turns these into
  // the sine and cosine of half the angle. For 90 degrees, 1 and 1 become 0.707 each.
  return Quat{c.x, c.y, c.z, 1 + d}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches 0 as a divisor; a straight blend, brought
  // back to unit length, is close enough over so small an arc.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
  // abs treats q and -q as equal, and min keeps rounding above 1 from making acos return NaN.
  float d = std::min(std::abs(dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

namespace {
float wrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;  // keep 359.99997 from showing instead of 0
  return r;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  Quat q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // This starts at about 89.2 degrees of pitch, from where x is reported as exactly 90 or, after
  // wrapping, 270.
  if (std::abs(sinX) > 0.9999f) {
    // Gimbal lock: fold roll into yaw.
    ex = std::copysign(90.0f, sinX);
    // At that pitch the y and z turns share one axis and only their combination can be known, so y
    // takes all of it and z is 0.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
         kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
         kRadToDeg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
         kRadToDeg;
  }
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

}  // namespace engine
