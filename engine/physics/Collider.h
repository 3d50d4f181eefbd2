#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct WorldShape;

// A shape on a node that takes part in contacts and queries. Its world shape
// follows the node's world transform (any rotation, scale included) and its
// layer is the node's layer. It joins the PhysicsWorld service of its node's
// scene when it becomes active; one that becomes active before the scene has a
// world joins the first world that is set as the scene's service.
class Collider : public Component {
 public:
  enum class Kind : uint8_t { Box, Sphere };

  ~Collider() override;
  Kind kind() const { return kind_; }

  // Centre of the shape in the node's local space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  // Triggers report contacts but never push bodies and can be left out of
  // ray casts.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  // World-space bounds of the shape at the node's current transform.
  Bounds bounds() const;
  // Nearest point of the shape to a world point; the point itself when inside.
  Vec3 closestPoint(Vec3 worldPoint) const;

  // The world this collider is registered with, if any.
  PhysicsWorld* world() const { return world_; }

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  // Subclasses call this whenever a shape parameter changes.
  void shapeChanged();
  virtual void buildWorldShape(WorldShape& out) const = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void leaveWorld();

  Kind kind_;
  Vec3 center_{};
  bool trigger_ = false;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  // Bumped on every shape change so the world can tell its cache is stale.
  uint32_t shapeVersion_ = 0;
};

}  // namespace engine
