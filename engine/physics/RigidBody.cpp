#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

RigidBody::~RigidBody() {
  leaveWorld();
}

void RigidBody::leaveWorld() {
  if (world_) {
    world_->impl_->removeBody(*this);
  } else {
    PhysicsWorld::Impl::stopWaiting(this);
  }
}

void RigidBody::setMass(float mass) {
  // The negated test also refuses NaN, for which mass > 0 is false.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::error("RigidBody::setMass: the mass must be a positive number of kilograms; kept " +
               std::to_string(mass_));
    return;
  }
  mass_ = mass;
}

void RigidBody::setDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) {
    Log::error("RigidBody::setDrag: the drag must be zero or more; kept " + std::to_string(drag_));
    return;
  }
  drag_ = drag;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!finite(v)) {
    Log::error("RigidBody::setVelocity: the velocity must be finite; kept the old one");
    return;
  }
  velocity_ = v;
}

void RigidBody::addImpulse(Vec3 impulse) {
  if (kinematic_) return;
  if (!finite(impulse)) {
    Log::error("RigidBody::addImpulse: the impulse must be finite; ignored");
    return;
  }
  // Takes effect at once: an impulse of 10 along x on a mass of 2 adds 5 to velocity_.x. setMass
  // refuses a zero divisor.
  velocity_ += impulse / mass_;
}

void RigidBody::addForce(Vec3 force) {
  if (kinematic_) return;
  if (!finite(force)) {
    Log::error("RigidBody::addForce: the force must be finite; ignored");
    return;
  }
  // Forces from several calls sum here; velocity_ is left alone.
  force_ += force;
}

void RigidBody::onEnable() {
  if (world_) {
    world_->impl_->enableBody(*this);
  } else if (PhysicsWorld* w = scene().service<PhysicsWorld>()) {
    w->impl_->enableBody(*this);
  } else {
    PhysicsWorld::Impl::wait(this);
  }
}

void RigidBody::onDisable() {
  if (world_) {
    world_->impl_->disableBody(*this);
  } else {
    PhysicsWorld::Impl::stopWaiting(this);
  }
}

void RigidBody::onDestroy() {
  leaveWorld();
}

}  // namespace engine
