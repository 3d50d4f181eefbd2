/*
 * Remembers which nodes a trigger sensor touched and whether any of them counts as occupying its
 * place. onFixedUpdate empties the record, Record fills it contact by contact, and the queries
 * read it, so answers cover only contacts recorded since the last reset.
 */
#include "game/_SurroundingChecker/IsEmptyHelper.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"

namespace tarsel {

void IsEmptyHelper::onAttach() {
  engine::Node* n = node();
  auto* body = n->getComponent<engine::RigidBody>();
  if (!body) body = n->addComponent<engine::RigidBody>();
  // Without gravity and kinematic, the body is not moved by forces.
  body->setUseGravity(false);
  body->setKinematic(true);
  // A sensor built with its own shape (a sphere, say) keeps it.
  std::vector<engine::Collider*> colliders = n->getComponents<engine::Collider>();
  if (colliders.empty()) colliders.push_back(n->addComponent<engine::BoxCollider>());
  for (engine::Collider* collider : colliders)
    collider->setTrigger(true);
  IsEmpty = true;
  otherEntityLayer.clear();
  collisionTransformInstanceId.clear();
}

void IsEmptyHelper::onFixedUpdate() {
  // Without this reset, a node that has left would still count as present.
  IsEmpty = true;
  otherEntityLayer.clear();
  collisionTransformInstanceId.clear();
}

void IsEmptyHelper::Record(const engine::Contact& contact) {
  if (!contact.other) return;
  const int layer = contact.other->layer();
  // Both lists grow together, so one index describes one contact. Ignored layers are recorded too;
  // they just leave IsEmpty alone.
  otherEntityLayer.push_back(layer);
  collisionTransformInstanceId.push_back(contact.other->instanceId());
  if (!shouldIgnore(layer)) IsEmpty = false;
}

bool IsEmptyHelper::isCollidingWithLayer(int layer) const {
  return std::find(otherEntityLayer.begin(), otherEntityLayer.end(), layer) !=
         otherEntityLayer.end();
}

int32_t IsEmptyHelper::getCollisionInstanceIdByLayer(int layer) const {
  for (size_t i = 0; i < otherEntityLayer.size(); ++i) {
    if (otherEntityLayer[i] == layer) return collisionTransformInstanceId[i];
  }
  // Falls back to the first contact: with layers 8, 9 and ids 40, 41, asking for layer 9 gives 41,
  // but layer 5 gives 40.
  return collisionTransformInstanceId.empty() ? NO_COLLISION : collisionTransformInstanceId[0];
}

bool IsEmptyHelper::shouldIgnore(int layer) const {
  return std::find(ignoredLayers.begin(), ignoredLayers.end(), layer) != ignoredLayers.end();
}

}  // namespace tarsel
