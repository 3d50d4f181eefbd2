/*
 * Splits a touching light beam by creating two new beam segments under the prism.
 * onCollisionStay() filters the contact and finds its LightController, GenerateLight() builds each
 * segment, and AddNextLight() ties them to the entering beam. The segments are remembered by node
 * id and looked up in the scene on each use, so a destroyed one makes room for a new split.
 */
#include "game/Scripts/Entity/PrismController.h"

#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"
#include "game/light/XLayers.h"

namespace tarsel {

PrismController::PrismController(EntityController& controller, GameSharedData& shared,
                                 engine::Node& prism)
    : sharedData(&shared),
      transform(&prism),
      lightPrefabPath(XConst::PREFAB_ENTITY_LIGHT),
      entityController(&controller),
      sharedLifetime_(shared.lifetime()) {}

// sharedData is a raw pointer, so the lifetime token decides whether it may still be used.
GameSharedData* PrismController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

// Id 0 means no segment, and a node already waiting for destruction counts as gone.
engine::Node* PrismController::Live(int id) const {
  if (!id || !node()) return nullptr;
  engine::Node* n = scene().findById(id);
  return n && !n->isPendingDestroy() ? n : nullptr;
}

engine::Node* PrismController::LeftLight() const {
  return Live(leftLight);
}

engine::Node* PrismController::RightLight() const {
  return Live(rightLight);
}

bool PrismController::isOneOfMyChilds(const engine::Node* object) const {
  return object && (object == LeftLight() || object == RightLight());
}

void PrismController::onCollisionStay(engine::Node* other) {
  if (!other || other->layer() != XLayers::LAYER_LIGHT) return;
  // The contact is reported again while the beam stays, so without this test each report would add
  // another pair.
  if ((LeftLight() && RightLight()) || isOneOfMyChilds(other)) return;
  if (entityController && entityController->entityInfo && entityController->entityInfo->hasIceLayer)
    return;
  GameSharedData* shared = Shared();
  if (!shared || !transform) return;
  VantorUtils::Log("prism trigger enter " + other->name());
  // A dying segment is out of the registry and splits nothing.
  LightController* entering = shared->getLightController(other->instanceId());
  if (!entering) return;
  // With an entering heading of 30, the left segment is given 120 and the right one -60.
  const float heading = other->eulerAngles().y;
  LightController* left = GenerateLight(entering->resourceInfo, leftLight,
                                        heading + PRISM_REFLECT_ANGLE, *transform, NAME_LEFT_LIGHT);
  LightController* right =
      GenerateLight(entering->resourceInfo, rightLight, heading - PRISM_REFLECT_ANGLE, *transform,
                    NAME_RIGHT_LIGHT);
  // Successors of the entering beam, so they die with it.
  if (left) entering->AddNextLight(left);
  if (right) entering->AddNextLight(right);
}

LightController* PrismController::GenerateLight(const MapEntityResource& resourceInfo, int& target,
                                                float angle, engine::Node& holder,
                                                std::string_view name) {
  GameSharedData* shared = Shared();
  if (!shared || !transform) return nullptr;
  // The turn is applied under the prism's parent, or under the prism itself if it has none, before
  // the beam moves to transform; the angle therefore acts in the parent's frame.
  engine::Node* parent = transform->parent() ? transform->parent() : transform;
  LightController* light = LightController::Instantiate(lightPrefabPath, parent);
  if (!light) return nullptr;
  engine::Node& beam = *light->node();
  beam.setLocalRotation(beam.localRotation() * engine::Quat::axisAngle(engine::Vec3::up(), angle));
  beam.setParent(transform, true);
  light->SetSourceInstanceId(holder.instanceId());
  light->Setup(*shared, resourceInfo, lightPrefabPath);
  beam.setName(std::string(name));
  // Reached only on success: after an early nullptr the slot keeps its old id.
  target = beam.instanceId();
  return light;
}

}  // namespace tarsel
