#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/WorldShape.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::~Collider() {
  leaveWorld();
}

void Collider::leaveWorld() {
  if (world_) {
    world_->impl_->removeCollider(*this);
  } else {
    PhysicsWorld::Impl::stopWaiting(this);
  }
}

void Collider::setCenter(Vec3 center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    Log::error("Collider::setCenter: the centre must be finite; kept the old one");
    return;
  }
  center_ = center;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::shapeChanged() {
  ++shapeVersion_;
  markStructureChanged();
  if (world_) world_->impl_->colliderShapeChanged(*this);
}

Bounds Collider::bounds() const {
  if (!node()) return {};
  // The world's copy is built by the same code, so it is the same shape.
  if (const WorldShape* kept = world_ ? world_->impl_->currentShape(*this) : nullptr)
    return {kept->min, kept->max};
  WorldShape s;
  buildWorldShape(s);
  return {s.min, s.max};
}

Vec3 Collider::closestPoint(Vec3 worldPoint) const {
  if (!node()) return worldPoint;
  if (const WorldShape* kept = world_ ? world_->impl_->currentShape(*this) : nullptr)
    return shape::closestPoint(*kept, worldPoint);
  WorldShape s;
  buildWorldShape(s);
  return shape::closestPoint(s, worldPoint);
}

void Collider::onEnable() {
  if (world_) {
    world_->impl_->enableCollider(*this);
  } else if (PhysicsWorld* w = scene().service<PhysicsWorld>()) {
    w->impl_->enableCollider(*this);
  } else {
    PhysicsWorld::Impl::wait(this);
  }
}

void Collider::onDisable() {
  if (world_) {
    world_->impl_->disableCollider(*this);
  } else {
    PhysicsWorld::Impl::stopWaiting(this);
  }
}

void Collider::onDestroy() {
  leaveWorld();
}

}  // namespace engine
