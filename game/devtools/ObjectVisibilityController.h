#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameController;
class ObjInfoScript;

// The developer's list of the level's entities at run time, one row each,
// with a switch per row that hides or shows the entity.
class ObjectVisibilityController : public engine::Behaviour {
 public:
  static constexpr const char* PREFAB_ROW = "_TarselContent/XPrefabs/InGame/ui/ObjInfo";

  GameController* gameController = nullptr;
  // The rows' container; its grandparent is the list panel.
  engine::Node* content = nullptr;

  // The list, hidden, on a canvas of its own under `home`.
  static ObjectVisibilityController* Install(engine::Node& home);

  // Shows the panel with one row per entity of the level, in list order.
  void ShowObjectList();
  // Removes every row and hides the panel.
  void Close();
  bool IsShown() const;
  const std::vector<ObjInfoScript*>& Rows() const { return rows_; }

 protected:
  void onStart() override;

 private:
  engine::Node* Panel() const;
  void FindGameController();
  std::vector<ObjInfoScript*> rows_;
};

// Nothing but its name: a marker a designer may put on a map object.
class MapInfoViewer : public engine::Behaviour {};

}  // namespace tarsel
