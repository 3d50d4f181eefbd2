#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/internal/BroadphaseGrid.h"

namespace engine::test {
namespace {

struct Box {
  Vec3 min, max;
  uint32_t layerBit;
  uint8_t flags;
};

bool meets(const Box& b, Vec3 min, Vec3 max) {
  return b.min.x <= max.x && min.x <= b.max.x && b.min.y <= max.y && min.y <= b.max.y &&
         b.min.z <= max.z && min.z <= b.max.z;
}

// Whether origin + dir·t for t in [0, maxDistance] passes through the box.
bool segmentMeets(const Box& b, Vec3 o, Vec3 d, float maxDistance) {
  float t0 = 0, t1 = maxDistance;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
  for (int k = 0; k < 3; ++k) {
    if (ds[k] == 0) {
      if (os[k] < lo[k] || os[k] > hi[k]) return false;
      continue;
    }
    float a = (lo[k] - os[k]) / ds[k], c = (hi[k] - os[k]) / ds[k];
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
  }
  return t0 <= t1;
}

// Sets, moves, removals and fresh layouts in random order; after each, box
// queries must return exactly the entries a test of every entry finds, each
// once and in increasing order, and ray walks must visit every entry the ray
// passes, each once (with a filter, only those that pass it). Some entries
// have no layer bit, which no mask matches.
TEST(BroadphaseGridTest, AgreesWithATestOfEveryEntry) {
  std::mt19937 gen(11);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(gen);
  };
  // Half the coordinates on quarter units, so boxes often only touch the
  // query or a cell border.
  auto coord = [&](float lo, float hi) {
    float v = uniform(lo, hi);
    return gen() % 2 ? std::round(v * 4) / 4 : v;
  };
  constexpr int kIds = 120;
  std::vector<std::optional<Box>> live(kIds);
  BroadphaseGrid grid;
  grid.reset(-8, -8, 8, 8, 1);
  auto place = [&](int id) {
    // Mostly small boxes, some spanning many cells and some outside the grid.
    float extent = gen() % 10 == 0 ? uniform(4, 9) : uniform(0, 1.2f);
    float range = gen() % 15 == 0 ? 30.0f : 8.0f;
    Vec3 c{coord(-range, range), coord(-2, 2), coord(-range, range)};
    Vec3 h{extent, uniform(0, 1), coord(0, extent + 0.5f)};
    uint32_t layerBit = gen() % 8 == 0 ? 0 : 1u << (gen() % 4);
    Box b{c - h, c + h, layerBit, static_cast<uint8_t>(gen() % 3)};
    grid.set(id, b.min, b.max, b.layerBit, b.flags);
    live[id] = b;
  };
  std::vector<int> out;
  for (int round = 0; round < 3000; ++round) {
    const int id = static_cast<int>(gen() % kIds);
    const unsigned action = gen() % 20;
    if (action < 12) {
      place(id);
    } else if (action < 17 && live[id]) {
      // A small move, which mostly keeps the cells.
      Box& b = *live[id];
      Vec3 step{uniform(-0.2f, 0.2f), 0, uniform(-0.2f, 0.2f)};
      b.min += step;
      b.max += step;
      grid.set(id, b.min, b.max, b.layerBit, b.flags);
    } else if (action < 19) {
      grid.remove(id);
      live[id].reset();
    } else if (round % 7 == 0) {
      // Laid out afresh, as the world does when too much lies outside.
      grid.reset(-uniform(4, 12), -uniform(4, 12), uniform(4, 12), uniform(4, 12),
                 uniform(0.5f, 2));
      for (int i = 0; i < kIds; ++i) {
        if (live[i]) grid.set(i, live[i]->min, live[i]->max, live[i]->layerBit, live[i]->flags);
      }
    }

    Vec3 c{coord(-9, 9), coord(-2, 2), coord(-9, 9)};
    Vec3 h{coord(0, 3), coord(0, 2), coord(0, 3)};
    uint32_t mask = gen() % 3 ? 0xffffffffu : static_cast<uint32_t>(gen() % 16);
    uint8_t skip = static_cast<uint8_t>(gen() % 3);
    std::vector<int> expected;
    for (int i = 0; i < kIds; ++i) {
      if (live[i] && meets(*live[i], c - h, c + h) && (live[i]->layerBit & mask) &&
          !(live[i]->flags & skip)) {
        expected.push_back(i);
      }
    }
    size_t n = grid.gather(c - h, c + h, mask, skip, out);
    std::vector<int> got(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(got, expected) << "round " << round;

    Vec3 o{uniform(-12, 12), uniform(-2, 2), uniform(-12, 12)};
    Vec3 d = gen() % 4 == 0
                 ? Vec3{0, -1, 0}
                 : Vec3{uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)}.normalized();
    float maxDistance = uniform(0.5f, 25);
    std::set<int> visited;
    grid.raycast(o, d, maxDistance, [&](const BroadphaseGrid::Entry& e) {
      EXPECT_TRUE(visited.insert(e.id).second) << "round " << round << " id " << e.id;
      return std::numeric_limits<float>::infinity();
    });
    for (int i = 0; i < kIds; ++i) {
      if (live[i] && segmentMeets(*live[i], o, d, maxDistance)) {
        ASSERT_TRUE(visited.count(i)) << "round " << round << " id " << i;
      }
    }
    // With the box query's filter: every entry met that passes it, and none
    // that does not (layers and flags change as entries are placed again).
    std::set<int> filtered;
    grid.raycast(o, d, maxDistance, mask, skip, [&](const BroadphaseGrid::Entry& e) {
      EXPECT_TRUE(filtered.insert(e.id).second) << "round " << round << " id " << e.id;
      return std::numeric_limits<float>::infinity();
    });
    for (int i = 0; i < kIds; ++i) {
      const bool passes = live[i] && (live[i]->layerBit & mask) && !(live[i]->flags & skip);
      if (!passes) {
        ASSERT_FALSE(filtered.count(i)) << "round " << round << " id " << i;
      } else if (segmentMeets(*live[i], o, d, maxDistance)) {
        ASSERT_TRUE(filtered.count(i)) << "round " << round << " id " << i;
      }
    }
  }
}

}  // namespace
}  // namespace engine::test
