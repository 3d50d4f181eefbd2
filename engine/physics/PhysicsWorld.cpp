#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A collider that has not moved for this many steps is no longer checked on
// every query.
constexpr int kMoverSteps = 50;
constexpr int kPushIterations = 4;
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
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// Members that became active while their scene had no world. Process-wide
// because the world cannot know a scene before it is made that scene's
// service; each world takes in the members of the scenes it serves.
std::vector<Component*>& waitingMembers() {
  static std::vector<Component*> members;
  return members;
}

// Keeps `stepping_` honest even if a contact callback throws.
struct SteppingGuard {
  bool& flag;
  explicit SteppingGuard(bool& f) : flag(f) { flag = true; }
  ~SteppingGuard() { flag = false; }
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
  for (uint32_t& m : layerMasks_)
    m = kAllLayers;
  types_.resize(64);
}

PhysicsWorld::~PhysicsWorld() {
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
    if (s->service<PhysicsWorld>() == this) s->setService<PhysicsWorld>(nullptr);
  }
}

// ---- membership --------------------------------------------------------------

void PhysicsWorld::wait(Component* member) {
  auto& list = waitingMembers();
  if (std::find(list.begin(), list.end(), member) == list.end()) list.push_back(member);
}

void PhysicsWorld::stopWaiting(Component* member) {
  auto& list = waitingMembers();
  auto it = std::find(list.begin(), list.end(), member);
  if (it != list.end()) list.erase(it);
}

void PhysicsWorld::adoptWaiting() {
  auto& list = waitingMembers();
  if (list.empty()) return;
  std::vector<Component*> mine;
  for (Component* c : list) {
    if (c->scene().service<PhysicsWorld>() == this) mine.push_back(c);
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

void PhysicsWorld::enableCollider(Collider& c) {
  int s = c.slot_;
  if (c.world_ != this || s < 0) {
    if (freeSlots_.empty()) {
      s = static_cast<int>(slots_.size());
      slots_.emplace_back();
      shapes_.emplace_back();
    } else {
      s = freeSlots_.back();
      freeSlots_.pop_back();
    }
    uint32_t generation = slots_[s].generation;
    slots_[s] = Slot{};
    slots_[s].generation = generation + 1;
    slots_[s].collider = &c;
    slots_[s].node = c.node();
    slots_[s].nodeId = c.node()->instanceId();
    c.world_ = this;
    c.slot_ = s;
  }
  Slot& sl = slots_[s];
  if (sl.live) return;
  sl.live = true;
  ++liveCount_;
  sl.layer = sl.node->layer();
  sl.layerBit = 1u << sl.layer;
  refreshSlot(s, true);
}

void PhysicsWorld::disableCollider(Collider& c) {
  int s = c.slot_;
  if (c.world_ != this || s < 0 || !slots_[s].live) return;
  Slot& sl = slots_[s];
  sl.live = false;
  --liveCount_;
  ++sl.generation;
  ++epoch_;
  if (sl.placed) grid_.remove(s);
  sl.placed = false;
  if (sl.moverAge >= 0) {
    movers_.erase(std::find(movers_.begin(), movers_.end(), s));
    sl.moverAge = -1;
  }
  // Its contacts end in the next step's delivery.
  size_t kept = 0;
  for (uint64_t key : contacts_) {
    if (keyLow(key) == s || keyHigh(key) == s) {
      pendingEnds_.push_back(key);
    } else {
      contacts_[kept++] = key;
    }
  }
  contacts_.resize(kept);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.world_ != this || c.slot_ < 0) return;
  disableCollider(c);
  int s = c.slot_;
  // The slot keeps the node id for the pending end events and is reused only
  // after they have been delivered.
  slots_[s].collider = nullptr;
  slots_[s].node = nullptr;
  retired_.push_back(s);
  c.world_ = nullptr;
  c.slot_ = -1;
  ++epoch_;
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
  if (c.world_ == this && c.slot_ >= 0 && slots_[c.slot_].live) refreshSlot(c.slot_);
}

void PhysicsWorld::enableBody(RigidBody& b) {
  b.world_ = this;
  for (BodyEntry& e : bodies_) {
    if (e.body == &b) {
      e.live = true;
      return;
    }
  }
  bodies_.push_back({&b, true});
}

void PhysicsWorld::disableBody(RigidBody& b) {
  for (BodyEntry& e : bodies_) {
    if (e.body == &b) e.live = false;
  }
}

void PhysicsWorld::removeBody(RigidBody& b) {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                               [&](const BodyEntry& e) { return e.body == &b; }),
                bodies_.end());
  b.world_ = nullptr;
}

