#include "engine/input/Selectable.h"

#include "engine/input/SelectionSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

void Selectable::select() {
  if (!node()) return;
  if (auto* system = scene().service<SelectionSystem>()) {
    system->select(this);
    return;
  }
  if (!isActiveAndEnabled()) return;
  selected_ = true;
  onSelect.invoke();
}

void Selectable::deselect() {
  if (!node()) return;
  if (auto* system = scene().service<SelectionSystem>()) {
    system->deselect(this);
    return;
  }
  if (!selected_) return;
  selected_ = false;
  onDeselect.invoke();
}

void Selectable::onDestroy() {
  // Whatever path led here, the system must not keep a pointer to it.
  if (auto* system = scene().service<SelectionSystem>()) system->forget(this);
  selected_ = false;
}

void Selectable::onDisable() {
  // Also reached just before the component is destroyed, so the system never
  // keeps a pointer to a deleted object.
  deselect();
}

}  // namespace engine
