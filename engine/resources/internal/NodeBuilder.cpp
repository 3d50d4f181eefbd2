#include "engine/resources/internal/NodeBuilder.h"

#include <exception>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::string join(const std::string& where, const std::string& rest, char sep) {
  if (where.empty()) return rest;
  return where + sep + rest;
}

// "Root/Child/Grandchild"; only needed for errors, so made on demand.
std::string nodePath(const BuildPlan& plan, int index) {
  std::string path = plan.nodes[index].def->name;
  for (int i = plan.nodes[index].parent; i >= 0; i = plan.nodes[i].parent)
    path = plan.nodes[i].def->name + "/" + path;
  return path;
}

// A reader names the member relative to its component ("size: expected ...").
// When that member came from a variant, the variant's file is the one to fix.
std::string readerError(const ComponentDef& c, std::string message, const std::string& nodePath) {
  if (message.empty()) message = "the \"" + c.type + "\" reader failed without saying why";
  // "size: ..." or "size[1]: ..." names a member; "mesh not found" does not.
  size_t end = message.find_first_of(":.[ ");
  bool namesMember = end != 0 && end != std::string::npos && message[end] != ' ';
  std::string member = namesMember ? message.substr(0, end) : std::string();
  const Origin* at = &c.origin;
  if (auto it = c.memberOrigins.find(member); it != c.memberOrigins.end()) at = &it->second;
  std::string where = namesMember ? join(at->where, message, '.')
                                  : (at->where.empty() ? message : at->where + ": " + message);
  return at->file + ": " + where + " (node \"" + nodePath + "\")";
}

// Runs `step` (a reader, factory or apply call), turning a throw into a message.
template <class Step>
bool guarded(const ComponentDef& c, std::string& message, Step&& step) {
  try {
    return step();
  } catch (const std::exception& e) {
    message = std::string("the \"") + c.type + "\" reader threw: " + e.what();
  } catch (...) {
    message = "the \"" + c.type + "\" reader threw";
  }
  return false;
}

void addNodes(const NodeDef& def, int parent, const ComponentRegistry& registry, BuildPlan& plan) {
  int index = static_cast<int>(plan.nodes.size());
  PlannedNode& node = plan.nodes.emplace_back();
  node.def = &def;
  node.parent = parent;
  node.rotation = Quat::euler(def.rotation);
  node.components.reserve(def.components.size());
  for (const ComponentDef& c : def.components)
    node.components.push_back({&c, registry.find(c.type), {}});
  for (const NodeDef& child : def.children)
    addNodes(child, index, registry, plan);
}

}  // namespace

bool planNodeTree(const NodeDef& def, const ComponentRegistry& registry, BuildPlan& out,
                  std::string& error) {
  out.nodes.clear();
  out.registryVersion = registry.version();
  addNodes(def, -1, registry, out);
  // Every type first, as a missing reader is the likelier mistake to report.
  for (size_t i = 0; i < out.nodes.size(); ++i) {
    for (const PlannedComponent& pc : out.nodes[i].components) {
      if (pc.reader) continue;
      const ComponentDef& c = *pc.def;
      error = c.origin.file + ": " + join(c.origin.where, "type", '.') +
              ": unknown component type \"" + c.type + "\" on node \"" +
              nodePath(out, static_cast<int>(i)) + "\"";
      return false;
    }
  }
  for (size_t i = 0; i < out.nodes.size(); ++i) {
    for (PlannedComponent& pc : out.nodes[i].components) {
      const ComponentRegistry::Factory* factory = registry.findFactory(pc.def->type);
      if (!factory) continue;
      std::string message;
      bool ok =
          guarded(*pc.def, message, [&] { return (*factory)(pc.def->members, pc.apply, message); });
      if (ok && !pc.apply) message = "the \"" + pc.def->type + "\" factory gave nothing to apply";
      if (!ok || !pc.apply) {
        error = readerError(*pc.def, message, nodePath(out, static_cast<int>(i)));
        return false;
      }
    }
  }
  return true;
}

Node* buildFromPlan(Scene& scene, const BuildPlan& plan, Node* parent, std::string& error) {
  if (plan.nodes.empty()) {
    error = "nothing to build";
    return nullptr;
  }
  std::vector<Node*> made(plan.nodes.size(), nullptr);
  for (size_t i = 0; i < plan.nodes.size(); ++i) {
    const PlannedNode& p = plan.nodes[i];
    const NodeDef& def = *p.def;
    Node* node = scene.createNode(def.name, p.parent < 0 ? parent : made[p.parent]);
    made[i] = node;
    node->setLocalPosition(def.position);
    node->setLocalRotation(p.rotation);
    node->setLocalScale(def.scale);
    node->setLayer(def.layer);
    node->setTag(def.tag);
    // The root stays inactive until the whole copy exists, so components are
    // enabled only once they can find their siblings and children.
    node->setActive(i == 0 ? false : def.active);
    for (const PlannedComponent& pc : p.components) {
      std::string message;
      bool ok = guarded(*pc.def, message, [&] {
        return pc.apply ? pc.apply(*node, message) : (*pc.reader)(*node, pc.def->members, message);
      });
      if (!ok) {
        error = readerError(*pc.def, message, nodePath(plan, static_cast<int>(i)));
        scene.destroyImmediate(made[0]);
        return nullptr;
      }
    }
  }
  made[0]->setActive(plan.nodes[0].def->active);
  return made[0];
}

}  // namespace engine
