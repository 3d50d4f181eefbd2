#include "game/collectibles/BaseLiquidController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <ranges>
#include <span>

#include "engine/math/Lanes.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/collectibles/WaterFallController.h"
#include "game/collectibles/WaterPuddleController.h"
#include "game/collectibles/WaterSourceController.h"
#include "game/kit/XConst.h"
#include "game/level/EntityPoolHelper.h"
#include "game/level/MapEntity.h"
#include "game/light/MaterialColorShiftHelper.h"
#include "game/light/MaterialParameters.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

using engine::Vec3;

engine::Color ColorOf(const MapEntityResource& resource, const GameSharedData* shared) {
  if (resource.resourceIndicator) return resource.resourceIndicator->color;
  if (shared) {
    const auto it = shared->mapResourceInfos.find(resource.id);
    if (it != shared->mapResourceInfos.end() && it->second) return it->second->color;
  }
  return engine::Color::white();
}

bool BlocksWater(int layer) {
  return layer == XLayers::LAYER_OBSIDIAN || layer == XLayers::LAYER_STONE ||
         layer == XLayers::LAYER_WOOD || layer == XLayers::LAYER_ABSORBER;
}

// Within 0.01 degrees of 0 or of 180.
bool SameOrOppositeHeading(Vec3 a, Vec3 b) {
  const float cosine = std::clamp(Vec3::dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * 57.29578f;
  return degrees < 0.01f || std::fabs(degrees - 180.0f) < 0.01f;
}

bool DifferentPlace(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) >= 0.01f || std::fabs(a.y - b.y) >= 0.01f ||
         std::fabs(a.z - b.z) >= 0.01f;
}

// What a collider looked like to the watch: who it is and everything its
// bounds and its probe entry follow from.
struct ColliderLook {
  const engine::Collider* collider = nullptr;
  int nodeId = 0;
  uint64_t version = 0;
  int layer = 0;
  engine::Vec3 a, b;  // box centre and size, or sphere centre and (radius, 0, 0)
};

ColliderLook LookOf(const engine::Collider& c) {
  const engine::Node* n = c.node();
  ColliderLook look{&c, n->instanceId(), n->transformVersion(), n->layer(), c.center(), {}};
  if (c.kind() == engine::Collider::Kind::Box)
    look.b = static_cast<const engine::BoxCollider&>(c).size();
  else
    look.b = {static_cast<const engine::SphereCollider&>(c).radius(), 0, 0};
  return look;
}

// The smallest squared length whose length (a float square root) is at
// least `limit`: below it, and only there, the length is below the limit.
// Comparing squares then gives the same answers without the root.
template <class Limit>
float SquaredLimit(Limit limit) {
  float s = static_cast<float>(limit) * static_cast<float>(limit);
  while (s > 0 && !(std::sqrt(s) < limit))
    s = std::nextafter(s, 0.0f);
  while (std::sqrt(s) < limit)
    s = std::nextafter(s, std::numeric_limits<float>::infinity());
  return s;
}

const float kInside = SquaredLimit(ProximityController::INTERNAL_COLLIDER_DISTANCE);
const float kSame = SquaredLimit(ProximityController::DISTANCE_THRESHOLD);

// Plainly off every straight side, by a margin no rounding in the direction
// test could bridge: that takes a side only within about 4 degrees of it.
bool FarOffStraight(Vec3 ground, Vec3 centre, Vec3 right, Vec3 forward) {
  const Vec3 d{centre.x - ground.x, 0, centre.z - ground.z};
  const float along = Vec3::dot(d, right), across = Vec3::dot(d, forward);
  const float limit = 0.98f * d.sqrLength();  // cos² of about 8 degrees
  return along * along < limit && across * across < limit;
}

// The direction test of something not plainly off every side.
int ClassifyNearSide(Vec3 ground, Vec3 centre, Vec3 right, Vec3 forward, Vec3& stored) {
  const Vec3 other{centre.x, 0, centre.z};
  // Vec3::distance(ground, other) < INTERNAL_COLLIDER_DISTANCE
  if ((ground - other).sqrLength() < kInside) return -1;
  const Vec3 d = (other - ground).normalized();
  stored = d;
  // The probe's own test of one direction, ProximityController::IsOverlapping:
  // Vec3::distance(a, b) < DISTANCE_THRESHOLD.
  auto same = [](Vec3 a, Vec3 b) { return (a - b).sqrLength() < kSame; };
  if (same(d, -right)) return ProximityController::INDEX_LEFT;
  if (same(d, right)) return ProximityController::INDEX_RIGHT;
  if (same(d, -forward)) return ProximityController::INDEX_BACK;
  if (same(d, forward)) return ProximityController::INDEX_FORWARD;
  return -1;
}

// The straight direction of the pose in which something centred at `centre`
// stands from `ground`, as the probe tells them apart, or -1 for none (its
// own cell, a diagonal). `stored` gets the flattened direction, or zero; it
// is only read for a side. Most finds are plainly off every side, which the
// cheap test settles here.
inline int ClassifyHit(Vec3 ground, Vec3 centre, Vec3 right, Vec3 forward, Vec3& stored) {
  stored = Vec3{};
  if (FarOffStraight(ground, centre, right, forward)) return -1;
  return ClassifyNearSide(ground, centre, right, forward, stored);
}

// Whole numbers next to a value within the cells' limit, where a cast
// truncates exactly (toward zero); cheaper than the library's rounding.
int FloorOf(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v);
}
int CeilOf(float v) {
  const int i = static_cast<int>(v);
  return i + (static_cast<float>(i) < v);
}

bool SameCollider(const ColliderLook& x, const ColliderLook& y) {
  return x.collider == y.collider && x.nodeId == y.nodeId;
}

bool SameLook(const ColliderLook& x, const ColliderLook& y) {
  return SameCollider(x, y) && x.version == y.version && x.layer == y.layer && x.a == y.a &&
         x.b == y.b;
}

}  // namespace

