#include "engine/physics/BroadphaseGrid.h"

#include "engine/physics/Lanes.h"

namespace engine {

void BroadphaseGrid::Pool::resize(size_t n) {
  // New lanes are empty boxes (min above max), which no query meets.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (std::vector<float>* v : {&minX, &minY, &minZ})
    v->resize(n, kInf);
  for (std::vector<float>* v : {&maxX, &maxY, &maxZ})
    v->resize(n, -kInf);
  layer.resize(n, 0);
  bits.resize(n, 0);
  id.resize(n, -1);
}

void BroadphaseGrid::Pool::clear(uint32_t at) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  minX[at] = minY[at] = minZ[at] = kInf;
  maxX[at] = maxY[at] = maxZ[at] = -kInf;
  layer[at] = 0;
}

void BroadphaseGrid::Pool::copy(uint32_t from, uint32_t to) {
  minX[to] = minX[from];
  maxX[to] = maxX[from];
  minY[to] = minY[from];
  maxY[to] = maxY[from];
  minZ[to] = minZ[from];
  maxZ[to] = maxZ[from];
  layer[to] = layer[from];
  bits[to] = bits[from];
  id[to] = id[from];
}

void BroadphaseGrid::reset(float minX, float minZ, float maxX, float maxZ, float cellSize) {
  cell_ = std::max({cellSize, (maxX - minX) / (kMaxSide - 2), (maxZ - minZ) / (kMaxSide - 2)});
  inv_ = 1.0f / cell_;
  // Borders at half cells: a cell is centred on a multiple of the cell size.
  originX_ = (std::floor(minX * inv_ - 0.5f) + 0.5f) * cell_;
  originZ_ = (std::floor(minZ * inv_ - 0.5f) + 0.5f) * cell_;
  nx_ = std::clamp(static_cast<int>(std::ceil((maxX - originX_) * inv_)), 1, kMaxSide);
  nz_ = std::clamp(static_cast<int>(std::ceil((maxZ - originZ_) * inv_)), 1, kMaxSide);
  cells_.assign(static_cast<size_t>(nx_) * nz_, Cell{});
  always_ = Cell{};
  pool_ = Pool{};  // unused lanes must read as empty boxes
  poolUsed_ = 0;
  placements_.clear();
  outside_ = 0;
}

void BroadphaseGrid::write(uint32_t at, const Entry& e, uint32_t bits) {
  pool_.minX[at] = e.min.x;
  pool_.maxX[at] = e.max.x;
  pool_.minY[at] = e.min.y;
  pool_.maxY[at] = e.max.y;
  pool_.minZ[at] = e.min.z;
  pool_.maxZ[at] = e.max.z;
  pool_.layer[at] = e.layerBit;
  pool_.bits[at] = bits;
  pool_.id[at] = e.id;
}

uint32_t BroadphaseGrid::find(const Cell& cell, int id) const {
  const int32_t* ids = pool_.id.data() + cell.offset;
  uint32_t i = 0;
  while (ids[i] != id)  // the caller knows the id is there
    ++i;
  return cell.offset + i;
}

void BroadphaseGrid::add(Cell& cell, const Entry& e, uint32_t bits) {
  if (cell.count == cell.capacity) {
    // Move the run to the end of the pool with room to grow. Runs only
    // double, so the runs left behind never take more room than those in use.
    uint32_t cap = std::max<uint32_t>(8, cell.capacity * 2);
    if (poolUsed_ + cap > pool_.id.size())
      pool_.resize(std::max<size_t>(pool_.id.size() * 2, poolUsed_ + cap));
    for (uint32_t i = 0; i < cell.count; ++i) {
      pool_.copy(cell.offset + i, poolUsed_ + i);
      pool_.clear(cell.offset + i);
    }
    cell.offset = poolUsed_;
    cell.capacity = cap;
    poolUsed_ += cap;
  }
  write(cell.offset + cell.count++, e, bits);
}

void BroadphaseGrid::erase(Cell& cell, int id) {
  uint32_t at = find(cell, id);
  uint32_t last = cell.offset + cell.count - 1;
  if (at != last) pool_.copy(last, at);
  pool_.clear(last);
  --cell.count;
}

