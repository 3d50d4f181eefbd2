#pragma once

#include "engine/input/Event.h"
#include "engine/scene/Component.h"

namespace engine {

// Marks a node as something the player can select by tapping it (or any of
// its descendants' colliders). The scene's SelectionSystem decides what is
// selected; the events tell the object's own code.
class Selectable : public Component {
 public:
  // Fired on every selection, also when the object is selected again while
  // already selected (a second tap on it).
  Event<> onSelect;
  // Fired once when it stops being selected, including when it is disabled
  // or destroyed while selected.
  Event<> onDeselect;

  bool isSelected() const { return selected_; }
  // Through the scene's SelectionSystem when it has one, so its rules apply
  // (one selection at a time unless it allows several); otherwise on this
  // object alone.
  void select();
  void deselect();

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class SelectionSystem;
  bool selected_ = false;
};

}  // namespace engine
