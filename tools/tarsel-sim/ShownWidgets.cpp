#include "tools/tarsel-sim/ShownWidgets.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"

namespace tarsel {

engine::Button* findShownButton(engine::Node* node, const std::string& name) {
  if (!node || !node->activeInHierarchy()) return nullptr;
  engine::Button* found = nullptr;
  if (node->name() == name) found = node->getComponent<engine::Button>();
  for (engine::Node* child : node->children())
    if (engine::Button* b = findShownButton(child, name)) found = b;
  return found;
}

float shownAlpha(const engine::Node* node) {
  float alpha = 1;
  for (; node; node = node->parent())
    if (const auto* group = node->getComponent<engine::OpacityGroup>()) alpha *= group->alpha;
  return alpha;
}

}  // namespace tarsel
