#pragma once

// Private to engine/resources: one node as written in one file, before the
// templates it extends are applied.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/TemplateDef.h"

namespace engine {

struct ComponentPatch {
  Origin origin;
  std::string type;
  std::string id;
  bool remove = false;
  nlohmann::json members;  // without "remove"
};

// Only the members the author gave are set.
struct NodePatch {
  Origin origin;
  std::optional<std::string> name;
  std::optional<std::string> extends;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;
  std::optional<Vec3> scale;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<bool> active;
  bool remove = false;
  std::vector<NodePatch> children;
  std::vector<ComponentPatch> components;
};

// Checks one node object of `file` (and everything under it) for the members'
// kinds. Errors read "<file>: <where>.<member>: expected ..., got ...".
bool parseNodePatch(const nlohmann::json& json, const std::string& file, const std::string& where,
                    NodePatch& out, std::string& error);

// Fills `out` with the root of the template at `path`; `from` is the node that
// names it, for errors.
using BaseLoader = std::function<bool(const std::string& path, const Origin& from, NodeDef& out,
                                      std::string& error)>;

// A standalone node: the template it extends (if any) with the patch applied.
bool resolveNodePatch(const NodePatch& patch, const BaseLoader& loadBase, NodeDef& out,
                      std::string& error);

}  // namespace engine
