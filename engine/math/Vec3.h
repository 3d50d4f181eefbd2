/*
 * Float vector arithmetic in three components, passed by value and mostly constexpr. The operators
 * work component by component, while products, interpolation and angles are static functions of
 * two vectors. Length, distance and normalization all rest on sqrLength, which skips the square
 * root and so suits plain comparisons.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

// World units; one board cell is one unit, y is up.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Compares exactly: 0 equals -0, and a vector holding a NaN is unequal even to itself.
  constexpr bool operator==(const Vec3&) const = default;

  // Index 0 is x and 1 is y; any other value selects z.
  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqrLength()); }
  // A zero vector stays zero rather than becoming NaN.
  Vec3 normalized() const {
    // Lengths up to 1e-12 count as zero, and a NaN length fails the comparison too, so both give
    // the zero vector.
    float len = length();
    return len > 1e-12f ? *this / len : Vec3{};
  }

  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: cross(right(), up()) is (0, 0, 1), and swapping the two flips the sign.
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  // t is not clamped: 0 gives a, and 2 lands as far beyond b as b is from a.
  static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vec3 max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
  // Unsigned angle in degrees.
  static float angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    // With a vector of almost no length there is no angle to measure; 0 is returned instead of
    // dividing by zero.
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN, hence the
    // clamp.
    return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * 57.29577951308232f;
  }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

inline std::ostream& operator<<(std::ostream& os, const Vec3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
