#include "engine/physics/internal/BroadphaseGrid.h"

namespace engine {

void BroadphaseGrid::reset(float minX, float minZ, float maxX, float maxZ, float cellSize) {
  cell_ = std::max({cellSize, (maxX - minX) / (kMaxSide - 2), (maxZ - minZ) / (kMaxSide - 2)});
  inv_ = 1.0f / cell_;
  // Borders at half cells: a cell is centred on a multiple of the cell size.
  originX_ = (std::floor(minX * inv_ - 0.5f) + 0.5f) * cell_;
  originZ_ = (std::floor(minZ * inv_ - 0.5f) + 0.5f) * cell_;
  nx_ = std::clamp(static_cast<int>(std::ceil((maxX - originX_) * inv_)), 1, kMaxSide);
  nz_ = std::clamp(static_cast<int>(std::ceil((maxZ - originZ_) * inv_)), 1, kMaxSide);
  endX_ = originX_ + nx_ * cell_;
  endZ_ = originZ_ + nz_ * cell_;
  cells_.assign(static_cast<size_t>(nx_) * nz_, Cell{});
  always_ = Cell{};
  pool_.clear();
  poolUsed_ = 0;
  placements_.clear();
  outside_ = 0;
  layerless_ = 0;
  ++filterVersion_;
}

void BroadphaseGrid::add(Cell& cell, int id) {
  cell.minY = std::min(cell.minY, entries_[id].min.y);
  cell.maxY = std::max(cell.maxY, entries_[id].max.y);
  const auto word = static_cast<int32_t>(static_cast<uint32_t>(id) >> 6);
  const uint64_t bit = uint64_t{1} << (id & 63);
  Chunk* chunks = pool_.data() + cell.offset;
  for (uint32_t i = 0; i < cell.count; ++i) {
    if (chunks[i].word == word) {
      chunks[i].bits |= bit;
      return;
    }
  }
  if (cell.count == cell.capacity) {
    // Move the run to the end of the pool with room to grow. Runs only
    // double, so the runs left behind never take more room than those in use.
    uint32_t cap = std::max<uint32_t>(4, cell.capacity * 2);
    if (poolUsed_ + cap > pool_.size())
      growPool(std::max<size_t>(pool_.size() * 2, poolUsed_ + cap));
    std::copy_n(pool_.begin() + cell.offset, cell.count, pool_.begin() + poolUsed_);
    cell.offset = poolUsed_;
    cell.capacity = cap;
    poolUsed_ += cap;
  }
  pool_[cell.offset + cell.count++] = Chunk{bit, word};
}

void BroadphaseGrid::growPool(size_t size) {
  size_t at = pool_.size();
  pool_.resize(size);
  for (; at < size; ++at)
    pool_[at] = pad(at);
}

void BroadphaseGrid::erase(Cell& cell, int id) {
  const auto word = static_cast<int32_t>(static_cast<uint32_t>(id) >> 6);
  Chunk* chunks = pool_.data() + cell.offset;
  uint32_t i = 0;
  while (chunks[i].word != word)  // the caller knows the id is there
    ++i;
  chunks[i].bits &= ~(uint64_t{1} << (id & 63));
  if (!chunks[i].bits) {
    chunks[i] = chunks[--cell.count];
    chunks[cell.count] = pad(cell.offset + cell.count);  // the run's spare room stays spare
  }
}

void BroadphaseGrid::set(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags) {
  // Most updates are small moves of an entry that keeps its layer and its
  // cells: only its copies by id change.
  if (id < static_cast<int>(placements_.size())) {
    const Placement& cur = placements_[id];
    int x0, z0, x1, z1;
    if (cur.place == Place::Cells && layerBit != 0 && filters_[id].layerBit != 0 &&
        min.x >= originX_ && min.z >= originZ_ && max.x <= endX_ && max.z <= endZ_ &&
        cellRange(min, max, kEdge, x0, z0, x1, z1) && x0 == cur.x0 && z0 == cur.z0 &&
        x1 == cur.x1 && z1 == cur.z1) {
      widen(cur, entries_[id], min.y, max.y);
      entries_[id] = Entry{min, max, id, layerBit, flags};
      boxes_[id] = Box{{min.x, min.y, min.z, 0}, {max.x, max.y, max.z, 0}};
      setFilter(id, layerBit, flags);
      return;
    }
  }
  relink(id, min, max, layerBit, flags);
}

void BroadphaseGrid::relink(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags) {
  if (id >= static_cast<int>(placements_.size())) {
    placements_.resize(static_cast<size_t>(id) + 1);
    entries_.resize(placements_.size());
    boxes_.resize(placements_.size());
    filters_.resize(placements_.size());
  }
  Placement next;
  bool inside =
      !cells_.empty() && min.x >= originX_ && min.z >= originZ_ && max.x <= endX_ && max.z <= endZ_;
  if (inside && cellRange(min, max, kEdge, next.x0, next.z0, next.x1, next.z1) &&
      (next.x1 - next.x0 + 1) * (next.z1 - next.z0 + 1) <= kMaxCells) {
    next.place = Place::Cells;
  } else {
    next.place = Place::Always;
    next.outside = !inside;
  }
  if (placements_[id].place != Place::None && entries_[id].layerBit == 0) --layerless_;
  if (layerBit == 0) ++layerless_;
  const Entry before = entries_[id];
  entries_[id] = Entry{min, max, id, layerBit, flags};
  boxes_[id] = Box{{min.x, min.y, min.z, 0}, {max.x, max.y, max.z, 0}};
  setFilter(id, layerBit, flags);
  const Placement& cur = placements_[id];
  const bool cells = next.place == Place::Cells;
  // Small moves stay in the same cells, which list only the id.
  if (cur.place == next.place && cur.outside == next.outside &&
      (!cells ||
       (cur.x0 == next.x0 && cur.z0 == next.z0 && cur.x1 == next.x1 && cur.z1 == next.z1))) {
    widen(cur, before, min.y, max.y);
    return;
  }
  unlink(id);
  if (cells) {
    for (int z = next.z0; z <= next.z1; ++z) {
      for (int x = next.x0; x <= next.x1; ++x)
        add(cells_[z * nx_ + x], id);
    }
  } else {
    add(always_, id);
    if (next.outside) ++outside_;
  }
  placements_[id] = next;
}

void BroadphaseGrid::setFilter(int id, uint32_t layerBit, uint8_t flags) {
  Filter& f = filters_[id];
  if (f.layerBit == layerBit && f.flags == flags) return;
  f = Filter{layerBit, flags};
  ++filterVersion_;
}

const uint64_t* BroadphaseGrid::renewPassing(uint32_t layerMask, uint8_t skipFlags) const {
  const size_t words = entries_.size() / 64 + 1;
  const uint64_t key = (uint64_t{layerMask} << 8) | skipFlags;
  Passing& p = passing_[passingNext_];
  passingNext_ = (passingNext_ + 1) % kPassingKept;
  p.bits.assign(words, 0);
  for (size_t id = 0; id < filters_.size(); ++id) {
    const Filter& f = filters_[id];
    const bool pass = (f.layerBit & layerMask) && !(f.flags & skipFlags);
    p.bits[id >> 6] |= uint64_t{pass} << (id & 63);
  }
  p.key = key;
  p.words = words;
  p.version = filterVersion_;
  return p.bits.data();
}

void BroadphaseGrid::widen(const Placement& p, const Entry& before, float minY, float maxY) {
  if (minY >= before.min.y && maxY <= before.max.y) return;  // the cells' heights hold it
  auto grow = [&](Cell& c) {
    c.minY = std::min(c.minY, minY);
    c.maxY = std::max(c.maxY, maxY);
  };
  if (p.place == Place::Always) {
    grow(always_);
  } else if (p.place == Place::Cells) {
    for (int z = p.z0; z <= p.z1; ++z) {
      for (int x = p.x0; x <= p.x1; ++x)
        grow(cells_[z * nx_ + x]);
    }
  }
}

void BroadphaseGrid::remove(int id) {
  if (id < 0 || id >= static_cast<int>(placements_.size())) return;
  if (placements_[id].place != Place::None && entries_[id].layerBit == 0) --layerless_;
  unlink(id);
}

void BroadphaseGrid::unlink(int id) {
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

size_t BroadphaseGrid::markCells(Vec3 min, Vec3 max) const {
  uint64_t* bits = marks(marks_);
  // The whole run, spare room included: its chunks carry no bits, and a
  // loop of the same length for most cells keeps the branches predictable.
  auto mark = [&](const Cell& cell) {
    const Chunk* chunks = pool_.data() + cell.offset;
    for (uint32_t i = 0; i < cell.capacity; i += 4) {
      bits[chunks[i].word] |= chunks[i].bits;
      bits[chunks[i + 1].word] |= chunks[i + 1].bits;
      bits[chunks[i + 2].word] |= chunks[i + 2].bits;
      bits[chunks[i + 3].word] |= chunks[i + 3].bits;
    }
  };
  mark(always_);
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  if (cellRange(min, max, -kEdge, x0, z0, x1, z1)) {
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x)
        mark(cells_[z * nx_ + x]);
    }
  }
  return marks_.size() - kPadWords;
}

size_t BroadphaseGrid::gather(Vec3 min, Vec3 max, uint32_t layerMask, uint8_t skipFlags,
                              std::vector<int>& out) const {
  const size_t words = markCells(min, max);
  // Room for one more than all entries: every id is written before it is
  // known whether it stays.
  if (out.size() < idLimit()) out.resize(idLimit());
  int* dst = out.data();
  // The fourth lanes are zero on both sides, so they always pass.
  using namespace lanes;
  const F4 qLo{min.x, min.y, min.z, 0}, qHi{max.x, max.y, max.z, 0};
  return walkMarked(words, layerMask, skipFlags, [&](int id, F4 lo, F4 hi, size_t n) {
    dst[n] = id;
    return n + (lanes::bits(mask(lo <= qHi) & mask(qLo <= hi)) == 15);
  });
}

bool BroadphaseGrid::clipSlab(float o, float d, float lo, float hi, float& t0, float& t1) {
  if (d == 0) return o >= lo && o <= hi;
  float a = (lo - o) / d, b = (hi - o) / d;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

}  // namespace engine
