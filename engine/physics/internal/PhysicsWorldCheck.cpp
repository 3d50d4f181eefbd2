// The plain twin of the world's fast paths, run after every contact pass in
// validation builds (TARSEL_VALIDATE) and by the tests of the physics module.
//
// What it recomputes, from the colliders' kept shapes and slots alone:
//   - contacts: every listed pair is tested, and so is every pair that a
//     sweep along x over all live colliders (not the grid, not the dirty
//     marks) finds near each other; the partner lists must say the same;
//   - partner lists: sorted by slot without repeats, symmetric, counted in
//     contactCount, and marked in the bits the stays pass walks;
//   - shapes: once the step has read the colliders and moved the bodies,
//     every live one's kept shape is the one its node's transform and its
//     own shape give now (a body's colliders on child nodes included);
//   - grid: a gather over a collider's own bounds finds it, and the grid
//     keeps the bounds the collider has;
//   - stays: a collider that the stays pass skips as unheard still has the
//     chain of nodes it was settled with, and nobody on it can hear.
//   - sphere overlaps (the water's and the pushes' probes): each answer
//     is what testing every live collider against the sphere gives, in slot
//     order, without the grid's cells and bit walk.
// It costs a sort and a shape build per collider each step, so it never
// runs in the default build.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Validate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

std::string pairName(int a, int b) {
  return "slots " + std::to_string(a) + " and " + std::to_string(b);
}

bool hasBit(const std::vector<uint64_t>& bits, int id) {
  const size_t w = static_cast<size_t>(id) >> 6;
  return w < bits.size() && (bits[w] >> (id & 63) & 1);
}

// The bounds test of the grid's gather, grown by the contact offset, as seen
// from the slot that gathers.
bool boundsTouch(const WorldShape& from, const WorldShape& other, float offset) {
  const Vec3 lo = from.min - Vec3{offset, offset, offset};
  const Vec3 hi = from.max + Vec3{offset, offset, offset};
  return other.max.x >= lo.x && other.min.x <= hi.x && other.max.y >= lo.y && other.min.y <= hi.y &&
         other.max.z >= lo.z && other.min.z <= hi.z;
}

bool isFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string PhysicsWorld::Impl::nameOf(int s) const {
  return slots_[s].node ? slots_[s].node->name() : std::string("deleted");
}

bool PhysicsWorld::Impl::plainTouch(int s, int o) const {
  const Slot& a = slots_[s];
  const Slot& b = slots_[o];
  if (!a.live || !b.live || !a.placed || !b.placed) return false;
  if (!(layerMasks_[a.layer] >> b.layer & 1)) return false;
  const WorldShape& sa = shapes_[std::min(s, o)];
  const WorldShape& sb = shapes_[std::max(s, o)];
  const bool aligned = !sa.sphere && sa.axisAligned && !sb.sphere && sb.axisAligned;
  if (aligned) return boundsTouch(shapes_[s], shapes_[o], kContactOffset);
  return boundsTouch(shapes_[s], shapes_[o], kContactOffset) &&
         shape::touch(sa, sb, kContactOffset);
}

void PhysicsWorld::Impl::checkRead(std::vector<std::string>& problems) const {
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Slot& sl = slots_[s];
    if (!sl.live) continue;
    WorldShape fresh;
    sl.collider->buildWorldShape(fresh);
    const WorldShape& kept = shapes_[s];
    // A collider at a non-finite place is kept as one, whatever its numbers.
    const bool lost = !isFinite(fresh.min) || !isFinite(fresh.max);
    const bool keptLost = !isFinite(kept.min) || !isFinite(kept.max);
    const bool drifted =
        lost != keptLost || (!lost && !(std::max(Vec3::distance(fresh.min, kept.min),
                                                 Vec3::distance(fresh.max, kept.max)) <= 1e-4f));
    if (sl.node->transformVersion() != sl.transformVersion ||
        sl.collider->shapeVersion_ != sl.shapeVersion || drifted)
      problems.push_back("slot " + std::to_string(s) + " (" + sl.node->name() +
                         ") was not read again after it changed");
  }
}

void PhysicsWorld::Impl::check(std::vector<std::string>& problems) {
  checkRead(problems);
  checkContacts(problems);
}