// Which colliders the spreading probes can see changed since the last physics
// step. Once per step it lists every live collider on the probe's layers, in
// the physics world's slot order, and compares each with the last list:
// identity, transform version (bumped by any move of the node or an ancestor
// after it was last read), layer and shape. Board cells that a probe could
// reach from the collider's bounds before or after a change are marked. The
// physics world may take a move in only at its next step, so a mark holds for
// the scan that made it and the next one.
//
// During the step only liquids change what the probes see (a piece handed
// out, a source growing back); they mark their cells themselves, and any
// collider that becomes live or not during the step shows in the live count,
// which then marks every cell.
//
// The colliders a scan saw change are also listed, so a probe whose only
// news is listed changes can tell whether they touch its answer at all (a
// neighbour growing in place, a piece passing along a diagonal).
class BaseLiquidController::NeighbourWatch : public std::enable_shared_from_this<NeighbourWatch> {
 public:
  // Board units from a cell centre within which a probe still counts as
  // standing on that cell.
  static constexpr float kCellSlack = 0.01f;

  explicit NeighbourWatch(engine::Scene& scene)
      : scene_(scene), clock_(scene.service<engine::Clock>()) {}
  ~NeighbourWatch() {
    if (scene_.service<NeighbourWatch>() == this) scene_.setService<NeighbourWatch>(nullptr);
  }
  NeighbourWatch(const NeighbourWatch&) = delete;
  NeighbourWatch& operator=(const NeighbourWatch&) = delete;

  static std::shared_ptr<NeighbourWatch> For(engine::Scene& scene) {
    if (NeighbourWatch* watch = scene.service<NeighbourWatch>()) return watch->shared_from_this();
    auto watch = std::make_shared<NeighbourWatch>(scene);
    scene.setService<NeighbourWatch>(watch.get());
    return watch;
  }

  // Scans at the first call of each fixed step. False outside fixed steps or
  // without physics: then every probe asks the physics world.
  bool Sync() {
    if (!clock_) clock_ = scene_.service<engine::Clock>();
    if (!clock_ || !clock_->inFixedStep()) return false;
    if (clock_->fixedStepCount() != step_ || scan_ == 0) {
      step_ = clock_->fixedStepCount();
      physics_ = scene_.service<engine::PhysicsWorld>();
      if (physics_) Scan();
    }
    return physics_ != nullptr;
  }

  uint64_t scan() const { return scan_; }
  engine::PhysicsWorld* physics() const { return physics_; }

  struct Record {
    ColliderLook look;
    engine::Bounds bounds;
    // The scan that last saw it new or changed.
    uint64_t changed = 0;
    // That change may reach the physics world's queries only at its next
    // step: a collider that had stood still, or a new layer.
    bool lagging = false;
  };
  // Where on the ground a probe may meet a collider: x0 <= x <= x1 and
  // z0 <= z <= z1.
  struct Reach {
    float x0 = 1, z0 = 1, x1 = 0, z1 = 0;  // nowhere
  };
  // A live collider that changed in this scan or the last: its record and
  // where probes may meet it (everywhere while the world may lag behind).
  struct Change {
    Reach reach;
    uint32_t record = 0;
  };

  // No node has moved or changed since the last scan ended: then a record
  // is what its collider looks like now, and a probe need not read the
  // collider and its node again.
  bool UnchangedSinceScan() const {
    return !table_.empty() && scene_.transformStamp() == scanMoved_ &&
           scene_.structureStamp() == scanChanged_;
  }

  // The last scan's record of a collider, or nullptr.
  const Record* Find(const engine::Collider* c) const {
    if (table_.empty()) return nullptr;
    for (size_t i = Hash(c);; i = (i + 1) & (table_.size() - 1)) {
      const int at = table_[i];
      if (at < 0) return nullptr;
      const Record& r = records_[static_cast<size_t>(at)];
      if (r.look.collider == c) return &r;
    }
  }

  // The bounds the last scan read for a collider that still looks the same,
  // or nullptr; spares the probes of its neighbours reading them again.
  const engine::Bounds* BoundsOf(const ColliderLook& look) const {
    const Record* r = Find(look.collider);
    return r && SameLook(r->look, look) ? &r->bounds : nullptr;
  }

  // What a probe standing at (x, z) could see change in this scan or the
  // last.
  enum class Calm {
    Quiet,   // nothing within its reach
    Listed,  // only colliders that Changes() lists and colliders gone
    Unknown  // something the watch cannot name: a liquid's own change
             // during the step, a collider come or gone then, a new board
  };
  // Marks are made for probes on cell centres; a probe between cells
  // reaches no further than the probes of the cells around it together.
  Calm CalmAt(float x, float z) {
    if (physics_->colliderCount() != liveCount_) {
      liveCount_ = physics_->colliderCount();
      everything_ = scan_;
    }
    if (everything_ + 1 >= scan_) return Calm::Unknown;
    if (!(std::fabs(x) < kLimit && std::fabs(z) < kLimit)) return Calm::Unknown;
    const int x0 = FloorOf(x + kCellSlack), x1 = CeilOf(x - kCellSlack);
    const int z0 = FloorOf(z + kCellSlack), z1 = CeilOf(z - kCellSlack);
    Calm calm = Calm::Quiet;
    for (int cz = std::min(z0, z1); cz <= std::max(z0, z1); ++cz)
      for (int cx = std::min(x0, x1); cx <= std::max(x0, x1); ++cx) {
        const int i = CellIndex(cx, cz);
        if (i < 0 || marks_[static_cast<size_t>(i)] + 1 >= scan_) return Calm::Unknown;
        if (listedMarks_[static_cast<size_t>(i)] + 1 >= scan_) calm = Calm::Listed;
      }
    return calm;
  }

  const std::vector<Change>& Changes() const { return changes_; }
  // The reaches of Changes() four at a time, one column per edge (lanes past
  // the end reach nowhere): a probe tests them all, and few hold.
  struct ReachGroup {
    engine::lanes::F4 x0, z0, x1, z1;
  };
  const std::vector<ReachGroup>& ReachGroups() {
    if (groupsScan_ != scan_) {
      groupsScan_ = scan_;
      const Reach nowhere;
      groups_.assign((changes_.size() + 3) / 4,
                     {engine::lanes::splat(nowhere.x0), engine::lanes::splat(nowhere.z0),
                      engine::lanes::splat(nowhere.x1), engine::lanes::splat(nowhere.z1)});
      for (size_t i = 0; i < changes_.size(); ++i) {
        const Reach& r = changes_[i].reach;
        ReachGroup& g = groups_[i / 4];
        g.x0[i % 4] = r.x0;
        g.z0[i % 4] = r.z0;
        g.x1[i % 4] = r.x1;
        g.z1[i % 4] = r.z1;
      }
    }
    return groups_;
  }
  const Record& RecordAt(uint32_t i) const { return records_[i]; }
  // The last scan's record of the collider while it belongs to that node.
  const Record* RecordOf(const engine::Collider* c, int nodeId) const {
    const Record* r = Find(c);
    return r && r->look.nodeId == nodeId ? r : nullptr;
  }
  // Not changed in this scan or the last.
  bool Steady(const Record& r) const { return r.changed + 1 < scan_; }

