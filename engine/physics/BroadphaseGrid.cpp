#include "engine/physics/BroadphaseGrid.h"

namespace engine {

void BroadphaseGrid::reset(float minX, float minZ, float maxX, float maxZ, float cellSize) {
  cell_ = cellSize;
  inv_ = 1.0f / cellSize;
  // Borders at half cells: a cell is centred on a multiple of the cell size.
  originX_ = (std::floor(minX * inv_ - 0.5f) + 0.5f) * cell_;
  originZ_ = (std::floor(minZ * inv_ - 0.5f) + 0.5f) * cell_;
  nx_ = std::max(1, static_cast<int>(std::ceil((maxX - originX_) * inv_)));
  nz_ = std::max(1, static_cast<int>(std::ceil((maxZ - originZ_) * inv_)));
  cells_.assign(static_cast<size_t>(nx_) * nz_, {});
  always_.clear();
  placements_.clear();
  outside_ = 0;
}

void BroadphaseGrid::set(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags) {
  if (id >= static_cast<int>(placements_.size())) placements_.resize(static_cast<size_t>(id) + 1);
  Placement next;
  bool inside = !cells_.empty() && min.x >= originX_ && min.z >= originZ_ &&
                max.x <= originX_ + nx_ * cell_ && max.z <= originZ_ + nz_ * cell_;
  if (inside && cellRange(min, max, kEdge, next.x0, next.z0, next.x1, next.z1) &&
      (next.x1 - next.x0 + 1) * (next.z1 - next.z0 + 1) <= kMaxCells) {
    next.place = Place::Cells;
  } else {
    next.place = Place::Always;
    next.outside = !inside;
  }
  const Entry entry{min, max, id, layerBit, flags};
  Placement& cur = placements_[id];
  bool same = cur.place == next.place && cur.outside == next.outside &&
              (next.place == Place::Always ||
               (cur.x0 == next.x0 && cur.z0 == next.z0 && cur.x1 == next.x1 && cur.z1 == next.z1));
  if (same) {
    // Small moves stay in the same cells: rewrite the entries where they are.
    if (next.place == Place::Always) {
      if (Entry* e = find(always_, id)) *e = entry;
      return;
    }
    for (int z = next.z0; z <= next.z1; ++z) {
      for (int x = next.x0; x <= next.x1; ++x) {
        if (Entry* e = find(cells_[z * nx_ + x], id)) *e = entry;
      }
    }
    return;
  }
  remove(id);
  if (next.place == Place::Cells) {
    for (int z = next.z0; z <= next.z1; ++z) {
      for (int x = next.x0; x <= next.x1; ++x)
        cells_[z * nx_ + x].push_back(entry);
    }
  } else {
    always_.push_back(entry);
    if (next.outside) ++outside_;
  }
  placements_[id] = next;
}

void BroadphaseGrid::remove(int id) {
  if (id < 0 || id >= static_cast<int>(placements_.size())) return;
  Placement& p = placements_[id];
  if (p.place == Place::Cells) {
    for (int z = p.z0; z <= p.z1; ++z) {
      for (int x = p.x0; x <= p.x1; ++x)
        erase(cells_[z * nx_ + x], id);
    }
  } else if (p.place == Place::Always) {
    erase(always_, id);
    if (p.outside) --outside_;
  }
  p = Placement{};
}

bool BroadphaseGrid::clipSlab(float o, float d, float lo, float hi, float& t0, float& t1) {
  if (d == 0) return o >= lo && o <= hi;
  float a = (lo - o) / d, b = (hi - o) / d;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

void BroadphaseGrid::erase(std::vector<Entry>& list, int id) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
}

BroadphaseGrid::Entry* BroadphaseGrid::find(std::vector<Entry>& list, int id) {
  for (Entry& e : list) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

}  // namespace engine
