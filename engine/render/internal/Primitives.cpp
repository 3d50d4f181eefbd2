#include "engine/render/internal/Primitives.h"

#include <cmath>
#include <utility>

#include "engine/math/Vec2.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Triangles whose corners wind so that cross(b - a, c - a) points out.
struct Soup {
  std::vector<Vec3> corners;

  void tri(Vec3 a, Vec3 b, Vec3 c) {
    corners.push_back(a);
    corners.push_back(b);
    corners.push_back(c);
  }
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  MeshData mesh(bool doubleSided = false) const {
    MeshData m = MeshData::flatShaded(corners, nullptr);
    m.doubleSided = doubleSided;
    return m;
  }
};

// Surface of revolution about y. The profile is (radius, height) points
// walked counter-clockwise in the (r, y) plane (bottom, outwards, up), so the
// outside lies to the right of each step; a closed profile also joins its
// last point to its first.
MeshData lathe(const std::vector<Vec2>& profile, int segments, bool closed = false) {
  Soup s;
  auto at = [&](Vec2 p, int i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{p.x * std::cos(a), p.y, p.x * std::sin(a)};
  };
  const size_t edges = closed ? profile.size() : profile.size() - 1;
  for (size_t k = 0; k < edges; ++k) {
    const Vec2 p0 = profile[k], p1 = profile[(k + 1) % profile.size()];
    for (int i = 0; i < segments; ++i) {
      s.quad(at(p0, i), at(p1, i), at(p1, i + 1), at(p0, i + 1));
    }
  }
  return s.mesh();
}

// A polygon in the XY plane (counter-clockwise, star-shaped about its
// centroid) extruded along z from -depth/2 to +depth/2.
Soup extrude(const std::vector<Vec2>& polygon, float depth) {
  Soup s;
  const float h = depth / 2;
  Vec2 c{0, 0};
  for (Vec2 p : polygon)
    c = c + p;
  c = c / static_cast<float>(polygon.size());
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    s.tri({c.x, c.y, h}, {a.x, a.y, h}, {b.x, b.y, h});
    s.tri({c.x, c.y, -h}, {b.x, b.y, -h}, {a.x, a.y, -h});
    s.quad({a.x, a.y, -h}, {b.x, b.y, -h}, {b.x, b.y, h}, {a.x, a.y, h});
  }
  return s;
}

MeshData cube() {
  Soup s;
  const float h = 0.5f;
  // Each face: four corners counter-clockwise seen from outside in a
  // right-handed reading, which is what cross(b - a, c - a) = outward needs.
  auto face = [&](Vec3 n, Vec3 u, Vec3 v) {
    const Vec3 c = n * h;
    s.quad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
  };
  face({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  face({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  face({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  return s.mesh();
}

std::vector<Vec2> arcProfile(Vec2 centre, float radius, float fromDeg, float toDeg, int steps) {
  std::vector<Vec2> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kPi / 180;
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return out;
}

MeshData sphere() {
  std::vector<Vec2> p = arcProfile({0, 0}, 0.5f, -90, 90, 8);
  p.front().x = 0;
  p.back().x = 0;
  return lathe(p, 12);
}

MeshData capsule() {
  // Half as wide as tall: hemispheres of radius 0.25 on a 0.5 tall side.
  std::vector<Vec2> p = arcProfile({0, -0.25f}, 0.25f, -90, 0, 4);
  std::vector<Vec2> top = arcProfile({0, 0.25f}, 0.25f, 0, 90, 4);
  p.insert(p.end(), top.begin(), top.end());
  p.front().x = 0;
  p.back().x = 0;
  return lathe(p, 12);
}

MeshData star() {
  std::vector<Vec2> poly;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 0.5f : 0.2f;
    const float a = kPi / 2 + i * kPi / 5;
    poly.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return extrude(poly, 0.2f).mesh();
}

MeshData leaf() {
  // Pointed at both ends, widest a little below the middle.
  std::vector<Vec2> poly;
  const int steps = 6;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    poly.push_back({0.25f * std::sin(kPi * t), -0.5f + t});
  }
  for (int i = steps - 1; i > 0; --i) {
    const float t = static_cast<float>(i) / steps;
    poly.push_back({-0.25f * std::sin(kPi * t), -0.5f + t});
  }
  return extrude(poly, 0.08f).mesh();
}

MeshData wedge() {
  // A ramp rising towards -z: the right-angle corner is at the back bottom.
  Soup s;
  const Vec3 a{-0.5f, -0.5f, -0.5f}, b{-0.5f, -0.5f, 0.5f}, c{-0.5f, 0.5f, -0.5f};
  const Vec3 dx{1, 0, 0};
  s.tri(a, b, c);
  s.tri(a + dx, c + dx, b + dx);
  s.quad(a, a + dx, b + dx, b);  // bottom
  s.quad(a, c, c + dx, a + dx);  // back
  s.quad(b, b + dx, c + dx, c);  // slope
  return s.mesh();
}

MeshData plane() {
  Soup s;
  s.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
  return s.mesh(true);
}

MeshData quad() {
  Soup s;
  s.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
  return s.mesh(true);
}

using Builder = MeshData (*)();

const std::vector<std::pair<std::string, Builder>>& builders() {
  static const std::vector<std::pair<std::string, Builder>> table = {
      {"cube", cube},
      {"sphere", sphere},
      {"cylinder",
       [] {
         return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 12);
       }},
      {"cone",
       [] {
         return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 12);
       }},
      {"plane", plane},
      {"quad", quad},
      {"torus",
       [] {
         return lathe(arcProfile({0.35f, 0}, 0.15f, -90, 270, 8), 16, true);
       }},
      {"ring",
       [] {
         return lathe({{0.4f, -0.05f}, {0.5f, -0.05f}, {0.5f, 0.05f}, {0.4f, 0.05f}}, 20, true);
       }},
      {"star", star},
      {"wedge", wedge},
      {"hexagon",
       [] {
         return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 6);
       }},
      {"capsule", capsule},
      {"diamond",
       [] {
         return lathe({{0, -0.5f}, {0.5f, 0.15f}, {0.3f, 0.5f}, {0, 0.5f}}, 8);
       }},
      {"drop",
       [] {
         std::vector<Vec2> p = arcProfile({0, -0.15f}, 0.35f, -90, 30, 5);
         p.front().x = 0;
         p.push_back({0, 0.5f});
         return lathe(p, 12);
       }},
      {"leaf", leaf},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& Primitives::names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const auto& [name, build] : builders())
      out.push_back(name);
    return out;
  }();
  return list;
}

std::optional<MeshData> Primitives::build(std::string_view name) {
  for (const auto& [n, build] : builders()) {
    if (n == name) return build();
  }
  return std::nullopt;
}

}  // namespace engine
