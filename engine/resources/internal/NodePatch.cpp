#include "engine/resources/internal/NodePatch.h"

#include "engine/resources/MemberReader.h"

namespace engine {
namespace {

using nlohmann::json;

template <class T>
void readOptional(MemberReader& r, std::string_view member, std::optional<T>& out) {
  T value{};
  r.read(member, value);
  if (r.ok() && r.has(member)) out = std::move(value);
}

std::string located(const Origin& at, std::string_view member, std::string_view message) {
  std::string where = at.where.empty() ? std::string(member) : at.where + "." + std::string(member);
  return at.file + ": " + where + ": " + std::string(message);
}

std::string indexed(const MemberReader& r, std::string_view member, size_t i) {
  return r.path(member) + "[" + std::to_string(i) + "]";
}

bool parseComponentPatch(const json& j, const std::string& file, const std::string& where,
                         ComponentPatch& out, std::string& error) {
  MemberReader r(j, where);
  r.read("type", out.type).read("id", out.id).read("remove", out.remove);
  if (r.ok() && out.type.empty()) r.fail("type", "a non-empty string");
  if (!r.ok()) {
    error = file + ": " + r.error();
    return false;
  }
  out.origin = {file, where};
  out.members = j;
  out.members.erase("remove");
  return true;
}

bool fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Applies `patch` onto `def`: given members replace, children are matched by
// name and components by type and id, each taking the first base entry not
// matched yet; the rest are appended.
bool overlay(NodeDef& def, const NodePatch& patch, const BaseLoader& loadBase, std::string& error) {
  if (patch.name) def.name = *patch.name;
  if (patch.position) def.position = *patch.position;
  if (patch.rotation) def.rotation = *patch.rotation;
  if (patch.scale) def.scale = *patch.scale;
  if (patch.layer) def.layer = *patch.layer;
  if (patch.tag) def.tag = *patch.tag;
  if (patch.active) def.active = *patch.active;

  const size_t baseChildren = def.children.size();
  std::vector<bool> childMatched(baseChildren, false), childRemoved(baseChildren, false);
  for (const NodePatch& c : patch.children) {
    size_t i = 0;
    while (i < baseChildren && (childMatched[i] || !c.name || def.children[i].name != *c.name))
      ++i;
    if (i == baseChildren) {
      NodeDef added;
      if (!resolveNodePatch(c, loadBase, added, error)) return false;
      def.children.push_back(std::move(added));
      continue;
    }
    childMatched[i] = true;
    if (c.remove) {
      childRemoved[i] = true;
      continue;
    }
    if (c.extends) {
      return fail(error, located(c.origin, "extends",
                                 "a child that overrides the base's \"" + *c.name +
                                     "\" cannot extend another template; rename it to add a "
                                     "new child instead"));
    }
    if (!overlay(def.children[i], c, loadBase, error)) return false;
  }
  for (size_t i = baseChildren; i-- > 0;) {
    if (childRemoved[i]) def.children.erase(def.children.begin() + static_cast<long>(i));
  }

  const size_t baseComponents = def.components.size();
  std::vector<bool> compMatched(baseComponents, false), compRemoved(baseComponents, false);
  for (const ComponentPatch& c : patch.components) {
    size_t i = 0;
    while (i < baseComponents &&
           (compMatched[i] || def.components[i].type != c.type || def.components[i].id != c.id))
      ++i;
    if (i == baseComponents) {
      if (c.remove) {
        return fail(error,
                    located(c.origin, "remove",
                            "the base has no component of type \"" + c.type + "\"" +
                                (c.id.empty() ? "" : " with id \"" + c.id + "\"") + " to remove"));
      }
      ComponentDef added;
      added.type = c.type;
      added.id = c.id;
      added.members = c.members;
      added.origin = c.origin;
      def.components.push_back(std::move(added));
      continue;
    }
    compMatched[i] = true;
    if (c.remove) {
      compRemoved[i] = true;
      continue;
    }
    ComponentDef& base = def.components[i];
    for (const auto& item : c.members.items()) {
      if (item.key() == "type" || item.key() == "id") continue;
      base.members[item.key()] = item.value();
      base.memberOrigins[item.key()] = c.origin;
    }
  }
  for (size_t i = baseComponents; i-- > 0;) {
    if (compRemoved[i]) def.components.erase(def.components.begin() + static_cast<long>(i));
  }
  return true;
}

}  // namespace

bool parseNodePatch(const json& j, const std::string& file, const std::string& where,
                    NodePatch& out, std::string& error) {
  MemberReader r(j, where);
  out.origin = {file, where};
  readOptional(r, "name", out.name);
  readOptional(r, "extends", out.extends);
  readOptional(r, "position", out.position);
  readOptional(r, "rotation", out.rotation);
  Vec3 scale{1, 1, 1};
  r.readScale("scale", scale);
  if (r.ok() && r.has("scale")) out.scale = scale;
  int layer = 0;
  r.read("layer", layer, 0, 31);
  if (r.ok() && r.has("layer")) out.layer = layer;
  readOptional(r, "tag", out.tag);
  readOptional(r, "active", out.active);
  r.read("remove", out.remove);
  const json* children = r.readArray("children", "an array of nodes");
  const json* components = r.readArray("components", "an array of components");
  r.rejectUnknown();
  if (r.ok() && out.name && out.name->empty()) r.fail("name", "a non-empty string");
  // A node that extends a template may keep the base's name.
  if (r.ok() && !out.name && !out.extends) r.fail("name", "a non-empty string");
  if (!r.ok()) {
    error = file + ": " + r.error();
    return false;
  }
  if (children) {
    out.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
      if (!parseNodePatch((*children)[i], file, indexed(r, "children", i), out.children[i], error))
        return false;
    }
  }
  if (components) {
    out.components.resize(components->size());
    for (size_t i = 0; i < components->size(); ++i) {
      if (!parseComponentPatch((*components)[i], file, indexed(r, "components", i),
                               out.components[i], error))
        return false;
    }
  }
  return true;
}

bool resolveNodePatch(const NodePatch& patch, const BaseLoader& loadBase, NodeDef& out,
                      std::string& error) {
  out = NodeDef{};
  if (patch.remove) {
    std::string why = patch.name ? "the base has no child named \"" + *patch.name + "\" to remove"
                                 : "only a child that overrides a base child can be removed";
    return fail(error, located(patch.origin, "remove", why));
  }
  if (patch.extends && !loadBase(*patch.extends, patch.origin, out, error)) return false;
  return overlay(out, patch, loadBase, error);
}

}  // namespace engine