  // A liquid changes its own colliders: the cells around it see it now.
  void MarkAround(engine::Vec3 p) {
    // A piece stands on p's cell and reaches into the next one (a fall over
    // the wall); probes reach one more.
    constexpr float kAround = 2.0f + kReach;
    Mark({p - engine::Vec3{kAround, 0, kAround}, p + engine::Vec3{kAround, 0, kAround}});
  }

 private:
  // Cell coordinates the grid of marks may cover.
  static constexpr float kLimit = 1.0e4f;
  // How far a probe reaches from its cell centre: its radius (1, the
  // probe's size), the slack on the cell and a margin for rounding.
  static constexpr float kReach = 1.0f + kCellSlack + 0.01f;
  // Spare cells around the board when the grid of marks is laid out.
  static constexpr int kGridMargin = 8;

  void Scan() {
    ++scan_;
    if (physics_ != scannedWorld_) {
      scannedWorld_ = physics_;
      records_.clear();
      changes_.clear();
      everything_ = scan_;
    } else if (UnchangedSinceScan() && physics_->colliderCount() == liveCount_) {
      // No node moved or changed and no collider came or went: every
      // record still stands, and nothing is marked. What changed in the
      // last scan stays listed, seen where it is now.
      size_t kept = 0;
      for (const Change& c : changes_)
        if (records_[c.record].changed + 1 == scan_)
          changes_[kept++] = ChangeOf(records_, c.record);
      changes_.resize(kept);
      return;
    }
    changes_.clear();
    physics_->liveColliders(found_, SpreadLayerMask().value);
    liveCount_ = physics_->colliderCount();
    if (ScanInPlace()) {
      scanMoved_ = scene_.transformStamp();
      scanChanged_ = scene_.structureStamp();
      return;
    }
    next_.clear();
    next_.reserve(found_.size());
    // Both lists follow the world's slot order, so a walk side by side pairs
    // them; what it cannot pair counts as gone or new, which only marks more.
    constexpr size_t kLookAhead = 8;
    size_t old = 0;
    for (const engine::Collider* c : found_) {
      const ColliderLook look = LookOf(*c);
      size_t at = old;
      while (at < records_.size() && at < old + kLookAhead &&
             !SameCollider(records_[at].look, look))
        ++at;
      if (at < records_.size() && SameCollider(records_[at].look, look)) {
        for (; old < at; ++old)
          MarkListed(records_[old].bounds);
        next_.push_back(records_[old++]);
        Refresh(next_, next_.size() - 1, *c, look);
        continue;
      }
      next_.emplace_back();
      Renew(next_, next_.size() - 1, *c, look, true, nullptr);
    }
    for (; old < records_.size(); ++old)
      MarkListed(records_[old].bounds);
    records_.swap(next_);
    // Open addressing over at least twice as many slots as records.
    size_t size = 16;
    while (size < 2 * records_.size())
      size *= 2;
    table_.assign(size, -1);
    for (size_t r = 0; r < records_.size(); ++r) {
      size_t i = Hash(records_[r].look.collider);
      while (table_[i] >= 0)
        i = (i + 1) & (size - 1);
      table_[i] = static_cast<int>(r);
    }
    scanMoved_ = scene_.transformStamp();
    scanChanged_ = scene_.structureStamp();
  }

  // The common scan: the same colliders in the same slots as last time, so
  // the records are brought up to date where they are and their table still
  // holds. False, having changed nothing, when the list is not the same.
  bool ScanInPlace() {
    if (found_.size() != records_.size() || records_.empty()) return false;
    for (size_t k = 0; k < found_.size(); ++k)
      if (found_[k] != records_[k].look.collider) return false;
    for (size_t k = 0; k < found_.size(); ++k)
      Refresh(records_, k, *found_[k], LookOf(*found_[k]));
    return true;
  }

  // Brings the record at `i`, last scan's for the collider at that place,
  // up to date with how the collider looks now.
  void Refresh(std::vector<Record>& list, size_t i, const engine::Collider& c,
               const ColliderLook& look) {
    const Record& r = list[i];
    if (SameLook(r.look, look)) {
      if (r.changed + 1 == scan_) changes_.push_back(ChangeOf(list, i));
      return;
    }
    if (!SameCollider(r.look, look)) {
      // Another node's collider at the old one's address: the old one is
      // gone and this one new.
      MarkListed(r.bounds);
      Renew(list, i, c, look, true, nullptr);
      return;
    }
    // Changed now but not in the last scan, it is no mover the world polls
    // on every query; nor is a new layer taken in before the next step.
    const bool lagging = r.changed + 1 != scan_ || r.look.layer != look.layer;
    const engine::Bounds was = r.bounds;
    Renew(list, i, c, look, lagging, &was);
  }

  // Writes the record at `i` for a collider new or changed in this scan, and
  // lists and marks the change.
  void Renew(std::vector<Record>& list, size_t i, const engine::Collider& c,
             const ColliderLook& look, bool lagging, const engine::Bounds* was) {
    Record& now = list[i];
    // Reading the bounds leaves the node's transform clean, so its next
    // change bumps the version again.
    now = {look, c.bounds(), scan_, lagging};
    now.look.version = c.node()->transformVersion();
    // Where it was and where it is, as one box: cells between are marked
    // as well, which is only careful.
    engine::Bounds both = now.bounds;
    if (was) {
      both.min = {std::min(both.min.x, was->min.x), std::min(both.min.y, was->min.y),
                  std::min(both.min.z, was->min.z)};
      both.max = {std::max(both.max.x, was->max.x), std::max(both.max.y, was->max.y),
                  std::max(both.max.z, was->max.z)};
    }
    MarkListed(both);
    changes_.push_back(ChangeOf(list, i));
  }