void PhysicsWorld::Impl::checkContacts(std::vector<std::string>& problems) {
  const int n = static_cast<int>(slots_.size());
  auto listed = [&](int s, int o) {
    const auto& list = partners_[s];
    auto it = std::lower_bound(list.begin(), list.end(), o,
                               [](const Partner& p, int slot) { return p.slot < slot; });
    return it != list.end() && it->slot == o;
  };

  size_t sides = 0;
  for (int s = 0; s < n; ++s) {
    const auto& list = partners_[s];
    sides += list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      const int o = list[i].slot;
      if (o == s) problems.push_back("slot " + std::to_string(s) + " is its own partner");
      if (i > 0 && list[i - 1].slot >= o)
        problems.push_back("the partners of slot " + std::to_string(s) + " are not sorted");
      if (o < 0 || o >= n || !listed(o, s))
        problems.push_back("the pair of " + pairName(s, o) + " is listed on one side only");
    }
    if (hasBit(paired_, s) != !list.empty())
      problems.push_back("slot " + std::to_string(s) + " is marked " +
                         (list.empty() ? "paired without partners" : "unpaired with partners"));
  }
  if (sides != 2 * contactCount_)
    problems.push_back("contactCount is " + std::to_string(contactCount_) + " but the lists hold " +
                       std::to_string(sides / 2) + " pairs");

  for (int s = 0; s < n; ++s) {
    const Slot& sl = slots_[s];
    if (!sl.live) continue;
    if (!sl.placed || gridStale_) continue;
    const BroadphaseGrid::Entry& e = grid_.entry(s);
    if (e.min != shapes_[s].min || e.max != shapes_[s].max)
      problems.push_back("the grid keeps old bounds for slot " + std::to_string(s) + " (" +
                         sl.node->name() + ")");
    std::vector<int>& found = checkFound_;
    const size_t count = grid_.gather(shapes_[s].min, shapes_[s].max, kAllLayers, 0, found);
    if (std::find(found.begin(), found.begin() + static_cast<long>(count), s) ==
        found.begin() + static_cast<long>(count))
      problems.push_back("the grid does not find slot " + std::to_string(s) + " (" +
                         sl.node->name() + ") over its own bounds");
  }

  // Every listed pair must touch...
  for (int s = 0; s < n; ++s) {
    for (const Partner& p : partners_[s]) {
      const int o = p.slot;
      if (o <= s || o >= n) continue;
      if (!plainTouch(s, o) && !plainTouch(o, s))
        problems.push_back(pairName(s, o) + " (" + nameOf(s) + ", " + nameOf(o) +
                           ") are partners but do not touch");
    }
  }
  // ...and every touching pair must be listed. The pairs are found by a sweep
  // along x over the colliders sorted by their left edges, which shares
  // nothing with the grid; its margin is wider than any touch test's.
  const float margin = 2 * kContactOffset + 1e-3f;
  std::vector<int>& order = checkOrder_;
  order.clear();
  for (int s = 0; s < n; ++s) {
    if (slots_[s].live && slots_[s].placed) order.push_back(s);
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return shapes_[a].min.x < shapes_[b].min.x || (shapes_[a].min.x == shapes_[b].min.x && a < b);
  });
  for (size_t i = 0; i < order.size(); ++i) {
    const float reach = shapes_[order[i]].max.x + margin;
    for (size_t j = i + 1; j < order.size() && shapes_[order[j]].min.x <= reach; ++j) {
      const WorldShape& a = shapes_[order[i]];
      const WorldShape& b = shapes_[order[j]];
      if (b.min.z > a.max.z + margin || a.min.z > b.max.z + margin || b.min.y > a.max.y + margin ||
          a.min.y > b.max.y + margin)
        continue;
      const int s = std::min(order[i], order[j]), o = std::max(order[i], order[j]);
      // Either side may have gathered the pair; only a plain answer that
      // both sides agree on is held against the lists.
      const bool touch = plainTouch(s, o);
      if (!touch || !plainTouch(o, s) || listed(s, o)) continue;
      problems.push_back(pairName(s, o) + " (" + nameOf(s) + ", " + nameOf(o) +
                         ") touch but are not partners");
    }
  }

  const uint64_t structure = structureStamp();
  for (int s = 0; s < n; ++s) {
    const Slot& sl = slots_[s];
    const Hearing& h = hearing_[s];
    if (!sl.live || structure == 0 || h.settled != structure || !h.quiet) continue;
    const ReceiverCache& cache = receiverCaches_[s];
    Node* r = cache.receiver;
    if (!cache.valid || !chainUnchanged(cache, sl.node) ||
        (r && r->activeInHierarchy() && !r->isPendingDestroy()))
      problems.push_back("slot " + std::to_string(s) + " (" + sl.node->name() +
                         ") is skipped as unheard, but its receiver can hear");
  }
}

void PhysicsWorld::Impl::checkOverlap(Vec3 center, float radius, uint32_t layerMask,
                                      bool hitTriggers, const Collider* const* found, size_t count,
                                      std::vector<std::string>& problems) const {
  std::vector<const Collider*> plain;
  const float r2 = radius * radius;
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Slot& sl = slots_[s];
    if (!sl.live || !sl.placed || !(proxies_[s].layerBit & layerMask)) continue;
    if (sl.trigger && !hitTriggers) continue;
    const WorldShape& w = shapes_[s];
    if (center.x + radius < w.min.x || center.x - radius > w.max.x || center.y + radius < w.min.y ||
        center.y - radius > w.max.y || center.z + radius < w.min.z || center.z - radius > w.max.z)
      continue;
    bool inside;
    if (!w.sphere && w.axisAligned) {
      // The box is its bounds: the nearest point of those, summed as
      // Vec3::sqrLength does.
      const Vec3 d{std::min(std::max(center.x, w.min.x), w.max.x) - center.x,
                   std::min(std::max(center.y, w.min.y), w.max.y) - center.y,
                   std::min(std::max(center.z, w.min.z), w.max.z) - center.z};
      inside = d.sqrLength() <= r2;
    } else {
      inside = shape::overlapsSphere(w, center, radius);
    }
    if (inside) plain.push_back(sl.collider);
  }
  if (plain.size() == count && std::equal(plain.begin(), plain.end(), found)) return;
  auto names = [&](const Collider* const* list, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
      if (i) out += ", ";
      out += list[i] && list[i]->node() ? list[i]->node()->name() : std::string("?");
    }
    return "[" + out + "]";
  };
  problems.push_back("overlapSphere at " + std::to_string(center.x) + "," +
                     std::to_string(center.y) + "," + std::to_string(center.z) + " radius " +
                     std::to_string(radius) + " found " + names(found, count) +
                     ", every collider tested says " + names(plain.data(), plain.size()));
}

void PhysicsWorld::Impl::validate(bool afterContacts) {
  std::vector<std::string> problems;
  if (afterContacts) {
    checkContacts(problems);
  } else {
    checkRead(problems);
  }
  for (const std::string& p : problems)
    Validation::fail("physics step " + std::to_string(stepIndex_) + ": " + p);
}

}  // namespace engine
