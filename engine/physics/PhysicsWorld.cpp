#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Validate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Lanes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A collider that has not moved for this many steps is no longer checked on
// every query.
constexpr int kMoverSteps = 50;
constexpr int kPushIterations = 4;
// Colliders outside the grid before it is laid out again (or an eighth of
// all, when that is more).
constexpr size_t kOutsideAllowed = 8;
// World units per grid cell, and the most cells along one side.
constexpr float kCellSize = 1.0f;
constexpr float kMaxCellsPerSide = 64;

uint64_t pairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
}
int keyLow(uint64_t key) {
  return static_cast<int>(key >> 32);
}
int keyHigh(uint64_t key) {
  return static_cast<int>(key & 0xffffffffu);
}
bool finite(Vec3 v) {
  // x - x is 0 for a finite x and NaN for the rest, so one compare answers
  // for all three without a branch per component.
  return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0;
}
bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}
void setBit(std::vector<uint64_t>& bits, int id, bool on) {
  const size_t w = static_cast<size_t>(id) >> 6;
  const uint64_t bit = uint64_t{1} << (id & 63);
  if (!on) {
    if (w < bits.size()) bits[w] &= ~bit;
    return;
  }
  if (w >= bits.size()) bits.resize(w + 1, 0);
  bits[w] |= bit;
}
// Calls f(id) for every id in the bits, lowest first.
template <class F>
void forEachBit(const std::vector<uint64_t>& bits, F&& f) {
  for (size_t w = 0; w < bits.size(); ++w) {
    for (uint64_t b = bits[w]; b; b &= b - 1)
      f(static_cast<int>(w * 64) + std::countr_zero(b));
  }
}
// Members that became active while their scene had no world. Process-wide
// because a world cannot know a scene before it is made that scene's service;
// each world takes in the members of the scenes it serves.
std::vector<Component*>& waitingMembers() {
  static std::vector<Component*> members;
  return members;
}

// Keeps a flag honest even if a contact callback throws.
struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};

}  // namespace

// ---- the face ---------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  impl_->step(dt);
}
Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity_;
}
void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity_ = g;
}
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  impl_->setLayerCollision(a, b, collide);
}
bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->layersCollide(a, b);
}
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  return impl_->raycast(origin, dir, maxDistance, layerMask, hitTriggers);
}
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  return impl_->raycastAll(origin, dir, maxDistance, layerMask, hitTriggers);
}
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  return impl_->overlapSphere(center, radius, layerMask, hitTriggers);
}
size_t PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask, bool hitTriggers) {
  return impl_->overlapSphere(center, radius, out, layerMask, hitTriggers);
}
size_t PhysicsWorld::liveColliders(std::vector<Collider*>& out, uint32_t layerMask,
                                   bool hitTriggers) {
  return impl_->liveColliders(out, layerMask, hitTriggers);
}
Vec3 PhysicsWorld::closestPoint(const Collider& collider, Vec3 point) const {
  return impl_->closestPoint(collider, point);
}
void PhysicsWorld::syncTransforms() {
  impl_->syncTransforms();
}
size_t PhysicsWorld::colliderCount() const {
  return impl_->liveCount_;
}
size_t PhysicsWorld::contactCount() const {
  return impl_->contactCount_;
}

// ---- behind the face ----------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner_(owner) {
  for (uint32_t& m : layerMasks_)
    m = kAllLayers;
  types_.resize(64);
}