  size_t Hash(const engine::Collider* c) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c));
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (table_.size() - 1);
  }

  // The listing of the record at `i`: where probes may meet it.
  static Change ChangeOf(const std::vector<Record>& list, size_t i) {
    const Record& r = list[i];
    constexpr float kAll = std::numeric_limits<float>::infinity();
    const engine::Bounds& b = r.bounds;
    Reach reach{-kAll, -kAll, kAll, kAll};
    if (!r.lagging) {
      reach = !WithinHeight(b)
                  ? Reach{}
                  : Reach{b.min.x - kReach, b.min.z - kReach, b.max.x + kReach, b.max.z + kReach};
    }
    return {reach, static_cast<uint32_t>(i)};
  }

  void MarkListed(const engine::Bounds& b) { Mark(b, listedMarks_); }
  void Mark(const engine::Bounds& b) { Mark(b, marks_); }

  // Probes stand on the ground (y = 0) and reach 1 up and down.
  static bool WithinHeight(const engine::Bounds& b) {
    return !(b.max.y < -kReach || b.min.y > kReach);
  }

  void Mark(const engine::Bounds& b, std::vector<uint64_t>& grid) {
    if (!WithinHeight(b)) return;
    const float lox = b.min.x - kReach, hix = b.max.x + kReach;
    const float loz = b.min.z - kReach, hiz = b.max.z + kReach;
    if (!(lox >= -kLimit && hix <= kLimit && loz >= -kLimit && hiz <= kLimit)) {
      everything_ = scan_;  // not a place on any board
      return;
    }
    const int x0 = CeilOf(lox), x1 = FloorOf(hix);
    const int z0 = CeilOf(loz), z1 = FloorOf(hiz);
    if (x0 > x1 || z0 > z1) return;
    if (x0 < gridX_ || z0 < gridZ_ || x1 >= gridX_ + gridW_ || z1 >= gridZ_ + gridD_)
      Grow(x0, z0, x1, z1);
    uint64_t* row = grid.data() + CellIndex(x0, z0);
    for (int z = z0; z <= z1; ++z, row += gridW_)
      std::fill(row, row + (x1 - x0 + 1), scan_);
  }

  // Lays the grid out again over the old one and the new cells; cells never
  // marked before count as marked now, which is only careful.
  void Grow(int x0, int z0, int x1, int z1) {
    const int nx0 = std::min(x0, gridW_ ? gridX_ : x0) - kGridMargin;
    const int nz0 = std::min(z0, gridD_ ? gridZ_ : z0) - kGridMargin;
    const int nx1 = std::max(x1, gridW_ ? gridX_ + gridW_ - 1 : x1) + kGridMargin;
    const int nz1 = std::max(z1, gridD_ ? gridZ_ + gridD_ - 1 : z1) + kGridMargin;
    const size_t cells = static_cast<size_t>(nx1 - nx0 + 1) * (nz1 - nz0 + 1);
    std::vector<uint64_t> marks(cells, scan_), listed(cells, 0);
    for (int z = gridZ_; z < gridZ_ + gridD_; ++z)
      for (int x = gridX_; x < gridX_ + gridW_; ++x) {
        const auto to = static_cast<size_t>((z - nz0) * (nx1 - nx0 + 1) + (x - nx0));
        const auto from = static_cast<size_t>(CellIndex(x, z));
        marks[to] = marks_[from];
        listed[to] = listedMarks_[from];
      }
    marks_.swap(marks);
    listedMarks_.swap(listed);
    gridX_ = nx0;
    gridZ_ = nz0;
    gridW_ = nx1 - nx0 + 1;
    gridD_ = nz1 - nz0 + 1;
  }

  int CellIndex(int x, int z) const {
    if (x < gridX_ || z < gridZ_ || x >= gridX_ + gridW_ || z >= gridZ_ + gridD_) return -1;
    return (z - gridZ_) * gridW_ + (x - gridX_);
  }

  engine::Scene& scene_;
  engine::Clock* clock_ = nullptr;
  engine::PhysicsWorld* physics_ = nullptr;
  engine::PhysicsWorld* scannedWorld_ = nullptr;
  uint64_t step_ = 0;
  // The scene's change stamps when the last scan ended.
  uint64_t scanMoved_ = 0, scanChanged_ = 0;
  // Scans so far; marks hold the scan that made them.
  uint64_t scan_ = 0;
  // The last scan that marked every cell.
  uint64_t everything_ = 0;
  size_t liveCount_ = 0;
  std::vector<engine::Collider*> found_;
  std::vector<Record> records_, next_;
  // Record indices by collider; -1 for a free slot.
  std::vector<int> table_;
  // Per cell the last scan that marked it: for what a probe cannot name
  // (marks_), and for listed changes and colliders gone (listedMarks_).
  std::vector<uint64_t> marks_, listedMarks_;
  std::vector<Change> changes_;
  std::vector<ReachGroup> groups_;
  uint64_t groupsScan_ = 0;  // the scan groups_ was laid out for
  int gridX_ = 0, gridZ_ = 0, gridW_ = 0, gridD_ = 0;
};

BaseLiquidController* BaseLiquidController::AttachLiquidController(EntityController& controller) {
  if (controller.liquidController) return controller.liquidController.get();
  if (!controller.entityInfo || !controller.node()) return nullptr;
  engine::Node& node = *controller.node();
  BaseLiquidController* liquid = nullptr;
  switch (controller.entityInfo->entityType) {
    case EntityTypeEnum::WATER_SOURCE:
      liquid = node.addComponent<WaterSourceController>(controller);
      break;
    case EntityTypeEnum::WATER_PUDDLE:
      liquid = node.addComponent<WaterPuddleController>(controller);
      break;
    case EntityTypeEnum::WATER_FALL:
      liquid = node.addComponent<WaterFallController>(controller);
      break;
    default:
      return nullptr;
  }
  controller.liquidController = liquid;
  return liquid;
}

ProximityController::LayerMask BaseLiquidController::SpreadLayerMask() {
  uint32_t mask = 0;
  for (int layer : {XLayers::LAYER_WATER, XLayers::LAYER_OBSIDIAN, XLayers::LAYER_STONE,
                    XLayers::LAYER_WOOD, XLayers::LAYER_FIRE, XLayers::LAYER_MIRROR,
                    XLayers::LAYER_ABSORBER, XLayers::LAYER_PRISM, XLayers::LAYER_WALL})
    mask |= 1u << layer;
  return {mask};
}

