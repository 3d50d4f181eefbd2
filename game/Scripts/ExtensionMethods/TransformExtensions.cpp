/*
 * Finds nodes by name and counts subtrees; the search itself is delegated to VantorUtils, and this
 * layer adds the argument checks and the warning.
 */
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

engine::Node* TransformExtensions::FindChildByName(engine::Node* parent,
                                                   std::string_view childName) {
  if (!parent || childName.empty()) return nullptr;
  if (engine::Node* found = VantorUtils::findChildByName(parent, childName)) return found;
  engine::Log::warning("Couldnt find child with name " + std::string(childName));
  return nullptr;
}

// Recursive, with the node itself counted as 1: a node with two childless children gives 3.
int TransformExtensions::GetDeepChildCount(const engine::Node* node) {
  if (!node) return 0;
  int count = 1;
  for (size_t i = 0; i < node->childCount(); ++i)
    count += GetDeepChildCount(node->child(i));
  return count;
}

}  // namespace tarsel
