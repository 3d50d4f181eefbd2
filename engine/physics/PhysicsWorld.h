#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Behaviour;
class Collider;
class Component;
class Node;
class RigidBody;
class Scene;

// Bit i stands for layer i.
constexpr uint32_t kAllLayers = 0xffffffffu;

// The per-scene physics service: the app creates one, hands it to the scene
// with scene.setService<PhysicsWorld>(&world) and calls step() once per fixed
// step, right after the behaviours' onFixedUpdate. Colliders and bodies join
// it by themselves when they become active (or when the world is set, for
// those that were active before). Destroying the world releases them so a
// later world can take them in.
//
// Contacts: two colliders touch when they overlap or are at most
// kContactOffset apart and their layers collide. Each step diffs the touching
// pairs with the previous step's and delivers, in this order, the ended pairs
// and the new pairs (both sides of each pair in turn, by the colliders'
// registration slots), then the continuing pairs, collider by collider in
// slot order. Each side goes to the nearest node (the collider's own or
// an ancestor) that has a behaviour whose receivesContacts() is true, and to
// every such behaviour on that node (enabled or not); a receiver node that is
// inactive or pending destroy hears nothing. Who hears a collider is
// remembered across steps and looked up again once a node between the collider
// and its receiver (or the root) changes parent or gains or loses components;
// receivesContacts() is asked then, and of the receiving node's behaviours
// again before every call. A collider that is disabled, deactivated or
// destroyed ends its contacts in the next step's delivery; the side whose own
// node has been deleted is not told.
//
// Queries see every collider (place, layer) as of the last step, plus
// colliders that were added, changed or moved recently, which are checked on
// each query. A collider that stood still for a second and is then moved by
// code is seen by queries from the next step on, or at once after
// syncTransforms().
class PhysicsWorld {
 public:
  static constexpr float kContactOffset = 0.01f;
  static constexpr float kDefaultGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Moves dynamic bodies by dt seconds, then finds and delivers the contacts.
  // A negative or non-finite dt is refused with an error and taken as 0.
  void step(float dt);

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Whether colliders on layers a and b can touch (symmetric, all true at
  // first). Changes take effect on the next step.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // The nearest hit along the ray within maxDistance. dir need not be unit
  // length; a zero or non-finite ray hits nothing.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 dir,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  std::optional<RaycastHit> raycast(const Ray& ray,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
  }
  // Every hit, nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 dir,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // Colliders that meet the sphere, in registration-slot order.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);
  // The same into a caller's vector (cleared first), so a hot loop need not
  // allocate; returns the count.
  size_t overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // Every collider the queries can meet on those layers, wherever it is, in
  // registration-slot order, into a caller's vector (cleared first); returns
  // the count. Cheaper than an overlap that reaches everything.
  size_t liveColliders(std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                       bool hitTriggers = true);
  // Nearest point of the collider to a world point; the point itself when it
  // is inside. Uses the collider's current transform.
  Vec3 closestPoint(const Collider& collider, Vec3 point) const;

  // Re-reads every collider's transform now.
  void syncTransforms();

  // Registered colliders that are enabled and active.
  size_t colliderCount() const;
  // Touching pairs found by the last step.
  size_t contactCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  friend struct PhysicsWorldSeam;
  // Slots, proxies, the grid, partner lists and receiver records live behind
  // the face, in internal/PhysicsWorldImpl.h.
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