BaseLiquidController::BaseLiquidController(EntityController& controller)
    : _sourceBaseLiquidController(this),
      sharedData(controller.sharedData),
      entityController(&controller) {
  if (sharedData) sharedLifetime_ = sharedData->lifetime();
  if (controller.entityInfo && controller.entityInfo->resource)
    resourceInfo = *controller.entityInfo->resource;
}

BaseLiquidController::~BaseLiquidController() = default;

void BaseLiquidController::onAttach() {
  transform = node();
  transformGraphic = transform->childCount() > 0 ? transform->child(0) : transform;
  graphicRestLocalPosition_ = transformGraphic->localPosition();
  liquidMaterial = MaterialParameters::Of(*transformGraphic);
  parentCollider = transform->getComponent<engine::BoxCollider>();
  if (parentCollider) parentCollider->setEnabled(false);

  GameSharedData* shared = Shared();
  if (shared && shared->gameController && shared->gameController->tLiquids &&
      transform->parent() != shared->gameController->tLiquids)
    transform->setParent(shared->gameController->tLiquids, true);
  tLiquidSourceParticle = transform->findDescendant(GO_LIQUID_SOURCE_PARTICLE);
  if (tLiquidSourceParticle) tLiquidSourceParticle->setActive(false);

  proximityController = std::make_unique<ProximityController>(false);
  watch_ = NeighbourWatch::For(transform->scene());
  parentScaleY = transform->localScale().y;
  defaultScaleY = 1;
  Register();

  layerMask = SpreadLayerMask();
  Initialize();

  liquidFlowHelper = std::make_unique<LiquidFlowHelper>(transform, this);
  liquidFlowHelper->liquidMaterial = liquidMaterial;
  liquidFlowHelper->selfPower = isSource ? liquidFlowPowerMax : XConst::LIQUID_FLOW_POWER_MIN;
  colorShiftHelper = std::make_unique<MaterialColorShiftHelper>(SHADER_COLOR, liquidMaterial,
                                                                ColorOf(resourceInfo, shared));
}

void BaseLiquidController::onDestroy() {
  if (engine::TweenManager* tweens = Tweens(); tweens && transformGraphic)
    tweens->kill(transformGraphic);
  Unregister();
}

void BaseLiquidController::Register() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  rootId_ = transform->instanceId();
  graphicId_ = transformGraphic->instanceId();
  shared->mapLiquidControllers[rootId_] = this;
  shared->mapLiquidControllers[graphicId_] = this;
}

void BaseLiquidController::Unregister() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  for (int id : {rootId_, graphicId_}) {
    const auto it = shared->mapLiquidControllers.find(id);
    if (it != shared->mapLiquidControllers.end() && it->second == this)
      shared->mapLiquidControllers.erase(it);
  }
}

GameSharedData* BaseLiquidController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

engine::TweenManager* BaseLiquidController::Tweens() const {
  return node() ? scene().service<engine::TweenManager>() : nullptr;
}

int32_t BaseLiquidController::Power() const {
  return liquidFlowHelper ? liquidFlowHelper->selfPower : 0;
}

int32_t BaseLiquidController::GetMaxPossibleChildCount() const {
  const int32_t p = liquidFlowPowerMax;
  return p > 0 ? 2 * p * (p + 1) : 0;
}

void BaseLiquidController::onFixedUpdate() {
  if (!transform || !transform->activeInHierarchy() || !liquidFlowHelper) return;
  const bool sameSurroundings = ProbeSurroundings();
  if (sameSurroundings && StepWouldRepeat()) {
    OnFixedUpdateEnding();
    isCollidingWithAnything = false;
    return;
  }
  const int32_t startState = currentState, startPower = liquidFlowHelper->selfPower;
  const int32_t startKind = resourceInfo.id;
  const uint32_t startEffects = effects_;
  met_ = {};
  liquidFlowHelper->selfDirection = Vec3::zero();
  // The order decides which of two equally strong feeders gives its kind.
  for (int index : {ProximityController::INDEX_BACK, ProximityController::INDEX_RIGHT,
                    ProximityController::INDEX_LEFT, ProximityController::INDEX_FORWARD})
    CheckLiquidSourceAtDirection(index);
  if (!isSource) liquidFlowHelper->PerformLiquidConnectionCheck();
  if (currentState == STATE_IDLE) {
    const Vec3 right = transform->right();
    const Vec3 forward = transform->forward();
    const ProximityController& probe = *proximityController;
    CheckDirection(probe.IsLeftAvailable(), ProximityController::INDEX_LEFT, -right);
    CheckDirection(probe.IsForwardAvailable(), ProximityController::INDEX_FORWARD, forward);
    CheckDirection(probe.IsRightAvailable(), ProximityController::INDEX_RIGHT, right);
    CheckDirection(probe.IsBackAvailable(), ProximityController::INDEX_BACK, -forward);
    if (liquidFlowHelper->selfPower <= 0) OnDespawnLiquid(false);
  }
  settledStep_ = !isSource && effects_ == startEffects && currentState == startState &&
                 liquidFlowHelper->selfPower == startPower && resourceInfo.id == startKind;
  if (settledStep_) RememberSettledStep();
  OnFixedUpdateEnding();
  isCollidingWithAnything = false;
}

namespace {

// Reads the node's transform so that its next change bumps the version.
uint64_t CleanVersion(const engine::Node& node) {
  node.localToWorld();
  return node.transformVersion();
}

}  // namespace

void BaseLiquidController::RememberSettledStep() {
  settled_ = {this,
              currentState,
              liquidFlowHelper->selfPower,
              resourceInfo.id,
              shouldExpand,
              CleanVersion(*transform)};
  settledDirection_ = liquidFlowHelper->selfDirection;
  settledWave_ = liquidFlowHelper->waveDirection;
  for (Met& m : met_) {
    if (!m.liquid) continue;
    m.rootVersion = m.liquid->transform ? CleanVersion(*m.liquid->transform) : 0;
  }
}

