#pragma once

// Private to engine/resources: turns resolved definitions into scene nodes.

#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateDef.h"

namespace engine {

class Node;
class Scene;

// Checks, before anything is built, that every component type has a reader.
bool checkComponentTypes(const NodeDef& def, const ComponentRegistry& registry, std::string& error);

// Builds `def` under `parent` (nullptr: a scene root) with the authored local
// placement. Returns nullptr with `error` set when a reader fails; nothing of
// the copy is left in the scene then.
Node* buildNodeTree(Scene& scene, const NodeDef& def, Node* parent,
                    const ComponentRegistry& registry, std::string& error);

}  // namespace engine
