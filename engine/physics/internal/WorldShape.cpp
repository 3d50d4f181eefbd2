#include "engine/physics/internal/WorldShape.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

void setBounds(WorldShape& s) {
  if (s.sphere) {
    Vec3 r{s.radius, s.radius, s.radius};
    s.min = s.center - r;
    s.max = s.center + r;
    return;
  }
  Vec3 e;
  for (int i = 0; i < 3; ++i) {
    const Vec3& a = s.axis[i];
    float h = s.half[i];
    e.x += std::abs(a.x) * h;
    e.y += std::abs(a.y) * h;
    e.z += std::abs(a.z) * h;
  }
  s.min = s.center - e;
  s.max = s.center + e;
}

bool isWorldAxis(Vec3 a) {
  constexpr float kTol = 1e-5f;
  int ones = (std::abs(a.x) > 1 - kTol) + (std::abs(a.y) > 1 - kTol) + (std::abs(a.z) > 1 - kTol);
  return ones == 1;
}

// Largest separation of two boxes over the 15 separating axes, with the axis
// it was found on pointing from a to b. Negative values are overlap depths.
// Returns early (with any axis) once a separation above `stopAbove` is seen.
float boxSeparation(const WorldShape& a, const WorldShape& b, float stopAbove, Vec3* axisOut) {
  const float ah[3] = {a.half.x, a.half.y, a.half.z};
  const float bh[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 t = b.center - a.center;
  float r[3][3], ar[3][3], ta[3];
  for (int i = 0; i < 3; ++i) {
    ta[i] = Vec3::dot(t, a.axis[i]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::dot(a.axis[i], b.axis[j]);
      // The small bias keeps nearly parallel edges from producing a false gap.
      ar[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  }
  float faceBest = -kInf;
  Vec3 faceAxis = a.axis[0];
  for (int i = 0; i < 3; ++i) {
    float rb = bh[0] * ar[i][0] + bh[1] * ar[i][1] + bh[2] * ar[i][2];
    float sep = std::abs(ta[i]) - ah[i] - rb;
    if (sep > stopAbove) return sep;
    if (sep > faceBest) {
      faceBest = sep;
      faceAxis = ta[i] < 0 ? -a.axis[i] : a.axis[i];
    }
  }
  for (int j = 0; j < 3; ++j) {
    float tb = Vec3::dot(t, b.axis[j]);
    float ra = ah[0] * ar[0][j] + ah[1] * ar[1][j] + ah[2] * ar[2][j];
    float sep = std::abs(tb) - ra - bh[j];
    if (sep > stopAbove) return sep;
    if (sep > faceBest) {
      faceBest = sep;
      faceAxis = tb < 0 ? -b.axis[j] : b.axis[j];
    }
  }
  float edgeBest = -kInf;
  Vec3 edgeAxis;
  // With an axis in common (boxes turned only about y, say) every edge axis
  // is one of the face axes already tested.
  bool shared = false;
  for (int i = 0; i < 3 && !shared; ++i) {
    for (int j = 0; j < 3 && !shared; ++j)
      shared = std::abs(r[i][j]) > 1 - 1e-6f;
  }
  for (int i = 0; i < 3 && !shared; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      float len2 = 1 - r[i][j] * r[i][j];
      if (len2 < 1e-6f) continue;  // parallel edges: the face axes decide
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ah[i1] * ar[i2][j] + ah[i2] * ar[i1][j];
      float rb = bh[j1] * ar[i][j2] + bh[j2] * ar[i][j1];
      float d = ta[i2] * r[i1][j] - ta[i1] * r[i2][j];  // t · (a_i × b_j)
      float len = std::sqrt(len2);
      float sep = (std::abs(d) - ra - rb) / len;
      if (sep > stopAbove) return sep;
      if (sep > edgeBest) {
        edgeBest = sep;
        Vec3 l = Vec3::cross(a.axis[i], b.axis[j]) / len;
        edgeAxis = d < 0 ? -l : l;
      }
    }
  }
  // Face axes win ties so resting boxes are pushed straight out.
  if (edgeBest > faceBest + 1e-3f) {
    if (axisOut) *axisOut = edgeAxis;
    return edgeBest;
  }
  if (axisOut) *axisOut = faceAxis;
  return faceBest;
}

// Whether two boxes are at most `offset` apart: the same axes and arithmetic
// as boxSeparation, without keeping track of the best axis.
bool boxesTouch(const WorldShape& a, const WorldShape& b, float offset) {
  const float ah[3] = {a.half.x, a.half.y, a.half.z};
  const float bh[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 t = b.center - a.center;
  const float ts[3] = {t.x, t.y, t.z};
  float r[3][3], ar[3][3], ta[3], tb[3];
  // A dot product with a world axis is that component, to the sign of a
  // zero, which no test below can tell; most static boxes have world axes.
  for (int i = 0; i < 3; ++i) {
    const float ai[3] = {a.axis[i].x, a.axis[i].y, a.axis[i].z};
    ta[i] = a.worldAxes ? ts[i] : Vec3::dot(t, a.axis[i]);
    tb[i] = b.worldAxes ? ts[i] : Vec3::dot(t, b.axis[i]);
    for (int j = 0; j < 3; ++j) {
      const float bj[3] = {b.axis[j].x, b.axis[j].y, b.axis[j].z};
      r[i][j] = a.worldAxes ? bj[i] : (b.worldAxes ? ai[j] : Vec3::dot(a.axis[i], b.axis[j]));
      ar[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  }
  for (int i = 0; i < 3; ++i) {
    float rb = bh[0] * ar[i][0] + bh[1] * ar[i][1] + bh[2] * ar[i][2];
    if (std::abs(ta[i]) - ah[i] - rb > offset) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ah[0] * ar[0][j] + ah[1] * ar[1][j] + ah[2] * ar[2][j];
    if (std::abs(tb[j]) - ra - bh[j] > offset) return false;
  }
  bool shared = false;
  for (int i = 0; i < 3 && !shared; ++i) {
    for (int j = 0; j < 3 && !shared; ++j)
      shared = std::abs(r[i][j]) > 1 - 1e-6f;
  }
  for (int i = 0; i < 3 && !shared; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      float len2 = 1 - r[i][j] * r[i][j];
      if (len2 < 1e-6f) continue;
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ah[i1] * ar[i2][j] + ah[i2] * ar[i1][j];
      float rb = bh[j1] * ar[i][j2] + bh[j2] * ar[i][j1];
      float d = ta[i2] * r[i1][j] - ta[i1] * r[i2][j];
      if ((std::abs(d) - ra - rb) / std::sqrt(len2) > offset) return false;
    }
  }
  return true;
}

// Pushes a sphere out of a box: normal points from the box to the sphere.
bool spherePenetratesBox(Vec3 c, float radius, const WorldShape& box, Vec3& normal, float& depth) {
  Vec3 d = c - box.center;
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  float q[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    q[i] = Vec3::dot(d, box.axis[i]);
    if (std::abs(q[i]) > h[i]) inside = false;
  }
  if (inside) {
    int best = 0;
    float bestGap = kInf;
    for (int i = 0; i < 3; ++i) {
      float gap = h[i] - std::abs(q[i]);
      if (gap < bestGap) {
        bestGap = gap;
        best = i;
      }
    }
    normal = q[best] < 0 ? -box.axis[best] : box.axis[best];
    depth = radius + bestGap;
    return true;
  }
  Vec3 diff = c - shape::closestPoint(box, c);
  float dist2 = diff.sqrLength();
  if (dist2 >= radius * radius) return false;
  float dist = std::sqrt(dist2);
  normal = dist > 1e-7f ? diff / dist : Vec3::up();
  depth = radius - dist;
  return true;
}

}  // namespace

WorldShape WorldShape::box(Vec3 center, Quat q, Vec3 halfExtents) {
  WorldShape s;
  s.center = center;
  s.half = halfExtents;
  s.turn = q;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  // Unturned: the axes below would come out exactly as the world's.
  if (x == 0 && y == 0 && z == 0) {
    setBounds(s);
    return s;
  }
  s.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
  s.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
  s.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
  s.axisAligned = isWorldAxis(s.axis[0]) && isWorldAxis(s.axis[1]) && isWorldAxis(s.axis[2]);
  s.worldAxes =
      s.axis[0] == Vec3{1, 0, 0} && s.axis[1] == Vec3{0, 1, 0} && s.axis[2] == Vec3{0, 0, 1};
  setBounds(s);
  return s;
}

void WorldShape::setBox(Vec3 c, Quat q, Vec3 halfExtents) {
  if (sphere || std::memcmp(&q, &turn, sizeof q) != 0) {
    *this = box(c, q, halfExtents);
    return;
  }
  center = c;
  half = halfExtents;
  setBounds(*this);
}

WorldShape WorldShape::ball(Vec3 center, float radius) {
  WorldShape s;
  s.sphere = true;
  s.center = center;
  s.radius = radius;
  setBounds(s);
  return s;
}

void WorldShape::translate(Vec3 delta) {
  center += delta;
  min += delta;
  max += delta;
}

namespace shape {

bool touch(const WorldShape& a, const WorldShape& b, float offset) {
  if (a.min.x > b.max.x + offset || b.min.x > a.max.x + offset || a.min.y > b.max.y + offset ||
      b.min.y > a.max.y + offset || a.min.z > b.max.z + offset || b.min.z > a.max.z + offset) {
    return false;
  }
  if (a.sphere && b.sphere) {
    float r = a.radius + b.radius + offset;
    return (a.center - b.center).sqrLength() <= r * r;
  }
  if (a.sphere || b.sphere) {
    const WorldShape& ball = a.sphere ? a : b;
    const WorldShape& box = a.sphere ? b : a;
    float r = ball.radius + offset;
    return (closestPoint(box, ball.center) - ball.center).sqrLength() <= r * r;
  }
  if (a.axisAligned && b.axisAligned) return true;  // the bounds test above was exact
  return boxesTouch(a, b, offset);
}

bool penetration(const WorldShape& body, const WorldShape& obstacle, Vec3& normal, float& depth) {
  if (body.min.x >= obstacle.max.x || obstacle.min.x >= body.max.x ||
      body.min.y >= obstacle.max.y || obstacle.min.y >= body.max.y ||
      body.min.z >= obstacle.max.z || obstacle.min.z >= body.max.z) {
    return false;
  }
  if (body.sphere && obstacle.sphere) {
    Vec3 d = body.center - obstacle.center;
    float dist = d.length();
    depth = body.radius + obstacle.radius - dist;
    if (depth <= 0) return false;
    normal = dist > 1e-7f ? d / dist : Vec3::up();
    return true;
  }
  if (body.sphere) return spherePenetratesBox(body.center, body.radius, obstacle, normal, depth);
  if (obstacle.sphere) {
    if (!spherePenetratesBox(obstacle.center, obstacle.radius, body, normal, depth)) return false;
    normal = -normal;
    return true;
  }
  Vec3 axis;
  float sep = boxSeparation(obstacle, body, 0, &axis);
  if (sep >= 0) return false;
  normal = axis;
  depth = -sep;
  return true;
}

bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
             Vec3& normal) {
  if (s.sphere) {
    Vec3 m = origin - s.center;
    float c = m.sqrLength() - s.radius * s.radius;
    if (c < 0) return false;  // starts inside
    float b = Vec3::dot(m, dir);
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    distance = t;
    normal = (origin + dir * t - s.center).normalized();
    return true;
  }
  Vec3 m = origin - s.center;
  const float h[3] = {s.half.x, s.half.y, s.half.z};
  float tMin = -kInf, tMax = kInf;
  int enterAxis = -1;
  float enterDir = 0;
  for (int i = 0; i < 3; ++i) {
    float o = Vec3::dot(m, s.axis[i]);
    float d = Vec3::dot(dir, s.axis[i]);
    if (std::abs(d) < 1e-9f) {
      if (std::abs(o) > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d;
    float t1 = (-h[i] - o) * inv;
    float t2 = (h[i] - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tMin) {
      tMin = t1;
      enterAxis = i;
      enterDir = d;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  // tMin < 0 <= tMax means the origin is inside; tMax < 0 means behind.
  if (enterAxis < 0 || tMin < 0 || tMin > maxDistance) return false;
  distance = tMin;
  normal = enterDir > 0 ? -s.axis[enterAxis] : s.axis[enterAxis];
  return true;
}

Vec3 closestPoint(const WorldShape& s, Vec3 p) {
  Vec3 d = p - s.center;
  if (s.sphere) {
    float len2 = d.sqrLength();
    if (len2 <= s.radius * s.radius) return p;
    return s.center + d * (s.radius / std::sqrt(len2));
  }
  const float h[3] = {s.half.x, s.half.y, s.half.z};
  Vec3 out = s.center;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float q = Vec3::dot(d, s.axis[i]);
    if (q > h[i]) {
      q = h[i];
      inside = false;
    } else if (q < -h[i]) {
      q = -h[i];
      inside = false;
    }
    out += s.axis[i] * q;
  }
  return inside ? p : out;
}

bool overlapsSphere(const WorldShape& s, Vec3 center, float radius) {
  if (center.x + radius < s.min.x || center.x - radius > s.max.x || center.y + radius < s.min.y ||
      center.y - radius > s.max.y || center.z + radius < s.min.z || center.z - radius > s.max.z) {
    return false;
  }
  if (s.sphere) {
    float r = radius + s.radius;
    return (center - s.center).sqrLength() <= r * r;
  }
  return (closestPoint(s, center) - center).sqrLength() <= radius * radius;
}

}  // namespace shape
}  // namespace engine