bool BaseLiquidController::StepWouldRepeat() const {
  // A source turns its board and may grow back every step.
  if (!settledStep_ || isSource) return false;
  const LiquidFlowHelper& flow = *liquidFlowHelper;
  if (currentState != settled_.state || flow.selfPower != settled_.power ||
      resourceInfo.id != settled_.kind || transform->transformVersion() != settled_.rootVersion ||
      !(flow.selfDirection == settledDirection_) || !(flow.waveDirection == settledWave_) ||
      flow.strongestLiquidConnection != 0 || flow.tempStrongestLiquidConnectionResourceInfo)
    return false;
  for (const Met& m : met_) {
    const BaseLiquidController* other = m.liquid;
    if (!other) continue;
    if (other->currentState != m.state || other->Power() != m.power ||
        other->resourceInfo.id != m.kind || other->shouldExpand != m.expands || !other->transform ||
        other->transform->transformVersion() != m.rootVersion)
      return false;
  }
  return true;
}

bool BaseLiquidController::ProbeSurroundings() {
  NeighbourWatch* watch = watch_.get();
  const bool watched = watch && watch->Sync();
  if (watched) {
    bool unchanged = false;
    if (probeReusable_ && probeScan_ + 1 == watch->scan() && CurrentPose() == probePose_) {
      switch (watch->CalmAt(probeX_, probeZ_)) {
        case NeighbourWatch::Calm::Quiet:
          unchanged = true;
          break;
        case NeighbourWatch::Calm::Listed:
          unchanged = AnswerStands(*watch);
          break;
        case NeighbourWatch::Calm::Unknown:
          break;
      }
    }
    probeScan_ = watch->scan();
    if (unchanged) return true;
  }
  engine::PhysicsWorld* physics =
      watched ? watch->physics() : transformGraphic->scene().service<engine::PhysicsWorld>();
  probeReusable_ = false;
  if (!physics) {
    // The probe reports every side taken and says why.
    proximityController->GetAvailableDirections(transformGraphic, layerMask);
    probeAnswered_ = false;
    return false;
  }
  const bool same = RunProbe(*physics, watched ? watch : nullptr);
  probeX_ = probePose_.ground.x;
  probeZ_ = probePose_.ground.z;
  // The watch marks cells for probes of radius 1.
  probeReusable_ = watched && proximityController->proximitySize <= 1.0f;
  return same;
}

namespace {

// Whether the collider meets a probe sphere, from its current transform:
// 1 yes, 0 no, -1 too close to the surface to be sure that the physics
// world's own test agrees.
int Meets(const engine::Collider& collider, Vec3 centre, float radius) {
  constexpr float kMargin = 1.0e-3f;
  const float d2 = (collider.closestPoint(centre) - centre).sqrLength();
  if (d2 < radius * radius - kMargin) return 1;
  if (d2 > radius * radius + kMargin) return 0;
  return -1;
}

}  // namespace

bool BaseLiquidController::AnswerStands(NeighbourWatch& watch) const {
  const Vec3 ground = probePose_.ground;
  const Vec3 right = probePose_.right, forward = probePose_.forward;
  const float radius = proximityController->proximitySize;
  Vec3 stored;
  // What the answer names still meets the probe, on the same side (where on
  // it does not matter)...
  if (namedCount_ > named_.size()) return false;  // more than a probe ever names
  const auto namedEnd = named_.begin() + static_cast<std::ptrdiff_t>(namedCount_);
  for (const Named& h : std::span(named_.data(), namedCount_)) {
    const NeighbourWatch::Record* r = watch.RecordOf(h.collider, h.nodeId);
    if (!r) return false;
    if (watch.Steady(*r)) continue;
    if (r->lagging || ClassifyHit(ground, r->bounds.center(), right, forward, stored) != h.index ||
        Meets(*h.collider, ground, radius) != 1)
      return false;
  }
  // ...and nothing else that changed came to stand on a straight side. The
  // changes within reach are picked out four at a time, in their order.
  using namespace engine::lanes;
  const std::vector<NeighbourWatch::Change>& changes = watch.Changes();
  const std::vector<NeighbourWatch::ReachGroup>& groups = watch.ReachGroups();
  const F4 x = splat(ground.x), z = splat(ground.z);
  for (size_t g = 0; g < groups.size(); ++g) {
    const NeighbourWatch::ReachGroup& q = groups[g];
    // x0 <= x <= x1 and z0 <= z <= z1, lane by lane.
    int within = bits(mask(q.x0 <= x) & mask(x <= q.x1) & mask(q.z0 <= z) & mask(z <= q.z1));
    for (; within; within &= within - 1) {
      const size_t at =
          4 * g + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(within)));
      const NeighbourWatch::Record& r = watch.RecordAt(changes[at].record);
      if (std::any_of(named_.begin(), namedEnd,
                      [&](const Named& n) { return n.collider == r.look.collider; }))
        continue;  // checked above
      if (r.lagging) return false;
      if (ClassifyHit(ground, r.bounds.center(), right, forward, stored) < 0) continue;
      if (Meets(*r.look.collider, ground, radius) != 0) return false;
    }
  }
  return true;
}

bool BaseLiquidController::Answer::SameAs(const Answer& o) const {
  if (crowded != o.crowded || count != o.count || std::memcmp(&left, &o.left, sizeof left) != 0 ||
      std::memcmp(&back, &o.back, sizeof back) != 0)
    return false;
  for (size_t side = 0; side < kSides; ++side)
    for (size_t i = 0; i < count[side]; ++i)
      if (layers[side][i] != o.layers[side][i] || ids[side][i] != o.ids[side][i]) return false;
  return true;
}

BaseLiquidController::ProbePose BaseLiquidController::CurrentPose() const {
  const uint64_t version = transformGraphic->transformVersion();
  // The probe's pose is always one read here, so this one cache holds it.
  if (version == readPose_.version && readPose_.version != 0) return readPose_;
  const Vec3 p = transformGraphic->position();
  const engine::Quat turn = transformGraphic->rotation();
  // A growing or sliding graphic keeps its turn, and with it its axes.
  if (readPose_.version == 0 || std::memcmp(&turn, &readTurn_, sizeof turn) != 0) {
    readTurn_ = turn;
    readPose_.right = turn.rotate(Vec3::right());
    readPose_.forward = turn.rotate(Vec3::forward());
  }
  readPose_.version = version;
  readPose_.ground = {p.x, 0, p.z};
  return readPose_;
}

