// The plain twin of the world's fast paths, run after every contact pass in
// validation builds (TARSEL_VALIDATE) and by the tests of the physics module.
//
// What it recomputes, from the colliders' kept shapes and slots alone:
//   - contacts: every pair of live colliders is tested, none skipped by the
//     grid or by the dirty marks, and the partner lists must say the same;
//   - partner lists: sorted by slot without repeats, symmetric, counted in
//     contactCount, and marked in the bits the stays pass walks;
//   - shapes: every live collider was read at its node's current transform
//     and its own current shape;
//   - grid: a gather over a collider's own bounds finds it, and the grid
//     keeps the bounds the collider has;
//   - stays: a collider that the stays pass skips as unheard still has the
//     chain of nodes it was settled with, and nobody on it can hear.
// It is slow (every pair), so it never runs in the default build.
#include <algorithm>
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

}  // namespace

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

void PhysicsWorld::Impl::check(std::vector<std::string>& problems) {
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
    if (sl.node->transformVersion() != sl.transformVersion ||
        sl.collider->shapeVersion_ != sl.shapeVersion)
      problems.push_back("slot " + std::to_string(s) + " (" + sl.node->name() +
                         ") was not read again after it changed");
    if (!sl.placed || gridStale_) continue;
    const BroadphaseGrid::Entry& e = grid_.entry(s);
    if (e.min != shapes_[s].min || e.max != shapes_[s].max)
      problems.push_back("the grid keeps old bounds for slot " + std::to_string(s) + " (" +
                         sl.node->name() + ")");
    std::vector<int> found;
    const size_t count = grid_.gather(shapes_[s].min, shapes_[s].max, kAllLayers, 0, found);
    if (std::find(found.begin(), found.begin() + static_cast<long>(count), s) ==
        found.begin() + static_cast<long>(count))
      problems.push_back("the grid does not find slot " + std::to_string(s) + " (" +
                         sl.node->name() + ") over its own bounds");
  }

  for (int s = 0; s < n; ++s) {
    if (!slots_[s].live) continue;
    for (int o = s + 1; o < n; ++o) {
      if (!slots_[o].live) continue;
      // Either side may have gathered the pair; only a plain answer that
      // both sides agree on is held against the lists.
      const bool touch = plainTouch(s, o);
      if (touch != plainTouch(o, s)) continue;
      if (touch != listed(s, o))
        problems.push_back(
            pairName(s, o) + " (" + slots_[s].node->name() + ", " + slots_[o].node->name() + ") " +
            (touch ? "touch but are not partners" : "are partners but do not touch"));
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

void PhysicsWorld::Impl::validateStep() {
  std::vector<std::string> problems;
  check(problems);
  for (const std::string& p : problems)
    Validation::fail("physics step " + std::to_string(stepIndex_) + ": " + p);
}

}  // namespace engine