PhysicsWorld::Impl::~Impl() {
  std::vector<Scene*> scenes;
  auto note = [&](Scene* s) {
    if (std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
  };
  for (Slot& s : slots_) {
    Collider* c = s.collider;
    if (!c) continue;
    c->world_ = nullptr;
    c->slot_ = -1;
    note(&c->scene());
    if (s.live) wait(c);
  }
  for (BodyEntry& e : bodies_) {
    e.body->world_ = nullptr;
    note(&e.body->scene());
    if (e.live) wait(e.body);
  }
  // Scenes with members are alive; do not leave them pointing at this world.
  for (Scene* s : scenes) {
    if (s->service<PhysicsWorld>() == &owner_) s->setService<PhysicsWorld>(nullptr);
  }
}

// ---- membership --------------------------------------------------------------

void PhysicsWorld::Impl::wait(Component* member) {
  auto& list = waitingMembers();
  if (std::find(list.begin(), list.end(), member) == list.end()) list.push_back(member);
}

void PhysicsWorld::Impl::stopWaiting(Component* member) {
  auto& list = waitingMembers();
  auto it = std::find(list.begin(), list.end(), member);
  if (it != list.end()) list.erase(it);
}

void PhysicsWorld::Impl::adoptWaiting() {
  auto& list = waitingMembers();
  if (list.empty()) return;
  std::vector<Component*> mine;
  for (Component* c : list) {
    if (c->scene().service<PhysicsWorld>() == &owner_) mine.push_back(c);
  }
  for (Component* c : mine) {
    stopWaiting(c);
    if (auto* col = dynamic_cast<Collider*>(c)) {
      enableCollider(*col);
    } else if (auto* body = dynamic_cast<RigidBody*>(c)) {
      enableBody(*body);
    }
  }
}

void PhysicsWorld::Impl::enableCollider(Collider& c) {
  int s = c.slot_;
  if (c.world_ != &owner_ || s < 0) {
    if (freeSlots_.empty()) {
      s = static_cast<int>(slots_.size());
      slots_.emplace_back();
      colliders_.emplace_back();
      proxies_.emplace_back();
      shapes_.emplace_back();
      partners_.emplace_back();
      receiverCaches_.emplace_back();
      hearing_.emplace_back();
    } else {
      s = freeSlots_.back();
      freeSlots_.pop_back();
    }
    slots_[s] = Slot{};
    proxies_[s] = Proxy{};
    receiverCaches_[s].valid = false;
    hearing_[s] = {};
    noteQuiet(s);
    slots_[s].collider = &c;
    colliders_[s] = &c;
    slots_[s].node = c.node();
    slots_[s].nodeId = c.node()->instanceId();
    c.world_ = &owner_;
    c.slot_ = s;
  }
  Slot& sl = slots_[s];
  if (sl.live) return;
  sl.live = true;
  setBit(liveBits_, s, true);
  ++liveCount_;
  Scene* scene = &sl.node->scene();
  if (!scene_) {
    scene_ = scene;
  } else if (scene_ != scene) {
    manyScenes_ = true;
  }
  sl.layer = sl.node->layer();
  proxies_[s].layerBit = 1u << sl.layer;
  fresh_.push_back(s);
  refreshSlot(s, true);
}

void PhysicsWorld::Impl::disableCollider(Collider& c) {
  int s = c.slot_;
  if (c.world_ != &owner_ || s < 0 || !slots_[s].live) return;
  Slot& sl = slots_[s];
  sl.live = false;
  setBit(liveBits_, s, false);
  if (--liveCount_ == 0) {
    scene_ = nullptr;
    manyScenes_ = false;
  }
  ++epoch_;
  proxies_[s].layerBit = 0;
  if (sl.placed) grid_.remove(s);
  sl.placed = false;
  if (sl.mover >= 0) removeMover(s);
  if (delivering_) leftDuringDelivery_.push_back(s);
  // Its contacts end in the next step's delivery.
  std::vector<Partner> gone;
  gone.swap(partners_[s]);
  notePaired(s);
  for (const Partner& p : gone) {
    endPair(s, p.slot);
    pendingEnds_.push_back(pairKey(s, p.slot));
  }
}

void PhysicsWorld::Impl::endPair(int a, int b) {
  // Drops b from a's list (a's own list is handled by the caller) and a from b's.
  auto& list = partners_[b];
  auto it = std::lower_bound(list.begin(), list.end(), a,
                             [](const Partner& p, int slot) { return p.slot < slot; });
  if (it != list.end() && it->slot == a) {
    list.erase(it);
    --contactCount_;
    notePaired(b);
  }
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  if (c.world_ != &owner_ || c.slot_ < 0) return;
  disableCollider(c);
  int s = c.slot_;
  // The slot keeps the node id for the pending end events and is reused only
  // after they have been delivered.
  slots_[s].collider = nullptr;
  colliders_[s] = nullptr;
  slots_[s].node = nullptr;
  receiverCaches_[s].valid = false;
  hearing_[s] = {};
  noteQuiet(s);
  retired_.push_back(s);
  c.world_ = nullptr;
  c.slot_ = -1;
  ++epoch_;
}

void PhysicsWorld::Impl::colliderShapeChanged(Collider& c) {
  if (c.world_ == &owner_ && c.slot_ >= 0 && slots_[c.slot_].live) refreshSlot(c.slot_);
}

void PhysicsWorld::Impl::enableBody(RigidBody& b) {
  b.world_ = &owner_;
  for (BodyEntry& e : bodies_) {
    if (e.body == &b) {
      e.live = true;
      return;
    }
  }
  bodies_.push_back({&b, true});
}

void PhysicsWorld::Impl::disableBody(RigidBody& b) {
  for (BodyEntry& e : bodies_) {
    if (e.body == &b) e.live = false;
  }
}

void PhysicsWorld::Impl::removeBody(RigidBody& b) {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                               [&](const BodyEntry& e) { return e.body == &b; }),
                bodies_.end());
  b.world_ = nullptr;
}

// ---- world shapes ------------------------------------------------------------

void PhysicsWorld::Impl::markDirty(int s) {
  if (proxies_[s].dirty) return;
  proxies_[s].dirty = true;
  dirtySet_.add(s);
}

bool PhysicsWorld::Impl::refreshSlot(int s, bool force) {
  Slot& sl = slots_[s];
  Node* n = sl.node;
  if (!force && n->transformVersion() == sl.transformVersion &&
      sl.collider->shapeVersion_ == sl.shapeVersion) {
    return false;
  }
  sl.collider->buildWorldShape(shapes_[s]);
  sl.transformVersion = n->transformVersion();
  sl.shapeVersion = sl.collider->shapeVersion_;
  sl.trigger = sl.collider->isTrigger();
  markDirty(s);
  if (sl.mover < 0) {
    sl.mover = static_cast<int>(movers_.size());
    movers_.push_back({n, sl.transformVersion, s, 0});
  } else {
    movers_[sl.mover].version = sl.transformVersion;
    movers_[sl.mover].age = 0;
  }
  place(s);
  return true;
}

const WorldShape* PhysicsWorld::Impl::currentShape(const Collider& c) const {
  if (c.slot_ < 0) return nullptr;
  const Slot& sl = slots_[c.slot_];
  if (!sl.live || sl.collider != &c || sl.node != c.node() ||
      sl.transformVersion != sl.node->transformVersion() || sl.shapeVersion != c.shapeVersion_) {
    return nullptr;
  }
  return &shapes_[c.slot_];
}

void PhysicsWorld::Impl::refreshLayer(int s) {
  Slot& sl = slots_[s];
  int layer = sl.node->layer();
  if (layer == sl.layer) return;
  sl.layer = layer;
  proxies_[s].layerBit = 1u << layer;
  markDirty(s);
  place(s);
}

void PhysicsWorld::Impl::removeMover(int s) {
  int at = slots_[s].mover;
  movers_[at] = movers_.back();
  slots_[movers_[at].slot].mover = at;
  movers_.pop_back();
  slots_[s].mover = -1;
}