bool BaseLiquidController::RunProbe(engine::PhysicsWorld& physics, const NeighbourWatch* watch) {
  // The surroundings probe without diagonals, step for step, so its lists
  // come out the same; what it learnt of a collider that has not changed
  // since the last probe is taken over instead of being worked out again.
  ProximityController& probe = *proximityController;
  const ProbePose pose = CurrentPose();
  const bool samePose = probePose_.version != 0 && pose == probePose_;
  probePose_ = pose;
  const Vec3 ground = pose.ground;
  physics.overlapSphere(ground, probe.proximitySize, found_, layerMask.value);
  const bool answeredBefore = probeAnswered_;
  probeAnswered_ = true;
  const Vec3 right = pose.right;
  const Vec3 forward = pose.forward;
  // The answer is put together here first; the probe's lists are written
  // only when it differs from the last one, to the bit.
  Answer answer;
  std::array<Vec3, Answer::kSides> directions{};
  answer.left = -right;
  answer.back = -forward;

  previousHits_.swap(hits_);
  const size_t foundCount = found_.size();
  hits_.resize(foundCount);
  // Plain pointers and counts: the loop writes the hits, so the vectors'
  // sizes would be read again on every turn.
  engine::Collider* const* found = found_.data();
  const ProbeHit* const last = previousHits_.data();
  const size_t lastCount = previousHits_.size();
  ProbeHit* const hits = hits_.data();
  // A whole scene unchanged since the scan lets its records stand in for
  // the colliders.
  const bool fresh = watch && watch->UnchangedSinceScan();
  namedCount_ = 0;
  size_t next = 0;  // hits come in the world's slot order, mostly as last time
  for (size_t k = 0; k < foundCount; ++k) {
    engine::Collider* collider = found[k];
    const NeighbourWatch::Record* seen = fresh ? watch->Find(collider) : nullptr;
    const ColliderLook look = seen ? seen->look : LookOf(*collider);
    const ProbeHit* before = nullptr;
    for (size_t i = next; i < lastCount; ++i) {
      const ProbeHit& h = last[i];
      if (h.collider == collider && h.nodeId == look.nodeId) {
        if (h.version == look.version && h.boxCenter == look.a && h.boxSize == look.b) before = &h;
        next = i + 1;
        break;
      }
    }
    // Written in place: the hit is large, and a copy through the stack
    // stalls on every field.
    ProbeHit& hit = hits[k];
    hit.collider = collider;
    hit.nodeId = look.nodeId;
    hit.layer = look.layer;
    hit.boxCenter = look.a;
    hit.boxSize = look.b;
    hit.version = look.version;
    if (before && samePose) {
      hit.centre = before->centre;
      hit.index = before->index;
      hit.stored = before->stored;
    } else {
      if (before) {
        hit.centre = before->centre;
      } else if (seen) {
        hit.centre = seen->bounds.center();
      } else if (const engine::Bounds* b = watch ? watch->BoundsOf(look) : nullptr) {
        hit.centre = b->center();
      } else {
        hit.centre = collider->bounds().center();
      }
      hit.index = ClassifyHit(ground, hit.centre, right, forward, hit.stored);
    }
    if (hit.index < 0) continue;
    if (namedCount_ < named_.size()) named_[namedCount_] = {collider, look.nodeId, hit.index};
    ++namedCount_;
    const auto side = static_cast<size_t>(hit.index);
    directions[side] = hit.stored;
    uint8_t& n = answer.count[side];
    if (n < Answer::kPerSide) {
      answer.layers[side][n] = look.layer;
      answer.ids[side][n] = look.nodeId;
      ++n;
    } else {
      answer.crowded = 1;
    }
  }
  if (answeredBefore && !answer.crowded && answer.SameAs(answer_)) return watch != nullptr;
  // As bytes: the entries past a side's count were never written.
  std::memcpy(&answer_, &answer, sizeof answer);
  for (auto& list : probe.collisionLayers)
    list.clear();
  for (auto& list : probe.collisionInstanceIds)
    list.clear();
  probe.directions.assign(directions.begin(), directions.end());
  probe.tempTransformLeft = answer.left;
  probe.tempTransformBack = answer.back;
  for (const ProbeHit& hit : hits_) {
    if (hit.index < 0) continue;
    const auto side = static_cast<size_t>(hit.index);
    probe.collisionLayers[side].push_back(hit.layer);
    probe.collisionInstanceIds[side].push_back(hit.nodeId);
  }
  probe.availableDirections = probe.directions;
  return false;
}

void BaseLiquidController::NoteChange() {
  ++effects_;
  probeReusable_ = false;
  if (watch_ && transform) watch_->MarkAround(transform->position());
}

void BaseLiquidController::CheckLiquidSourceAtDirection(int directionIndex) {
  GameSharedData* shared = Shared();
  if (!shared) return;
  if (directionIndex < 0 || directionIndex >= ProximityController::ARRAY_SIZE_SIMPLE_CHECK) return;
  const auto& layers = proximityController->collisionLayers[static_cast<size_t>(directionIndex)];
  const auto& ids = proximityController->collisionInstanceIds[static_cast<size_t>(directionIndex)];
  // Our own root can show up beside the graphic while it slides in.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] != XLayers::LAYER_WATER) continue;
    const int32_t id = ids[i];
    // Neighbours rarely change, and node ids are never reused, so the last
    // liquid seen in this direction spares the registry look-up.
    auto& [cachedId, cached] = neighbourCache_[static_cast<size_t>(directionIndex)];
    if (cachedId != id) {
      cachedId = id;
      cached = shared->getLiquidController(id);
    }
    BaseLiquidController* other = cached;
    if (!other || other == this) continue;
    met_[static_cast<size_t>(directionIndex)] = {
        other, other->currentState, other->Power(), other->resourceInfo.id, other->shouldExpand, 0};
    liquidFlowHelper->OnContactWithOtherLiquid(other);
    return;
  }
}