void BroadphaseGrid::set(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags) {
  if (id >= static_cast<int>(placements_.size())) {
    placements_.resize(static_cast<size_t>(id) + 1);
    entries_.resize(placements_.size());
  }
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
  const Entry& e = entries_[id] = Entry{min, max, id, layerBit, flags};
  Placement& cur = placements_[id];
  const bool cells = next.place == Place::Cells;
  const bool same = cur.place == next.place && cur.outside == next.outside &&
                    (!cells || (cur.x0 == next.x0 && cur.z0 == next.z0 && cur.x1 == next.x1 &&
                                cur.z1 == next.z1));
  if (!same) remove(id);
  if (!cells) {
    if (same) {
      write(find(always_, id), e, flags);
    } else {
      add(always_, e, flags);
      if (next.outside) ++outside_;
    }
  } else {
    for (int z = next.z0; z <= next.z1; ++z) {
      for (int x = next.x0; x <= next.x1; ++x) {
        uint32_t bits = flags | (x > next.x0 ? kReachesLeft : 0) | (z > next.z0 ? kReachesDown : 0);
        Cell& cell = cells_[z * nx_ + x];
        if (same) {
          write(find(cell, id), e, bits);  // small moves stay in the same cells
        } else {
          add(cell, e, bits);
        }
      }
    }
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

size_t BroadphaseGrid::gather(Vec3 min, Vec3 max, uint32_t layerMask, uint8_t skipFlags,
                              std::vector<int>& out) const {
  // Room for one more than all entries: every id is written before it is
  // known whether it stays.
  if (out.size() <= entries_.size()) out.resize(entries_.size() + 1);
  int* dst = out.data();
  size_t n = 0;
  // Four lanes at a time; runs hold a multiple of four lanes and the unused
  // ones are empty boxes, so no lane needs a branch.
  using namespace lanes;
  const F4 qMinX = splat(min.x), qMaxX = splat(max.x);
  const F4 qMinY = splat(min.y), qMaxY = splat(max.y);
  const F4 qMinZ = splat(min.z), qMaxZ = splat(max.z);
  const U4 layers = splat(layerMask);
  const U4 zero = splat(0u);
  const float *minX = pool_.minX.data(), *maxX = pool_.maxX.data();
  const float *minY = pool_.minY.data(), *maxY = pool_.maxY.data();
  const float *minZ = pool_.minZ.data(), *maxZ = pool_.maxZ.data();
  const uint32_t *layer = pool_.layer.data(), *bits = pool_.bits.data();
  const int32_t* ids = pool_.id.data();
  auto scan = [&](const Cell& cell, uint32_t reject) {
    const U4 skip = splat(reject);
    const uint32_t end = cell.offset + ((cell.count + 3) & ~3u);
    for (uint32_t j = cell.offset; j < end; j += 4) {
      U4 pass = mask(load(minX + j) <= qMaxX) & mask(qMinX <= load(maxX + j)) &
                mask(load(minZ + j) <= qMaxZ) & mask(qMinZ <= load(maxZ + j)) &
                mask(load(minY + j) <= qMaxY) & mask(qMinY <= load(maxY + j));
      pass &= mask((load(layer + j) & layers) != zero) & mask((load(bits + j) & skip) == zero);
      // Every id is written and kept only when it passed.
      const int m = lanes::bits(pass);
      dst[n] = ids[j];
      n += m & 1;
      dst[n] = ids[j + 1];
      n += (m >> 1) & 1;
      dst[n] = ids[j + 2];
      n += (m >> 2) & 1;
      dst[n] = ids[j + 3];
      n += m >> 3;
    }
  };
  scan(always_, skipFlags);
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  if (!cellRange(min, max, -kEdge, x0, z0, x1, z1)) return n;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x)
      scan(cells_[z * nx_ + x],
           skipFlags | (x != x0 ? kReachesLeft : 0) | (z != z0 ? kReachesDown : 0));
  }
  return n;
}

// Narrows [t0, t1] to the part of the ray between lo and hi on one axis; false means nothing is
// left.
bool BroadphaseGrid::clipSlab(float o, float d, float lo, float hi, float& t0, float& t1) {
  // A ray parallel to the slab would divide by zero; it is either inside all along or not at all.
  if (d == 0) return o >= lo && o <= hi;
  float a = (lo - o) / d, b = (hi - o) / d;
  // A negative direction meets hi first: from 0 with d = -0.5, the slab -3 to -1 gives 6 and 2,
  // swapped to 2 and 6.
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

}  // namespace engine
