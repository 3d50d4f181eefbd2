#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/internal/Lanes.h"

namespace engine {

// A uniform grid over x/z that lists, per cell, the ids of the entries whose
// bounds reach into it, as bits: chunks of 64 ids with the word they belong
// to. The entries themselves are kept once, by id. A query ORs the chunks of
// the cells it meets into a bit per id, which drops the repeats of entries
// spanning several cells and yields the ids in increasing order, and then
// tests each entry once. Moving an entry within its cells touches no cell. Cell borders lie at half
// cells from the origin, so board-sized colliders centred on whole units sit in one cell each.
// Entries that leave the grid or would cover too many cells go to a short list that every query
// visits. Internal to the physics layer; ids are small non-negative integers, and queries must not
// be started from inside a ray walk's visit.
class BroadphaseGrid {
 public:
  struct Entry {
    Vec3 min, max;
    int id;
    uint32_t layerBit;
    uint8_t flags;  // free for the owner
  };

  // Lays a fresh grid over the rectangle and forgets every entry.
  void reset(float minX, float minZ, float maxX, float maxZ, float cellSize);
  bool hasCells() const { return !cells_.empty(); }

  // Inserts the entry or updates it in place.
  void set(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags);
  void remove(int id);
  // Entries kept in the short list only because they lie outside the grid.
  size_t outsideCount() const { return outside_; }
  // The entry of an id that is in the grid.
  const Entry& entry(int id) const { return entries_[id]; }

  // Writes to `out` (grown as needed, never shrunk) the ids of the entries
  // whose bounds meet the box (touching counts), that carry a bit of
  // layerMask and none of skipFlags, each id once and in increasing order;
  // returns how many.
  size_t gather(Vec3 min, Vec3 max, uint32_t layerMask, uint8_t skipFlags,
                std::vector<int>& out) const;
  // The same for the box around a sphere, and then: entries that carry a bit
  // of boxFlags (the owner's mark for shapes that are their own bounds) are
  // kept when their bounds meet the sphere itself, the others when
  // exact(id) says so. What is written for a kept id is values[id], straight
  // into out, which needs room for idLimit() values.
  template <class T, class Exact>
  size_t gatherSphere(Vec3 center, float radius, uint32_t layerMask, uint8_t skipFlags,
                      uint8_t boxFlags, const T* values, T* out, Exact&& exact) const;
  // More than the number of ids a gather can write.
  size_t idLimit() const { return entries_.size() + 1; }

  // Walks the cells along origin + dir·t for t in [0, maxDistance] (dir of
  // unit length) and calls visit(entry) once for each entry listed in them,
  // which returns the best hit distance so far; the walk stops once no later
  // cell can hold a nearer hit.
  template <class Visit>
  void raycast(Vec3 o, Vec3 d, float maxDistance, Visit&& visit) const {
    walkEntries(o, d, maxDistance, nullptr, visit);
  }
  // The same, but visit only sees the entries that carry a bit of layerMask
  // and none of skipFlags.
  template <class Visit>
  void raycast(Vec3 o, Vec3 d, float maxDistance, uint32_t layerMask, uint8_t skipFlags,
               Visit&& visit) const {
    walkEntries(o, d, maxDistance, passing(layerMask, skipFlags), visit);
  }

 private:
  // Tolerance in cells, so an entry that only touches a border stays on its side.
  static constexpr float kEdge = 1e-4f;
  // Entries that would cover more cells than this go to the short list.
  static constexpr int kMaxCells = 64;
  // Cells per side at most.
  static constexpr int kMaxSide = 4096;

  // Up to 64 ids: bit i stands for id word * 64 + i.
  struct Chunk {
    uint64_t bits;
    int32_t word;
  };
  // A run of chunks in the pool, each for a different word, and heights
  // that hold every entry the cell has listed (they only ever widen). The
  // capacity is 0 or 4 times a power of two, and the chunks past the count
  // are spare: no bits, and a word of their own below the real ones, one
  // per place in a group of four (see pad()).
  struct Cell {
    uint32_t offset = 0, count = 0, capacity = 0;
    float minY = std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();
  };

