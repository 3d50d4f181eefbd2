#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace tarsel {

// Searches of the scene graph used when a controller wires itself to its
// authored objects.
class TransformExtensions {
 public:
  // The parent itself, else its first descendant named exactly `childName`
  // (depth first, child order, inactive included). A miss logs the engine
  // warning "Couldnt find child with name <name>" even in a player's build,
  // because it always means broken content. A missing parent or an empty
  // name gives nullptr without a word.
  static engine::Node* FindChildByName(engine::Node* parent, std::string_view childName);
  // The node and all its descendants; 0 for a missing node.
  static int GetDeepChildCount(const engine::Node* node);
};

}  // namespace tarsel
