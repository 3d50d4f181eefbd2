#include "game/devtools/ObjInfoScript.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/level/MapEntity.h"

namespace tarsel {

void ObjInfoScript::onAttach() {
  FindParts();
}

void ObjInfoScript::FindParts() {
  auto part = [this](const char* name) { return node()->findDescendant(name); };
  if (!txtPos)
    if (engine::Node* n = part("TxtPos")) txtPos = n->getComponent<engine::Text>();
  if (!txtObjName)
    if (engine::Node* n = part("TxtObjName")) txtObjName = n->getComponent<engine::Text>();
  if (!toggle)
    if (engine::Node* n = part("Toggle")) toggle = n->getComponent<engine::Toggle>();
}

void ObjInfoScript::SetEntity(EntityController* entity) {
  // A template adds its children after its components: look again now.
  FindParts();
  changed_.remove();
  entityController = entity;
  engine::Node* object = entity ? entity->node() : nullptr;
  const MapEntity* info = entity ? entity->entityInfo : nullptr;
  if (txtPos)
    txtPos->text = info ? std::to_string(info->x) + "," + std::to_string(info->z) : std::string();
  if (txtObjName) txtObjName->text = object ? object->name() : std::string();
  if (!toggle) return;
  toggle->setIsOnWithoutNotify(object && object->activeSelf());
  // The entity may be gone (burnt, beamed up) before the row is, so the row
  // holds its object by id.
  const int id = object ? object->instanceId() : 0;
  changed_ = toggle->onValueChanged([this, id](bool on) {
    if (engine::Node* target = id ? scene().findById(id) : nullptr) target->setActive(on);
  });
}

void ObjInfoScript::onDestroy() {
  changed_.remove();
}

}  // namespace tarsel