  enum class Place : uint8_t { None, Cells, Always };
  struct Placement {
    Place place = Place::None;
    bool outside = false;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  };

  // Cells met by the box; `shrink` > 0 keeps entries off cells they only
  // touch, < 0 makes queries reach them. False when the box misses the grid.
  bool cellRange(Vec3 min, Vec3 max, float shrink, int& x0, int& z0, int& x1, int& z1) const {
    float fx0 = (min.x - originX_) * inv_ + shrink, fx1 = (max.x - originX_) * inv_ - shrink;
    float fz0 = (min.z - originZ_) * inv_ + shrink, fz1 = (max.z - originZ_) * inv_ - shrink;
    // Written so that NaN bounds fail too.
    if (!(fx1 >= 0 && fz1 >= 0 && fx0 < nx_ && fz0 < nz_)) return false;
    x0 = toCell(fx0, 0, nx_);
    z0 = toCell(fz0, 0, nz_);
    x1 = toCell(fx1, x0, nx_);
    z1 = toCell(fz1, z0, nz_);
    return true;
  }
  // Cell index of a coordinate in cells, clamped to [lo, n - 1] before the
  // conversion so far-away values cannot overflow.
  static int toCell(float f, int lo, int n) {
    if (!(f > lo)) return lo;  // also catches NaN
    if (f >= n - 1.0f) return n - 1;
    return static_cast<int>(f);  // non-negative here, so truncation is floor
  }
  static bool clipSlab(float o, float d, float lo, float hi, float& t0, float& t1);
  // Scratch words in front of the real ones in the bits of a gather. The
  // spare chunks at pool place p OR into word -1 - p % 4: were they all to
  // OR into one word, every gather would wait on a chain of stores there.
  static constexpr int kPadWords = 4;
  static Chunk pad(size_t at) { return Chunk{0, -1 - static_cast<int32_t>(at % kPadWords)}; }
  void growPool(size_t size);
  // set() for an entry that is new, changes cells or layer, or has none:
  // kept apart so the common small move stays short.
  [[gnu::noinline]] void relink(int id, Vec3 min, Vec3 max, uint32_t layerBit, uint8_t flags);
  void add(Cell& cell, int id);
  void erase(Cell& cell, int id);
  // Takes the id out of its cells and forgets its placement.
  void unlink(int id);
  // A bit per id for the entries that carry a bit of layerMask and none of
  // skipFlags, or nullptr when every entry passes. Rays ask with few
  // different filters, and the entries' layers and flags change seldom, so
  // the last few answers are kept until then.
  const uint64_t* passing(uint32_t layerMask, uint8_t skipFlags) const {
    if (layerMask == 0xffffffffu && skipFlags == 0 && layerless_ == 0) return nullptr;  // all pass
    // An entry that came without layer or flags leaves the version alone, so
    // the length is checked too.
    const size_t words = entries_.size() / 64 + 1;
    const uint64_t key = (uint64_t{layerMask} << 8) | skipFlags;
    for (const Passing& p : passing_) {
      if ((p.version == filterVersion_) & (p.key == key) & (p.words >= words)) return p.bits.data();
    }
    return renewPassing(layerMask, skipFlags);
  }
  // Works out the bits for a filter none of the kept ones fits, in place of
  // the oldest.
  const uint64_t* renewPassing(uint32_t layerMask, uint8_t skipFlags) const;
  void setFilter(int id, uint32_t layerBit, uint8_t flags);
  // Widens the heights of the entry's cells when its new ones reach past
  // those it had.
  void widen(const Placement& p, const Entry& before, float minY, float maxY);
  template <class Visit>
  void walkEntries(Vec3 o, Vec3 d, float maxDistance, const uint64_t* allowed,
                   Visit&& visit) const {
    uint64_t* seen = marks(seen_);
    float best = std::numeric_limits<float>::infinity();
    walk(o, d, maxDistance, [&](const Cell& cell) {
      const Chunk* chunks = pool_.data() + cell.offset;
      for (uint32_t i = 0; i < cell.count; ++i) {
        const Chunk c = chunks[i];
        uint64_t fresh = c.bits & ~seen[c.word];
        seen[c.word] |= c.bits;
        if (allowed) fresh &= allowed[c.word];
        for (; fresh; fresh &= fresh - 1)
          best = visit(entries_[c.word * 64 + std::countr_zero(fresh)]);
      }
      return best;
    });
    std::fill(seen_.begin(), seen_.end(), 0);
  }
  // Sets in marks_ the bit of every id listed in the short list or in a cell
  // the box meets; returns how many words of marks_ are in use. The gathers
  // clear the words again as they read them.
  size_t markCells(Vec3 min, Vec3 max) const;
  // A bit per id, all zero, sized for every id in use, after the spare
  // chunks' scratch words.
  uint64_t* marks(std::vector<uint64_t>& bits) const {
    const size_t words = entries_.size() / 64 + 1;
    if (bits.size() < words + kPadWords) bits.resize(words + kPadWords, 0);
    return bits.data() + kPadWords;
  }

