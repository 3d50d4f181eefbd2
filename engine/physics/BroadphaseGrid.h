#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

// A uniform grid over x/z that lists, per cell, the entries whose bounds reach
// into it. Cell borders lie at half cells from the origin so that board-sized
// colliders centred on whole units sit in one cell each. Entries that leave the
// grid or would cover too many cells go to a short list that every query
// visits. Internal to the physics layer; ids are small non-negative integers.
class BroadphaseGrid {
 public:
  // Lays a fresh grid over the rectangle and forgets every entry.
  void reset(float minX, float minZ, float maxX, float maxZ, float cellSize);
  bool hasCells() const { return !cells_.empty(); }

  // Inserts the entry or moves it to its new bounds.
  void set(int id, Vec3 min, Vec3 max);
  void remove(int id);
  // Entries kept in the short list only because they lie outside the grid.
  size_t outsideCount() const { return outside_; }

  // Calls visit(id) for every entry whose cells meet the box; an id may come
  // more than once.
  template <class Visit>
  void query(Vec3 min, Vec3 max, Visit&& visit) const {
    for (int id : always_)
      visit(id);
    int x0, z0, x1, z1;
    if (!cellRange(min, max, -kEdge, x0, z0, x1, z1)) return;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        for (int id : cells_[z * nx_ + x])
          visit(id);
      }
    }
  }

  // Walks the cells along origin + dir·t for t in [0, maxDistance] (dir of
  // unit length) and calls visit(id), which returns the best hit distance so
  // far; the walk stops once no later cell can hold a nearer hit.
  template <class Visit>
  void raycast(Vec3 o, Vec3 d, float maxDistance, Visit&& visit) const {
    for (int id : always_)
      visit(id);
    if (cells_.empty()) return;
    float t0 = 0, t1 = maxDistance;
    if (!clipSlab(o.x, d.x, originX_, originX_ + nx_ * cell_, t0, t1) ||
        !clipSlab(o.z, d.z, originZ_, originZ_ + nz_ * cell_, t0, t1)) {
      return;
    }
    int ix = toCell((o.x + d.x * t0 - originX_) * inv_, 0, nx_);
    int iz = toCell((o.z + d.z * t0 - originZ_) * inv_, 0, nz_);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    int stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
    float nextX = stepX ? (originX_ + (ix + (stepX > 0)) * cell_ - o.x) / d.x : kInf;
    float nextZ = stepZ ? (originZ_ + (iz + (stepZ > 0)) * cell_ - o.z) / d.z : kInf;
    float deltaX = stepX ? cell_ / std::abs(d.x) : kInf;
    float deltaZ = stepZ ? cell_ / std::abs(d.z) : kInf;
    for (;;) {
      float exit = std::min(std::min(nextX, nextZ), t1);
      float best = kInf;
      for (int id : cells_[iz * nx_ + ix])
        best = visit(id);
      if (best < exit || exit >= t1) return;
      if (nextX < nextZ) {
        ix += stepX;
        if (ix < 0 || ix >= nx_) return;
        nextX += deltaX;
      } else {
        iz += stepZ;
        if (iz < 0 || iz >= nz_) return;
        nextZ += deltaZ;
      }
    }
  }

 private:
  // Tolerance in cells, so an entry that only touches a border stays on its side.
  static constexpr float kEdge = 1e-4f;
  // Entries that would cover more cells than this go to the short list.
  static constexpr int kMaxCells = 64;

  enum class Place : uint8_t { None, Cells, Always };
  struct Entry {
    Place place = Place::None;
    bool outside = false;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  };

  // Cells met by the box; `shrink` > 0 keeps entries off cells they only
  // touch, < 0 makes queries reach them. False when the box misses the grid.
  bool cellRange(Vec3 min, Vec3 max, float shrink, int& x0, int& z0, int& x1, int& z1) const;
  // Cell index of a coordinate in cells, clamped to [lo, n - 1] before the
  // conversion so far-away values cannot overflow.
  static int toCell(float f, int lo, int n) {
    return static_cast<int>(std::clamp(std::floor(f), static_cast<float>(lo), n - 1.0f));
  }
  static bool clipSlab(float o, float d, float lo, float hi, float& t0, float& t1);
  static void erase(std::vector<int>& list, int id);

  float originX_ = 0, originZ_ = 0, cell_ = 1, inv_ = 1;
  int nx_ = 0, nz_ = 0;
  std::vector<std::vector<int>> cells_;
  std::vector<int> always_;
  std::vector<Entry> entries_;
  size_t outside_ = 0;
};

}  // namespace engine