void BaseLiquidController::CheckDirection(bool isDirectionAvailable, int directionIndex,
                                          Vec3 newRotation) {
  if (!liquidFlowHelper || liquidFlowHelper->selfPower < 2) return;
  bool isLiquidFall = false;
  if (!isDirectionAvailable) {
    const ProximityController& probe = *proximityController;
    const bool wall = probe.GetCollidedInstanceId(directionIndex, XLayers::LAYER_WALL) !=
                      ProximityController::NO_COLLISION;
    const bool water = probe.GetCollidedInstanceId(directionIndex, XLayers::LAYER_WATER) !=
                       ProximityController::NO_COLLISION;
    if (!wall || water) return;
    isLiquidFall = true;
  }
  if (!shouldExpand) return;
  EntityPoolHelper* pool = isLiquidFall ? liquidFallPool : liquidPuddlePool;
  // What follows depends on the pool, which the step does not watch.
  ++effects_;
  GameSharedData* shared = Shared();
  if (!pool || !shared || pool->idleEntityPool().empty()) return;
  engine::Node* piece = pool->spawnEntityRandomly(transform->position(), newRotation, false);
  if (!piece) return;
  engine::Node* graphic = piece->childCount() > 0 ? piece->child(0) : piece;
  if (BaseLiquidController* liquid = shared->getLiquidController(graphic->instanceId()))
    liquid->OnSpawnLiquid(transform->position(), newRotation, isLiquidFall, false);
}

void BaseLiquidController::OnSpawnLiquid(Vec3 sourcePosition, Vec3 rotation, bool isLiquidFall,
                                         bool isManuelSpawn) {
  if (!transform || !liquidFlowHelper) return;
  engine::TweenManager* tweens = Tweens();
  liquidFlowHelper->selfPower = isSource ? liquidFlowPowerMax : XConst::LIQUID_FLOW_POWER_MIN;
  if (isManuelSpawn) {
    targetSpawnScale = {1, defaultScaleY, 1};
  } else {
    transform->setActive(true);
    transform->setPosition(sourcePosition + rotation);
    if (tweens) tweens->kill(transformGraphic);
    // A pooled piece starts from where its template put the graphic, not
    // from where its last removal left it.
    transformGraphic->setLocalPosition(graphicRestLocalPosition_);
    auto finished = [this] { OnLiquidSpawnFinished(); };
    if (isLiquidFall) {
      targetSpawnScale = {1, 1, 1};
      transformGraphic->setLocalScale({1, 0, 0});
      if (tweens)
        tweens->scale(*transformGraphic, targetSpawnScale, DURATION_SPAWN).onComplete(finished);
    } else {
      targetSpawnScale = {1, defaultScaleY, 1};
      transformGraphic->setLocalScale({1, defaultScaleY, 0});
      if (tweens)
        tweens->scale(*transformGraphic, targetSpawnScale, DURATION_SPAWN).onComplete(finished);
    }
  }
  OnSpawnWithAnimation();
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  if (parentCollider) parentCollider->setEnabled(true);
  currentState = STATE_EXPAND;
  NoteChange();
}

void BaseLiquidController::OnLiquidSpawnFinished() {
  if (parentCollider) parentCollider->setEnabled(false);
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  currentState = STATE_IDLE;
  NoteChange();
}

void BaseLiquidController::OnDespawnLiquid(bool forceImmediateDespawn) {
  engine::TweenManager* tweens = Tweens();
  if (forceImmediateDespawn) {
    if (tweens && transformGraphic) tweens->kill(transformGraphic);
    // Only a spawn or a removal in progress has raised the count; keep it
    // exact for a settled or gone liquid.
    if (currentState == STATE_IDLE || currentState == STATE_GONE)
      if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
    OnLiquidDespawnFinished();
    if (transform) transform->setActive(false);
    NoteChange();
    return;
  }
  if (currentState == STATE_GONE || currentState == STATE_SHRINK) return;
  if (tweens && transformGraphic) tweens->kill(transformGraphic);
  // A removal that cuts a spawn short takes over its count.
  if (currentState != STATE_EXPAND)
    if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  currentState = STATE_SHRINK;
  OnDespawnWithAnimation();
  NoteChange();
}

void BaseLiquidController::OnLiquidDespawnFinished() {
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  currentState = STATE_GONE;
  OnDespawnFinished();
  NoteChange();
}

void BaseLiquidController::SetResourceInfo(const MapEntityResource& resource) {
  if (resource.id == resourceInfo.id) return;
  ++effects_;
  resourceInfo = resource;
  if (colorShiftHelper) colorShiftHelper->SetNewColor(ColorOf(resourceInfo, Shared()));
}

void BaseLiquidController::onCollisionStay(engine::Node* other) {
  if (!other || IsOwnNode(other)) return;
  isCollidingWithAnything = true;
  // A block only removes water that has settled.
  if (BlocksWater(other->layer()) && currentState == STATE_IDLE) OnDespawnLiquid(false);
}

void BaseLiquidController::onCollisionEnter(engine::Node* other) {
  if (!other || IsOwnNode(other) || other->layer() != XLayers::LAYER_WATER) return;
  tempOtherObject = other;
  OnCollideWithOtherLiquid();
}

void BaseLiquidController::OnCollideWithOtherLiquid() {
  GameSharedData* shared = Shared();
  engine::Node* other = tempOtherObject;
  tempOtherObject = nullptr;
  if (isSource || currentState == STATE_GONE || !shared || !other || !other->activeInHierarchy())
    return;
  tempOtherLiquid = shared->getLiquidController(other->instanceId());
  BaseLiquidController* b = tempOtherLiquid;
  tempOtherLiquid = nullptr;
  if (!b || b == this || !b->transformGraphic) return;
  // The one further along keeps the cell.
  if (transformGraphic->localScale().z < b->transformGraphic->localScale().z) return;
  if (Vec3::distance(targetSpawnPos, b->targetSpawnPos) >= 0.1f) return;
  b->OnDespawnLiquid(true);
  if (currentState == STATE_EXPAND &&
      SameOrOppositeHeading(transform->forward(), b->transform->forward()) &&
      DifferentPlace(transform->position(), b->transform->position())) {
    if (engine::TweenManager* tweens = Tweens()) tweens->kill(transformGraphic);
    transformGraphic->setLocalScale(targetSpawnScale);
    transformGraphic->setPosition(targetSpawnPos);
    OnLiquidSpawnFinished();
  }
}

void BaseLiquidController::onLateUpdate() {
  if (liquidFlowHelper) liquidFlowHelper->OnLateUpdate();
  // Only a fade in progress needs the frame time.
  if (colorShiftHelper && colorShiftHelper->IsFading()) {
    const auto* clock = node() ? scene().service<engine::Clock>() : nullptr;
    colorShiftHelper->OnLateUpdate(clock ? clock->deltaTime() : 0.0f);
  }
}

void BaseLiquidController::onDrawGizmos() {
  // The engine has no debug shapes to draw the flow with yet.
}

}  // namespace tarsel