  // The short list first, then the cells along the ray in order;
  // visitCell(cell) returns the best hit distance so far.
  template <class VisitCell>
  void walk(Vec3 o, Vec3 d, float maxDistance, VisitCell&& visitCell) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float t0 = 0, t1 = maxDistance;
    const float endX = endX_, endZ = endZ_;
    // From inside the grid the clipping would give t0 = 0, and the walk
    // stops at the grid's edge without t1.
    const bool inside = o.x >= originX_ && o.x <= endX && o.z >= originZ_ && o.z <= endZ;
    bool inGrid = !cells_.empty() && (inside || (clipSlab(o.x, d.x, originX_, endX, t0, t1) &&
                                                 clipSlab(o.z, d.z, originZ_, endZ, t0, t1)));
    int ix = 0, iz = 0, stepX = 0, stepZ = 0;
    float nextX = kInf, nextZ = kInf, deltaX = kInf, deltaZ = kInf;
    if (inGrid) {
      ix = toCell((o.x + d.x * t0 - originX_) * inv_, 0, nx_);
      iz = toCell((o.z + d.z * t0 - originZ_) * inv_, 0, nz_);
      stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
      stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
      if (stepX) {
        nextX = (originX_ + (ix + (stepX > 0)) * cell_ - o.x) / d.x;
        deltaX = cell_ / std::abs(d.x);
      }
      if (stepZ) {
        nextZ = (originZ_ + (iz + (stepZ > 0)) * cell_ - o.z) / d.z;
        deltaZ = cell_ / std::abs(d.z);
      }
    }
    // A cell whose heights the ray passes above or below is not looked at.
    // Entries may reach kEdge cells past the cells that list them, so the
    // ray's stretch in a cell is widened by the time it takes to cross that.
    const float slack =
        kEdge * cell_ * ((d.x != 0 ? 1 / std::abs(d.x) : 0) + (d.z != 0 ? 1 / std::abs(d.z) : 0));
    const float margin = 1e-3f + (std::abs(o.y) + std::abs(d.y) * (t1 + slack)) * 2e-6f;
    auto passesOver = [&](const Cell& c, float enter, float leave) {
      const float ya = o.y + d.y * (enter - slack), yb = o.y + d.y * (leave + slack);
      return std::min(ya, yb) - margin > c.maxY || std::max(ya, yb) + margin < c.minY;
    };
    const Cell* list = &always_;
    float exit = t0;  // the short list "ends" where the grid starts
    float enter = t0, best = kInf;
    for (;;) {
      if (list->count && (list == &always_ || !passesOver(*list, enter, exit)))
        best = visitCell(*list);
      if (!inGrid || best < exit) return;
      enter = exit;
      if (list != &always_) {
        if (exit >= t1) return;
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
      list = &cells_[iz * nx_ + ix];
      exit = std::min(std::min(nextX, nextZ), t1);
    }
  }

