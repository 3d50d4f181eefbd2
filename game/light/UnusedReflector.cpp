#include "game/light/UnusedReflector.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/XTags.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

void UnusedReflector::onFixedUpdate() {
  auto* world = scene().service<engine::PhysicsWorld>();
  if (!world) return;
  const auto hit = world->raycast(node()->position(), engine::Vec3::forward());
  if (!hit || !hit->node || hit->node->tag() != XTags::MIRROR) return;
  ++hits;
  VantorUtils::Log("hit");
}

}  // namespace tarsel