void PhysicsWorld::Impl::place(int s) {
  Slot& sl = slots_[s];
  const WorldShape& w = shapes_[s];
  if (!finite(w.min) || !finite(w.max)) {
    // A node at a non-finite place touches and blocks nothing.
    if (sl.placed && !gridStale_) grid_.remove(s);
    sl.placed = false;
    return;
  }
  sl.placed = true;
  if (gridStale_ || !grid_.hasCells()) {
    gridStale_ = true;  // the rebuild places it
    return;
  }
  uint8_t flags =
      (sl.trigger ? kTriggerFlag : 0) | (!w.sphere && w.axisAligned ? kAlignedBoxFlag : 0);
  grid_.set(s, w.min, w.max, proxies_[s].layerBit, flags);
}

void PhysicsWorld::Impl::rebuildGridIfNeeded() {
  if (!gridStale_ && grid_.outsideCount() <= std::max<size_t>(kOutsideAllowed, liveCount_ / 8))
    return;
  constexpr float kBig = std::numeric_limits<float>::max();
  float minX = kBig, minZ = kBig, maxX = -kBig, maxZ = -kBig;
  for (size_t s = 0; s < slots_.size(); ++s) {
    if (!slots_[s].live || !slots_[s].placed) continue;
    minX = std::min(minX, shapes_[s].min.x);
    minZ = std::min(minZ, shapes_[s].min.z);
    maxX = std::max(maxX, shapes_[s].max.x);
    maxZ = std::max(maxZ, shapes_[s].max.z);
  }
  if (minX > maxX) minX = minZ = maxX = maxZ = 0;
  float cell = std::max(kCellSize, std::max(maxX - minX, maxZ - minZ) / kMaxCellsPerSide);
  grid_.reset(minX - cell, minZ - cell, maxX + cell, maxZ + cell, cell);
  gridStale_ = false;
  for (size_t s = 0; s < slots_.size(); ++s) {
    if (slots_[s].live && slots_[s].placed) place(static_cast<int>(s));
  }
}

uint64_t PhysicsWorld::Impl::structureStamp() const {
  const Scene* scene = soleScene();
  return scene ? scene->structureStamp() : 0;
}

void PhysicsWorld::Impl::syncAll() {
  adoptWaiting();
  // Nothing to read while no node moved or changed layer since the last poll.
  const Scene* scene = soleScene();
  const uint64_t moved = scene ? scene->transformStamp() : 0;
  const uint64_t changed = scene ? scene->structureStamp() : 0;
  if (moved != 0 && moved == allSyncedAt_ && changed == allSyncedStructure_) {
    rebuildGridIfNeeded();
    return;
  }
  // Shape changes of live colliders are applied when they are made, so only
  // the nodes are polled here; a layer change moves the structure stamp, so
  // layers are read only when it did.
  const bool layers = changed == 0 || changed != allSyncedStructure_;
  forEachBit(liveBits_, [&](int s) {
    const Slot& sl = slots_[s];
    if (layers && sl.node->layer() != sl.layer) refreshLayer(s);
    if (sl.node->transformVersion() != sl.transformVersion) refreshSlot(s);
  });
  allSyncedAt_ = moved;
  allSyncedStructure_ = changed;
  moversSyncedAt_ = moved;
  rebuildGridIfNeeded();
}

void PhysicsWorld::Impl::syncForQuery() {
  // Most queries of a step come after the first has read the movers; they
  // find nothing to do and should pay little for that.
  const Scene* scene = soleScene();
  const uint64_t moved = scene ? scene->transformStamp() : 0;
  if (moved != 0 && moved == moversSyncedAt_ && fresh_.empty() && !gridStale_ &&
      grid_.outsideCount() <= kOutsideAllowed && waitingMembers().empty()) {
    return;
  }
  syncForQueryNow();
}

void PhysicsWorld::Impl::syncForQueryNow() {
  if (!waitingMembers().empty()) adoptWaiting();
  for (int s : fresh_) {
    if (slots_[s].live) refreshLayer(s);
  }
  // Shape changes are applied when they are made; only transforms are polled,
  // and only when a node moved since the last look.
  const Scene* scene = soleScene();
  const uint64_t moved = scene ? scene->transformStamp() : 0;
  if (moved == 0 || moved != moversSyncedAt_) {
    syncMovers();
    moversSyncedAt_ = moved;
  }
  if (gridStale_ || grid_.outsideCount() > kOutsideAllowed) rebuildGridIfNeeded();
}

void PhysicsWorld::Impl::syncMovers() {
  // First look with plain loads and no branch per mover.
  const Mover* m = movers_.data();
  const size_t count = movers_.size();
  uint64_t changed = 0, changed2 = 0;
  size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    changed |= m[i].node->transformVersion() ^ m[i].version;
    changed2 |= m[i + 1].node->transformVersion() ^ m[i + 1].version;
  }
  if (i < count) changed |= m[i].node->transformVersion() ^ m[i].version;
  if (changed | changed2) {
    for (size_t i = 0; i < movers_.size(); ++i) {
      if (movers_[i].node->transformVersion() != movers_[i].version) refreshSlot(movers_[i].slot);
    }
  }
}

void PhysicsWorld::Impl::syncTransforms() {
  syncAll();
}

// ---- layers --------------------------------------------------------------------

