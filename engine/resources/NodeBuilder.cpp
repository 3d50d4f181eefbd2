#include "engine/resources/NodeBuilder.h"

#include <exception>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::string join(const std::string& where, const std::string& rest, char sep) {
  if (where.empty()) return rest;
  return where + sep + rest;
}

bool checkTypes(const NodeDef& def, const ComponentRegistry& registry, const std::string& nodePath,
                std::string& error) {
  for (const ComponentDef& c : def.components) {
    if (!registry.find(c.type)) {
      error = c.origin.file + ": " + join(c.origin.where, "type", '.') +
              ": unknown component type \"" + c.type + "\" on node \"" + nodePath + "\"";
      return false;
    }
  }
  for (const NodeDef& child : def.children) {
    if (!checkTypes(child, registry, nodePath + "/" + child.name, error)) return false;
  }
  return true;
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

bool build(Scene& scene, const NodeDef& def, Node* parent, bool isRoot,
           const ComponentRegistry& registry, const std::string& nodePath, Node*& made,
           std::string& error) {
  Node* node = scene.createNode(def.name, parent);
  made = node;
  node->setLocalPosition(def.position);
  node->setLocalEulerAngles(def.rotation);
  node->setLocalScale(def.scale);
  node->setLayer(def.layer);
  node->setTag(def.tag);
  // The root stays inactive until the whole copy exists, so components are
  // enabled only once they can find their siblings and children.
  node->setActive(isRoot ? false : def.active);
  for (const ComponentDef& c : def.components) {
    const ComponentRegistry::Reader* reader = registry.find(c.type);
    std::string message;
    bool ok = false;
    try {
      ok = reader && (*reader)(*node, c.members, message);
    } catch (const std::exception& e) {
      message = std::string("the \"") + c.type + "\" reader threw: " + e.what();
    } catch (...) {
      message = "the \"" + c.type + "\" reader threw";
    }
    if (!ok) {
      error = readerError(c, message, nodePath);
      return false;
    }
  }
  for (const NodeDef& child : def.children) {
    Node* ignored = nullptr;
    if (!build(scene, child, node, false, registry, nodePath + "/" + child.name, ignored, error))
      return false;
  }
  return true;
}

}  // namespace

bool checkComponentTypes(const NodeDef& def, const ComponentRegistry& registry,
                         std::string& error) {
  return checkTypes(def, registry, def.name, error);
}

Node* buildNodeTree(Scene& scene, const NodeDef& def, Node* parent,
                    const ComponentRegistry& registry, std::string& error) {
  Node* root = nullptr;
  if (!build(scene, def, parent, true, registry, def.name, root, error)) {
    if (root) scene.destroyImmediate(root);
    return nullptr;
  }
  root->setActive(def.active);
  return root;
}

}  // namespace engine
