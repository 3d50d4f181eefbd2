#pragma once

// Private to engine/resources: turns resolved definitions into scene nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateDef.h"

namespace engine {

class Node;
class Scene;

struct PlannedComponent {
  const ComponentDef* def = nullptr;
  const ComponentRegistry::Reader* reader = nullptr;
  ComponentRegistry::Apply apply;  // set when the type has a factory
};

struct PlannedNode {
  const NodeDef* def = nullptr;
  int parent = -1;  // index into BuildPlan::nodes; -1 for the root
  Quat rotation;
  std::vector<PlannedComponent> components;
};

// A node tree made ready to copy: nodes in creation order with each
// component's reader looked up and, where the type has a factory, its members
// already checked. It points into the definitions it was made from, so
// `keep` holds them when they are shared.
struct BuildPlan {
  std::shared_ptr<const TemplateDef> keep;
  uint64_t registryVersion = 0;
  std::vector<PlannedNode> nodes;
};

// Fails, before anything is built, on a component type without a reader or
// on members a factory refuses.
bool planNodeTree(const NodeDef& def, const ComponentRegistry& registry, BuildPlan& out,
                  std::string& error);

// Builds a copy of `plan` under `parent` (nullptr: a scene root) with the
// authored local placement. Returns nullptr with `error` set when a reader
// fails; nothing of the copy is left in the scene then.
Node* buildFromPlan(Scene& scene, const BuildPlan& plan, Node* parent, std::string& error);

}  // namespace engine