void PhysicsWorld::Impl::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) {
    Log::error("PhysicsWorld::setLayerCollision: layers run 0-31, got " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  uint32_t before = layerMasks_[a];
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
  if (layerMasks_[a] != before) layerTableChanged_ = true;
}

bool PhysicsWorld::Impl::layersCollide(int a, int b) const {
  if (!validLayer(a) || !validLayer(b)) return false;
  return (layerMasks_[a] >> b) & 1u;
}

// ---- the step ------------------------------------------------------------------

void PhysicsWorld::Impl::step(float dt) {
  if (stepping_) {
    Log::error("PhysicsWorld::step: called from inside a step (a contact callback?); ignored");
    return;
  }
  if (!(dt >= 0) || !std::isfinite(dt)) {
    Log::error("PhysicsWorld::step: dt must be a finite number of seconds >= 0; stepped 0");
    dt = 0;
  }
  FlagGuard stepping(stepping_);
  // Slots deleted before this step are free once their end events are out.
  freeAfterStep_.clear();
  freeAfterStep_.swap(retired_);

  ++stepIndex_;
  syncAll();
  fresh_.clear();
  integrate(dt);
  if constexpr (kValidate) validate(false);
  findContacts();
  if constexpr (kValidate) validate(true);

  ++epoch_;
  leftDuringDelivery_.clear();
  {
    FlagGuard delivering(delivering_);
    deliver(ends_, EventKind::End);
    deliver(begins_, EventKind::Begin);
    deliverStays();
  }

  if (!freeAfterStep_.empty()) {
    for (int s : freeAfterStep_)
      freeSlots_.push_back(s);
    std::sort(freeSlots_.begin(), freeSlots_.end(), std::greater<int>());
    freeAfterStep_.clear();
  }
  for (size_t i = 0; i < movers_.size();) {
    if (++movers_[i].age > kMoverSteps) {
      removeMover(movers_[i].slot);  // brings the last one here, not yet aged
    } else {
      ++i;
    }
  }
}

void PhysicsWorld::Impl::integrate(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (!bodies_[i].live) continue;
    RigidBody& b = *bodies_[i].body;
    Vec3 force = b.force_;
    b.force_ = {};
    if (b.kinematic_ || !b.isActiveAndEnabled()) continue;
    Vec3 v = b.velocity_;
    if (b.useGravity_) v += gravity_ * dt;
    v += force * (dt / b.mass_);
    if (b.drag_ > 0) v *= std::max(0.0f, 1 - b.drag_ * dt);
    b.velocity_ = v;
    Node* n = b.node();
    const uint64_t before = n->transformVersion();
    Vec3 delta = v * dt;
    if (delta.sqrLength() > 0) n->setPosition(n->position() + delta);
    resolvePenetrations(b);
    // Colliders on the body's child nodes moved with it: this step's contact
    // pass must see them where they are now, not where the last step left them.
    if (n->transformVersion() != before) refreshDescendants(*n);
  }
}

void PhysicsWorld::Impl::refreshDescendants(const Node& parent) {
  for (Node* child : parent.children()) {
    for (Collider* c : child->getComponents<Collider>()) {
      if (c->world_ == &owner_ && c->slot_ >= 0 && slots_[c->slot_].live) refreshSlot(c->slot_);
    }
    refreshDescendants(*child);
  }
}

void PhysicsWorld::Impl::resolvePenetrations(RigidBody& body) {
  Node* n = body.node();
  std::vector<int> own;
  for (Collider* c : n->getComponents<Collider>()) {
    if (c->world_ == &owner_ && c->slot_ >= 0 && slots_[c->slot_].live && !c->isTrigger())
      own.push_back(c->slot_);
  }
  for (int iter = 0; iter < kPushIterations; ++iter) {
    bool pushed = false;
    for (int s : own) {
      refreshSlot(s);
      if (!slots_[s].placed) continue;
      WorldShape me = shapes_[s];
      uint32_t mask = layerMasks_[slots_[s].layer];
      // In slot order, which fixes the order of the pushes.
      size_t count = grid_.gather(me.min, me.max, mask, kTriggerFlag, scratchSlots_);
      for (size_t k = 0; k < count; ++k) {
        int o = scratchSlots_[k];
        const Slot& os = slots_[o];
        if (!(mask & proxies_[o].layerBit) || os.trigger) continue;
        if (os.node == n || os.node->isChildOf(n)) continue;  // the body's own shapes
        Vec3 normal;
        float depth;
        if (!shape::penetration(me, shapes_[o], normal, depth)) continue;
        Vec3 delta = normal * depth;
        n->setPosition(n->position() + delta);
        me.translate(delta);
        float into = Vec3::dot(body.velocity_, normal);
        if (into < 0) body.velocity_ -= normal * into;
        pushed = true;
      }
    }
    if (!pushed) break;
  }
  for (int s : own)
    refreshSlot(s);
}

