#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// Lets the physics step move its node. A dynamic body falls under gravity,
// keeps its velocity (slowed by drag) and is pushed out of the solid colliders
// it runs into, losing the velocity into their surface (no bounce). A
// kinematic body is moved only by code. The body's own shapes are the
// colliders on its node.
class RigidBody : public Component {
 public:
  ~RigidBody() override;

  // Kilograms; must be positive.
  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic) { kinematic_ = kinematic; }
  // Fraction of the velocity lost per second (0: none).
  float drag() const { return drag_; }
  void setDrag(float drag);

  // Units per second.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v);
  // Changes the velocity at once by impulse / mass (newton seconds).
  // Kinematic bodies ignore it.
  void addImpulse(Vec3 impulse);
  // Newtons, applied during the next step and then forgotten. Kinematic
  // bodies ignore it.
  void addForce(Vec3 force);

  PhysicsWorld* world() const { return world_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void leaveWorld();

  float mass_ = 1;
  bool useGravity_ = true;
  bool kinematic_ = false;
  float drag_ = 0;
  Vec3 velocity_{};
  Vec3 force_{};
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