// ---- world shapes ------------------------------------------------------------

bool PhysicsWorld::refreshSlot(int s, bool force) {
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
  sl.dirty = true;
  if (sl.moverAge < 0) movers_.push_back(s);
  sl.moverAge = 0;
  place(s);
  return true;
}

void PhysicsWorld::place(int s) {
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
  grid_.set(s, w.min, w.max);
}

void PhysicsWorld::rebuildGridIfNeeded() {
  if (!gridStale_ && grid_.outsideCount() <= std::max<size_t>(8, liveCount_ / 8)) return;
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
    if (slots_[s].live && slots_[s].placed)
      grid_.set(static_cast<int>(s), shapes_[s].min, shapes_[s].max);
  }
}

void PhysicsWorld::syncAll() {
  adoptWaiting();
  for (size_t s = 0; s < slots_.size(); ++s) {
    if (!slots_[s].live) continue;
    refreshLayer(static_cast<int>(s));
    refreshSlot(static_cast<int>(s));
  }
  rebuildGridIfNeeded();
}

void PhysicsWorld::refreshLayer(int s) {
  Slot& sl = slots_[s];
  int layer = sl.node->layer();
  if (layer == sl.layer) return;
  sl.layer = layer;
  sl.layerBit = 1u << layer;
  sl.dirty = true;
}

void PhysicsWorld::syncForQuery() {
  adoptWaiting();
  for (size_t i = 0; i < movers_.size(); ++i) {
    refreshLayer(movers_[i]);
    refreshSlot(movers_[i]);
  }
  rebuildGridIfNeeded();
}

void PhysicsWorld::syncTransforms() {
  syncAll();
}

// ---- layers --------------------------------------------------------------------

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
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

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (!validLayer(a) || !validLayer(b)) return false;
  return (layerMasks_[a] >> b) & 1u;
}

// ---- the step ------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
  if (stepping_) {
    Log::error("PhysicsWorld::step: called from inside a step (a contact callback?); ignored");
    return;
  }
  if (!(dt >= 0) || !std::isfinite(dt)) {
    Log::error("PhysicsWorld::step: dt must be a finite number of seconds >= 0; stepped 0");
    dt = 0;
  }
  SteppingGuard guard(stepping_);
  // Slots deleted before this step are free once their end events are out.
  freeAfterStep_.clear();
  freeAfterStep_.swap(retired_);

  syncAll();
  integrate(dt);
  findContacts();
  ++epoch_;  // receivers are looked up afresh in every delivery
  deliver(ends_, EventKind::End);
  deliver(begins_, EventKind::Begin);
  deliver(stays_, EventKind::Stay);

  if (!freeAfterStep_.empty()) {
    for (int s : freeAfterStep_)
      freeSlots_.push_back(s);
    std::sort(freeSlots_.begin(), freeSlots_.end(), std::greater<int>());
    freeAfterStep_.clear();
  }
  size_t kept = 0;
  for (int s : movers_) {
    if (++slots_[s].moverAge > kMoverSteps) {
      slots_[s].moverAge = -1;
    } else {
      movers_[kept++] = s;
    }
  }
  movers_.resize(kept);
}