void PhysicsWorld::Impl::findContacts() {
  if (layerTableChanged_) {
    for (size_t s = 0; s < slots_.size(); ++s) {
      if (slots_[s].live) markDirty(static_cast<int>(s));
    }
    layerTableChanged_ = false;
  }
  // Pairs of colliders that did not change keep their state; only changed
  // colliders look for partners. A pair belongs to its lowest changed slot,
  // and slots go in order, so lower owners have settled theirs already.
  dirtyList_.clear();
  dirtySet_.drain([&](int s) { dirtyList_.push_back(s); });
  begins_.clear();
  ends_.assign(pendingEnds_.begin(), pendingEnds_.end());
  pendingEnds_.clear();
  const Vec3 off{kContactOffset, kContactOffset, kContactOffset};
  for (int s : dirtyList_) {
    if (!slots_[s].live) continue;
    // What is found is kept in place in candidates_, in slot order.
    int* found = candidates_.data();
    size_t foundCount = 0;
    if (slots_[s].placed) {
      const WorldShape& me = shapes_[s];
      const uint32_t mask = layerMasks_[slots_[s].layer];
      const bool aligned = !me.sphere && me.axisAligned;
      // In slot order, as the partner lists are.
      const size_t count = grid_.gather(me.min - off, me.max + off, mask, 0, candidates_);
      found = candidates_.data();
      for (size_t k = 0; k < count; ++k) {
        const int o = candidates_[k];
        if (o == s || (o < s && proxies_[o].dirty)) continue;
        // Two boxes along the world axes touch exactly when their grown bounds
        // do; otherwise test the shapes, always in slot order so a pair gets
        // the same answer from either side.
        if (!(aligned && (grid_.entry(o).flags & kAlignedBoxFlag))) {
          const WorldShape& a = shapes_[std::min(s, o)];
          const WorldShape& b = shapes_[std::max(s, o)];
          if (!shape::touch(a, b, kContactOffset)) continue;
        }
        found[foundCount++] = o;
      }
    }
    // Merge the old list with what is found now; both are sorted. Mostly
    // they agree, once the partners settled by lower owners are left out.
    std::vector<Partner>& old = partners_[s];
    {
      size_t i = 0, j = 0;
      for (; i < old.size(); ++i) {
        const int o = old[i].slot;
        if (o < s && proxies_[o].dirty) continue;
        if (j == foundCount || found[j] != o) break;
        ++j;
      }
      if (i == old.size() && j == foundCount) continue;
    }
    scratchMerged_.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < foundCount) {
      if (i < old.size() && (j == foundCount || old[i].slot < found[j])) {
        int o = old[i].slot;
        if (proxies_[o].dirty && o < s) {
          scratchMerged_.push_back(old[i]);  // settled by its owner already
        } else {
          endPair(s, o);
          ends_.push_back(pairKey(s, o));
        }
        ++i;
      } else if (i < old.size() && old[i].slot == found[j]) {
        scratchMerged_.push_back(old[i]);
        ++i;
        ++j;
      } else {
        int o = found[j++];
        scratchMerged_.push_back({o, stepIndex_});
        auto& theirs = partners_[o];
        theirs.insert(std::lower_bound(theirs.begin(), theirs.end(), s,
                                       [](const Partner& p, int slot) { return p.slot < slot; }),
                      Partner{s, stepIndex_});
        notePaired(o);
        ++contactCount_;
        begins_.push_back(pairKey(s, o));
      }
    }
    old.assign(scratchMerged_.begin(), scratchMerged_.end());
    notePaired(s);
  }
  for (int s : dirtyList_)
    proxies_[s].dirty = false;
  dirtyList_.clear();
}

// ---- delivery ------------------------------------------------------------------

void PhysicsWorld::Impl::deliver(const std::vector<uint64_t>& events, EventKind kind) {
  for (uint64_t key : events) {
    int a = keyLow(key), b = keyHigh(key);
    if (kind != EventKind::End && !leftDuringDelivery_.empty() &&
        std::any_of(leftDuringDelivery_.begin(), leftDuringDelivery_.end(),
                    [&](int s) { return s == a || s == b; })) {
      // A collider of the pair left during this delivery. A pair that was
      // never announced needs no end either.
      if (kind == EventKind::Begin) {
        auto it = std::find(pendingEnds_.begin(), pendingEnds_.end(), key);
        if (it != pendingEnds_.end()) pendingEnds_.erase(it);
      }
      continue;
    }
    deliverSide(kind, a, b);
    deliverSide(kind, b, a);
  }
}

void PhysicsWorld::Impl::deliverStays() {
  // In slot order, only the slots with partners, and of those not the ones
  // settled quiet at the structure stamp that holds: deliverStaysOf would
  // return from those at once. A callback may change the scene, so the stamp
  // is read again after every slot delivered; while it holds, the bits taken
  // for a word stay good enough: during delivery lists only lose partners
  // and slots only lose their quiet mark with a change of the stamp, and a
  // slot whose partners are gone is passed over by deliverStaysOf anyway.
  uint64_t now = structureStamp();
  auto takeStamp = [&] {
    if (now == quietStamp_) return;
    std::fill(quietBits_.begin(), quietBits_.end(), 0);
    quietStamp_ = now;
  };
  takeStamp();
  for (size_t w = 0; w < paired_.size(); ++w) {
    uint64_t todo = paired_[w];
    if (now != 0 && w < quietBits_.size()) todo &= ~quietBits_[w];
    while (todo) {
      const int b = std::countr_zero(todo);
      todo &= todo - 1;
      const int s = static_cast<int>(w * 64) + b;
      deliverStaysOf(s);
      // It may have been settled before this stamp was taken as quietStamp_.
      if (hearing_[s].quiet) noteQuiet(s);
      const uint64_t after = structureStamp();
      if (after != now) {
        now = after;
        takeStamp();  // no slot is marked quiet at the new stamp yet
        todo = paired_[w] & (b == 63 ? 0 : ~uint64_t{0} << (b + 1));
      }
    }
  }
}

void PhysicsWorld::Impl::notePaired(int s) {
  setBit(paired_, s, !partners_[s].empty());
}

void PhysicsWorld::Impl::noteQuiet(int s) {
  const Hearing& h = hearing_[s];
  setBit(quietBits_, s, h.quiet && h.settled != 0 && h.settled == quietStamp_);
}