  float originX_ = 0, originZ_ = 0, cell_ = 1, inv_ = 1;
  float endX_ = 0, endZ_ = 0;  // the far borders
  int nx_ = 0, nz_ = 0;
  std::vector<Cell> cells_;
  Cell always_;
  std::vector<Chunk> pool_;     // the runs of all cells
  uint32_t poolUsed_ = 0;       // chunks handed out to runs, abandoned ones included
  std::vector<Entry> entries_;  // by id
  // The bounds of each entry again, laid out so that a query tests one with
  // two four-lane comparisons (the fourth lanes are zero), and its filter
  // bits beside them.
  struct Box {
    float lo[4], hi[4];
  };
  struct Filter {
    uint32_t layerBit, flags;
  };
  std::vector<Box> boxes_;             // by id
  std::vector<Filter> filters_;        // by id
  std::vector<Placement> placements_;  // by id
  size_t outside_ = 0;
  size_t layerless_ = 0;  // entries without a layer bit, which no mask matches
  // Moves on whenever an entry comes, goes or changes its layer or flags.
  uint64_t filterVersion_ = 1;
  struct Passing {
    uint64_t key = 0;      // layerMask << 8 | skipFlags
    uint64_t version = 0;  // 0: unused
    size_t words = 0;      // bits.size(), read where a look-up needs it
    std::vector<uint64_t> bits;
  };
  static constexpr size_t kPassingKept = 4;
  mutable Passing passing_[kPassingKept];
  mutable size_t passingNext_ = 0;
  // Scratch bits per id for gathers and ray walks.
  mutable std::vector<uint64_t> marks_, seen_;

  // Walks the ids markCells marked, clearing the marks, less the whole words
  // of ids the layer mask and the flags to skip drop. visit(id, lo, hi, n)
  // gets each with its box and the count kept so far and returns the new
  // count, so a caller can write every id and keep it without a branch.
  template <class Visit>
  size_t walkMarked(size_t words, uint32_t layerMask, uint8_t skipFlags, Visit&& visit) const {
    uint64_t* bits = marks_.data() + kPadWords;
    const Box* boxes = boxes_.data();
    const uint64_t* allowed = passing(layerMask, skipFlags);
    size_t n = 0;
    for (size_t w = 0; w < words; ++w) {
      uint64_t b = bits[w];
      if (!b) continue;
      bits[w] = 0;
      if (allowed) b &= allowed[w];
      for (; b; b &= b - 1) {
        const int id = static_cast<int>(w * 64) + std::countr_zero(b);
        const Box& box = boxes[id];
        n = visit(id, lanes::load(box.lo), lanes::load(box.hi), n);
      }
    }
    return n;
  }
};

template <class T, class Exact>
size_t BroadphaseGrid::gatherSphere(Vec3 center, float radius, uint32_t layerMask,
                                    uint8_t skipFlags, uint8_t boxFlags, const T* values, T* out,
                                    Exact&& exact) const {
  using namespace lanes;
  const Vec3 r{radius, radius, radius};
  const Vec3 min = center - r, max = center + r;
  const size_t words = markCells(min, max);
  // The fourth lanes are zero on both sides, so they always pass.
  const F4 qLo{min.x, min.y, min.z, 0}, qHi{max.x, max.y, max.z, 0};
  const F4 c{center.x, center.y, center.z, 0};
  const float r2 = radius * radius;
  const Filter* filters = filters_.data();
  return walkMarked(words, layerMask, skipFlags, [&](int id, F4 lo, F4 hi, size_t n) {
    bool keep = lanes::bits(mask(lo <= qHi) & mask(qLo <= hi)) == 15;
    if (filters[id].flags & boxFlags) {
      // Kept when the nearest point of its bounds lies in the sphere
      // (summed as Vec3::sqrLength does).
      const F4 d = lanes::min(lanes::max(c, lo), hi) - c;
      const F4 d2 = d * d;
      keep = keep & ((d2[0] + d2[1]) + d2[2] <= r2);
    } else if (keep) {
      keep = exact(id);
    }
    out[n] = values[id];
    return n + keep;
  });
}

}  // namespace engine
