#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/BroadphaseGrid.h"
#include "engine/physics/internal/SlotSet.h"
#include "engine/physics/internal/WorldShape.h"

namespace engine {

// What the world keeps behind its face. Only the physics module's own sources
// see it; PhysicsWorld forwards its public calls here, and the components
// (Collider, RigidBody) call the membership functions directly.
class PhysicsWorld::Impl {
 public:
  explicit Impl(PhysicsWorld& owner);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // The public calls, as PhysicsWorld.h describes them.
  void step(float dt);
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers);
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                     bool hitTriggers);
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                       bool hitTriggers);
  size_t overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                       bool hitTriggers);
  size_t liveColliders(std::vector<Collider*>& out, uint32_t layerMask, bool hitTriggers);
  Vec3 closestPoint(const Collider& collider, Vec3 point) const;
  void syncTransforms();

  // The plain twin of the fast paths (internal/PhysicsWorldCheck.cpp): one
  // line per difference into `problems`. checkRead covers the colliders'
  // kept shapes, checkContacts the rest; check does both. In validation
  // builds validate() runs checkRead once the step has read the colliders
  // and moved the bodies, and checkContacts after the contact pass, and
  // fails on any difference.
  void check(std::vector<std::string>& problems);
  void checkRead(std::vector<std::string>& problems) const;
  void checkContacts(std::vector<std::string>& problems);
  void validate(bool afterContacts);
  // The plain twin of overlapSphere: every live collider tested against the
  // sphere, without the grid. One line into `problems` when `found` (the
  // grid's answer, in slot order) differs.
  void checkOverlap(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers,
                    const Collider* const* found, size_t count,
                    std::vector<std::string>& problems) const;
  bool plainTouch(int s, int o) const;
  std::string nameOf(int s) const;
  std::vector<int> checkOrder_, checkFound_;  // scratch of the checks

  PhysicsWorld& owner_;
  // What the world keeps per collider; indexed by slot.
  struct Slot {
    Collider* collider = nullptr;  // nullptr once the collider is deleted
    Node* node = nullptr;
    int nodeId = 0;
    uint64_t transformVersion = 0;
    uint32_t shapeVersion = 0;
    int layer = 0;
    int mover = -1;     // index in movers_, or -1
    bool live = false;  // registered, enabled and active
    bool trigger = false;
    bool placed = false;  // has finite bounds and sits in the grid
  };
  struct BodyEntry {
    RigidBody* body;
    bool live;
  };
  // Per-slot flags the queries and the contact pass touch, kept small.
  struct Proxy {
    uint32_t layerBit = 0;  // 0 while not live, so no mask matches
    bool dirty = false;     // its pairs are tested again in the next step
  };
  // Grid entry flags.
  static constexpr uint8_t kTriggerFlag = 1;
  static constexpr uint8_t kAlignedBoxFlag = 2;  // a box whose bounds are the box itself
  // One side of a touching pair.
  struct Partner {
    int slot;
    uint32_t since;  // the step in which the pair began
  };
  // A collider checked on every query because it moved or appeared lately.
  struct Mover {
    Node* node;
    uint64_t version;
    int slot;
    int age;  // steps since it last moved
  };
  // A behaviour that hears a collider's contacts, with where it sat.
  struct Receiving {
    Component* component;
    Behaviour* behaviour;
    const std::type_info* type;
    size_t index;
  };
  // Which node hears a collider's contacts, kept across steps. It is trusted
  // while the collider's chain of nodes up to the receiver (or to the root)
  // is the same and none of those nodes gained or lost components.
  struct ReceiverCache {
    struct Link {
      Node* node;
      size_t componentCount;
      Component* lastComponent;
    };
    // The first links sit here so the check before every delivery reads no
    // other memory; longer chains go on in `deeper`.
    static constexpr size_t kNear = 3;
    Link near[kNear];
    size_t length = 0;
    std::vector<Link> deeper;
    std::vector<Receiving> behaviours;
    Node* receiver = nullptr;
    bool valid = false;
    uint64_t checkedEpoch = 0;
    uint64_t structureStamp = 0;  // the scene's, when the chain was last checked
  };
  enum class EventKind : uint8_t { Begin, Stay, End };

  // Called by the components.
  void enableCollider(Collider& c);
  void disableCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderShapeChanged(Collider& c);
  void enableBody(RigidBody& b);
  void disableBody(RigidBody& b);
  void removeBody(RigidBody& b);
  static void wait(Component* member);
  static void stopWaiting(Component* member);

  void adoptWaiting();
  // The scene of every live collider, or nullptr when there are none or they
  // span scenes; only then can the scene's change stamps stand for them all.
  const Scene* soleScene() const { return liveCount_ > 0 && !manyScenes_ ? scene_ : nullptr; }
  uint64_t structureStamp() const;
  bool refreshSlot(int s, bool force = false);
  // The collider's world shape as kept, when it was built from the node's
  // current transform and the collider's current shape; else nullptr.
  const WorldShape* currentShape(const Collider& c) const;
  void refreshLayer(int s);
  void markDirty(int s);
  void place(int s);
  void removeMover(int s);
  void rebuildGridIfNeeded();
  void syncAll();
  void syncForQuery();
  void syncForQueryNow();
  void syncMovers();
  void integrate(float dt);
  void resolvePenetrations(RigidBody& body);
  void refreshDescendants(const Node& parent);
  void findContacts();
  void deliver(const std::vector<uint64_t>& events, EventKind kind);
  void deliverStays();
  void deliverStaysOf(int s);
  void deliverSide(EventKind kind, int self, int other);
  void settleHearing(int s, Node* receiver, uint64_t structure);
  void notePaired(int s);
  void noteQuiet(int s);
  Node* receiverFor(int s, Node* selfNode);
  Node* receiverForChecked(int s, Node* selfNode);
  bool chainUnchanged(const ReceiverCache& cache, Node* selfNode) const;
  void resolveReceiver(ReceiverCache& cache, Node* selfNode);
  bool stillAttached(Node* receiver, const Receiving& r) const;
  Behaviour* asBehaviour(Component* c);
  bool validRay(Vec3& origin, Vec3& dir, float maxDistance) const;
  struct RayLanes;
  bool rayHits(const BroadphaseGrid::Entry& e, const RayLanes& ray, float maxDistance,
               float& distance, Vec3& normal) const;
  void endPair(int a, int b);
  RaycastHit makeHit(int s, Vec3 origin, Vec3 dir, float distance, Vec3 normal) const;

  std::vector<Slot> slots_;
  std::vector<Collider*> colliders_;           // by slot, as in slots_, for the queries' answers
  std::vector<Proxy> proxies_;                 // by slot
  std::vector<WorldShape> shapes_;             // by slot
  std::vector<ReceiverCache> receiverCaches_;  // by slot
  // Whether anybody hears the slot's contacts, as found in delivery `epoch`.
  // While the scene's structure stamp is still `settled`, nothing can have
  // come between the collider and its receiver, nor changed the receiver's
  // components, activity or pending destroy, so `quiet` and `ready` hold.
  struct Hearing {
    uint64_t epoch = 0;
    uint64_t settled = 0;  // 0: not settled
    bool heard = false;
    bool quiet = false;  // nobody hears it, or its receiver cannot hear now
    bool ready = false;  // its receiver can hear and every cached behaviour is attached
  };
  std::vector<Hearing> hearing_;  // by slot
  // Bits by slot. paired_: the slot has partners, so it may have stays.
  // quietBits_: its hearing is settled quiet at quietStamp_, so while the
  // scene's structure stamp is that, its stays would be dropped unheard.
  // Set only through notePaired and noteQuiet, which keep them exact.
  std::vector<uint64_t> paired_, quietBits_;
  // Bit by slot: live. Most slots of a pooled board are not, and the walks
  // over every collider pass them by whole words.
  std::vector<uint64_t> liveBits_;
  uint64_t quietStamp_ = 0;
  std::vector<int> freeSlots_;  // lowest last
  std::vector<int> retired_;    // deleted, freed after the next step's delivery
  std::vector<int> freeAfterStep_;
  std::vector<Mover> movers_;
  std::vector<int> fresh_;  // registered since the last step; their layer is read per query
  SlotSet dirtySet_;
  std::vector<int> dirtyList_;
  std::vector<int> candidates_;  // scratch for grid gathers
  std::vector<Collider*> scratchColliders_;
  size_t liveCount_ = 0;
  BroadphaseGrid grid_;
  bool gridStale_ = true;
  Scene* scene_ = nullptr;
  bool manyScenes_ = false;
  // The sole scene's stamps when the movers, or all slots, were last read.
  uint64_t moversSyncedAt_ = 0;
  uint64_t allSyncedAt_ = 0;
  uint64_t allSyncedStructure_ = 0;

  std::vector<BodyEntry> bodies_;
  Vec3 gravity_{0, kDefaultGravity, 0};
  uint32_t layerMasks_[32];
  bool layerTableChanged_ = false;

  // Touching partners of every slot, sorted by slot.
  std::vector<std::vector<Partner>> partners_;
  size_t contactCount_ = 0;
  uint32_t stepIndex_ = 0;
  // Pair keys (low slot << 32 | high slot) of this step's events.
  std::vector<uint64_t> pendingEnds_;  // pairs ended by a collider leaving
  std::vector<uint64_t> begins_, ends_;
  std::vector<int> scratchPartners_;
  std::vector<Partner> scratchMerged_;
  std::vector<int> scratchSlots_;
  bool delivering_ = false;
  std::vector<int> leftDuringDelivery_;

  // Bumped at every delivery and whenever a collider stops being live, so
  // receivers are checked again.
  uint64_t epoch_ = 1;
  bool stepping_ = false;

  // Which component types are behaviours, so delivery needs no dynamic_cast.
  struct TypeEntry {
    const std::type_info* type = nullptr;
    uint8_t kind = 0;  // 1: not a behaviour, 2: behaviour by static_cast, 3: needs dynamic_cast
  };
  std::vector<TypeEntry> types_;
  size_t typeCount_ = 0;
};

// What tests of the physics module use to reach behind the face.
struct PhysicsWorldSeam {
  using Impl = PhysicsWorld::Impl;
  static PhysicsWorld::Impl& impl(PhysicsWorld& world) { return *world.impl_; }
};

}  // namespace engine