void PhysicsWorld::Impl::deliverStaysOf(int s) {
  // Read again for every slot: a callback may have changed the scene.
  const uint64_t structure = structureStamp();
  // Slots nobody hears (floors, walls) are skipped without looking at
  // their receivers; deliverSide would drop their calls anyway.
  Hearing& h = hearing_[s];
  const bool settled = structure != 0 && h.settled == structure;
  if (settled && h.quiet) return;
  const std::vector<Partner>& list = partners_[s];
  if (list.empty() || !slots_[s].collider) return;
  if (h.epoch == epoch_ && !h.heard) return;
  if (!settled) {
    Node* receiver = receiverFor(s, slots_[s].node);
    settleHearing(s, receiver, structure);
    if (!receiver) return;
  }
  // Callbacks may change the lists, so walk a copy.
  if (scratchPartners_.size() < list.size()) scratchPartners_.resize(list.size());
  int* others = scratchPartners_.data();
  size_t count = 0;
  for (const Partner& p : list) {
    others[count] = p.slot;
    count += p.since != stepIndex_;
  }
  if (structure != 0 && h.settled == structure && h.ready && leftDuringDelivery_.empty()) {
    // The receiver and its behaviours are in place while the structure
    // stamp holds; only receivesContacts() is asked again for each call.
    ReceiverCache& cache = receiverCaches_[s];
    cache.checkedEpoch = epoch_;
    h.epoch = epoch_;
    Node* self = slots_[s].node;
    const Receiving* behaviours = cache.behaviours.data();
    const size_t behaviourCount = cache.behaviours.size();
    size_t k = 0;
    for (; k < count; ++k) {
      if (structureStamp() != structure || !leftDuringDelivery_.empty()) break;
      const int o = others[k];
      Node* other = slots_[o].collider ? slots_[o].node : self->scene().findById(slots_[o].nodeId);
      const Contact contact{self, other, slots_[o].nodeId};
      if (behaviourCount == 1) {
        if (behaviours[0].behaviour->receivesContacts())
          behaviours[0].behaviour->onContactStay(contact);
      } else {
        deliverSide(EventKind::Stay, s, o);
      }
    }
    if (k == count) return;
    // A callback changed the scene; the rest go the careful way.
    std::copy(others + k, others + count, others);
    count -= k;
  }
  for (size_t k = 0; k < count; ++k) {
    const int o = others[k];
    if (!leftDuringDelivery_.empty() &&
        std::any_of(leftDuringDelivery_.begin(), leftDuringDelivery_.end(),
                    [&](int gone) { return gone == s || gone == o; })) {
      continue;
    }
    deliverSide(EventKind::Stay, s, o);
  }
}

Behaviour* PhysicsWorld::Impl::asBehaviour(Component* c) {
  const std::type_info* type = &typeid(*c);
  size_t mask = types_.size() - 1;
  size_t h = (reinterpret_cast<uintptr_t>(type) >> 4) & mask;
  while (types_[h].type && types_[h].type != type)
    h = (h + 1) & mask;
  if (!types_[h].type) {
    Behaviour* b = dynamic_cast<Behaviour*>(c);
    uint8_t kind = !b ? 1 : (static_cast<Behaviour*>(c) == b ? 2 : 3);
    if ((typeCount_ + 1) * 2 > types_.size()) {
      std::vector<TypeEntry> old(types_.size() * 2);
      old.swap(types_);
      mask = types_.size() - 1;
      for (const TypeEntry& e : old) {
        if (!e.type) continue;
        size_t k = (reinterpret_cast<uintptr_t>(e.type) >> 4) & mask;
        while (types_[k].type)
          k = (k + 1) & mask;
        types_[k] = e;
      }
      h = (reinterpret_cast<uintptr_t>(type) >> 4) & mask;
      while (types_[h].type)
        h = (h + 1) & mask;
    }
    types_[h] = {type, kind};
    ++typeCount_;
  }
  switch (types_[h].kind) {
    case 2:
      return static_cast<Behaviour*>(c);
    case 3:
      return dynamic_cast<Behaviour*>(c);
    default:
      return nullptr;
  }
}

bool PhysicsWorld::Impl::chainUnchanged(const ReceiverCache& cache, Node* selfNode) const {
  // Walks the live chain and only compares the cached pointers with it, so a
  // node deleted since is never touched.
  Node* n = selfNode;
  const size_t length = cache.length;
  for (size_t i = 0; i < length; ++i) {
    const ReceiverCache::Link& link =
        i < ReceiverCache::kNear ? cache.near[i] : cache.deeper[i - ReceiverCache::kNear];
    if (n != link.node || n->componentCount() != link.componentCount) return false;
    size_t count = link.componentCount;
    if (count > 0 && n->component(count - 1) != link.lastComponent) return false;
    n = n->parent();
  }
  return cache.receiver || !n;  // without a receiver the chain ran to the root
}

void PhysicsWorld::Impl::resolveReceiver(ReceiverCache& cache, Node* selfNode) {
  cache.length = 0;
  cache.deeper.clear();
  cache.behaviours.clear();
  cache.receiver = nullptr;
  for (Node* n = selfNode; n && !cache.receiver; n = n->parent()) {
    size_t count = n->componentCount();
    const ReceiverCache::Link link{n, count, count ? n->component(count - 1) : nullptr};
    if (cache.length < ReceiverCache::kNear) {
      cache.near[cache.length] = link;
    } else {
      cache.deeper.push_back(link);
    }
    ++cache.length;
    for (size_t i = 0; i < count; ++i) {
      Component* c = n->component(i);
      Behaviour* b = asBehaviour(c);
      if (b && b->receivesContacts()) {
        cache.receiver = n;
        cache.behaviours.push_back({c, b, &typeid(*c), i});
      }
    }
  }
  cache.valid = true;
}

Node* PhysicsWorld::Impl::receiverFor(int s, Node* selfNode) {
  ReceiverCache& cache = receiverCaches_[s];
  // Checked in this delivery already, and the node hears itself: nothing a
  // callback did since can have put another node in between.
  if (cache.valid && cache.checkedEpoch == epoch_ && cache.receiver == selfNode && selfNode)
    return selfNode;
  return receiverForChecked(s, selfNode);
}

Node* PhysicsWorld::Impl::receiverForChecked(int s, Node* selfNode) {
  ReceiverCache& cache = receiverCaches_[s];
  // No node was reparented, deleted or changed components since the chain
  // was last checked: it is still the same.
  const uint64_t structure = structureStamp();
  if (cache.valid && structure != 0 && cache.structureStamp == structure) {
    cache.checkedEpoch = epoch_;
    return cache.receiver;
  }
  if (cache.valid && cache.checkedEpoch == epoch_) {
    // Checked in this delivery; a callback since may have moved the node.
    if (!cache.receiver) return nullptr;
    for (Node* n = selfNode; n; n = n->parent()) {
      if (n == cache.receiver) return n;
    }
  } else if (cache.valid && chainUnchanged(cache, selfNode)) {
    cache.checkedEpoch = epoch_;
    cache.structureStamp = structure;
    return cache.receiver;
  }
  resolveReceiver(cache, selfNode);
  cache.checkedEpoch = epoch_;
  cache.structureStamp = structure;
  return cache.receiver;
}