void PhysicsWorld::integrate(float dt) {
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
    Vec3 delta = v * dt;
    if (delta.sqrLength() > 0) n->setPosition(n->position() + delta);
    resolvePenetrations(b);
  }
}

void PhysicsWorld::resolvePenetrations(RigidBody& body) {
  Node* n = body.node();
  std::vector<int> own;
  for (Collider* c : n->getComponents<Collider>()) {
    if (c->world_ == this && c->slot_ >= 0 && slots_[c->slot_].live && !c->isTrigger())
      own.push_back(c->slot_);
  }
  for (int iter = 0; iter < kPushIterations; ++iter) {
    bool pushed = false;
    for (int s : own) {
      refreshSlot(s);
      WorldShape me = shapes_[s];
      if (!slots_[s].placed) continue;
      ++stamp_;
      scratchSlots_.clear();
      grid_.query(me.min, me.max, [&](int o) {
        if (slots_[o].stamp == stamp_) return;
        slots_[o].stamp = stamp_;
        scratchSlots_.push_back(o);
      });
      // Pushes are applied one after another, so fix their order.
      std::sort(scratchSlots_.begin(), scratchSlots_.end());
      uint32_t mask = layerMasks_[slots_[s].layer];
      for (int o : scratchSlots_) {
        const Slot& os = slots_[o];
        if (!os.live || os.trigger || !(mask & os.layerBit)) continue;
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

void PhysicsWorld::findContacts() {
  if (layerTableChanged_) {
    for (Slot& sl : slots_) {
      if (sl.live) sl.dirty = true;
    }
    layerTableChanged_ = false;
  }
  scratchKept_.clear();
  scratchOld_.clear();
  scratchFound_.clear();
  for (uint64_t key : contacts_) {
    bool dirty = slots_[keyLow(key)].dirty || slots_[keyHigh(key)].dirty;
    (dirty ? scratchOld_ : scratchKept_).push_back(key);
  }
  // Pairs of colliders that did not change keep their state; only changed
  // colliders look for partners.
  const Vec3 off{kContactOffset, kContactOffset, kContactOffset};
  for (size_t si = 0; si < slots_.size(); ++si) {
    int s = static_cast<int>(si);
    Slot& sl = slots_[s];
    if (!sl.live || !sl.dirty || !sl.placed) continue;
    const WorldShape& a = shapes_[s];
    uint32_t mask = layerMasks_[sl.layer];
    sl.stamp = ++stamp_;
    grid_.query(a.min - off, a.max + off, [&](int o) {
      Slot& os = slots_[o];
      if (os.stamp == stamp_) return;
      os.stamp = stamp_;
      if (os.dirty && o < s) return;  // found by that collider's own search
      if (!(mask & os.layerBit)) return;
      if (!shape::touch(a, shapes_[o], kContactOffset)) return;
      scratchFound_.push_back(pairKey(s, o));
    });
  }
  std::sort(scratchFound_.begin(), scratchFound_.end());

  begins_.clear();
  stays_.clear();
  ends_.clear();
  auto event = [&](uint64_t key) {
    return Event{key, slots_[keyLow(key)].generation, slots_[keyHigh(key)].generation};
  };
  // Diff the changed colliders' old pairs with what they touch now; the stays
  // are merged with the untouched pairs so every list stays sorted.
  std::vector<uint64_t>& staying = scratchOld_;  // compacted in place
  size_t stayCount = 0;
  size_t i = 0, j = 0;
  while (i < scratchOld_.size() || j < scratchFound_.size()) {
    if (j == scratchFound_.size() ||
        (i < scratchOld_.size() && scratchOld_[i] < scratchFound_[j])) {
      ends_.push_back(event(scratchOld_[i++]));
    } else if (i == scratchOld_.size() || scratchFound_[j] < scratchOld_[i]) {
      begins_.push_back(event(scratchFound_[j++]));
    } else {
      staying[stayCount++] = scratchOld_[i];
      ++i;
      ++j;
    }
  }
  staying.resize(stayCount);
  stays_.reserve(scratchKept_.size() + staying.size());
  scratchMerged_.clear();
  std::merge(scratchKept_.begin(), scratchKept_.end(), staying.begin(), staying.end(),
             std::back_inserter(scratchMerged_));
  for (uint64_t key : scratchMerged_)
    stays_.push_back(event(key));
  contacts_.clear();
  std::merge(scratchKept_.begin(), scratchKept_.end(), scratchFound_.begin(), scratchFound_.end(),
             std::back_inserter(contacts_));

  for (uint64_t key : pendingEnds_)
    ends_.push_back(event(key));
  pendingEnds_.clear();
  std::sort(ends_.begin(), ends_.end(),
            [](const Event& a, const Event& b) { return a.key < b.key; });
  for (Slot& sl : slots_)
    sl.dirty = false;
}

// ---- delivery ------------------------------------------------------------------

void PhysicsWorld::deliver(const std::vector<Event>& events, EventKind kind) {
  for (const Event& e : events) {
    int a = keyLow(e.key), b = keyHigh(e.key);
    if (kind != EventKind::End &&
        (slots_[a].generation != e.genA || slots_[b].generation != e.genB)) {
      // A collider of the pair left during this delivery. A pair that was
      // never announced needs no end either.
      if (kind == EventKind::Begin) {
        auto it = std::find(pendingEnds_.begin(), pendingEnds_.end(), e.key);
        if (it != pendingEnds_.end()) pendingEnds_.erase(it);
      }
      continue;
    }
    deliverSide(kind, a, b);
    deliverSide(kind, b, a);
  }
}

Behaviour* PhysicsWorld::asBehaviour(Component* c) {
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

Node* PhysicsWorld::receiverFor(int s, Node* selfNode) {
  Slot& sl = slots_[s];
  if (sl.receiverEpoch == epoch_) {
    if (!sl.receiver) return nullptr;
    // Still on the collider's own chain means still alive.
    for (Node* n = selfNode; n; n = n->parent()) {
      if (n == sl.receiver) return n;
    }
  }
  Node* found = nullptr;
  for (Node* n = selfNode; n && !found; n = n->parent()) {
    for (size_t i = 0; i < n->componentCount(); ++i) {
      Behaviour* b = asBehaviour(n->component(i));
      if (b && b->receivesContacts()) {
        found = n;
        break;
      }
    }
  }
  slots_[s].receiverEpoch = epoch_;
  slots_[s].receiver = found;
  return found;
}

bool PhysicsWorld::stillAttached(Node* receiver, const Receiving& r) const {
  size_t count = receiver->componentCount();
  bool there = r.index < count && receiver->component(r.index) == r.component;
  for (size_t i = 0; !there && i < count; ++i)
    there = receiver->component(i) == r.component;
  // Same address and same type: the same behaviour, or one that may stand in for it.
  return there && &typeid(*r.component) == r.type;
}

void PhysicsWorld::deliverSide(EventKind kind, int s, int o) {
  Node* self = slots_[s].collider ? slots_[s].node : nullptr;
  if (!self && slots_[o].collider) {
    // Only the collider was removed; its node may still be there to hear it.
    self = slots_[o].node->scene().findById(slots_[s].nodeId);
  }
  if (!self) return;
  Scene& scene = self->scene();
  const int selfId = slots_[s].nodeId;
  Node* receiver = receiverFor(s, self);
  if (!receiver || !receiver->activeInHierarchy() || receiver->isPendingDestroy()) return;

  scratchReceivers_.clear();
  for (size_t i = 0; i < receiver->componentCount(); ++i) {
    Component* c = receiver->component(i);
    Behaviour* b = asBehaviour(c);
    if (b && b->receivesContacts()) scratchReceivers_.push_back({c, b, &typeid(*c), i});
  }
  const int otherId = slots_[o].nodeId;
  for (size_t k = 0; k < scratchReceivers_.size(); ++k) {
    const Receiving r = scratchReceivers_[k];
    if (k > 0) {
      // An earlier callback may have deleted nodes or removed behaviours.
      if (scene.findById(selfId) != self) return;
      bool onChain = false;
      for (Node* n = self; n && !onChain; n = n->parent())
        onChain = n == receiver;
      if (!onChain || !receiver->activeInHierarchy() || receiver->isPendingDestroy()) return;
      if (!stillAttached(receiver, r)) continue;
    }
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

bool PhysicsWorld::validRay(Vec3& origin, Vec3& dir, float maxDistance) const {
  if (!finite(origin) || !finite(dir) || !(maxDistance >= 0)) return false;
  float len = dir.length();
  if (!(len > 1e-12f)) return false;
  dir /= len;
  return true;
}

RaycastHit PhysicsWorld::makeHit(int s, Vec3 origin, Vec3 dir, float distance, Vec3 normal) const {
  const Slot& sl = slots_[s];
  return RaycastHit{sl.collider, sl.node, sl.layer, origin + dir * distance, normal, distance};
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  if (!validRay(origin, dir, maxDistance)) return std::nullopt;
  syncForQuery();
  ++stamp_;
  float best = maxDistance;
  int bestSlot = -1;
  Vec3 bestNormal;
  grid_.raycast(origin, dir, maxDistance, [&](int s) {
    Slot& sl = slots_[s];
    if (sl.stamp == stamp_) return best;
    sl.stamp = stamp_;
    if (!(sl.layerBit & layerMask) || (sl.trigger && !hitTriggers)) return best;
    float t;
    Vec3 n;
    if (shape::raycast(shapes_[s], origin, dir, best, t, n) &&
        (bestSlot < 0 || t < best || s < bestSlot)) {
      best = t;
      bestSlot = s;
      bestNormal = n;
    }
    return best;
  });
  if (bestSlot < 0) return std::nullopt;
  return makeHit(bestSlot, origin, dir, best, bestNormal);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  if (!validRay(origin, dir, maxDistance)) return hits;
  syncForQuery();
  ++stamp_;
  std::vector<std::pair<float, int>> found;
  std::vector<Vec3> normals(slots_.size());
  grid_.raycast(origin, dir, maxDistance, [&](int s) {
    Slot& sl = slots_[s];
    if (sl.stamp != stamp_) {
      sl.stamp = stamp_;
      float t;
      if ((sl.layerBit & layerMask) && (!sl.trigger || hitTriggers) &&
          shape::raycast(shapes_[s], origin, dir, maxDistance, t, normals[s])) {
        found.push_back({t, s});
      }
    }
    return std::numeric_limits<float>::infinity();
  });
  std::sort(found.begin(), found.end());
  hits.reserve(found.size());
  for (auto [t, s] : found)
    hits.push_back(makeHit(s, origin, dir, t, normals[s]));
  return hits;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  std::vector<Collider*> out;
  overlapSphere(center, radius, out, layerMask, hitTriggers);
  return out;
}

size_t PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask, bool hitTriggers) {
  out.clear();
  if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
  syncForQuery();
  ++stamp_;
  scratchSlots_.clear();
  Vec3 r{radius, radius, radius};
  grid_.query(center - r, center + r, [&](int s) {
    Slot& sl = slots_[s];
    if (sl.stamp == stamp_) return;
    sl.stamp = stamp_;
    if (!(sl.layerBit & layerMask) || (sl.trigger && !hitTriggers)) return;
    if (shape::overlapsSphere(shapes_[s], center, radius)) scratchSlots_.push_back(s);
  });
  std::sort(scratchSlots_.begin(), scratchSlots_.end());
  for (int s : scratchSlots_)
    out.push_back(slots_[s].collider);
  return out.size();
}

Vec3 PhysicsWorld::closestPoint(const Collider& collider, Vec3 point) const {
  return collider.closestPoint(point);
}

}  // namespace engine
