#pragma once

#include "engine/input/ListenerHandle.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace tarsel {

class EntityController;

// One row of the developer's object list: where an entity stands, its
// object's name, and a switch that shows or hides that object.
class ObjInfoScript : public engine::Behaviour {
 public:
  engine::Text* txtPos = nullptr;
  engine::Text* txtObjName = nullptr;
  // Only what SetEntity was given; the row never reads it again.
  EntityController* entityController = nullptr;
  engine::Toggle* toggle = nullptr;

  void SetEntity(EntityController* entity);

 protected:
  void onAttach() override;
  void onDestroy() override;

 private:
  // The row's parts, found by name ("TxtPos", "TxtObjName", "Toggle").
  void FindParts();
  engine::ListenerHandle changed_;
};

}  // namespace tarsel