bool PhysicsWorld::Impl::stillAttached(Node* receiver, const Receiving& r) const {
  size_t count = receiver->componentCount();
  bool there = r.index < count && receiver->component(r.index) == r.component;
  for (size_t i = 0; !there && i < count; ++i)
    there = receiver->component(i) == r.component;
  // Same address and same type: the same behaviour, or one that may stand in for it.
  return there && &typeid(*r.component) == r.type;
}

void PhysicsWorld::Impl::settleHearing(int s, Node* receiver, uint64_t structure) {
  // Only an answer that the receiver cache itself trusts at this stamp.
  Hearing& h = hearing_[s];
  const ReceiverCache& cache = receiverCaches_[s];
  if (structure == 0 || !cache.valid || cache.structureStamp != structure ||
      cache.receiver != receiver) {
    h.settled = 0;
    noteQuiet(s);
    return;
  }
  bool canHear = receiver && receiver->activeInHierarchy() && !receiver->isPendingDestroy();
  bool attached = true;
  for (const Receiving& r : cache.behaviours)
    attached = attached && stillAttached(receiver, r);
  h.settled = structure;
  h.heard = receiver != nullptr;
  h.quiet = !canHear;
  h.ready = canHear && attached;
  noteQuiet(s);
}

void PhysicsWorld::Impl::deliverSide(EventKind kind, int s, int o) {
  // Most colliders (floors, walls) have nobody listening: answer that fast.
  Hearing& h = hearing_[s];
  if (h.epoch == epoch_ && !h.heard) return;
  const uint64_t structure = structureStamp();
  Node* self = slots_[s].collider ? slots_[s].node : nullptr;
  Node* receiver;
  // Whether the receiver and its behaviours are known to be in place; lost
  // as soon as a callback changes the scene's structure.
  bool settled = false;
  if (self && structure != 0 && h.settled == structure && (h.quiet || h.ready)) {
    h.epoch = epoch_;
    if (h.quiet) return;
    receiver = receiverCaches_[s].receiver;
    receiverCaches_[s].checkedEpoch = epoch_;
    settled = true;
  } else {
    if (!self) {
      // Only the collider was removed; its node may still be there to hear it.
      if (!slots_[o].collider) return;
      self = slots_[o].node->scene().findById(slots_[s].nodeId);
      if (!self) return;
    }
    receiver = receiverFor(s, self);
    h.epoch = epoch_;
    h.heard = receiver != nullptr;
    if (slots_[s].collider) settleHearing(s, receiver, structure);
    if (!receiver || !receiver->activeInHierarchy() || receiver->isPendingDestroy()) return;
  }
  Scene& scene = self->scene();
  const int selfId = slots_[s].nodeId;
  const int otherId = slots_[o].nodeId;
  const size_t count = receiverCaches_[s].behaviours.size();
  for (size_t k = 0; k < count; ++k) {
    if (k > 0 && !(settled && structureStamp() == structure)) {
      settled = false;
      // An earlier callback may have deleted nodes or moved this one.
      if (scene.findById(selfId) != self) return;
      bool onChain = false;
      for (Node* n = self; n && !onChain; n = n->parent())
        onChain = n == receiver;
      if (!onChain || !receiver->activeInHierarchy() || receiver->isPendingDestroy()) return;
      // The cache may have been refilled for another receiver meanwhile.
      if (receiverCaches_[s].receiver != receiver ||
          receiverCaches_[s].behaviours.size() != count) {
        return;
      }
    }
    const Receiving r = receiverCaches_[s].behaviours[k];
    if (!settled && !stillAttached(receiver, r)) continue;
    if (!r.behaviour->receivesContacts()) continue;
    Node* other = slots_[o].collider ? slots_[o].node : scene.findById(otherId);
    Contact contact{self, other, otherId};
    switch (kind) {
      case EventKind::Begin:
        r.behaviour->onContactBegin(contact);
        break;
      case EventKind::Stay:
        r.behaviour->onContactStay(contact);
        break;
      case EventKind::End:
        r.behaviour->onContactEnd(contact);
        break;
    }
  }
}

// ---- queries -------------------------------------------------------------------

bool PhysicsWorld::Impl::validRay(Vec3& origin, Vec3& dir, float maxDistance) const {
  if (!finite(origin) || !finite(dir) || !(maxDistance >= 0)) return false;
  float len = dir.length();
  if (!(len > 1e-12f)) return false;
  dir /= len;
  return true;
}

// A ray as the slab tests take it, worked out once per query.
struct PhysicsWorld::Impl::RayLanes {
  Vec3 origin, dir;
  lanes::F4 origins, inverses;
  lanes::U4 flat;  // axes the ray runs along, which have no slab
  RayLanes(Vec3 o, Vec3 d) : origin(o), dir(d) {
    using namespace lanes;
    origins = F4{o.x, o.y, o.z, 0};
    inverses = F4{1 / d.x, 1 / d.y, 1 / d.z, 0};
    flat = mask(F4{d.x, d.y, d.z, 1} == splat(0.0f));
  }
};

