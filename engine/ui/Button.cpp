/*
 * A click reaches the listeners only if the button is active, interactable and under no enabled
 * opacity group, its own node's included, that refuses input.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"

namespace engine {

bool Button::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Node* n = node(); n; n = n->parent()) {
    if (const auto* group = n->getComponent<OpacityGroup>();
        group && group->enabled() && !group->interactable)
      return false;
  }
  return true;
}

bool Button::click() {
  if (!isInteractable()) return false;
  clicks_.invoke();
  return true;
}

}  // namespace engine