bool PhysicsWorld::Impl::rayHits(const BroadphaseGrid::Entry& e, const RayLanes& ray,
                                 float maxDistance, float& distance, Vec3& normal) const {
  // Slabs of the bounds first: exact for boxes along the world axes, a cheap
  // rejection for the rest. The three axes are worked out side by side and
  // then taken in order, x first, with the comparisons a loop over them
  // would make, so that nothing branches on the data but the answer.
  using namespace lanes;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const F4 os = ray.origins, is = ray.inverses;
  const U4 flat = ray.flat;
  const F4 lo{e.min.x, e.min.y, e.min.z, 0}, hi{e.max.x, e.max.y, e.max.z, 0};
  // Along an axis without a slab the ray must lie between the sides.
  if (lanes::bits(flat & (mask(os < lo) | mask(os > hi)))) return false;
  const F4 t1 = (lo - os) * is, t2 = (hi - os) * is;
  const U4 swapped = mask(t1 > t2);
  // An axis without a slab can neither raise the entry time nor lower the
  // exit time.
  const F4 enter = select(flat, splat(-kInf), select(swapped, t2, t1));
  const F4 leave = select(flat, splat(kInf), select(swapped, t1, t2));
  float tMin = -kInf;
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    const bool later = enter[k] > tMin;
    tMin = later ? enter[k] : tMin;
    axis = later ? k : axis;
  }
  const float tMax = std::min(std::min(std::min(kInf, leave[0]), leave[1]), leave[2]);
  if ((tMin > tMax) | (tMax < 0) | (tMin > maxDistance)) return false;
  if (!(e.flags & kAlignedBoxFlag)) {
    return shape::raycast(shapes_[e.id], ray.origin, ray.dir, maxDistance, distance, normal);
  }
  if (tMin < 0 || axis < 0) return false;  // starts inside
  distance = tMin;
  normal = Vec3{};
  const float ds[3] = {ray.dir.x, ray.dir.y, ray.dir.z};
  (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = ds[axis] > 0 ? -1.0f : 1.0f;
  return true;
}

RaycastHit PhysicsWorld::Impl::makeHit(int s, Vec3 origin, Vec3 dir, float distance,
                                       Vec3 normal) const {
  const Slot& sl = slots_[s];
  return RaycastHit{sl.collider, sl.node, sl.layer, origin + dir * distance, normal, distance};
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                      uint32_t layerMask, bool hitTriggers) {
  if (!validRay(origin, dir, maxDistance)) return std::nullopt;
  syncForQuery();
  const RayLanes ray(origin, dir);
  const uint8_t skip = hitTriggers ? 0 : kTriggerFlag;
  float best = maxDistance;
  int bestSlot = -1;
  Vec3 bestNormal;
  grid_.raycast(origin, dir, maxDistance, layerMask, skip, [&](const BroadphaseGrid::Entry& e) {
    float t;
    Vec3 n;
    if (!rayHits(e, ray, best, t, n)) return best;
    if (bestSlot < 0 || t < best || e.id < bestSlot) {
      best = t;
      bestSlot = e.id;
      bestNormal = n;
    }
    return best;
  });
  if (bestSlot < 0) return std::nullopt;
  return makeHit(bestSlot, origin, dir, best, bestNormal);
}

std::vector<RaycastHit> PhysicsWorld::Impl::raycastAll(Vec3 origin, Vec3 dir, float maxDistance,
                                                       uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  if (!validRay(origin, dir, maxDistance)) return hits;
  syncForQuery();
  const RayLanes ray(origin, dir);
  const uint8_t skip = hitTriggers ? 0 : kTriggerFlag;
  struct Found {
    float t;
    int slot;
    Vec3 normal;
  };
  std::vector<Found> found;
  grid_.raycast(origin, dir, maxDistance, layerMask, skip, [&](const BroadphaseGrid::Entry& e) {
    float t;
    Vec3 n;
    if (rayHits(e, ray, maxDistance, t, n)) {
      found.push_back({t, e.id, n});
    }
    return std::numeric_limits<float>::infinity();
  });
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.t < b.t || (a.t == b.t && a.slot < b.slot);
  });
  hits.reserve(found.size());
  for (const Found& f : found)
    hits.push_back(makeHit(f.slot, origin, dir, f.t, f.normal));
  return hits;
}

std::vector<Collider*> PhysicsWorld::Impl::overlapSphere(Vec3 center, float radius,
                                                         uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  overlapSphere(center, radius, out, layerMask, hitTriggers);
  return out;
}

size_t PhysicsWorld::Impl::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                         uint32_t layerMask, bool hitTriggers) {
  out.clear();
  if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
  syncForQuery();
  const uint8_t skip = hitTriggers ? 0 : kTriggerFlag;
  if (scratchColliders_.size() < grid_.idLimit()) scratchColliders_.resize(grid_.idLimit());
  Collider** dst = scratchColliders_.data();
  // In slot order and each id once; boxes along the world axes are settled
  // by the grid. It has checked the others' bounds against the sphere's box;
  // what is left of shape::overlapsSphere is the shape itself.
  const size_t kept = grid_.gatherSphere(
      center, radius, layerMask, skip, kAlignedBoxFlag, colliders_.data(), dst, [&](int id) {
        const WorldShape& w = shapes_[id];
        if (w.sphere) {
          const float r = radius + w.radius;
          return (center - w.center).sqrLength() <= r * r;
        }
        return (shape::closestPoint(w, center) - center).sqrLength() <= radius * radius;
      });
  out.assign(dst, dst + kept);
  if constexpr (kValidate) {
    std::vector<std::string> problems;
    checkOverlap(center, radius, layerMask, hitTriggers, dst, kept, problems);
    for (const std::string& p : problems)
      Validation::fail("physics step " + std::to_string(stepIndex_) + ": " + p);
  }
  return kept;
}

size_t PhysicsWorld::Impl::liveColliders(std::vector<Collider*>& out, uint32_t layerMask,
                                         bool hitTriggers) {
  out.clear();
  syncForQuery();
  forEachBit(liveBits_, [&](int s) {
    if (!(proxies_[s].layerBit & layerMask)) return;
    const Slot& sl = slots_[s];
    if (!sl.placed || (!hitTriggers && sl.trigger)) return;
    out.push_back(sl.collider);
  });
  return out.size();
}

Vec3 PhysicsWorld::Impl::closestPoint(const Collider& collider, Vec3 point) const {
  return collider.closestPoint(point);
}

}  // namespace engine
